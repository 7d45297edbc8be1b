/*
 * Edits one operator row of the caller's data source. The name, type and flag controls are bound
 * to the row's columns, but the password box is not bound, so the row only gets a password when
 * Simpan writes it. Simpan commits the bound edits, checks that there is a name and that a
 * password is typed or already stored, writes the typed text and posts the row, then closes with
 * accept. Enter in the name, type or password field moves focus on instead of saving, and Esc
 * cancels the row's pending edit.
 */
#include "access/UPass.h"

#include "dataservices/operatorpasswords.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "tickets/ticketwindow.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFpass::TFpass(db::DataSource *source, const QStringList &types, QWidget *parent)
    : QDialog(parent), m_source(source) {
  setObjectName(QStringLiteral("TFpass"));
  setWindowTitle(QStringLiteral("Data Operator"));
  // The dialog is built on the caller's stack (as in TFHakAkses::openOperator), so closing it must
  // not delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  EUSER = new ui::DBEdit(QStringLiteral("EUSER"), this);
  EUSER->bind(source, QStringLiteral("NAMAUSER"));
  EPASS = new QLineEdit(this);
  EPASS->setObjectName(QStringLiteral("EPASS"));
  EPASS->setEchoMode(QLineEdit::Password);
  // The box starts empty even for an operator who has a password, and the hint tells the operator
  // that leaving it empty keeps that password.
  EPASS->setPlaceholderText(operators::unchangedHint());
  // Holds the type names passed in by the caller; CBTIPE offers only these as choices for TIPE.
  m_types = new ui::ComboListProperties(QStringLiteral("ExTipe"), this);
  m_types->setItems(types);
  CBTIPE = new ui::DBComboBox(QStringLiteral("CBTIPE"), m_types, this);
  CAktif = new ui::DBCheckBox(QStringLiteral("CAktif"), QString(), this);
  CEDL = new ui::DBCheckBox(QStringLiteral("CEDL"), QString(), this);
  CSETTINGKOLOM = new ui::DBCheckBox(QStringLiteral("CSETTINGKOLOM"), QString(), this);
  CBTIPE->bind(source, QStringLiteral("TIPE"));
  CAktif->bind(source, QStringLiteral("AKTIF"));
  CEDL->bind(source, QStringLiteral("EDL"));
  CSETTINGKOLOM->bind(source, QStringLiteral("SETTINGDATA"));
  btSimpan = new QPushButton(QStringLiteral("Simpan"), this);
  btSimpan->setObjectName(QStringLiteral("btSimpan"));
  // The button never becomes the dialog's default, so Enter does not save; keyPressEvent uses
  // Enter to move between fields.
  btSimpan->setAutoDefault(false);
  connect(btSimpan, &QPushButton::clicked, this, ui::guarded([this] { btSimpanClick(); }));

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Nama :"), EUSER);
  form->addRow(QStringLiteral("Password :"), EPASS);
  form->addRow(QStringLiteral("Tipe :"), CBTIPE);
  form->addRow(QStringLiteral("Aktif :"), CAktif);
  form->addRow(QStringLiteral("Edit Data Lama :"), CEDL);
  form->addRow(QStringLiteral("Setting Kolom :"), CSETTINGKOLOM);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(btSimpan, 0, Qt::AlignRight);
  resize(320, sizeHint().height());
}

void TFpass::btSimpanClick() {
  db::Dataset *row = m_source->dataset();
  // Nothing is saved unless the data source has an open dataset with a current row.
  if (!row || !row->isActive() || row->currentRow() < 0)
    return;
  // The bound edits may still hold typed text, so they are committed before the checks read
  // NAMAUSER from the row.
  EUSER->commit();
  CBTIPE->commit();
  if (TicketWindowHelper::isBlank(row->value(QStringLiteral("NAMAUSER"))))
    TicketWindowHelper::refuse(QStringLiteral("Nama operator belum diisi!"), EUSER);
  // An empty box is accepted only when the row already has a stored password, so a new operator
  // row cannot be saved without one.
  if (EPASS->text().isEmpty() && !operators::hasPassword(*row))
    TicketWindowHelper::refuse(QStringLiteral("Kata Kunci Belum dibuat"), EPASS);
  // This runs only after both checks, so a refused save leaves the stored password as it was.
  operators::setTypedPassword(*row, EPASS->text());
  if (row->isEditing())
    row->post(); // a refusal leaves the row in edit and the dialog open
  // The typed password is cleared before closing so that it does not stay in the widget.
  EPASS->clear();
  accept();
}

void TFpass::keyPressEvent(QKeyEvent *event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // EPASS is a plain QLineEdit rather than a ui::DataEdit, so for it the cast fails and the only
  // effect of Enter is the focus move.
  if (enter && (EUSER->hasFocus() || CBTIPE->hasFocus() || EPASS->hasFocus())) {
    if (QWidget *from = focusWidget())
      if (auto *edit = dynamic_cast<ui::DataEdit *>(from))
        ui::guard([edit] { edit->commit(); });
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFpass::reject() {
  // Esc: whatever was begun on the row is dropped with the dialog.
  ui::guard([this] {
    if (db::Dataset *row = m_source->dataset(); row && row->isEditing())
      row->cancel();
  });
  // The typed password is also cleared on Esc, so it does not carry over into the next run of the
  // same dialog object.
  EPASS->clear();
  QDialog::reject();
}

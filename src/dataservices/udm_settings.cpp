// The settings page of the start page: the shop's letterhead, the price level names and the
// workstation code, read by other windows for this run (nothing here is saved).
#include "dataservices/udm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Adds one labelled line edit as a row of the form and returns it. The label is the edit's buddy,
// so the label's shortcut moves focus to the edit.
QLineEdit *field(QFormLayout *form, const char *name, const char *label, const QString &value) {
  auto *edit = new QLineEdit(value);
  edit->setObjectName(QString::fromLatin1(name));
  auto *caption = new QLabel(QString::fromUtf8(label));
  caption->setBuddy(edit);
  form->addRow(caption, edit);
  return edit;
}

// Makes a group box and hands its new form layout back through the reference. Each call replaces
// the caller's form, so the field and option calls that follow fill this box.
QGroupBox *group(const char *name, const char *caption, QFormLayout *&form) {
  auto *box = new QGroupBox(QString::fromUtf8(caption));
  box->setObjectName(QString::fromLatin1(name));
  form = new QFormLayout(box);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

// The page's switches that no part of the program reads; they show as the shop set them up.
QCheckBox *option(QFormLayout *form, const char *name, const char *caption, bool on,
                  bool visible = true) {
  auto *box = new QCheckBox(QString::fromUtf8(caption));
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(on);
  box->setVisible(visible);
  // A hidden switch is not put in a row; it is parented to the form's widget, the group box, so it
  // still has an owner and keeps its object name.
  if (visible)
    form->addRow(box);
  else
    box->setParent(form->parentWidget());
  return box;
}

} // namespace

void TDM::createSettingsPage() {
  TABSETTING = new QWidget;
  TABSETTING->setObjectName(QStringLiteral("TABSETTING"));

  QFormLayout *form = nullptr;
  QGroupBox *shop = group("GPERUSAHAAN", "Perusahaan", form);
  EPerusahaan = field(form, "EPerusahaan", "Nama Usaha :", QStringLiteral("Tokoria Motor"));
  EBIDANG = field(form, "EBIDANG", "Bidang :", QString());
  EALAMAT = field(form, "EALAMAT", "Alamat :", QStringLiteral("Yogyakarta"));
  EKETERANGAN = field(form, "EKETERANGAN", "Keterangan :", QString());
  // The workstation code is parented straight to the shop box, not added to the form, so it takes
  // no row.
  EPC = new QLineEdit(QStringLiteral("K02"), shop);
  EPC->setObjectName(QStringLiteral("EPC"));
  EPC->hide(); // found again by every master-data step

  QGroupBox *prices = group("GHARGA", "Harga", form);
  HJUAL1 = field(form, "HJUAL1", "Harga 1 :", QStringLiteral("Eceran"));
  HJUAL2 = field(form, "HJUAL2", "Harga 2 :", QStringLiteral("Partai"));
  Hjual3 = field(form, "Hjual3", "Harga 3 :", QStringLiteral("Sales"));
  HJUAL4 = field(form, "HJUAL4", "Harga 4 :", QString());
  HJUAL5 = field(form, "HJUAL5", "Harga 5 :", QString());

  // The doubled ampersand shows as one "&"; a single one would be taken as a shortcut marker.
  QGroupBox *accounts = group("GAKUNPENYESUAIAN", "Akun Penyesuaian && Saldo Awal :", form);
  EREKPENYESUAIANHP =
      field(form, "EREKPENYESUAIANHP", "Hutang / Piutang :", QStringLiteral("330.01"));
  // These two edits are not kept in members; they can only be reached by their object names.
  field(form, "EREKSALDOAWAL", "Saldo Awal :", QStringLiteral("330.01"));
  field(form, "EREKPENYESUAIANSTOK", "Persediaan :", QStringLiteral("330.03"));

  QGroupBox *trade = group("GTRANSAKSI", "Transaksi", form);
  option(form, "CKJENISHARGA", "Pilih Jenis Harga", true);
  option(form, "CKKREDIT", "Kredit", true, false);
  option(form, "CKCUSTOMBAYAR", "Custom Pembayaran", true);
  option(form, "CKGOLONGANBIAYA", "Penggolongan Biaya", false);
  option(form, "CKCUSTOMSATUAN", "Custom Satuan", true, false);
  option(form, "CKDISKONDETAIL", "Diskon Detail Transaksi", true);
  option(form, "CKCUSTOMBIAYA", "Custom Biaya", false);

  QGroupBox *items = group("GBARANG", "Barang", form);
  option(form, "CKPOINT", "Point", false);
  field(form, "EREKPERSEDIAAN", "Std Rek. Persediaan :", QStringLiteral("140.01"));
  option(form, "CKPEMBAGI", "Pembagi", false);

  QGroupBox *program = group("GPROGRAM", "Program", form);
  option(form, "CKHAKAKSES", "Hak Ases", true);
  option(form, "CKVARIANMENU", "Variant Menu sesuai Hak akses", true);

  auto *content = new QWidget;
  auto *columns = new QHBoxLayout(content);
  auto *left = new QVBoxLayout;
  auto *right = new QVBoxLayout;
  for (QGroupBox *box : {shop, prices, accounts})
    left->addWidget(box);
  for (QGroupBox *box : {trade, items, program})
    right->addWidget(box);
  left->addStretch(1);
  right->addStretch(1);
  // The left column gets three parts of the width and the right two, with the final stretch taking
  // one part of empty space.
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  columns->addStretch(1);

  auto *scroll = new QScrollArea;
  scroll->setWidget(content);
  // With resizing on, the content follows the scroll area's width and only scrolls vertically.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->viewport()->setAutoFillBackground(false); // the page's own background shows through
  content->setAutoFillBackground(false);
  auto *layout = new QVBoxLayout(TABSETTING);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

// The getters read the edits' current text, so a change typed on the page reaches every reader at
// once.
QString TDM::companyName() const {
  return EPerusahaan->text();
}
QString TDM::companyField() const {
  return EBIDANG->text();
}
QString TDM::companyAddress() const {
  return EALAMAT->text();
}
QString TDM::companyNote() const {
  return EKETERANGAN->text();
}
QString TDM::workstationCode() const {
  return EPC->text();
}

// Unlike typing into the hidden edit, setting the code here also marks it as known.
void TDM::setWorkstationCode(const QString &code) {
  EPC->setText(code);
  m_workstationKnown = true;
}

QString TDM::priceLevelName(int level) const {
  const QLineEdit *names[] = {HJUAL1, HJUAL2, Hjual3, HJUAL4, HJUAL5};
  // Levels 1 to 5 map to array slots 0 to 4: level 3 gives Hjual3's text, "Sales" by default. Any
  // other level, such as 0 or 6, gives an empty string.
  return level >= 1 && level <= 5 ? names[level - 1]->text() : QString();
}

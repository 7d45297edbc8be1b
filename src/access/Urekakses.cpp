/*
 * Lets an administrator grant an operator the accounts he may use for a transaction type
 * (KLASAKSES) and an account type (SUBKLASAKSES), stored in rekeningakses through AKSES. Three
 * combo boxes are filled from the operators and from REKENINGAKSES_KLAS, the account types being
 * narrowed to the chosen transaction type. loadGrants reopens AKSES for the three choices and
 * points REK at the accounts of the chosen account type. Throughout, the flag m_filling keeps the
 * combos' change signals from reloading while lists are rebuilt. The buttons go through the shared
 * grants helpers.
 */
#include "access/Urekakses.h"

#include "access/accessgrants.h"
#include "dataservices/operatorpasswords.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/tabhost.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("FORMREKAKSES");

// Refills a combo box from one column of a dataset, optionally only with rows whose onlyWhere
// column equals equals. The text shown before is kept if it is still in the list, else the first
// item is taken, else none. E.g. showing "KAS" and refilled with BANK, KAS, it stays on KAS at
// index 1; refilled with nothing, the index becomes -1.
void fill(QComboBox *box, const db::Dataset &ds, const QString &field,
          const QString &onlyWhere = QString(), const QString &equals = QString()) {
  const QString shown = box->currentText();
  box->clear();
  const int column = ds.field(field).index();
  // An empty onlyWhere means no filter, marked as column -1.
  const int filter = onlyWhere.isEmpty() ? -1 : ds.field(onlyWhere).index();
  for (int row = 0; row < ds.rowCount(); ++row)
    if (filter < 0 || ds.valueAt(row, filter).toString() == equals)
      box->addItem(ds.valueAt(row, column).toString());
  const int keep = box->findText(shown);
  box->setCurrentIndex(keep >= 0 ? keep : (box->count() > 0 ? 0 : -1));
}

} // namespace

QWidget *openAccountAccess() {
  if (QWidget *open = ui::findOpenWindow(WindowName, &TFREKAKSES::staticMetaObject)) {
    ui::attachTab(open);
    return open;
  }
  auto *w = new TFREKAKSES;
  w->setObjectName(WindowName);
  w->setAttribute(Qt::WA_DeleteOnClose);
  ui::attachTab(w);
  return w;
}

TFREKAKSES::TFREKAKSES(QWidget *parent) : QWidget(parent) {
  TDM *dm = DM();
  setWindowTitle(QStringLiteral("Hak Akses Akun Rekening"));
  db::Connection *server = &dm->server;
  // The operator list comes from the statement operators::select() builds; its NAMAUSER column
  // fills cbUSER.
  dOPERATOR = new db::Dataset(server, QStringLiteral("dOPERATOR"), operators::select(), this);
  // One row per transaction type: the group by leaves each KLASAKSES once.
  TIPE = new db::Dataset(server, QStringLiteral("TIPE"),
                         QStringLiteral("select KLASAKSES  from REKENINGAKSES_KLAS group by "
                                        "KLASAKSES"),
                         this);
  // All type pairs are read once; fillAccountTypes narrows them in memory to the chosen
  // transaction type.
  SUBTIPE = new db::Dataset(server, QStringLiteral("SUBTIPE"),
                            QStringLiteral("select * from REKENINGAKSES_KLAS "), this);
  AKSES = new db::Dataset(server, QStringLiteral("AKSES"),
                          QStringLiteral("Select * from REKENINGAKSES where NAMAUSER=:NAMAUSER "
                                         "and TIPE =:TIPE and SUBTYPE = :SUBTIPE"),
                          this);
  // Rows are written to rekeningakses; the four listed columns are the ones that pick out a row.
  AKSES->setUpdateTable(QStringLiteral("rekeningakses"),
                        {QStringLiteral("NAMAUSER"), QStringLiteral("TIPE"),
                         QStringLiteral("SUBTYPE"), QStringLiteral("NOREK")});
  // REK starts on an empty account type, for which accountsOfType returns a statement with no
  // rows. loadGrants sets the real one.
  REK = new db::Dataset(server, QStringLiteral("REK"), grants::accountsOfType(QString()), this);

  cbUSER = new QComboBox(this);
  cbUSER->setObjectName(QStringLiteral("cbUSER"));
  cbTIPE = new QComboBox(this);
  cbTIPE->setObjectName(QStringLiteral("cbTIPE"));
  cbSUBTIPE = new QComboBox(this);
  cbSUBTIPE->setObjectName(QStringLiteral("cbSUBTIPE"));
  for (QComboBox *box : {cbUSER, cbTIPE, cbSUBTIPE})
    box->setMinimumWidth(240);

  GAKSESView = new ui::GridView(QStringLiteral("GAKSESView"),
                                new db::DataSource(QStringLiteral("dsAkses"), AKSES, this), this);
  // The grants grid is read-only, so grants change only through the buttons.
  GAKSESView->setEditingAllowed(false);
  ui::GridColumn *account =
      GAKSESView->addColumn(QStringLiteral("NOREK"), QStringLiteral("Rekening"));
  account->setWidth(110);
  ui::GridColumn *name = GAKSESView->addColumn(QString(), QStringLiteral("Akun"), ui::ReadOnly);
  name->setWidth(200);
  // Shows the account name found in REK for the row's NOREK, blank when REK is closed or the field
  // is missing.
  name->setValueProvider([this](int record) -> QVariant {
    const db::Field *account = AKSES->findField(QStringLiteral("NOREK"));
    if (!account || !REK->isActive())
      return QVariant();
    return REK->lookup(QStringLiteral("KODE"), {AKSES->valueAt(record, account->index())},
                       QStringLiteral("AKUN"));
  });
  GAKSESView->addColumn(QStringLiteral("AKSES"), QStringLiteral("Akses"))->setProperties(dm->ExCek);
  GAKSESView->sortBy(account, ui::GridColumn::Ascending);
  GAKSES = new ui::DataGrid(QStringLiteral("GAKSES"), GAKSESView, this);

  GREKView = new ui::GridView(QStringLiteral("GREKView"),
                              new db::DataSource(QStringLiteral("dsRek"), REK, this), this);
  GREKView->setEditingAllowed(false);
  GREKView->addColumn(QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(90);
  GREKView->addColumn(QStringLiteral("AKUN"), QStringLiteral("Akun"))->setWidth(220);
  // V is shown as a check box beside each account that can be granted.
  GREKView->addColumn(QStringLiteral("V"), QStringLiteral("Aktif"))->setProperties(dm->ExCek);
  GREK = new ui::DataGrid(QStringLiteral("GREK"), GREKView, this);
  GREK->table()->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto *choices = new QFormLayout;
  choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  choices->addRow(QStringLiteral("Operator :"), cbUSER);
  choices->addRow(QStringLiteral("Tipe Transaksi :"), cbTIPE);
  choices->addRow(QStringLiteral("Tipe Rekening :"), cbSUBTIPE);
  // Here the grants take two parts of the width and the accounts three.
  QHBoxLayout *grids = grants::grantsBetween(this, GAKSES, 2, GREK, 3,
                                             {[this] { bt1Click(); }, [this] { bt3Click(); },
                                              [this] { bt2Click(); }, [this] { bt4Click(); }},
                                             {&bt1, &bt3, &bt2, &bt4});
  auto *root = new QVBoxLayout(this);
  root->addLayout(choices);
  root->addLayout(grids, 1);

  // Fill order matters: cbTIPE must hold its text before fillAccountTypes filters the account
  // types by it. m_filling stops the three signal handlers from loading during the fill, and
  // loadGrants runs once at the end.
  ui::guard([this] {
    for (db::Dataset *ds : {dOPERATOR, TIPE, SUBTIPE})
      ds->open();
    m_filling = true;
    fill(cbUSER, *dOPERATOR, QStringLiteral("NAMAUSER"));
    fill(cbTIPE, *TIPE, QStringLiteral("KLASAKSES"));
    fillAccountTypes();
    m_filling = false;
    loadGrants();
  });
  connect(cbUSER, &QComboBox::currentTextChanged, this, ui::guarded([this] {
            if (!m_filling)
              loadGrants();
          }));
  // A new transaction type first refills the account types. That refill runs under m_filling so
  // cbSUBTIPE's own change does not load, and the grants are then loaded once for the new pair.
  connect(cbTIPE, &QComboBox::currentTextChanged, this, ui::guarded([this] {
            if (m_filling)
              return;
            m_filling = true;
            fillAccountTypes();
            m_filling = false;
            loadGrants();
          }));
  connect(cbSUBTIPE, &QComboBox::currentTextChanged, this, ui::guarded([this] {
            if (!m_filling)
              loadGrants();
          }));
}

// Only the account types whose KLASAKSES equals the transaction type shown are offered; the
// account type shown is kept if it is among them.
void TFREKAKSES::fillAccountTypes() {
  fill(cbSUBTIPE, *SUBTIPE, QStringLiteral("SUBKLASAKSES"), QStringLiteral("KLASAKSES"),
       cbTIPE->currentText());
}

// The grants of the three choices, and the accounts their account type offers.
void TFREKAKSES::loadGrants() {
  // Closing first makes open() run the query again with the three new parameters.
  AKSES->close();
  AKSES->setParam(QStringLiteral("NAMAUSER"), cbUSER->currentText());
  AKSES->setParam(QStringLiteral("TIPE"), cbTIPE->currentText());
  AKSES->setParam(QStringLiteral("SUBTIPE"), cbSUBTIPE->currentText());
  AKSES->open();
  // REK is reopened only when the account type's statement differs or REK is closed. Changing just
  // the operator or the transaction type keeps the loaded account list; an account type other than
  // KAS gives an empty list.
  const QString accounts = grants::accountsOfType(cbSUBTIPE->currentText());
  if (REK->sql() != accounts || !REK->isActive()) {
    REK->setSql(accounts);
    REK->open();
  }
}

// Every grant needs all three choices; each empty one is refused, naming its combo box.
void TFREKAKSES::checkChoices() const {
  if (cbUSER->currentText().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Operator belum dipilih!"), cbUSER);
  if (cbTIPE->currentText().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Tipe Transaksi belum dipilih!"), cbTIPE);
  if (cbSUBTIPE->currentText().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Tipe Rekening belum dipilih!"), cbSUBTIPE);
}

// These values key a grant to the three choices; grants::grant adds NOREK.
QVariantMap TFREKAKSES::grantValues() const {
  return {{QStringLiteral("NAMAUSER"), cbUSER->currentText()},
          {QStringLiteral("TIPE"), cbTIPE->currentText()},
          {QStringLiteral("SUBTYPE"), cbSUBTIPE->currentText()}};
}

// Grants the selected accounts, or the focused one. The values here carry no AKSES, so that column
// is left as the new row gets it.
void TFREKAKSES::bt1Click() {
  checkChoices();
  grants::grant(*AKSES, QStringLiteral("NOREK"), grants::chosenCodes(*GREK, QStringLiteral("KODE")),
                grantValues());
}

// Unlike "<", "<<" also sets AKSES to 1 on every grant it adds.
void TFREKAKSES::bt3Click() {
  checkChoices();
  QVariantMap values = grantValues();
  values.insert(QStringLiteral("AKSES"), 1);
  grants::grant(*AKSES, QStringLiteral("NOREK"), grants::allCodes(*REK, QStringLiteral("KODE")),
                values);
}

// Removes only the current grant row of AKSES, if any.
void TFREKAKSES::bt2Click() {
  grants::removeCurrent(*AKSES);
}

// Removes all grants shown, which are those of the three current choices.
void TFREKAKSES::bt4Click() {
  grants::removeAll(*AKSES);
}

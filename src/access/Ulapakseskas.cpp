/*
 * Lets an administrator grant, for one operator and one stored report, the cash and bank accounts
 * that report may show. The rows go straight to laporanakseskas through AKSES. The constructor
 * builds the datasets, the two combo boxes and the two grids, then opens the catalogues and fills
 * the combos. ELAPORANPropertiesChange reopens AKSES for the pair chosen: it runs once after
 * filling and again on every later change of either combo. The four buttons go through the shared
 * grants helpers with the pair's values, and AKSES's beforePost stamps the chosen operator and
 * report on any row edited in the grid.
 */
#include "access/Ulapakseskas.h"

#include "access/accessgrants.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("FORMLAPAKSESKAS");

} // namespace

QWidget *openCashReportAccess() {
  // A window already open under this object name is brought back as a tab instead of building a
  // second one.
  if (QWidget *open = ui::findOpenWindow(WindowName, &TFLAPAKSESKAS::staticMetaObject)) {
    ui::attachTab(open);
    return open;
  }
  auto *w = new TFLAPAKSESKAS;
  w->setObjectName(WindowName);
  // The window frees itself when closed, so the next call builds a fresh one.
  w->setAttribute(Qt::WA_DeleteOnClose);
  ui::attachTab(w);
  return w;
}

TFLAPAKSESKAS::TFLAPAKSESKAS(QWidget *parent) : QWidget(parent) {
  TDM *dm = DM();
  setWindowTitle(QStringLiteral("Hak Akses Laporan Kas"));
  db::Connection *server = &dm->server;
  // Every operator, not only the one logged in: the grants are made for the others.
  OPERATORS =
      new db::Dataset(server, QStringLiteral("OPERATORS"),
                      QStringLiteral("Select NAMAUSER from operator order by NAMAUSER"), this);
  LAPORAN = new db::Dataset(server, QStringLiteral("LAPORAN"),
                            QStringLiteral("Select * from LAPORAN order by JUDUL"), this);
  AKSES = new db::Dataset(
      server, QStringLiteral("AKSES"),
      QStringLiteral("Select * from LAPORANAKSESKAS where NAMAUSER=:NAMAUSER and IDLAPORAN=:ID"),
      this);
  // Rows of AKSES are written to laporanakseskas; the three columns listed are the ones that pick
  // out a row when it is written.
  AKSES->setUpdateTable(
      QStringLiteral("laporanakseskas"),
      {QStringLiteral("NAMAUSER"), QStringLiteral("IDLAPORAN"), QStringLiteral("REK")});
  // Every post of a grant, whether from the buttons or from editing in the grid, passes through
  // grantBeforePost first.
  AKSES->beforePost.add([this](db::Dataset &) { grantBeforePost(); });
  // The accounts a cash report may show: the cash and bank accounts.
  REK = new db::Dataset(server, QStringLiteral("REK"),
                        grants::accountsOfType(QStringLiteral("KAS")), this);

  EUSER = new QComboBox(this);
  EUSER->setObjectName(QStringLiteral("EUSER"));
  ELAPORAN = new QComboBox(this);
  ELAPORAN->setObjectName(QStringLiteral("ELAPORAN"));
  ELAPORAN->setMinimumWidth(320);
  EISI = new QPlainTextEdit(this);
  EISI->setObjectName(QStringLiteral("EISI"));
  EISI->setReadOnly(true);
  EISI->setMaximumHeight(110);

  GAKSESView = new ui::GridView(QStringLiteral("GAKSESView"),
                                new db::DataSource(QStringLiteral("dsAkses"), AKSES, this), this);
  // Both key columns stay hidden: they always equal the operator and report chosen above the grid.
  GAKSESView->addColumn(QStringLiteral("IDLAPORAN"), QString(), ui::Hidden);
  GAKSESView->addColumn(QStringLiteral("NAMAUSER"), QString(), ui::Hidden);
  GAKSESView->addColumn(QStringLiteral("TIPE"), QStringLiteral("Tipe"))->setWidth(90);
  ui::GridColumn *account =
      GAKSESView->addColumn(QStringLiteral("REK"), QStringLiteral("Rekening"));
  account->setWidth(90);
  // This column has no field of its own. It shows the account name found in REK for the row's REK
  // code, and stays blank while REK is closed or the field is missing.
  ui::GridColumn *name = GAKSESView->addColumn(QString(), QStringLiteral("Akun"), ui::ReadOnly);
  name->setWidth(180);
  name->setValueProvider([this](int record) -> QVariant {
    const db::Field *rek = AKSES->findField(QStringLiteral("REK"));
    if (!rek || !REK->isActive())
      return QVariant();
    return REK->lookup(QStringLiteral("KODE"), {AKSES->valueAt(record, rek->index())},
                       QStringLiteral("AKUN"));
  });
  GAKSESView->addColumn(QStringLiteral("AKSES"), QStringLiteral("AKSES"))->setProperties(dm->ExCek);
  GAKSESView->addColumn(QStringLiteral("SETTING"), QStringLiteral("Setting"))
      ->setProperties(dm->ExCek);
  // Grants are listed by account code.
  GAKSESView->sortBy(account, ui::GridColumn::Ascending);
  GAKSES = new ui::DataGrid(QStringLiteral("GAKSES"), GAKSESView, this);

  GRekView = new ui::GridView(QStringLiteral("GRekView"),
                              new db::DataSource(QStringLiteral("dsRek"), REK, this), this);
  // The account list is only a source to pick from; it is never edited.
  GRekView->setEditingAllowed(false);
  GRekView->addColumn(QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(90);
  GRekView->addColumn(QStringLiteral("AKUN"), QStringLiteral("Akun"))->setWidth(220);
  GRek = new ui::DataGrid(QStringLiteral("GRek"), GRekView, this);
  // Extended selection lets "<" grant several accounts in one click.
  GRek->table()->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto *choices = new QFormLayout;
  choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  choices->addRow(QStringLiteral("Operator :"), EUSER);
  choices->addRow(QStringLiteral("Tipe Transaksi :"), ELAPORAN);
  // The grants grid takes three parts of the width and the accounts grid two. The clicks are
  // passed in the order <, <<, >, >>, matching the buttons bt1, bt3, bt2, bt4 written back into
  // this window's fields.
  QHBoxLayout *grids = grants::grantsBetween(this, GAKSES, 3, GRek, 2,
                                             {[this] { bt1Click(); }, [this] { bt3Click(); },
                                              [this] { bt2Click(); }, [this] { bt4Click(); }},
                                             {&bt1, &bt3, &bt2, &bt4});
  auto *root = new QVBoxLayout(this);
  root->addLayout(choices);
  root->addWidget(EISI);
  root->addLayout(grids, 1);

  // The catalogues open and the lists fill inside ui::guard. A failure there leaves the window
  // open with whatever was filled.
  ui::guard([this] {
    for (db::Dataset *ds : {OPERATORS, LAPORAN, REK})
      ds->open();
    // While m_filling is set, the combo signal handler below skips reloading, so adding items does
    // not open AKSES once per item.
    m_filling = true;
    for (int row = 0; row < OPERATORS->rowCount(); ++row)
      EUSER->addItem(OPERATORS->valueAt(row, 0).toString());
    const int id = LAPORAN->field(QStringLiteral("ID")).index();
    const int title = LAPORAN->field(QStringLiteral("JUDUL")).index();
    for (int row = 0; row < LAPORAN->rowCount(); ++row)
      ELAPORAN->addItem(LAPORAN->valueAt(row, title).toString(), LAPORAN->valueAt(row, id));
    m_filling = false;
    // The grants are loaded once here, for the first operator and report in the lists.
    ELAPORANPropertiesChange();
  });
  // A change of either combo reloads the grants of the new pair, unless the lists are still being
  // filled.
  for (QComboBox *box : {EUSER, ELAPORAN})
    connect(box, &QComboBox::currentIndexChanged, this, ui::guarded([this] {
              if (!m_filling)
                ELAPORANPropertiesChange();
            }));
}

// Shows the chosen report's ISI in the read-only box, or clears it when no report is chosen or
// LAPORAN is closed. It then reopens AKSES with the operator's name and the report's ID as
// parameters; with no report chosen the ID parameter is null.
void TFLAPAKSESKAS::ELAPORANPropertiesChange() {
  const QVariant id = ELAPORAN->currentData();
  EISI->setPlainText(
      LAPORAN->isActive() && !id.isNull()
          ? LAPORAN->lookup(QStringLiteral("ID"), {id}, QStringLiteral("ISI")).toString()
          : QString());
  // AKSES is closed before the parameters change so that open() runs the query again with the new
  // values.
  AKSES->close();
  AKSES->setParam(QStringLiteral("NAMAUSER"), EUSER->currentText());
  AKSES->setParam(QStringLiteral("ID"), id);
  AKSES->open();
}

// Each button that adds grants, and every post, first needs both choices. An empty operator name
// or a report without ID data is refused, naming the combo box to fix.
void TFLAPAKSESKAS::checkChoices() const {
  if (EUSER->currentText().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Operator belum dipilih!"), EUSER);
  if (ELAPORAN->currentData().isNull())
    TicketWindowHelper::refuse(QStringLiteral("Laporan belum dipilih!"), ELAPORAN);
}

// New grants start with both check boxes (AKSES and SETTING) set to 1. grants::grant adds the
// account code to these values.
QVariantMap TFLAPAKSESKAS::grantValues() const {
  return {{QStringLiteral("NAMAUSER"), EUSER->currentText()},
          {QStringLiteral("IDLAPORAN"), ELAPORAN->currentData()},
          {QStringLiteral("AKSES"), 1},
          {QStringLiteral("SETTING"), 1}};
}

// A grant edited in the grid belongs to the operator and report chosen.
void TFLAPAKSESKAS::grantBeforePost() {
  // A grant edited in the grid still needs both choices and an account code; a blank REK is
  // refused on the grid.
  checkChoices();
  if (TicketWindowHelper::isBlank(AKSES->value(QStringLiteral("REK"))))
    TicketWindowHelper::refuse(QStringLiteral("Rekening belum diisi!"), GAKSES);
  // Writing both keys from the combos keeps a row typed in the grid tied to the pair that is
  // shown.
  AKSES->setValue(QStringLiteral("NAMAUSER"), EUSER->currentText());
  AKSES->setValue(QStringLiteral("IDLAPORAN"), ELAPORAN->currentData());
}

// Grants the accounts selected in GRek, or the focused one when nothing is selected. Codes already
// granted are skipped inside grants::grant.
void TFLAPAKSESKAS::bt1Click() {
  checkChoices();
  grants::grant(*AKSES, QStringLiteral("REK"), grants::chosenCodes(*GRek, QStringLiteral("KODE")),
                grantValues());
}

// Grants every account REK holds, again skipping codes already granted.
void TFLAPAKSESKAS::bt3Click() {
  checkChoices();
  grants::grant(*AKSES, QStringLiteral("REK"), grants::allCodes(*REK, QStringLiteral("KODE")),
                grantValues());
}

// Removes only the grant row current in AKSES; nothing happens when there is none.
void TFLAPAKSESKAS::bt2Click() {
  grants::removeCurrent(*AKSES);
}

// Removes every grant AKSES holds, that is, only those of the chosen operator and report.
void TFLAPAKSESKAS::bt4Click() {
  grants::removeAll(*AKSES);
}

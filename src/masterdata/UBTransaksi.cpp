/*
 * Lists the transactions of one code for a date period and sends new and edit requests to the data
 * module's list. The rows come from a list dataset handed in by the caller or from the window's
 * own TRANSAKSI query. showList binds that dataset to dsTransaksi, puts the code into Datakode's
 * KODE parameter and reopens Datakode. Datakode's after-open hook, DatakodeAfterOpen, then reloads
 * the list for the period and keeps the focused row. Buttons, grid keys, navigator buttons, double
 * clicks and period-field keys all lead to btClick by tag. openList reuses a window of the same
 * name, or creates one and attaches it as a tab.
 */
#include "masterdata/UBTransaksi.h"

#include "common/datasethelpers.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "masterdata/listwindows.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/guard.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The list of a code the data module has none for. Transactions without a contact are listed
// too (a cash voucher may have none).
const char *const OwnList =
    "select t.tanggal, t.nobukti, t.lokasi, t.kontak, k.devisi, t.keterangan, t.nilai, t.diskon, "
    "t.nilaitotal, t.bayar, t.kredit, t.poin, t.pegawai as sales, t.pengirim,  t.hpp,  t.notrans, "
    "t.operator, t.lokasi2 as tujuan\n"
    "from transaksi t left join kontak k on k.kode = t.kontak where t.kdtrans  = :kode \n"
    "and cast(t.tanggal as date) >= :tgl1 and cast(t.tanggal as date)<=:tgl2\n"
    "order by t.tanggal desc, t.notrans desc";

// The tag is stored as a dynamic property and read back by the click connection to choose
// btClick's branch. Auto-default is off so the button never becomes a default button when it has
// focus.
QPushButton *button(const QString &name, const QString &text, int tag, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setProperty("tag", tag);
  b->setAutoDefault(false);
  return b;
}

} // namespace

TFBTRANSAKSI::TFBTRANSAKSI(const QString &name, QWidget *parent) : QWidget(parent) {
  setObjectName(name);
  // Closing the window, for example with Ctrl+F4, also destroys it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Without a data module the datasets are built against a null connection.
  db::Connection *server = DM() ? &DM()->server : nullptr;

  Datakode = new db::Dataset(server, QStringLiteral("Datakode"),
                             QStringLiteral("Select * from datakode where kode=:KODE"), this);
  // This hook is what turns a reopen of Datakode into a reload of the list: showList and Refersh
  // only reopen Datakode.
  Datakode->afterOpen.add([this](db::Dataset &) { DatakodeAfterOpen(); });
  TRANSAKSI =
      new db::Dataset(server, QStringLiteral("TRANSAKSI"), QString::fromLatin1(OwnList), this);
  TRANSAKSI->setCachedUpdates(true);
  TRANSAKSI->setReadOnly(true); // nothing behind it writes a transaction
  Detail = new db::Dataset(
      server, QStringLiteral("Detail"),
      QStringLiteral("Select d.*,b.GOLONGAN, b.JENIS, b.KELOMPOK, b.MERK from Detail d "
                     "inner join barang b on b.kode=d.kode where notrans = :NOTRANS"),
      this);
  // Starts with no dataset: showList binds either the data module's list or TRANSAKSI.
  dsTransaksi = new db::DataSource(QStringLiteral("dsTransaksi"), nullptr, this);
  dsDetail = new db::DataSource(QStringLiteral("dsDetail"), Detail, this);

  // The top bar: the period and the buttons.
  auto *top = new QWidget(this);
  top->setObjectName(QStringLiteral("PTOP"));
  auto *bar = new QHBoxLayout(top);
  bar->setContentsMargins(4, 4, 4, 4);
  LPERIODE = new QLabel(QStringLiteral("&PERIODE :"), top);
  LPERIODE->setObjectName(QStringLiteral("LPERIODE"));
  TGL1 = new ui::DBDateEdit(QStringLiteral("TGL1"), QStringLiteral("dd/MM/yyyy"), top);
  TGL2 = new ui::DBDateEdit(QStringLiteral("TGL2"), QStringLiteral("dd/MM/yyyy"), top);
  LPERIODE->setBuddy(TGL1->lineEdit());
  const QDate today = QDate::currentDate();
  // The default period runs from the first of the current month to today; on the 17th that is the
  // 1st to the 17th.
  TGL1->setEditValue(QDate(today.year(), today.month(), 1));
  TGL2->setEditValue(today);
  for (ui::DBDateEdit *e : {TGL1, TGL2}) {
    // Key presses in both date line edits go through eventFilter and then periodKey.
    e->lineEdit()->installEventFilter(this);
    // The width fits a sample text one character longer than the date format, plus 36 pixels.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 36);
  }
  // The tags match btClick's cases: 4 Setting, 1 Baru, 2 Edit, 3 Refersh. Restore's 0 falls to
  // btClick's default case and is never sent there, because Restore has its own handler.
  btsetting = button(QStringLiteral("btsetting"), QStringLiteral("Setting"), 4, top);
  btbaru = button(QStringLiteral("btbaru"), QStringLiteral("Baru"), 1, top);
  btedit = button(QStringLiteral("btedit"), QStringLiteral("Edit"), 2, top);
  btrefresh = button(QStringLiteral("btrefresh"), QStringLiteral("Refersh"), 3, top);
  btrestore = button(QStringLiteral("btrestore"), QStringLiteral("Restore"), 0, top);
  bar->addWidget(LPERIODE);
  bar->addWidget(TGL1);
  bar->addWidget(new QLabel(QStringLiteral("s/d"), top));
  bar->addWidget(TGL2);
  bar->addStretch(1);
  for (QPushButton *b : {btbaru, btedit, btrefresh, btrestore, btsetting})
    bar->addWidget(b);
  for (QPushButton *b : {btbaru, btedit, btrefresh, btsetting})
    connect(b, &QPushButton::clicked, this,
            ui::guarded([this, b] { btClick(b->property("tag").toInt()); }));
  connect(btrestore, &QPushButton::clicked, this, ui::guarded([this] { btrestoreClick(); }));
  // Only Setting can become visible. The hidden actions stay reachable through F2, F3, F5, Enter,
  // the navigator and a double click.
  for (QPushButton *b : {btbaru, btedit, btrefresh, btrestore})
    b->setVisible(false);
  TDM *dm = DM();
  // Shown only for a developer or an SP role, and never when there is no data module.
  btsetting->setVisible(dm && (dm->isDeveloper() || dm->isRoleSP()));

  G1 = new ui::GridView(QStringLiteral("G1"), dsTransaksi, this);
  G1->setBanded(true);
  G1->setFindPanelVisible(true);
  G1->setFindPanelHint(QStringLiteral("Pencarian cepat masuk sini..."));
  G1->setFilterRowVisible(true);
  G1->setFilterRowHint(QStringLiteral("Filter data masuk sini..."));
  G1->setNavigatorVisible(true);
  G1->setNavigatorInfoPanel(true);
  G1->setInsertingAllowed(false);
  G1->setAppendingAllowed(false);
  G1->setColumnHidingAllowed(true);
  G1->setBandHidingAllowed(true);
  G1->onKeyDown = [this](ui::GridKey &k) { G1KeyDown(k); };
  G2 = new ui::GridView(QStringLiteral("G2"), dsDetail, this);
  cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), G1, this);

  auto *setting = new QAction(QStringLiteral("Setting"), this);
  setting->setObjectName(QStringLiteral("ActSetting"));
  connect(setting, &QAction::triggered, this, ui::guarded([this] { btClick(4); }));
  masterdata::addSettingTableEntry(cxGrid1, setting);
  // The navigator returns the new button's index, and the click handler compares against it.
  const int settingButton = cxGrid1->navigator()->addButton(QStringLiteral("Setting"));
  // Only Setting, Refresh and Edit are taken over and marked handled. Any other navigator button
  // returns before handled is set, so the grid's own action runs.
  cxGrid1->navigator()->onButtonClick = [this, settingButton](int b, bool &handled) {
    if (b == settingButton)
      btClick(4);
    else if (b == ui::GridView::NavRefresh)
      btClick(3);
    else if (b == ui::GridView::NavEdit)
      btClick(2);
    else
      return;
    handled = true;
  };
  connect(cxGrid1, &ui::DataGrid::cellDoubleClicked, this, ui::guarded([this] { btClick(2); }));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(top);
  layout->addWidget(cxGrid1, 1);
}

TFBTRANSAKSI::~TFBTRANSAKSI() = default;

QString TFBTRANSAKSI::code() const {
  // Empty until showList has set the parameter.
  return Datakode->param(QStringLiteral("KODE")).toString();
}

db::Dataset *TFBTRANSAKSI::listDataset() const {
  return dsTransaksi->dataset();
}

bool TFBTRANSAKSI::usesOwnQuery() const {
  // True exactly when showList was given no list and fell back to TRANSAKSI.
  return listDataset() == TRANSAKSI;
}

// The order matters: the dataset is bound and KODE is set before Datakode reopens, because
// DatakodeAfterOpen reads both. For the caption, Keterangan comes first, then title, then code;
// code "OH" with no datakode row and an empty title gives "OH". btrestoreClick then applies the
// saved layout and the newest-first sort before row 0 is focused.
void TFBTRANSAKSI::showList(db::Dataset *list, const QString &code, const QString &title) {
  m_title = title;
  dsTransaksi->setDataset(list ? list : TRANSAKSI);
  Datakode->setParam(QStringLiteral("KODE"), code);
  reopenDataSet(*Datakode); // loads the list
  const QString keterangan =
      Datakode->isEmpty() ? QString() : Datakode->value(QStringLiteral("Keterangan")).toString();
  setWindowTitle(keterangan.isEmpty() ? (title.isEmpty() ? code : title) : keterangan);
  btrestoreClick();
  G1->setFocusedRow(0);
}

QString TFBTRANSAKSI::positionField() const {
  // The data module's lists carry the row's id; the window's own list is kept by its number.
  db::Dataset *ds = listDataset();
  // A list with an ID field is kept by ID; TRANSAKSI has none, so it is kept by NOTRANS.
  return ds && ds->findField(QStringLiteral("ID")) ? QStringLiteral("ID")
                                                   : QStringLiteral("NOTRANS");
}

// A position is remembered only when the list was already open and had a current row. A first load
// therefore always lands on row 0.
void TFBTRANSAKSI::DatakodeAfterOpen() {
  db::Dataset *ds = listDataset();
  if (!ds)
    return;
  masterdata::BusyCursor busy;
  QVariant remembered;
  QString key;
  if (ds->isActive()) {
    key = positionField();
    if (ds->findField(key) && ds->currentRow() >= 0)
      remembered = ds->value(key);
  }
  {
    masterdata::ViewUpdate update(G1);
    ds->close();
    // KODE is copied from Datakode so the list and its header row follow the same code. The SQL
    // casts tanggal to a date and compares with >= and <=, so both ends of the period count.
    ds->setParam(QStringLiteral("KODE"), Datakode->param(QStringLiteral("KODE")));
    ds->setParam(QStringLiteral("TGL1"), TGL1->date());
    ds->setParam(QStringLiteral("TGL2"), TGL2->date());
    ds->openStreamed(); // the first screen at once, the rest while the operator looks
  }
  // The list shows newest first, so the first row of the grid is the newest transaction; the
  // focused one stays focused when it is still in the range.
  if (remembered.isValid() && !remembered.isNull() && ds->locate(key, remembered))
    return;
  G1->setFocusedRow(0);
}

void TFBTRANSAKSI::btClick(int tag) {
  db::Dataset *ds = listDataset();
  switch (tag) {
  // Baru and Edit need a list and a transaction window for the code. openIfClosed comes first
  // because append and edit act on an open dataset.
  case 1: // Baru
    if (ds && !windowMissing()) {
      openIfClosed(ds);
      ds->append();
    }
    break;
  case 2: // Edit
    if (ds && !windowMissing()) {
      openIfClosed(ds);
      ds->edit();
    }
    break;
  case 3: // Refersh
    // Refersh only reopens Datakode; the afterOpen hook reloads the list with the current period.
    reopenDataSet(*Datakode);
    break;
  case 4: // Setting
    // The layout is stored under listName(), the window's object name.
    masterdata::changeListLayout(G1, listName());
    break;
  default:
    break;
  }
}

// Returns false only with a data module, a data-module list (not TRANSAKSI) and a registered
// window for the code. Lists on TRANSAKSI therefore always report "<caption> belum tersedia".
bool TFBTRANSAKSI::windowMissing() {
  TDM *dm = DM();
  if (dm && !usesOwnQuery() && dm->hasTransactionWindow(code()))
    return false;
  if (dm)
    dm->showStatus(windowTitle() + QStringLiteral(" belum tersedia"));
  return true;
}

void TFBTRANSAKSI::btrestoreClick() {
  masterdata::restoreListLayout(G1, listName(), cxGrid1);
  newestFirst();
}

// Any column that already has a sort index leaves the layout's own order untouched.
void TFBTRANSAKSI::newestFirst() {
  // The data module's lists come in no particular order: without a sorting of its own in the
  // layout, the list shows the newest transaction first.
  for (const ui::GridColumn *c : G1->columns())
    if (c->sortIndex() >= 0)
      return;
  ui::GridColumn *date = G1->columnByFieldName(QStringLiteral("tanggal"));
  ui::GridColumn *number = G1->columnByFieldName(QStringLiteral("notrans"));
  if (date)
    G1->sortBy(date, ui::GridColumn::Descending);
  if (number)
    G1->sortBy(number, ui::GridColumn::Descending, date != nullptr);
}

void TFBTRANSAKSI::G1KeyDown(ui::GridKey &k) {
  // Keys typed into a cell editor stay with the editor.
  if (k.editing)
    return;
  // Ctrl+F4 is checked before the plain-key test, because it carries a modifier.
  if (k.key == Qt::Key_F4 && k.modifiers == Qt::ControlModifier) {
    k.handled = true;
    close();
    return;
  }
  if (!masterdata::plainKey(k.modifiers))
    return;
  // Tag 0 means the key is not one of ours and is left unhandled for the grid.
  int tag = 0;
  if (k.key == Qt::Key_F2)
    tag = 1;
  else if (k.key == Qt::Key_F3 || k.key == Qt::Key_Return || k.key == Qt::Key_Enter)
    tag = 2;
  else if (k.key == Qt::Key_F5)
    tag = 3;
  if (tag) {
    k.handled = true;
    ui::guard([this, tag] { btClick(tag); });
  }
}

// Returns true to swallow the key in the line edit and false to let it through. A refresh runs
// only when the typed date commits, so a bad date never reloads the list.
bool TFBTRANSAKSI::periodKey(ui::DBDateEdit *field, int key) {
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // The period as typed, the list for it, then the next field; no beep.
    ui::guard([this, field] {
      if (field->commit())
        btClick(3);
    });
    // Focus moves on even when the commit failed.
    focusNextChild();
    return true;
  case Qt::Key_F2:
    ui::guard([this] { btClick(1); });
    return true;
  case Qt::Key_F3:
    ui::guard([this] { btClick(2); });
    return true;
  case Qt::Key_F5:
    ui::guard([this, field] {
      if (field->commit())
        btClick(3);
    });
    return true;
  default:
    return false;
  }
}

// Only plain key presses in one of the two date line edits are intercepted; every other event goes
// to the base class.
bool TFBTRANSAKSI::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress)
    for (ui::DBDateEdit *field : {TGL1, TGL2})
      if (watched == field->lineEdit()) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (masterdata::plainKey(k->modifiers()) && periodKey(field, k->key()))
          return true;
      }
  return QWidget::eventFilter(watched, event);
}

// --- openers
// ---------------------------------------------------------------------------------------

namespace {

TFBTRANSAKSI *openList(db::Dataset *list, const QString &code, const QString &title) {
  // The name is "BROWSERTRANSAKSI" plus the list's name or the code, passed through stripSymbols.
  // The same code therefore always finds the same window.
  const QString name =
      stripSymbols(QStringLiteral("BROWSERTRANSAKSI") + (list ? list->name() : code));
  if (auto *w = masterdata::findListWindow<TFBTRANSAKSI>(name)) {
    ui::attachTab(w);
    return w;
  }
  auto *w = new TFBTRANSAKSI(name);
  // A failure to read has been told by the data module; the list still opens, for "Refresh".
  ui::guard([&] { w->showList(list, code, title); });
  ui::attachTab(w);
  w->cxGrid1->table()->setFocus(); // F2 starts a new ticket at once
  return w;
}

} // namespace

TFBTRANSAKSI *openTransactionList(db::Dataset &list, const QString &title) {
  // The list dataset's name serves as the code.
  return openList(&list, list.name(), title);
}

TFBTRANSAKSI *openTransactionListByCode(const QString &code, const QString &title) {
  // The code is uppercased, so "oh" and "OH" open the same window.
  return openList(nullptr, code.toUpper(), title);
}

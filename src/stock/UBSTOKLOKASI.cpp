/*
 * Shows the stock per location in two read-only tabs, each described by a Sheet that ties a
 * dataset to its grid view, grid, stored properties, layout key and print file. Refresh fills the
 * shown tab's sheet. On "Semua Stok" the query vlokasi first produces a select statement with one
 * column per active location, and that statement is set into AllStockSql. On "Stok Lokasi"
 * stoklokasi is given the chosen location. A sheet's columns are rebuilt and its stored layout
 * restored only until laidOut is set. Recreate clears laidOut, and Settings, Print and Recreate
 * all act on the current tab's sheet.
 */
#include "stock/UBSTOKLOKASI.h"

#include "common/inifile.h"
#include "dataservices/udm.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridexport.h"
#include "ui/gridlayout.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/report/gridprint.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"
#include "ui/ucxsetgrid.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("FORMSTOKLOKASI");

// One select per location, its column named by the location's code as a quoted identifier (a
// code may hold any character), in item units.
const QString PivotSql = QStringLiteral(
    "select concat('select idbarang, ', group_concat('sum(if(idlokasi=', id, "
    "',s.stok/coalesce(b.isi,1),0)) `', replace(KODE, '`', '``'), '`' order by id), "
    "' from stok s left join barang b on b.id = s.idbarang group by idbarang') pivot\n"
    "from lokasi where aktif = 1");
// The inner join keeps only items that have stock rows. x.* brings idbarang and the location
// columns, and "stok" is the item's total in item units.
const QString AllStockSql =
    QStringLiteral("select b.kode, b.nama, b.kelompok, b.jenis, b.merk, beli, jual1, jual2, "
                   "jual3, jual4, jual5, \nx.*, b.stok / coalesce(b.isi,1) stok, b.satuan, b.isi\n"
                   "from barang b inner join  \n( %1 ) x on x.idbarang = b.id");
// Only rows with stock above zero at :lokasi are listed. SEMUA is the item's total stock as
// stored, not divided by isi.
const QString LocationSql = QStringLiteral(
    "select b.kode, golongan, kelompok, jenis, nama, merk, \nbeli, jual1, jual2, jual3, jual4, "
    "jual5, st.stok /coalesce(b.isi,1) stok, qtydos, defsatuan idsatuan, b.stok SEMUA\n"
    "from barang b \ninner join stok st on st.idbarang = b.id and st.idlokasi = :lokasi and "
    "st.stok > 0");

// Null when there is no data module; otherwise the module's repository child, which may itself be
// null. It is passed as-is to the grid property and layout calls.
const ui::EditRepository *repository() {
  TDM *dm = DM();
  return dm ? dm->findChild<ui::EditRepository *>() : nullptr;
}

} // namespace

struct TFBLOKASI::Sheet {
  db::Dataset *dataset;
  ui::GridView *view;
  ui::DataGrid *grid;
  QString properties; // the stored properties' list name (".cx")
  QString layout;     // the column layout's key (".ini")
  QString printFile;  // the print settings
  // False until restoreLayout builds the columns. It is set back to false by Recreate and when the
  // all-stock list has no location columns.
  bool laidOut = false;
};

QWidget *openStockPerLocation() {
  // A window is looked up by object name and class, so the name set below is what lets a second
  // call find and bring forward the open one.
  if (QWidget *open = ui::findOpenWindow(WindowName, &TFBLOKASI::staticMetaObject)) {
    ui::attachTab(open);
    return open;
  }
  auto *w = new TFBLOKASI;
  w->setObjectName(WindowName);
  w->setAttribute(Qt::WA_DeleteOnClose);
  ui::attachTab(w);
  return w;
}

TFBLOKASI::TFBLOKASI(QWidget *parent) : QWidget(parent) {
  TDM *dm = DM();
  setWindowTitle(QStringLiteral("Stok Per Lokasi"));
  // All three datasets use the data module's server connection and are children of the window.
  // stok has no statement until a refresh supplies the pivot.
  vlokasi = new db::Dataset(&dm->server, QStringLiteral("vlokasi"), PivotSql, this);
  stok = new db::Dataset(&dm->server, QStringLiteral("stok"), QString(), this);
  stoklokasi = new db::Dataset(&dm->server, QStringLiteral("stoklokasi"), LocationSql, this);
  for (db::Dataset *ds : {vlokasi, stok, stoklokasi})
    ds->setReadOnly(true);

  btrefresh = new QPushButton(QStringLiteral("Refresh"), this);
  btrefresh->setObjectName(QStringLiteral("btrefresh"));
  BtSetting = new QPushButton(QStringLiteral("Setting"), this);
  BtSetting->setObjectName(QStringLiteral("BtSetting"));
  BtCetak = new QPushButton(QStringLiteral("Cetak"), this);
  BtCetak->setObjectName(QStringLiteral("BtCetak"));
  BtRecreate = new QPushButton(QStringLiteral("Recreate"), this);
  BtRecreate->setObjectName(QStringLiteral("BtRecreate"));
  // Every location, the inactive ones too: their stock is still there.
  if (dm->LOKASI)
    ui::guard([dm] { dm->prepareDataset(*dm->LOKASI); });
  ELOKASI = new ui::LookupEdit(QStringLiteral("ELOKASI"), dm->LOKASI, QStringLiteral("ID"),
                               {QStringLiteral("KODE")}, this);
  l1 = new QLabel(WindowName, this);
  l1->setObjectName(QStringLiteral("l1"));

  P1 = new QTabWidget(this);
  P1->setObjectName(QStringLiteral("P1"));
  tabsemua = new QWidget;
  tabsemua->setObjectName(QStringLiteral("tabsemua"));
  tablokasi = new QWidget;
  tablokasi->setObjectName(QStringLiteral("tablokasi"));
  P1->addTab(tabsemua, QStringLiteral("Semua Stok"));
  P1->addTab(tablokasi, QStringLiteral("Stok Lokasi"));

  // The view is handed back through the reference parameter. The grid is returned and laid out in
  // its own tab with small margins.
  auto makeGrid = [this](const QString &name, db::Dataset *ds, QWidget *tab, ui::GridView *&view) {
    view = new ui::GridView(name + QStringLiteral("View"),
                            new db::DataSource(QStringLiteral("ds") + name, ds, this), this);
    view->setEditingAllowed(false);
    view->setFindPanelVisible(true);
    view->setFindPanelHint(QStringLiteral("Cari Barang? Sini Om..."));
    view->setFilterRowVisible(true);
    view->setFilterRowHint(QStringLiteral("Filter? Sini om..."));
    view->setNavigatorVisible(true);
    auto *grid = new ui::DataGrid(name, view, tab);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    return grid;
  };
  GStok = makeGrid(QStringLiteral("GStok"), stok, tabsemua, GStokView);
  GstokL = makeGrid(QStringLiteral("GstokL"), stoklokasi, tablokasi, GstokLView);
  // The all-stock sheet uses one name for both its properties and its layout. The location sheet
  // uses two different names. The print files are read relative to the program's folder.
  m_all = new Sheet{stok,
                    GStokView,
                    GStok,
                    WindowName + QStringLiteral("stok"),
                    WindowName + QStringLiteral("stok"),
                    QStringLiteral("Grids/semualokasi.prn")};
  m_location = new Sheet{stoklokasi,
                         GstokLView,
                         GstokL,
                         WindowName + QStringLiteral("stokl"),
                         WindowName + QStringLiteral("stoklokasi"),
                         QStringLiteral("Grids/stoklokasi.prn")};

  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  auto *bar = new QHBoxLayout;
  for (QPushButton *b : {btrefresh, BtSetting, BtCetak, BtRecreate})
    bar->addWidget(b);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("Lokasi :"), this));
  bar->addWidget(ELOKASI);
  bar->addStretch(1);
  bar->addWidget(l1);
  root->addLayout(bar);
  root->addWidget(P1, 1);

  // Who sees what.
  const bool developer = dm->isDeveloper();
  bool supervisor = false;
  // supervisor stays false unless the guarded role check sets it.
  ui::guard([dm, &supervisor] { supervisor = dm->isRoleSP(); });
  BtSetting->setVisible(developer || supervisor);
  BtRecreate->setVisible(developer);
  l1->setVisible(developer);

  connect(btrefresh, &QPushButton::clicked, this, ui::guarded([this] { btrefreshClick(); }));
  connect(BtSetting, &QPushButton::clicked, this, ui::guarded([this] { BtSettingClick(); }));
  connect(BtCetak, &QPushButton::clicked, this, ui::guarded([this] { BtCetakClick(); }));
  connect(BtRecreate, &QPushButton::clicked, this, ui::guarded([this] { BtRecreateClick(); }));
  connect(P1, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
  // Choosing another location refreshes at once, and only the location tab uses that value.
  connect(ELOKASI, &ui::LookupEdit::editValueChanged, this,
          ui::guarded([this] { btrefreshClick(); }));
  // The first tab added is the current one, so this switch can emit currentChanged. The explicit
  // call below makes ELOKASI's enabled state match the starting tab either way.
  P1->setCurrentWidget(tablokasi);
  tabChanged();
}

// Only the two Sheet structs are owned here. The datasets, views and grids are Qt children of the
// window.
TFBLOKASI::~TFBLOKASI() {
  delete m_all;
  delete m_location;
}

bool TFBLOKASI::allStockShown() const {
  return P1->currentWidget() == tabsemua;
}

TFBLOKASI::Sheet &TFBLOKASI::active() {
  return allStockShown() ? *m_all : *m_location;
}

void TFBLOKASI::tabChanged() {
  ELOKASI->setEnabled(!allStockShown());
}

QString TFBLOKASI::pivotSql() {
  return PivotSql;
}

void TFBLOKASI::btrefreshClick() {
  // The connection is ensured before any dataset is opened.
  DM()->server.connectUntilConnected();
  if (allStockShown()) {
    // The location columns are those of the first refresh; a long list of locations must not be
    // cut short by the server's default limit of a group's text.
    if (!vlokasi->isActive()) {
      // 1048576 bytes is set before vlokasi's first open so the generated statement is not
      // truncated.
      DM()->execSql(QStringLiteral("set session group_concat_max_len = 1048576"));
      vlokasi->open();
    }
    const QString pivot =
        vlokasi->isEmpty() ? QString() : vlokasi->value(QStringLiteral("pivot")).toString();
    // stok is closed even when there are no locations, so the grid never shows rows from an
    // earlier pivot.
    stok->close();
    if (pivot.trimmed().isEmpty()) {
      // No active location: nothing to show side by side.
      GStokView->clearColumns();
      // With laidOut cleared, the next non-empty pivot rebuilds the columns from its own fields.
      m_all->laidOut = false;
      return;
    }
    stok->setSql(AllStockSql.arg(pivot));
    openSheet(*m_all);
  } else {
    // The dataset is closed before its parameter changes, so open reruns the query for the new
    // location.
    stoklokasi->close();
    stoklokasi->setParam(QStringLiteral("lokasi"), ELOKASI->editValue());
    openSheet(*m_location);
  }
}

// Price labels are set after every open, but the layout is restored only once per sheet until
// laidOut is cleared.
void TFBLOKASI::openSheet(Sheet &sheet) {
  sheet.dataset->open();
  namePriceLevels(*sheet.dataset);
  if (!sheet.laidOut)
    restoreLayout(sheet);
}

// The price columns carry the shop's names of its price levels.
void TFBLOKASI::namePriceLevels(db::Dataset &ds) {
  // jual1 to jual5 each take the data module's name for that level. A missing field is skipped.
  for (int level = 1; level <= 5; ++level)
    if (db::Field *f = ds.findField(QStringLiteral("jual%1").arg(level)))
      f->setDisplayLabel(DM()->priceLevelName(level));
}

// Done's destructor ends the view update and restores the cursor, even when loading the properties
// or layout throws past this method.
void TFBLOKASI::restoreLayout(Sheet &sheet) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Done {
    ui::GridView *view;
    ~Done() {
      view->endUpdate();
      QApplication::restoreOverrideCursor();
    }
  } done{sheet.view};
  sheet.view->beginUpdate();
  sheet.view->clearColumns();
  sheet.view->createColumnsFromFields();
  try {
    // A SettingsFileError is shown to the operator and the columns keep their defaults. Any other
    // exception goes to the caller.
    ui::loadGridProperties(sheet.view, ui::gridPropertiesFile(sheet.properties), repository());
  } catch (const SettingsFileError &e) {
    ui::showInfo(QString::fromStdString(e.what()));
  }
  // Existence is checked before restoring, so a list nobody has saved from Settings gets the
  // first-time layout on top of what restore sets.
  const bool neverSetUp = !QFile::exists(ui::gridLayoutFile(sheet.layout));
  ui::restoreGridLayout(repository(), sheet.view, sheet.layout);
  if (neverSetUp)
    layOutFirstTime(sheet);
  sheet.laidOut = true;
}

// Before the operator sets a list up: the item, its stock and its prices in bands of their own,
// the item's key out of sight, each column as wide as its texts.
void TFBLOKASI::layOutFirstTime(Sheet &sheet) {
  ui::GridView *view = sheet.view;
  if (ui::GridColumn *key = view->columnByFieldName(QStringLiteral("idbarang")))
    key->setVisible(false);
  if (&sheet == m_all) {
    view->clearBands();
    view->setBanded(true);
    view->addBand(QStringLiteral("Infromasi Barang"))->setFixedLeft(true);
    view->addBand(QStringLiteral("Stok"));
    view->addBand(QStringLiteral("Harga"));
    static const QStringList item{QStringLiteral("kode"),     QStringLiteral("nama"),
                                  QStringLiteral("kelompok"), QStringLiteral("jenis"),
                                  QStringLiteral("merk"),     QStringLiteral("satuan"),
                                  QStringLiteral("isi")};
    static const QStringList prices{QStringLiteral("beli"),  QStringLiteral("jual1"),
                                    QStringLiteral("jual2"), QStringLiteral("jual3"),
                                    QStringLiteral("jual4"), QStringLiteral("jual5")};
    for (ui::GridColumn *c : view->columns()) {
      const QString field = c->fieldName().toLower();
      // Fields are matched in lower case. For example, KODE goes to band 0, jual3 to band 2, and a
      // location column such as G1 or the total stok to band 1.
      c->setBandIndex(item.contains(field) ? 0 : prices.contains(field) ? 2 : 1);
    }
  }
  // Each visible column is fitted with its cap set to 260 for the fit, then its own cap is put
  // back.
  for (ui::GridColumn *c : view->visibleColumns()) {
    const int max = c->bestFitMaxWidth();
    c->setBestFitMaxWidth(260);
    sheet.grid->bestFit(c);
    c->setBestFitMaxWidth(max);
  }
}

void TFBLOKASI::BtSettingClick() {
  Sheet &sheet = active();
  // A layout the whole shop sees is changed under the settings code.
  if (!DM()->askSettingCode() || !ui::showGridSettings(repository(), sheet.view))
    return;
  ui::saveGridLayout(sheet.view, sheet.layout);
  ui::storeGridProperties(sheet.view, ui::gridPropertiesFile(sheet.properties));
}

report::GridPrintOptions TFBLOKASI::printOptions() const {
  const bool all = allStockShown();
  report::GridPrintOptions o;
  // The shop's name and the caption need the header's room above the columns.
  if (all)
    o.page = report::PageSetup{{210, 297}, {12.7, 26.7, 12.7, 12.7}};
  o.readPrintFile(appDir() + (all ? m_all : m_location)->printFile);
  o.printTime = QDateTime::currentDateTime();
  const QString caption = windowTitle();
  // The caption is copied when the options are built. The header centers the company name in
  // 14-point bold and, below it at offset 7, the caption in 10 points.
  o.pageHeader = [caption](report::GridPageHeader &h) {
    QFont name(report::GridPrintOptions().font.family(), 14);
    name.setBold(true);
    QFont title = name;
    title.setPointSize(10);
    h.addText(DM()->companyName(), 0, name, Qt::AlignHCenter);
    h.addText(caption, 7, title, Qt::AlignHCenter);
  };
  return o;
}

void TFBLOKASI::BtCetakClick() {
  Sheet &sheet = active();
  report::OutputOptions options;
  // The preview's export uses the same grid that is printed, and the sheet's properties name goes
  // with it.
  options.exportList = ui::gridExporter(*sheet.grid);
  report::showPreview(report::printGrid(*sheet.grid, printOptions(), sheet.properties), options,
                      this);
}

// The stock recomputed from the movements, and the columns of the list showing built anew.
void TFBLOKASI::BtRecreateClick() {
  // The procedure runs only on the all-stock tab. Either tab then has its columns rebuilt by the
  // refresh, because laidOut is cleared first.
  if (allStockShown())
    DM()->execSql(QStringLiteral("call PR_STOKLOKASI()"));
  active().laidOut = false;
  btrefreshClick();
}

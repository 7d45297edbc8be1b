/*
 * TFBData is a list window that shows either a data-module dataset or a read-only report query,
 * together with the functions that open one. In dataset mode, DSDATA and dsView both point at the
 * dataset, and F2/F3/Hapus edit it through the data module. In query mode, DSDATA is cleared,
 * dsView points at datasql, and the header shows only the fields whose parameters the SQL names.
 * The first show runs btShowClick, which opens the rows and restores the layout, and "Proses"
 * copies the header values into the parameters and runs the query again. Printing builds pages
 * from the grid under a header of shop name, title, cash account and period.
 */
#include "masterdata/udata.h"

#include "common/datasethelpers.h"
#include "common/displayformat.h"
#include "common/inifile.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "masterdata/listwindows.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Positions of the page header lines, in the printing units of the lists (1/600 inch).
constexpr double kUnit = 25.4 / 600;

QLabel *caption(const QString &name, const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QWidget *panel(const QString &name, QWidget *parent) {
  auto *p = new QWidget(parent);
  p->setObjectName(name);
  auto *layout = new QHBoxLayout(p);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  return p;
}

// A lookup edit over one of the data module's shared lookups (an edit of its own without them).
ui::LookupEditBase *lookup(const QString &name, ui::EditProperties *shared, QWidget *panel) {
  // Grid-style shared properties get a GridLookupEdit. Anything else is cast to plain lookup
  // properties, which is null when the cast does not fit or when no properties were given.
  if (auto *grid = qobject_cast<ui::GridLookupProperties *>(shared))
    return new ui::GridLookupEdit(name, grid, panel);
  return new ui::LookupEdit(name, qobject_cast<ui::LookupProperties *>(shared), panel);
}

ui::LookupEditBase *field(const QString &name, QLabel *label, ui::EditProperties *shared,
                          QWidget *panel, int width) {
  ui::LookupEditBase *e = lookup(name, shared, panel);
  e->setMinimumWidth(width);
  label->setBuddy(e);
  panel->layout()->addWidget(label);
  panel->layout()->addWidget(e);
  return e;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// This uses the widget's own hidden flag, not isVisible, so it gives the right answer before the
// window is shown and inside a hidden header.
bool visibleIn(const QWidget *w) {
  return !w->isHidden();
}

} // namespace

TFBData::TFBData(const QString &listName, const QString &caption_, QWidget *parent)
    : QWidget(parent) {
  setObjectName(listName);
  setWindowTitle(caption_);
  setAttribute(Qt::WA_DeleteOnClose);

  dsView = new db::DataSource(QStringLiteral("dsView"), nullptr, this);
  DSDATA = new db::DataSource(QStringLiteral("DSDATA"), nullptr, this);
  datasql =
      new db::Dataset(DM() ? &DM()->server : nullptr, QStringLiteral("datasql"), QString(), this);
  // datasql only reads, and its filters ignore case.
  datasql->setReadOnly(true);
  datasql->setFilterCaseInsensitive(true);

  // The header creates the buttons that are connected below, so it must be built before those
  // connects.
  buildHeader();

  GD = new ui::GridView(QStringLiteral("GD"), dsView, this);
  GD->setBanded(true);
  GD->setFindPanelVisible(true);
  GD->setFindPanelHint(QStringLiteral("Pencarian cepat masuk sini..."));
  GD->setFilterRowVisible(true);
  GD->setFilterRowHint(QStringLiteral("Filter data di sini..."));
  GD->setNavigatorVisible(true);
  GD->setNavigatorInfoPanel(true);
  GD->setAppendingAllowed(true);
  GD->setColumnHidingAllowed(true);
  GD->setColumnMovingAllowed(true);
  GD->setBandHidingAllowed(true);
  GD->setBandMovingAllowed(true);
  cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), GD, this);

  actbaru = new QAction(QStringLiteral("F2. &Baru"), this);
  actbaru->setObjectName(QStringLiteral("actbaru"));
  actEdit = new QAction(QStringLiteral("F3. &Edit"), this);
  actEdit->setObjectName(QStringLiteral("actEdit"));
  actHapus = new QAction(QStringLiteral("Hapus"), this);
  actHapus->setObjectName(QStringLiteral("actHapus"));
  actRefresh = new QAction(QStringLiteral("F5. Refresh"), this);
  actRefresh->setObjectName(QStringLiteral("actRefresh"));
  ActSetting = new QAction(QStringLiteral("Setting"), this);
  ActSetting->setObjectName(QStringLiteral("ActSetting"));
  connect(actbaru, &QAction::triggered, this,
          ui::guarded([this] { actbaruExecute(RowAction::New); }));
  connect(actEdit, &QAction::triggered, this,
          ui::guarded([this] { actbaruExecute(RowAction::Edit); }));
  connect(actHapus, &QAction::triggered, this,
          ui::guarded([this] { actbaruExecute(RowAction::Delete); }));
  connect(actRefresh, &QAction::triggered, this, ui::guarded([this] { btrefreshClick(); }));
  connect(ActSetting, &QAction::triggered, this, ui::guarded([this] { ActSettingExecute(); }));

  const int settingButton = cxGrid1->navigator()->addButton(QStringLiteral("Setting"));
  const int printButton = cxGrid1->navigator()->addButton(QStringLiteral("Cetak"));
  // The handler compares the index of a clicked button with the two added above.
  cxGrid1->navigator()->onButtonClick = [this, settingButton, printButton](int b, bool &handled) {
    if (b == settingButton)
      ActSettingExecute();
    else if (b == printButton)
      Btcetak2Click();
    else
      return; // the standard buttons keep their own behaviour
    // Only Setting and Cetak are marked handled; other buttons fall through with handled
    // unchanged.
    handled = true;
  };
  connect(cxGrid1, &ui::DataGrid::cellDoubleClicked, this,
          ui::guarded([this] { GDCellDblClick(); }));
  GD->onKeyDown = [this](ui::GridKey &k) { G1KeyDown(k); };
  masterdata::addSettingTableEntry(cxGrid1, ActSetting);

  connect(btShow, &QPushButton::clicked, this, ui::guarded([this] { btShowClick(); }));
  connect(BtAppFilter, &QPushButton::clicked, this, ui::guarded([this] { BtAppFilterClick(); }));
  connect(btrestoregrid, &QPushButton::clicked, this,
          ui::guarded([this] { btrestoregridClick(); }));
  // The Setting button triggers the action, so it takes the same path as the menu entry and the
  // navigator button.
  connect(btsetting, &QPushButton::clicked, ActSetting, &QAction::trigger);
  connect(Btcetak2, &QPushButton::clicked, this, ui::guarded([this] { Btcetak2Click(); }));
  connect(btrefresh, &QPushButton::clicked, this, ui::guarded([this] { btrefreshClick(); }));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(PHEADER);
  layout->addWidget(cxGrid1, 1);
}

TFBData::~TFBData() = default;

void TFBData::buildHeader() {
  PHEADER = new QWidget(this);
  PHEADER->setObjectName(QStringLiteral("PHEADER"));
  auto *row = new QHBoxLayout(PHEADER);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(10);

  PPeriode = panel(QStringLiteral("PPeriode"), PHEADER);
  LTGL1 = caption(QStringLiteral("LTGL1"), QStringLiteral("Periode Awal :"), PPeriode);
  TGL1 = new ui::DBDateEdit(QStringLiteral("TGL1"), QStringLiteral("dd/MM/yyyy"), PPeriode);
  LTGL2 = caption(QStringLiteral("LTGL2"), QStringLiteral("Periode Akhir :"), PPeriode);
  TGL2 = new ui::DBDateEdit(QStringLiteral("TGL2"), QStringLiteral("dd/MM/yyyy"), PPeriode);
  for (QWidget *w : {static_cast<QWidget *>(LTGL1), static_cast<QWidget *>(TGL1),
                     static_cast<QWidget *>(LTGL2), static_cast<QWidget *>(TGL2)})
    PPeriode->layout()->addWidget(w);
  const QDate today = QDate::currentDate();
  // The period starts as this month up to today; on the 15th of March, for example, it is 01/03 to
  // 15/03.
  TGL1->setEditValue(QDate(today.year(), today.month(), 1));
  TGL2->setEditValue(today);
  for (ui::DBDateEdit *e : {TGL1, TGL2}) // a whole date stays readable however full the header
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 36);

  TDM *dm = DM();
  pkontak = panel(QStringLiteral("pkontak"), PHEADER);
  EKontak = field(QStringLiteral("EKontak"),
                  caption(QStringLiteral("LKontak"), QStringLiteral("&Kontak :"), pkontak),
                  dm ? dm->ExKontakLabel : nullptr, pkontak, 220);
  PLokasi = panel(QStringLiteral("PLokasi"), PHEADER);
  ELokasi = field(QStringLiteral("ELokasi"),
                  caption(QStringLiteral("LLokasi"), QStringLiteral("&Lokasi :"), PLokasi),
                  dm ? dm->ExLokasi : nullptr, PLokasi, 110);
  PPegawai = panel(QStringLiteral("PPegawai"), PHEADER);
  EPegawai = field(QStringLiteral("EPegawai"),
                   caption(QStringLiteral("LPegawai"), QStringLiteral("  &Pegawai :"), PPegawai),
                   dm ? dm->ExPegKode : nullptr, PPegawai, 110);
  PREKKAS = panel(QStringLiteral("PREKKAS"), PHEADER);
  EREKKAS = field(QStringLiteral("EREKKAS"),
                  caption(QStringLiteral("LREKKAS"), QStringLiteral("Kas / Bank :"), PREKKAS),
                  dm ? dm->ExRek : nullptr, PREKKAS, 180);
  btShow = button(QStringLiteral("btShow"), QStringLiteral("Show"), PREKKAS);
  btrefresh = button(QStringLiteral("btrefresh"), QStringLiteral("Refresh"), PREKKAS);
  PREKKAS->layout()->addWidget(btShow);
  PREKKAS->layout()->addWidget(btrefresh);
  pbarang = panel(QStringLiteral("pbarang"), PHEADER);
  EKDBRG = field(QStringLiteral("EKDBRG"),
                 caption(QStringLiteral("LKDBRG"), QStringLiteral("&Data Barang"), pbarang),
                 dm ? dm->ExBarangLabel : nullptr, pbarang, 260);
  ESATUAN = field(QStringLiteral("ESATUAN"),
                  caption(QStringLiteral("LSATUAN"), QStringLiteral("Satuan :"), pbarang),
                  dm ? dm->ExSatuan : nullptr, pbarang, 80);

  BtAppFilter = button(QStringLiteral("BtAppFilter"), QStringLiteral("Proses"), PHEADER);
  btsetting = button(QStringLiteral("btsetting"), QStringLiteral("Setting"), PHEADER);
  btrestoregrid = button(QStringLiteral("btrestoregrid"), QStringLiteral("Restore"), PHEADER);
  Btcetak2 = button(QStringLiteral("Btcetak2"), QStringLiteral("Cetak"), PHEADER);
  for (QWidget *w : {PPeriode, pkontak, PLokasi, PPegawai, PREKKAS, pbarang})
    row->addWidget(w);
  row->addStretch(1);
  for (QWidget *w : {BtAppFilter, btsetting, btrestoregrid, Btcetak2})
    row->addWidget(w);

  const bool developer = DM() && DM()->isDeveloper();
  btrestoregrid->setVisible(developer);
  Btcetak2->setVisible(developer);
  // Everything in the header starts hidden; only choosePanels shows parts of it, and dataset mode
  // never calls it.
  for (QWidget *w : {PHEADER, PPeriode, pkontak, PLokasi, PPegawai, PREKKAS, pbarang})
    w->setVisible(false);
}

bool TFBData::isQueryMode() const {
  // Query mode means exactly this: the grid is showing datasql.
  return dsView->dataset() == datasql;
}

void TFBData::showDataset(db::Dataset *dataset, const QString &keyColumn) {
  m_keyColumn = keyColumn;
  // The key column and both sources are set together, so btrefreshClick and actbaruExecute act on
  // the same dataset the grid shows.
  DSDATA->setDataset(dataset);
  dsView->setDataset(dataset);
}

void TFBData::showQuery(const QString &sql, int reportId) {
  m_reportId = reportId;
  datasql->setSql(sql);
  prepareHeader();
  // DSDATA is cleared, so a refresh runs the query again instead of refreshing a dataset.
  DSDATA->setDataset(nullptr);
  dsView->setDataset(datasql);
  // A report is read, never written, from its list.
  GD->setEditingAllowed(false);
  GD->setAppendingAllowed(false);
  GD->setInsertingAllowed(false);
  GD->setDeletingAllowed(false);
}

void TFBData::prepareHeader() {
  QStringList params;
  // Names are compared in upper case, so ":tgl1" and ":TGL1" both show the start date.
  for (const QString &p : datasql->paramNames())
    params << p.toUpper();
  choosePanels(params);
  openLists(params.contains(QStringLiteral("REKKAS")));
}

void TFBData::choosePanels(const QStringList &params) {
  const auto has = [&params](std::initializer_list<const char *> names) {
    for (const char *n : names)
      if (params.contains(QLatin1String(n)))
        return true;
    return false;
  };
  const bool tgl1 = has({"TGL1"}), tgl2 = has({"TGL2"});
  LTGL1->setVisible(tgl1);
  TGL1->setVisible(tgl1);
  LTGL2->setVisible(tgl2);
  TGL2->setVisible(tgl2);
  // With only one date asked for, that date's label reads "Periode :" instead of "Periode Awal :"
  // or "Periode Akhir :".
  if (tgl1 != tgl2)
    (tgl1 ? LTGL1 : LTGL2)->setText(QStringLiteral("Periode :"));
  PPeriode->setVisible(tgl1 || tgl2);

  pkontak->setVisible(has({"KONTAK", "IDKONTAK"}));
  PLokasi->setVisible(has({"LOKASI", "IDLOKASI"}));
  PPegawai->setVisible(has({"PEGAWAI", "IDPEGAWAI"}));
  PREKKAS->setVisible(has({"REKKAS", "REK", "NOREK"}));
  const bool item = has({"KDBR", "IDBARANG"}), unit = has({"IDSATUAN", "ISI"});
  EKDBRG->setVisible(item);
  findChild<QLabel *>(QStringLiteral("LKDBRG"))->setVisible(item);
  ESATUAN->setVisible(unit);
  findChild<QLabel *>(QStringLiteral("LSATUAN"))->setVisible(unit);
  pbarang->setVisible(item || unit);

  // Every parameter the text asks for has its field: the employee and item panels show the
  // header too.
  bool any = false;
  // The header is shown as soon as any one of its panels is.
  for (QWidget *p : {PPeriode, pkontak, PLokasi, PPegawai, PREKKAS, pbarang})
    any = any || visibleIn(p);
  PHEADER->setVisible(any);
}

void TFBData::openLists(bool cashAccounts) {
  TDM *dm = DM();
  if (!dm)
    return;
  // With REKKAS the field offers the cash and bank accounts: all of them to the developer and
  // supervisors, else those this operator may use; without it, every account.
  if (cashAccounts)
    useCashAccounts(dm->isDeveloper() || dm->isRoleSP() ? dm->ExRekKas : dm->ExRekkasOpr);
  for (ui::LookupEditBase *edit : {EKontak, ELokasi, EPegawai, EREKKAS, EKDBRG, ESATUAN}) {
    // A field is skipped when it or its panel is hidden, so only the lists the query needs are
    // read.
    if (edit->isHidden() || edit->parentWidget()->isHidden())
      continue;
    // A list that cannot be read leaves its field empty; the report still runs.
    if (ui::LookupPropertiesBase *p = edit->activeProperties())
      ui::guard([p] { openIfClosed(p->listDataset()); });
  }
}

void TFBData::useCashAccounts(ui::LookupPropertiesBase *accounts) {
  // A field already over this list, or a null list, is left as it is.
  if (!accounts || EREKKAS->activeProperties() == accounts)
    return;
  // The field is made anew for the other list, in the same place.
  auto *row = static_cast<QHBoxLayout *>(PREKKAS->layout());
  const int at = row->indexOf(EREKKAS);
  ui::LookupEditBase *old = EREKKAS;
  EREKKAS = lookup(QStringLiteral("EREKKAS"), accounts, PREKKAS);
  EREKKAS->setMinimumWidth(old->minimumWidth());
  row->insertWidget(at, EREKKAS);
  findChild<QLabel *>(QStringLiteral("LREKKAS"))->setBuddy(EREKKAS);
  // The old field is deleted only after the new one has taken its place and its label.
  delete old;
}

void TFBData::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show loads the rows. m_shown is set inside btShowClick, so a press of Show
  // before that counts too.
  if (!m_shown)
    ui::guard([this] { btShowClick(); });
}

void TFBData::btShowClick() {
  m_shown = true;
  db::Dataset *ds = dsView->dataset();
  if (!ds)
    return;
  // Rows are opened only when closed, so showing again keeps the rows and position the operator
  // left.
  if (!ds->isActive())
    ds->openStreamed(); // the first screen at once, the rest while the operator looks
  btrestoregridClick();
  cxGrid1->table()->setFocus();
}

void TFBData::btrestoregridClick() {
  masterdata::restoreListLayout(GD, listName(), cxGrid1);
  if (!dsView->dataset())
    return;
  // The row-number column is added only when there is neither a column named IDURUT nor one bound
  // to that field, so a repeated restore does not add a second one.
  if (!GD->findColumn(QStringLiteral("IDURUT")) && !GD->columnByFieldName(QStringLiteral("IDURUT")))
    GD->addRowNumberColumn(QStringLiteral("IDURUT"));
}

void TFBData::BtAppFilterClick() {
  if (!isQueryMode())
    return;
  if (TDM *dm = DM())
    dm->server.connectUntilConnected();
  // Parameters are assigned only when the header shows. With a hidden header, the query runs with
  // the parameters it already has.
  if (visibleIn(PHEADER))
    assignParameters();
  reopenDataSet(*datasql);
  // The layout is restored only after the first run (the marker goes from 0 to 1), so later runs
  // keep the operator's column changes.
  if (m_restoreMarker == 0) {
    btrestoregridClick();
    m_restoreMarker = 1;
  }
}

void TFBData::assignParameters() {
  // The parameters are looked up by upper-case name but set under the name as written, so
  // ":idKontak" still receives the contact.
  QHash<QString, QString> names; // upper case -> as written in the text
  for (const QString &p : datasql->paramNames())
    names.insert(p.toUpper(), p);
  // A name the query does not ask for is skipped without an error.
  const auto set = [&](const char *param, const QVariant &value) {
    const auto it = names.constFind(QLatin1String(param));
    if (it != names.constEnd())
      datasql->setParam(*it, value);
  };
  if (visibleIn(TGL1))
    set("TGL1", TGL1->date());
  if (visibleIn(TGL2))
    set("TGL2", TGL2->date());
  // Whichever of the two names the text uses receives the same value.
  for (const char *p : {"IDKONTAK", "KONTAK"})
    set(p, EKontak->editValue());
  for (const char *p : {"IDLOKASI", "LOKASI"})
    set(p, ELokasi->editValue());
  for (const char *p : {"IDPEGAWAI", "PEGAWAI"})
    set(p, EPegawai->editValue());
  // REK is filled like REKKAS and NOREK: the report asked for the account it shows a field for.
  for (const char *p : {"REKKAS", "NOREK", "REK"})
    set(p, EREKKAS->editValue());
  for (const char *p : {"IDBARANG", "KDBR"})
    set(p, EKDBRG->editValue());
  set("IDSATUAN", ESATUAN->editValue());
  // ISI is read from brgsatuan for the chosen item and unit. When no row matches, or there is no
  // data module, the parameter is set to null.
  if (names.contains(QStringLiteral("ISI"))) {
    QVariant isi;
    if (TDM *dm = DM()) {
      db::Dataset &q = dm->bantu;
      // The shared bantu dataset is closed first, so its new query and parameters apply.
      q.close();
      q.setSql(QStringLiteral(
          "select isi from brgsatuan where id = :idbarang and idsatuan = :idsatuan"));
      q.setParam(QStringLiteral("idbarang"), EKDBRG->editValue());
      q.setParam(QStringLiteral("idsatuan"), ESATUAN->editValue());
      q.open();
      if (!q.isEmpty())
        isi = q.value(QStringLiteral("isi"));
    }
    set("ISI", isi);
  }
}

void TFBData::ActSettingExecute() {
  masterdata::changeListLayout(GD, listName());
}

void TFBData::btrefreshClick() {
  TDM *dm = DM();
  const QString title = windowTitle();
  if (dm)
    dm->showStatus(QStringLiteral("Merefresh: ") + title);
  if (isQueryMode()) {
    // A report has no master dataset: refreshing it runs its text again.
    BtAppFilterClick();
  } else if (db::Dataset *ds = DSDATA->dataset()) {
    // The current key is remembered so the list can return to the same row after reloading. For
    // example, with key ID on 17, the list moves back to 17 after refresh.
    db::Field *key = m_keyColumn.isEmpty() ? nullptr : ds->findField(m_keyColumn);
    const QVariant current = key && ds->isActive() ? key->value() : QVariant();
    if (ds->isActive())
      ds->refresh();
    else
      ds->open();
    // When there was no key or it was null, the list stays wherever the refresh leaves it.
    if (key && current.isValid() && !current.isNull())
      ds->locate(m_keyColumn, current);
  }
  if (dm)
    dm->showStatus(title + QStringLiteral(" terupdate") +
                   QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm")));
}

void TFBData::actbaruExecute(RowAction action) {
  db::Dataset *ds = dsView->dataset();
  // Reports, read-only and closed datasets take no row actions.
  if (!ds || ds->isReadOnly() || !ds->isActive() || ds == datasql)
    return;
  // The data module opens the editor (or asks for the deletion code); any refusal simply
  // leaves the list as it was.
  try {
    switch (action) {
    case RowAction::New:
      ds->append();
      break;
    case RowAction::Edit:
      // Edit on an empty list starts a new row instead.
      if (ds->isEmpty())
        ds->append();
      else
        ds->edit();
      break;
    case RowAction::Delete:
      // Deleting needs a current row (index 0 or above).
      if (ds->currentRow() >= 0)
        ds->remove();
      break;
    }
  } catch (const std::exception &) {
  }
}

void TFBData::GDCellDblClick() {
  // A double-click presses the navigator's edit button, so it behaves exactly like that button.
  cxGrid1->navigator()->click(ui::GridView::NavEdit);
}

void TFBData::G1KeyDown(ui::GridKey &k) {
  // Keys typed into a cell being edited stay with the editor.
  if (k.editing)
    return;
  const bool plain = masterdata::plainKey(k.modifiers);
  // Ctrl+F4 must be Control alone; the other keys count only without Shift, Control or Alt.
  if (k.key == Qt::Key_F4 && k.modifiers == Qt::ControlModifier) {
    k.handled = true;
    close();
  } else if (k.key == Qt::Key_F2 && plain) {
    k.handled = true;
    ui::guard([this] { actbaruExecute(RowAction::New); });
  } else if ((k.key == Qt::Key_F3 || k.key == Qt::Key_Return || k.key == Qt::Key_Enter) && plain) {
    k.handled = true;
    ui::guard([this] { actbaruExecute(RowAction::Edit); });
  } else if (k.key == Qt::Key_F5 && plain) {
    k.handled = true;
    ui::guard([this] { btrefreshClick(); });
  }
}

// --- printing ------------------------------------------------------------------------------------

QString TFBData::shownCashText() const {
  // The cash account is printed only when its panel is shown.
  return visibleIn(PREKKAS) ? EREKKAS->lineEdit()->text() : QString();
}

report::GridPrintOptions TFBData::printOptions() const {
  report::GridPrintOptions o;
  // For list "FORMBARANG" the file read is appDir() + "Grids/FORMBARANG.prn".
  o.readPrintFile(appDir() + QStringLiteral("Grids/") + listName() + QStringLiteral(".prn"));
  o.printTime = QDateTime::currentDateTime();
  o.pageHeader = [this](report::GridPageHeader &h) { drawPageHeader(h); };
  return o;
}

void TFBData::drawPageHeader(report::GridPageHeader &h) const {
  // The header uses the family of the default print font, in its own sizes.
  const QString family = report::GridPrintOptions().font.family();
  const auto font = [&family](int points, bool bold) {
    QFont f(family, points);
    f.setBold(bold);
    return f;
  };
  h.addText(masterdata::shopName(), 0, font(14, true));
  h.addText(windowTitle(), 130 * kUnit, font(10, true));
  // The period line sits at 230 units, that is 230 × 25.4 / 600 ≈ 9.74, and moves down to 330 (≈
  // 13.97) when a cash line takes 230.
  double periodTop = 230;
  const QString cash = shownCashText();
  // A cash text made only of spaces neither prints nor moves the period down.
  if (!removeSpaces(cash).isEmpty()) {
    h.addText(cash, 230 * kUnit, font(8, true));
    periodTop = 330;
  }
  if (visibleIn(PPeriode)) {
    QString period = QStringLiteral("Periode : ");
    const auto text = [](const ui::DBDateEdit *e, const char *pattern) {
      return formatDateTime(QString::fromLatin1(pattern), QDateTime(e->date(), QTime(0, 0)));
    };
    // With both dates the line reads "Periode : <start> s/d <end>". With only one date, that date
    // alone follows "Periode : ".
    if (visibleIn(TGL1)) {
      period += text(TGL1, "dd MMMM yyy");
      if (visibleIn(TGL2))
        period += QStringLiteral(" s/d ") + text(TGL2, "dd MMMM yyyy");
    } else {
      period += text(TGL2, "dd MMMM yyy");
    }
    h.addText(period, periodTop * kUnit, font(8, false));
  }
}

report::PreparedReport TFBData::printedPages() const {
  return report::printGrid(*cxGrid1, printOptions(), listName());
}

void TFBData::Btcetak2Click() {
  report::OutputOptions options;
  // The preview also offers the grid's own export.
  options.exportList = ui::gridExporter(*cxGrid1);
  report::showPreview(printedPages(), options, this);
}

// --- openers
// ---------------------------------------------------------------------------------------

TFBData *openDataList(const QString &listName, const QString &caption, db::Dataset &dataset,
                      const QString &keyColumn) {
  // The window's name is the list name after stripSymbols, and that name is used both to find an
  // open window and to name a new one.
  const QString name = stripSymbols(listName);
  if (auto *w = masterdata::findListWindow<TFBData>(name)) {
    // An open window is reused, with its tag reset to 0, instead of being built a second time.
    w->setTag(0);
    // Brought forward as the operator left it; its rows again if someone closed them meanwhile.
    ui::guard([w] { openIfClosed(w->dsView->dataset()); });
    ui::attachTab(w);
    return w;
  }
  auto *w = new TFBData(name, caption);
  w->showDataset(&dataset, keyColumn);
  // The rows and the layout come before the window shows; a failure to read the rows has been
  // told by the data module and leaves an empty list that "Refresh" can fill.
  ui::guard([w] { w->btShowClick(); });
  ui::attachTab(w);
  w->cxGrid1->table()->setFocus(); // F2 and F3 act at once
  return w;
}

TFBData *openQueryList(const QString &listName, const QString &title, const QString &sql,
                       TFBData::WindowStyle style, QWidget *owner, int reportId) {
  const QString name = stripSymbols(listName);
  // A window is searched for within the owner as well, so an embedded report is found again there.
  if (auto *w = masterdata::findListWindow<TFBData>(name, owner)) {
    w->setTag(0);
    if (style == TFBData::Tabbed)
      ui::attachTab(w);
    else
      w->show();
    return w;
  }
  // The window is embedded only when it is not Tabbed and an owner is given; otherwise it goes to
  // a tab.
  const bool embedded = style != TFBData::Tabbed && owner;
  auto *w = new TFBData(name, title, embedded ? owner : nullptr);
  w->showQuery(sql, reportId);
  if (!embedded) {
    ui::attachTab(w);
    return w;
  }
  // Inside the owner, filling it, without a border of its own.
  w->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
  QLayout *layout = owner->layout();
  // An owner without a layout gets a margin-less vertical one, so the list fills it.
  if (!layout) {
    layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(w);
  w->show();
  return w;
}

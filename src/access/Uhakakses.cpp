/*
 * Edits the access rights of operator types and the list of operators in one modal window. The
 * combobox names an operator type (a template). The menu tab and the report tab each show that
 * type's rows (MTemplate, LTemplate) next to the full catalogue (MENU, LAPORAN), and the "<" and
 * "<<" buttons copy catalogue entries into the type's rows. Both template datasets are read by the
 * NAMATEMPLATE parameter and reloaded whenever the type text or the tab changes. Before a reload,
 * the user is asked to save or drop any cached changes. The operators tab edits DOPERATOR through
 * TFpass, and Simpan writes the caches of all three datasets together. m_filling is set while the
 * code changes the combobox itself, so that those changes do not trigger a reload.
 */
#include "access/Uhakakses.h"

#include "access/UPass.h"
#include "dataservices/operatorpasswords.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Serves as the query parameter of both template selects, as part of their update keys, and as the
// column that beforePost fills in.
const QString NameParam = QStringLiteral("NAMATEMPLATE");

// Reads a catalogue cell by row index and field name, without moving the dataset's current row.
QVariant cell(const db::Dataset &ds, int row, const char *field) {
  return ds.valueAt(row, ds.field(QLatin1String(field)).index());
}

// A catalogue or template grid of the window: read-only unless told.
ui::GridView *listView(const char *name, db::Dataset *ds, QObject *owner) {
  // Each grid gets its own DataSource over the dataset, and both are owned by `owner`.
  auto *view = new ui::GridView(
      QLatin1String(name), new db::DataSource(QLatin1String(name) + u"Source", ds, owner), owner);
  view->setEditingAllowed(false);
  return view;
}

} // namespace

void openAccessRights() {
  // When a tab host exists, the window is parented to its top window so that it shows above it.
  TFHakAkses window(ui::tabHost() ? ui::tabHost()->window() : nullptr);
  window.CBSERVER->hide();
  ui::runModal(window);
}

TFHakAkses::TFHakAkses(QWidget *parent) : QDialog(parent) {
  TDM *dm = DM();
  setObjectName(QStringLiteral("TFHakAkses"));
  setWindowTitle(QStringLiteral("Pengaturan Data Operator dan Hak Akses"));
  db::Connection *server = &dm->server;

  MENU = new db::Dataset(server, QStringLiteral("MENU"),
                         QStringLiteral("Select * from menu order by urut"), this);
  MTemplate = new db::Dataset(
      server, QStringLiteral("MTemplate"),
      QStringLiteral("Select * from menutemplate where NAMATEMPLATE = :NAMATEMPLATE"), this);
  // A menu template row is identified by its template name together with its menu code.
  MTemplate->setUpdateTable(QStringLiteral("menutemplate"),
                            {NameParam, QStringLiteral("KODEMENU")});
  // Edits stay in the cache until bt1Click applies them, or until settleChanges applies or drops
  // them before a reload.
  MTemplate->setCachedUpdates(true);
  LAPORAN =
      new db::Dataset(server, QStringLiteral("LAPORAN"),
                      QStringLiteral("Select * from laporan order by TIPE, SUBTIPE, ID"), this);
  LTemplate = new db::Dataset(
      server, QStringLiteral("LTemplate"),
      QStringLiteral("Select * from laporantemplate where NAMATEMPLATE = :NAMATEMPLATE"), this);
  LTemplate->setUpdateTable(QStringLiteral("laporantemplate"),
                            {NameParam, QStringLiteral("IDLAPORAN")});
  LTemplate->setCachedUpdates(true);
  DOPERATOR = new db::Dataset(server, QStringLiteral("DOPERATOR"), operators::select(), this);
  DOPERATOR->setUpdateTable(QStringLiteral("operator"));
  // The operator rows are written through the statements supplied by the operator password
  // helpers, not through statements built for the update table.
  operators::useStatements(*DOPERATOR);
  DOPERATOR->setCachedUpdates(true);

  for (db::Dataset *tpl : {MTemplate, LTemplate}) {
    // A row belongs to the template it was read for: the name may change before Simpan.
    tpl->beforePost.add([this](db::Dataset &d) {
      // The name is taken from the parameter the rows were read with, not from the combobox.
      // Because the box can be edited at any time, this keeps each row with the template it was
      // loaded for.
      const QString name = d.param(NameParam).toString();
      if (name.trimmed().isEmpty())
        TicketWindowHelper::refuse(QStringLiteral("Tipe Operator belum diisi!"), CBMTemplate);
      d.setValue(NameParam, name);
    });
    // After the first row of a new type is posted, that type's name is added to the combobox list.
    tpl->afterPost.add([this](db::Dataset &d) { addTemplateName(d.param(NameParam).toString()); });
  }
  DOPERATOR->beforePost.add([this](db::Dataset &d) {
    if (TicketWindowHelper::isBlank(d.value(QStringLiteral("NAMAUSER"))))
      TicketWindowHelper::refuse(QStringLiteral("Nama operator belum diisi!"), cxOperator);
    // Every operator row must have a name, and the password helpers also check its password before
    // any post.
    operators::requirePassword(d);
  });

  // --- top: the operator type ------------------------------------------------------------------
  CBMTemplate = new QComboBox(this);
  CBMTemplate->setObjectName(QStringLiteral("CBMTemplate"));
  CBMTemplate->setEditable(true);
  // A typed name is not added to the list when Enter is pressed; addTemplateName adds it once a
  // row of that type has been posted.
  CBMTemplate->setInsertPolicy(QComboBox::NoInsert);
  CBMTemplate->setMinimumWidth(220);
  // In an editable combobox this signal fires for every change of the text as well as for picking
  // an item, so typing a name reloads the shown template as the text changes.
  connect(CBMTemplate, &QComboBox::currentTextChanged, this,
          ui::guarded([this] { CBMTemplateChange(); }));
  CBSERVER = new QComboBox(this);
  CBSERVER->setObjectName(QStringLiteral("CBSERVER"));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Tipe Operator"), this));
  top->addWidget(CBMTemplate);
  top->addSpacing(20);
  auto *serverLabel = new QLabel(QStringLiteral("Nama Server :"), this);
  top->addWidget(serverLabel);
  top->addWidget(CBSERVER);
  top->addStretch(1);
  serverLabel->setVisible(false);
  CBSERVER->setVisible(false);

  // --- the catalogues and templates --------------------------------------------------------------
  GTempate = listView("GTempate", MTemplate, this);
  // Only TAMPIL can be edited: the other visible columns are read-only and URUT is hidden.
  GTempate->setEditingAllowed(true);
  GTempate->addColumn(QStringLiteral("TAMPIL"), QStringLiteral("Tampil"))->setProperties(dm->ExCek);
  // In menu order, as the catalogue.
  GTempate->sortBy(GTempate->addColumn(QStringLiteral("URUT"), QString(), ui::Hidden),
                   ui::GridColumn::Ascending);
  for (const auto &[field, title, width] :
       {std::tuple{"KLAS", "Klas", 90}, std::tuple{"SUBKLAS", "Subklas", 90},
        std::tuple{"JUDUL", "Judul", 170}, std::tuple{"CAPTION", "Caption", 150}})
    GTempate->addColumn(QLatin1String(field), QLatin1String(title), ui::ReadOnly)->setWidth(width);
  GMenu = listView("GMenu", MENU, this);
  // Grouped by their columns, which then need no place of their own.
  ui::GridColumn *menuClass =
      GMenu->addColumn(QStringLiteral("KLAS"), QStringLiteral("Klas"), ui::Hidden);
  ui::GridColumn *menuSubclass =
      GMenu->addColumn(QStringLiteral("SUBKLAS"), QStringLiteral("Subklas"), ui::Hidden);
  GMenu->addColumn(QStringLiteral("CAPTION"), QStringLiteral("Caption"))->setWidth(160);
  GMenu->addColumn(QStringLiteral("HINT"), QStringLiteral("Hint"))->setWidth(220);
  GMenu->groupBy(menuClass, 0);
  GMenu->groupBy(menuSubclass, 1);
  // Groups never collapse, so every catalogue entry stays in view for "<".
  GMenu->setAlwaysExpandGroups(true);

  GLTemplate = listView("GLTemplate", LTemplate, this);
  GLTemplate->setEditingAllowed(true);
  GLTemplate->addColumn(QStringLiteral("KLAS"), QStringLiteral("Klas"), ui::ReadOnly)
      ->setWidth(110);
  GLTemplate->addColumn(QStringLiteral("SUBKLAS"), QStringLiteral("Subklas"), ui::ReadOnly)
      ->setWidth(110);
  GLTemplate->addColumn(QStringLiteral("JUDUL"), QStringLiteral("Judul"), ui::ReadOnly)
      ->setWidth(220);
  GLTemplate->addColumn(QStringLiteral("TAMPIL"), QStringLiteral("Tpl"))->setProperties(dm->ExCek);
  GLap = listView("GLap", LAPORAN, this);
  ui::GridColumn *reportType =
      GLap->addColumn(QStringLiteral("TIPE"), QStringLiteral("Tipe"), ui::Hidden);
  ui::GridColumn *reportSubtype =
      GLap->addColumn(QStringLiteral("SUBTIPE"), QStringLiteral("Subtipe"), ui::Hidden);
  GLap->addColumn(QStringLiteral("JUDUL"), QStringLiteral("Judul"))->setWidth(260);
  GLap->groupBy(reportType, 0);
  GLap->groupBy(reportSubtype, 1);
  GLap->setAlwaysExpandGroups(true);

  cxTemplate = new ui::DataGrid(QStringLiteral("cxTemplate"), GTempate, this);
  cxMenu = new ui::DataGrid(QStringLiteral("cxMenu"), GMenu, this);
  cxLTemplate = new ui::DataGrid(QStringLiteral("cxLTemplate"), GLTemplate, this);
  cxLap = new ui::DataGrid(QStringLiteral("cxLap"), GLap, this);

  PNAV = new QWidget(this);
  PNAV->setObjectName(QStringLiteral("PNAV"));
  btTAMBAH1 = new QPushButton(QStringLiteral("<"), PNAV);
  btTAMBAH1->setObjectName(QStringLiteral("btTAMBAH1"));
  btTAMBAH2 = new QPushButton(QStringLiteral("<<"), PNAV);
  btTAMBAH2->setObjectName(QStringLiteral("btTAMBAH2"));
  auto *nav = new QVBoxLayout(PNAV);
  nav->addStretch(1);
  for (auto [button, tag] : {std::pair{btTAMBAH1, 1}, std::pair{btTAMBAH2, 2}}) {
    button->setAutoDefault(false);
    button->setFixedWidth(56);
    // Tag 1 copies the focused entry and tag 2 copies the whole catalogue.
    button->setProperty("tag", tag);
    connect(button, &QPushButton::clicked, this,
            ui::guarded([this, tag = tag] { btTAMBAHClick(tag); }));
    nav->addWidget(button);
  }
  nav->addStretch(1);

  // Each page places the template grid on the left (stretch 3), an empty holder for the shared
  // buttons in the middle, and the catalogue on the right (stretch 2). The holder is returned
  // through navHolder.
  auto page = [this](const char *name, ui::DataGrid *tpl, ui::DataGrid *source,
                     QWidget *&navHolder) {
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    navHolder = new QWidget(w);
    auto *holderLayout = new QVBoxLayout(navHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(w);
    layout->addWidget(tpl, 3);
    layout->addWidget(navHolder);
    layout->addWidget(source, 2);
    return w;
  };
  tabmenu = page("tabmenu", cxTemplate, cxMenu, m_menuNav);
  tabLaporan = page("tabLaporan", cxLTemplate, cxLap, m_reportNav);

  // --- the operators -----------------------------------------------------------------------------
  dsOperator = new db::DataSource(QStringLiteral("dsOperator"), DOPERATOR, this);
  Gopr = new ui::GridView(QStringLiteral("Gopr"), dsOperator, this);
  Gopr->setAppendingAllowed(true);
  Gopr->setNavigatorVisible(true);
  Gopr->addColumn(QStringLiteral("NAMAUSER"), QStringLiteral("Nama Operator"))->setWidth(160);
  ui::GridColumn *type = Gopr->addColumn(QStringLiteral("TIPE"), QStringLiteral("Tipe"));
  type->setWidth(160);
  Gopr->addColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif"))->setProperties(dm->ExCek);
  Gopr->sortBy(type, ui::GridColumn::Ascending);
  // Enter opens the operator dialog only while no cell editor is open; otherwise the key goes to
  // the editor.
  Gopr->onKeyDown = [this](ui::GridKey &k) {
    if ((k.key == Qt::Key_Return || k.key == Qt::Key_Enter) && !k.editing) {
      k.handled = true;
      ui::guard([this] { openOperator(); });
    }
  };
  cxOperator = new ui::DataGrid(QStringLiteral("cxOperator"), Gopr, this);
  connect(cxOperator, &ui::DataGrid::cellDoubleClicked, this,
          ui::guarded([this] { openOperator(); }));
  TabTemplate = new QWidget;
  TabTemplate->setObjectName(QStringLiteral("TabTemplate"));
  auto *operatorLayout = new QVBoxLayout(TabTemplate);
  operatorLayout->addWidget(cxOperator, 1);
  operatorLayout->addWidget(
      new QLabel(QStringLiteral("Enter atau klik ganda: nama, kata kunci, tipe dan hak operator"),
                 TabTemplate));

  PAGE1 = new QTabWidget(this);
  PAGE1->setObjectName(QStringLiteral("PAGE1"));
  PAGE1->addTab(tabmenu, QStringLiteral("Akses Menu"));
  PAGE1->addTab(tabLaporan, QStringLiteral("Akses Laporan"));
  PAGE1->addTab(TabTemplate, QStringLiteral("Operator"));

  bt1 = new QPushButton(QStringLiteral("Simpan"), this);
  bt1->setObjectName(QStringLiteral("bt1"));
  bt1->setAutoDefault(false);
  connect(bt1, &QPushButton::clicked, this, ui::guarded([this] { bt1Click(); }));
  // F9 saves from anywhere in the window, as in the other windows that save.
  bt1->setToolTip(QStringLiteral("F9"));
  auto *save = new QShortcut(QKeySequence(Qt::Key_F9), this);
  // The shortcut works while focus is anywhere inside this window. It does not fire when bt1 is
  // disabled.
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, bt1, [this] {
    if (bt1->isEnabled())
      bt1->click();
  });

  auto *root = new QVBoxLayout(this);
  root->addLayout(top);
  root->addWidget(PAGE1, 1);
  root->addWidget(bt1, 0, Qt::AlignRight);
  resize(980, 600);

  // The operators tab is made current before the signal at the end of the constructor is
  // connected, so PAGE1Change is called by hand. It moves PNAV from the window into m_menuNav, and
  // because the operators tab shows no template, nothing is loaded yet.
  ui::guard([this] {
    for (db::Dataset *ds : {DOPERATOR, MENU, LAPORAN})
      if (!ds->isActive())
        ds->open();
    fillTemplateNames();
    PAGE1->setCurrentWidget(TabTemplate);
    PAGE1Change();
  });
  connect(PAGE1, &QTabWidget::currentChanged, this, ui::guarded([this] { PAGE1Change(); }));
}

TFHakAkses::~TFHakAkses() = default;

// --- template names ------------------------------------------------------------------------------

void TFHakAkses::fillTemplateNames() {
  // A throwaway dataset that reads each template name once, in order.
  db::Dataset BANTU(&DM()->server, QStringLiteral("BANTU"),
                    QStringLiteral("Select namatemplate from menutemplate group by NAMATEMPLATE "
                                   "order by 1"));
  BANTU.open();
  // Both clear and setCurrentIndex change the current text, so the flag keeps them from loading a
  // template.
  m_filling = true;
  CBMTemplate->clear();
  for (int row = 0; row < BANTU.rowCount(); ++row)
    CBMTemplate->addItem(BANTU.valueAt(row, 0).toString());
  if (CBMTemplate->count() > 0)
    CBMTemplate->setCurrentIndex(0);
  m_filling = false;
}

void TFHakAkses::addTemplateName(const QString &name) {
  // MatchFixedString compares without case, so a name that differs from an existing one only in
  // case is not added.
  if (name.isEmpty() || CBMTemplate->findText(name, Qt::MatchFixedString) >= 0)
    return;
  const QString shown = CBMTemplate->currentText();
  // Finds the place that keeps the list in case-insensitive order. For example, with "ADMIN" and
  // "KASIR" in the list, "gudang" stops at 1 and goes between them.
  int at = 0;
  while (at < CBMTemplate->count() &&
         QString::compare(CBMTemplate->itemText(at), name, Qt::CaseInsensitive) < 0)
    ++at;
  m_filling = true;
  CBMTemplate->insertItem(at, name);
  // Restores the text the user had, in case the insert changed it, without reloading.
  CBMTemplate->setCurrentText(shown);
  m_filling = false;
}

QStringList TFHakAkses::templateNames() const {
  QStringList names;
  for (int i = 0; i < CBMTemplate->count(); ++i)
    names << CBMTemplate->itemText(i);
  return names;
}

QString TFHakAkses::templateName() const {
  return CBMTemplate->currentText();
}

// --- loading a template
// ----------------------------------------------------------------------------

db::Dataset *TFHakAkses::shownTemplate() const {
  if (PAGE1->currentWidget() == tabmenu)
    return MTemplate;
  if (PAGE1->currentWidget() == tabLaporan)
    return LTemplate;
  // The operators tab has no template.
  return nullptr;
}

void TFHakAkses::CBMTemplateChange() {
  if (m_filling)
    return;
  if (db::Dataset *tpl = shownTemplate())
    loadTemplate(*tpl);
}

void TFHakAkses::PAGE1Change() {
  // Any tab other than reports, including the operators tab, puts the buttons in the menu page's
  // holder.
  QWidget *holder = PAGE1->currentWidget() == tabLaporan ? m_reportNav : m_menuNav;
  if (PNAV->parentWidget() != holder) {
    PNAV->setParent(holder);
    holder->layout()->addWidget(PNAV);
    PNAV->show();
  }
  if (db::Dataset *tpl = shownTemplate())
    loadTemplate(*tpl);
}

void TFHakAkses::loadTemplate(db::Dataset &tpl) {
  const QString name = templateName();
  const QString loaded = tpl.param(NameParam).toString();
  // A template that is already open under the same name is not read again, so its cached edits
  // survive switching between tabs.
  if (tpl.isActive() && loaded == name)
    return;
  // If the user chose to save and the save failed or was aborted, the combobox goes back to the
  // loaded name, so the text again matches the rows on screen.
  if (tpl.isActive() && !settleChanges(tpl)) {
    m_filling = true;
    CBMTemplate->setCurrentText(loaded);
    m_filling = false;
    return;
  }
  tpl.close();
  tpl.setParam(NameParam, name);
  tpl.open();
}

bool TFHakAkses::settleChanges(db::Dataset &tpl) {
  commitGrids();
  if (tpl.isEditing())
    tpl.post();
  // Changes still waiting in the cache are applied or dropped here, and the caller then reloads.
  if (!tpl.updatesPending())
    return true;
  const QString name = tpl.param(NameParam).toString();
  const QString what = &tpl == MTemplate ? QStringLiteral("menu") : QStringLiteral("laporan");
  if (!ui::confirm(QStringLiteral("Perubahan akses %1 tipe %2 belum disimpan. Simpan sekarang?")
                       .arg(what, name))) {
    // Answering no drops the cached changes but still returns true, so the switch goes ahead.
    tpl.cancelUpdates();
    return true;
  }
  try {
    tpl.applyUpdates();
  } catch (const db::DbError &e) {
    ui::showInfo(e.text());
    // Returning false keeps the old template and its cache so the user can fix the error and try
    // again.
    return false;
  } catch (const db::Abort &) {
    return false;
  }
  return true;
}

// --- "<" and "<<"
// ----------------------------------------------------------------------------------

void TFHakAkses::btTAMBAHClick(int tag) {
  // Open grid edits are committed and a type name is required before anything is copied.
  commitGrids();
  if (templateName().trimmed().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Tipe Operator belum diisi!"), CBMTemplate);
  // Makes sure the shown template is open and read for the current name before rows are added to
  // it.
  if (db::Dataset *tpl = shownTemplate())
    loadTemplate(*tpl);
  if (PAGE1->currentWidget() == tabmenu)
    addMenuEntries(tag == 2);
  else if (PAGE1->currentWidget() == tabLaporan)
    addReports(tag == 2);
}

void TFHakAkses::addMenuEntries(bool all) {
  // Any row still in edit is posted first, so the loop below starts from a settled cursor.
  MTemplate->post();
  if (all) {
    for (int row = 0; row < MENU->rowCount(); ++row) {
      // "<<" removes any existing entry for each menu and appends a fresh one, so every entry of
      // the type is reset to the catalogue values with TAMPIL on.
      if (MTemplate->locate(QStringLiteral("KODEMENU"), cell(*MENU, row, "KODE")))
        MTemplate->remove();
      MTemplate->append();
      fillMenuRow(row);
      MTemplate->post();
    }
    return;
  }
  if (GMenu->focusedRow() < 0 || MENU->rowCount() == 0)
    TicketWindowHelper::refuse(QStringLiteral("Menu belum dipilih!"), cxMenu);
  // A group row is focused but is not a record; focusedRecord then gives -1.
  const int row = GMenu->focusedRecord();
  if (row < 0)
    return; // a group row: no entry of its own
  // An entry that already exists is overwritten only after the user agrees, and it is edited in
  // place.
  if (MTemplate->locate(QStringLiteral("KODEMENU"), cell(*MENU, row, "KODE"))) {
    if (!ui::confirm(QStringLiteral("Data ditemukan, Reset data?")))
      return;
    MTemplate->edit();
  } else {
    MTemplate->append();
  }
  fillMenuRow(row);
  MTemplate->post();
}

void TFHakAkses::fillMenuRow(int row) {
  // NAMATEMPLATE is not set here; the beforePost hook writes it.
  MTemplate->setValue(QStringLiteral("KODEMENU"), cell(*MENU, row, "KODE"));
  for (const char *field : {"KLAS", "SUBKLAS", "CATAGORY", "CAPTION", "URUT"})
    MTemplate->setValue(QLatin1String(field), cell(*MENU, row, field));
  // The menu's HINT becomes the template's JUDUL, and TIPE always holds "MENU".
  MTemplate->setValue(QStringLiteral("JUDUL"), cell(*MENU, row, "HINT"));
  MTemplate->setValue(QStringLiteral("TAMPIL"), 1);
  MTemplate->setValue(QStringLiteral("TIPE"), QStringLiteral("MENU"));
}

void TFHakAkses::addReports(bool all) {
  LTemplate->post();
  if (all) {
    for (int row = 0; row < LAPORAN->rowCount(); ++row) {
      // Unlike the menu tab, "<<" edits an existing report entry in place instead of removing it.
      if (LTemplate->locate(QStringLiteral("IDLAPORAN"), cell(*LAPORAN, row, "ID")))
        LTemplate->edit();
      else
        LTemplate->append();
      fillReportRow(row);
      LTemplate->post();
    }
    // Puts the cursor back on the first row after the loop has moved it along.
    LTemplate->first();
    return;
  }
  if (GLap->focusedRow() < 0 || LAPORAN->rowCount() == 0)
    TicketWindowHelper::refuse(QStringLiteral("Laporan belum dipilih!"), cxLap);
  const int row = GLap->focusedRecord();
  if (row < 0)
    return; // a group row
  if (LTemplate->locate(QStringLiteral("IDLAPORAN"), cell(*LAPORAN, row, "ID"))) {
    if (!ui::confirm(QStringLiteral("Data ditemukan, Reset data?")))
      return;
    LTemplate->edit();
  } else {
    LTemplate->append();
  }
  fillReportRow(row);
  LTemplate->post();
}

void TFHakAkses::fillReportRow(int row) {
  LTemplate->setValue(QStringLiteral("IDLAPORAN"), cell(*LAPORAN, row, "ID"));
  // The catalogue's TIPE and SUBTIPE go into the template's KLAS and SUBKLAS.
  LTemplate->setValue(QStringLiteral("KLAS"), cell(*LAPORAN, row, "TIPE"));
  LTemplate->setValue(QStringLiteral("SUBKLAS"), cell(*LAPORAN, row, "SUBTIPE"));
  LTemplate->setValue(QStringLiteral("JUDUL"), cell(*LAPORAN, row, "JUDUL"));
  LTemplate->setValue(QStringLiteral("TAMPIL"), 1);
}

// --- the operators and Simpan
// ----------------------------------------------------------------------

void TFHakAkses::openOperator() {
  // Does nothing when no operator row is current, which also covers an empty list.
  if (!DOPERATOR->isActive() || DOPERATOR->currentRow() < 0)
    return;
  // The dialog edits the current DOPERATOR row through dsOperator, so its changes stay in the
  // cache until Simpan.
  TFpass dialog(dsOperator, templateNames(), this);
  ui::runModal(dialog);
}

void TFHakAkses::commitGrids() {
  // Only these three grids allow editing, so only they can hold an open cell editor.
  for (ui::DataGrid *grid : {cxTemplate, cxLTemplate, cxOperator})
    grid->commitEditor();
}

void TFHakAkses::bt1Click() {
  commitGrids();
  for (db::Dataset *ds : {MTemplate, LTemplate, DOPERATOR})
    if (ds->isActive() && ds->isEditing())
      ds->post(); // a refusal leaves the row in edit and nothing written
  try {
    // All three caches are applied in a single call. A database error keeps them and leaves the
    // window open.
    db::Dataset::applyUpdates({MTemplate, LTemplate, DOPERATOR});
  } catch (const db::DbError &e) {
    ui::showInfo(e.text()); // the caches stay: Simpan may be pressed again
    return;
  }
  accept();
}

/*
 * Shared helpers for list windows. They find an open window by name, restore and save a grid's
 * layout files, add the "Setting Table" menu entry, give the shop's name, and provide two scope
 * guards. restoreListLayout opens the dataset, applies ".cx" and ".ini", and groups amounts inside
 * one ViewUpdate, then widens the columns of a list that was never set up. changeListLayout writes
 * both files after the settings code and dialog. ViewUpdate and BusyCursor pair begin/end and
 * set/restore in their constructor and destructor.
 */
#include "masterdata/listwindows.h"

#include "common/inifile.h"
#include "dataservices/udm.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridlayout.h"
#include "ui/gridview.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"
#include "ui/ucxsetgrid.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

namespace masterdata {

QWidget *findWindowByName(const QString &name, const QMetaObject &type, QWidget *owner) {
  return ui::findOpenWindow(name, &type, owner);
}

const ui::EditRepository *sharedRepository() {
  TDM *dm = DM();
  return dm ? dm->findChild<ui::EditRepository *>() : nullptr;
}

namespace {

// DECIMAL and FLOAT columns without a pattern of their own: thousands separators, up to two
// decimals ("15.859.500", "1.978,32").
void groupAmounts(ui::GridView *view) {
  // One NumberProperties per view is found by this name and reused, so repeated restores do not
  // pile up new ones.
  const QString name = QStringLiteral("ListAmounts");
  auto *amounts = view->findChild<ui::NumberProperties *>(name, Qt::FindDirectChildrenOnly);
  for (ui::GridColumn *c : view->columns()) {
    const db::Field *f = c->field();
    // A column is left alone when it already has properties, has no field, has its own display
    // format, or is not Decimal or Float.
    if (c->properties() || !f || !f->displayFormat().isEmpty() ||
        (f->type() != db::FieldType::Decimal && f->type() != db::FieldType::Float))
      continue;
    if (!amounts)
      amounts = new ui::NumberProperties(name, QStringLiteral("#,0.##"), view);
    c->setProperties(amounts);
  }
}

void fitColumns(ui::DataGrid *grid, ui::GridView *view) {
  for (ui::GridColumn *c : view->visibleColumns()) {
    // The fit cap is raised to 300 only for this one best fit, then put back to the column's own
    // value.
    const int max = c->bestFitMaxWidth();
    c->setBestFitMaxWidth(300);
    grid->bestFit(c);
    c->setBestFitMaxWidth(max);
  }
}

} // namespace

void restoreListLayout(ui::GridView *view, const QString &listName, ui::DataGrid *grid) {
  if (!view)
    return;
  BusyCursor busy;
  // Whether the ".ini" exists is checked before the layout is restored, so "never set up"
  // describes the state before this call.
  const bool neverSetUp = !QFile::exists(ui::gridLayoutFile(listName));
  {
    ViewUpdate update(view);
    if (db::Dataset *ds = view->dataset(); ds && !ds->isActive())
      ds->open();
    // A damaged ".cx" is only reported, and the column layout below is still restored.
    try {
      ui::loadGridProperties(view, ui::gridPropertiesFile(listName), sharedRepository());
    } catch (const SettingsFileError &e) {
      ui::showInfo(QString::fromStdString(e.what()));
    }
    ui::restoreGridLayout(sharedRepository(), view, listName);
    groupAmounts(view);
  }
  // Fitting needs both a grid and a dataset; without either, the restored widths stay as they are.
  if (neverSetUp && grid && view->dataset())
    fitColumns(grid, view);
}

bool changeListLayout(ui::GridView *view, const QString &listName) {
  TDM *dm = DM();
  // Without a data module, or when the settings code is refused, nothing is shown or written.
  if (!view || !dm || !dm->askSettingCode())
    return false;
  if (!ui::showGridSettings(sharedRepository(), view))
    return false;
  ui::saveGridLayout(view, listName);
  const QString cx = ui::gridPropertiesFile(listName);
  // The old properties file is removed before storing, so the new one is written from scratch.
  QFile::remove(settingsFilePath(cx));
  ui::storeGridProperties(view, cx);
  return true;
}

void addSettingTableEntry(ui::DataGrid *grid, QAction *setting) {
  QObject::connect(grid, &ui::DataGrid::popupMenuRequested, setting, [setting](QMenu *menu) {
    // The same menu can ask again, so the entry is added only if the menu does not already hold
    // one.
    if (menu->findChild<QAction *>(QStringLiteral("Settingtablemenu")))
      return;
    auto *entry = new QAction(QStringLiteral("Setting Table"), menu);
    entry->setObjectName(QStringLiteral("Settingtablemenu"));
    QObject::connect(entry, &QAction::triggered, setting, &QAction::trigger);
    menu->addAction(entry);
  });
}

QString shopName() {
  // The start page's "Nama Usaha :" field; until the start page is there, its first text.
  if (TDM *dm = DM())
    if (auto *field = dm->findChild<QLineEdit *>(QStringLiteral("EPerusahaan")))
      return field->text();
  // The fixed name is used when there is no data module or it holds no EPerusahaan field.
  return QStringLiteral("Tokoria Motor");
}

ViewUpdate::ViewUpdate(ui::GridView *view) : m_view(view) {
  m_view->beginUpdate();
}
ViewUpdate::~ViewUpdate() {
  m_view->endUpdate();
}

BusyCursor::BusyCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyCursor::~BusyCursor() {
  QApplication::restoreOverrideCursor();
}

} // namespace masterdata

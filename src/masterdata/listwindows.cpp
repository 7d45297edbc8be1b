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

namespace {

bool isA(const QObject *o, const QMetaObject &type) {
  return o && o->metaObject()->inherits(&type);
}

} // namespace

QWidget *findWindowByName(const QString &name, const QMetaObject &type, QWidget *owner) {
  if (name.isEmpty())
    return nullptr;
  if (ui::TabHost *tabs = ui::tabHost())
    if (QWidget *w = tabs->findWindow(name); isA(w, type))
      return w;
  if (owner)
    for (QWidget *w : owner->findChildren<QWidget *>(name))
      if (isA(w, type))
        return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == name && isA(w, type))
      return w;
  return nullptr;
}

const ui::EditRepository *sharedRepository() {
  TDM *dm = DM();
  return dm ? dm->findChild<ui::EditRepository *>() : nullptr;
}

void restoreListLayout(ui::GridView *view, const QString &listName) {
  if (!view)
    return;
  BusyCursor busy;
  view->beginUpdate();
  // Whatever happens, the grid shows again.
  struct EndUpdate {
    ui::GridView *v;
    ~EndUpdate() { v->endUpdate(); }
  } end{view};
  if (db::Dataset *ds = view->dataset(); ds && !ds->isActive())
    ds->open();
  try {
    ui::loadGridProperties(view, ui::gridPropertiesFile(listName), sharedRepository());
  } catch (const SettingsFileError &e) {
    ui::showInfo(QString::fromStdString(e.what()));
  }
  ui::restoreGridLayout(sharedRepository(), view, listName);
}

bool changeListLayout(ui::GridView *view, const QString &listName) {
  TDM *dm = DM();
  if (!view || !dm || !dm->askSettingCode())
    return false;
  if (!ui::showGridSettings(sharedRepository(), view))
    return false;
  ui::saveGridLayout(view, listName);
  const QString cx = ui::gridPropertiesFile(listName);
  QFile::remove(settingsFilePath(cx));
  ui::storeGridProperties(view, cx);
  return true;
}

void addSettingTableEntry(ui::DataGrid *grid, QAction *setting) {
  QObject::connect(grid, &ui::DataGrid::popupMenuRequested, setting, [setting](QMenu *menu) {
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
  return QStringLiteral("Tokoria Motor");
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

} // namespace masterdata

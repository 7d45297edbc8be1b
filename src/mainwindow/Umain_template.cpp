// The operator type's menu template over the main menu and the start page's buttons, and the
// catalogue of the menu items in the table `menu` that templates are made from.
#include "mainwindow/Umain.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/sqltext.h"
#include "ui/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

bool isReportMenu(const QAction *top) {
  return top->objectName().toUpper() == QLatin1String("LAPORAN2");
}

// Calls visit(item, level, top-level name, second-level name) for every named item of the main
// menu down to the third level, in menu order; the report menu is left out. Items without a name
// (the skins listed under "Skin") are not menu items of the program.
template <typename Visit> void forEachMenuItem(const QMenuBar *bar, Visit visit) {
  for (QAction *top : bar->actions()) {
    if (isReportMenu(top))
      continue;
    visit(top, 1, QString(), QString());
    const QMenu *topMenu = top->menu();
    if (!topMenu)
      continue;
    for (QAction *second : topMenu->actions()) {
      if (second->objectName().isEmpty())
        continue;
      visit(second, 2, top->objectName(), QString());
      if (const QMenu *secondMenu = second->menu())
        for (QAction *third : secondMenu->actions())
          if (!third->objectName().isEmpty())
            visit(third, 3, top->objectName(), second->objectName());
    }
  }
}

} // namespace

void TFMAIN::getmenu() {
  TDM *dm = DM();
  if (!dm)
    return;
  showStatus(QStringLiteral("Menyiapkan Menu Aplikasi"));
  dm->server.connectUntilConnected();
  if (db::Dataset *codes = dm->DATAKODE) {
    // Leaves the transaction codes on their first production code.
    codes->setFilterText(QStringLiteral("tipe='PRODUKSI'"));
    codes->setFiltered(true);
    openIfClosed(codes);
    codes->first();
    codes->setFiltered(false);
  }

  db::Dataset rows(
      &dm->server, QStringLiteral("menutemplate"),
      QStringLiteral("Select M.* from operator O inner join menutemplate M on M.NAMATEMPLATE = "
                     "O.TIPE where O.NAMAUSER=") +
          db::sql::quoted(dm->currentUserName()) + QStringLiteral(" order by URUT"));
  rows.open();
  // Per name, the first row in URUT order decides.
  QHash<QString, bool> shown;
  const int name = rows.field(QStringLiteral("KODEMENU")).index();
  const int tampil = rows.field(QStringLiteral("TAMPIL")).index();
  for (int r = 0; r < rows.rowCount(); ++r) {
    const QString item = rows.valueAt(r, name).toString();
    if (!shown.contains(item))
      shown.insert(item, rows.valueAt(r, tampil).toInt() == 1);
  }

  // Every item without sub-items, and every third-level item; top-level menus and second-level
  // menus keep their own visibility.
  forEachMenuItem(MMENU1, [&shown](QAction *item, int level, const QString &, const QString &) {
    if (level == 3 || (level == 2 && !item->menu()))
      item->setVisible(shown.value(item->objectName(), false));
  });

  // The start page's buttons follow the items of their transactions (any letter case: the
  // back office's item is "Kaskeluar1").
  const auto has = [&shown](const char *item) {
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
      if (it.value() && it.key().compare(QLatin1String(item), Qt::CaseInsensitive) == 0)
        return true;
    return false;
  };
  dm->BTPB->setVisible(has("ActBeli1"));
  dm->BTPJ->setVisible(has("ActJual1"));
  dm->BTPP->setVisible(has("Pelunasanpiutang"));
  dm->BTKK->setVisible(has("kaskeluar1") || has("kaskeluar2"));
  dm->BTMutasi->setVisible(has("Mutasi2") || has("MutasiPindahLokasiBarang") || has("Mutasi1"));
  dm->BTTAGIHAN->setVisible(!dm->BTPP->isHidden());

  rows.close();
  hideEmptyMenus();
  QCoreApplication::processEvents();
  showStatus(QStringLiteral("Penyiapan Menu Selesai"));
}

namespace {

// Something to choose: a visible item that is not a separator, or a submenu with something to
// choose (a menu filled when it opens counts as having it).
bool hasChoices(const QMenu *menu) {
  if (menu->property("filledWhenOpened").toBool())
    return true;
  for (const QAction *a : menu->actions()) {
    if (!a->isVisible() || a->isSeparator())
      continue;
    if (!a->menu() || hasChoices(a->menu()))
      return true;
  }
  return false;
}

} // namespace

void TFMAIN::hideEmptyMenus() {
  // Only a menu hidden here is shown again: a menu hidden by design stays hidden.
  static const char *const HiddenAsEmpty = "hiddenAsEmpty";
  for (QAction *top : MMENU1->actions()) {
    const QMenu *m = top->menu();
    if (!m)
      continue;
    if (!hasChoices(m)) {
      if (top->isVisible()) {
        top->setVisible(false);
        top->setProperty(HiddenAsEmpty, true);
      }
    } else if (top->property(HiddenAsEmpty).toBool()) {
      top->setVisible(true);
      top->setProperty(HiddenAsEmpty, false);
    }
  }
}

void TFMAIN::writeMenuCatalogue() {
  TDM *dm = DM();
  if (!dm)
    return;
  dm->server.connectUntilConnected();
  db::Dataset rows(&dm->server, QStringLiteral("bantu"), QStringLiteral("select * from menu"));
  rows.setUpdateTable(QStringLiteral("menu"));
  rows.open();
  int urut = 1;
  forEachMenuItem(MMENU1, [&](QAction *item, int level, const QString &top, const QString &second) {
    const QString name = item->objectName();
    // The key of `menu` ignores letter case, so the row is found the same way.
    if (rows.locate(QStringLiteral("KODE"), name, db::Dataset::CaseInsensitive))
      rows.edit();
    else
      rows.append();
    const QAction *action = boundAction(item);
    const QString category = action ? action->property("category").toString() : QString();
    rows.setValue(QStringLiteral("KODE"), name);
    rows.setValue(QStringLiteral("CAPTION"),
                  item->isSeparator() ? QStringLiteral("-") : item->text());
    rows.setValue(QStringLiteral("HINT"), item->statusTip());
    rows.setValue(QStringLiteral("URUT"), urut++);
    rows.setValue(QStringLiteral("CATAGORY"), category.isEmpty() ? QVariant() : QVariant(category));
    if (level >= 2)
      rows.setValue(QStringLiteral("KLAS"), top);
    if (level == 3)
      rows.setValue(QStringLiteral("SUBKLAS"), second);
    rows.post();
  });
  ui::showMessage(QStringLiteral("Data Menu berhasil diperbarui"));
  rows.close();
}

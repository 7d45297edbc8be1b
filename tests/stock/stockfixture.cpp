/*
 * Builds and tears down the stock tests' world: a fresh demo database, a data module pointed at it
 * with the operator set, a shown tab host registered globally, the stock windows registered, and
 * helpers that query the database or type keys into the focused widget. start must run before the
 * others; finish reverses it, closing windows before the host and then the data module.
 */
#include "stockfixture.h"

#include "dataservices/windowregistry.h"
#include "stock/stockticket.h"
#include "stock/stockwindows.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

void StockFixture::start(const QString &operatorName, const QString &type) {
  params = testdb::freshDemo();
  dm = std::make_unique<TDM>();
  // The server is pointed at the database before it connects.
  testdb::pointAt(dm->server, params);
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  ui::StatusLine::instance().setText(2, type);
  // DOPERATOR is closed before its OPR parameter changes and reopened only after the server
  // connects.
  dm->DOPERATOR.close();
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
  host = std::make_unique<ui::TabHost>();
  host->resize(1366, 700);
  host->show();
  ui::setTabHost(host.get());
  // The host is looked up on each call, so captions set after finish clears it are dropped.
  dm->setTabCaptionHandler([](QWidget *child, const QString &text) {
    if (ui::TabHost *h = ui::tabHost())
      h->setCaption(child, text);
  });
  dm->server.connect();
  dm->DOPERATOR.open();
  dm->setWorkstationCode(QStringLiteral("K01"));
  for (db::Dataset *ds : {dm->DATAKODE, dm->SATUAN, dm->BARANG, dm->stok, dm->LOKASI, dm->VLOKASI,
                          dm->KONTAK, dm->PEGAWAI})
    dm->prepareDataset(*ds);
  // Clearing first keeps registrations from an earlier start out of the registry.
  windows::clear();
  registerStockWindows();
}

void StockFixture::closeWindows() {
  if (!host)
    return;
  // The loop runs from the last tab down, so a tab removed by close() does not shift indices still
  // to visit.
  for (int i = host->count() - 1; i >= 0; --i) {
    QWidget *w = host->childWindow(i);
    if (auto *helper = w->findChild<TicketWindowHelper *>(QString(), Qt::FindDirectChildrenOnly))
      helper->closeMarker = true;
    w->close();
  }
  // Runs pending deleteLater calls now, so closed windows are really gone before the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StockFixture::finish() {
  closeWindows();
  windows::clear();
  ui::setTabHost(nullptr);
  host.reset();
  dm.reset();
}

double StockFixture::stock(int location, const QString &code) const {
  // ifnull turns the sum over no rows into 0, so an item never stocked there reads 0.0.
  return value(QStringLiteral("select ifnull(sum(s.stok), 0) from stok s join brg b on b.id = "
                              "s.idbarang where s.idlokasi = %1 and b.kode = '%2'")
                   .arg(location)
                   .arg(code))
      .toDouble();
}

void StockFixture::setStock(const QString &code, int location, double quantity) const {
  // arg fills %1 with location and %2 with code, then quantity fills both %3; an existing row is
  // overwritten rather than added to.
  value(QStringLiteral("insert into stok (idlokasi, idbarang, stok) select %1, id, %3 from brg "
                       "where kode = '%2' on duplicate key update stok = %3")
            .arg(location)
            .arg(code)
            .arg(quantity));
  // A refresh is needed only when the data module's stock dataset is open, so it shows the new
  // figure.
  if (dm && dm->stok && dm->stok->isActive())
    dm->stok->refresh();
}

int StockFixture::itemId(const QString &code) const {
  // With no such item, the empty result gives 0.
  return value(QStringLiteral("select id from brg where kode = '%1'").arg(code)).toInt();
}

void type(const QString &text) {
  for (const QChar c : text)
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void focusLineCell(StockTicketWindow &w, const QString &field) {
  w.GD->table()->setFocus(Qt::OtherFocusReason);
  // Events are processed before the column is chosen, so the starting line exists when the focus
  // moves into it.
  QCoreApplication::processEvents(); // the first line of an empty ticket starts here
  if (ui::GridColumn *c = w.GDView->columnByFieldName(field))
    w.GD->setFocusedColumn(c);
}

void typeLine(StockTicketWindow &w, const QString &code, const QString &quantity,
              const QString &quantityField) {
  // Enter after the code and Down after the quantity make the grid take each value and save the
  // line when it is left.
  focusLineCell(w, QStringLiteral("KODE"));
  type(code);
  press(Qt::Key_Return);
  focusLineCell(w, quantityField);
  type(quantity);
  press(Qt::Key_Down);
}

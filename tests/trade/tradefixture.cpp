/*
 * Drives the trade window from tests. start loads a fresh demo copy, logs the operator in with the
 * listed shared lists prepared, and shows a tab host that receives the module's tab captions.
 * finish undoes this in order: windows, then host, then module. open and typeLine act through the
 * paths an operator's call or keys take, then let queued events run before checking.
 */
#include "tradefixture.h"

#include "loggedin.h"

#include "tickets/ticketwindow.h"
#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

void TradeFixture::start(const QString &operatorName, const QString &type) {
  params = testdb::freshDemo();
  dm = loggedInModule(params, operatorName, type,
                      {"DATAKODE", "SATUAN", "BARANG", "stok", "LOKASI", "VLOKASI", "REKENING",
                       "REKKAS", "REKKASOPR", "KONTAK", "PEGAWAI", "SUPPLIER", "CUSTOMER"});
  host = std::make_unique<ui::TabHost>();
  host->resize(1366, 700);
  host->show();
  // Set globally so that windows the program opens land in this host; finish clears it before
  // destroying the host.
  ui::setTabHost(host.get());
  dm->setTabCaptionHandler([](QWidget *child, const QString &text) {
    if (ui::TabHost *h = ui::tabHost())
      h->setCaption(child, text);
  });
}

void TradeFixture::closeWindows() {
  if (!host)
    return;
  // Counts down so that a window leaving the host does not shift the indexes still to visit.
  for (int i = host->count() - 1; i >= 0; --i)
    if (auto *w = qobject_cast<TFTtrans2 *>(host->childWindow(i))) {
      w->ticketHelper().closeMarker = true;
      w->close();
    }
  // Runs the deferred deletions now, so the closed windows are gone before the next test counts
  // them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TradeFixture::finish() {
  closeWindows();
  ui::setTabHost(nullptr);
  host.reset();
  dm.reset();
}

TFTtrans2 *TradeFixture::open(const QString &code, const QVariant &number) {
  const int before = windowCount();
  QWidget *current = host->currentWindow();
  ui::guard([&] { openTradeEntry(code, number, nullptr); }); // as the lists call it
  QCoreApplication::processEvents();
  auto *now = qobject_cast<TFTtrans2 *>(host->currentWindow());
  // e.g. asking again for the ticket already in front changes neither the count nor the current
  // window, and only the last test admits it.
  const bool opened = windowCount() > before || now != current ||
                      (now && number.isValid() && now->ticket() == number.toString());
  return opened ? now : nullptr;
}

int TradeFixture::windowCount() const {
  return host ? host->count() : 0;
}

double TradeFixture::stock(int location, int item) const {
  return admin(QStringLiteral(
                   "select ifnull(sum(stok), 0) from stok where idlokasi = %1 and idbarang = %2")
                   .arg(location)
                   .arg(item))
      .toDouble();
}

void fillHeader(TFTtrans2 &w, int contact, int employee, int location, const QString &priceLevel,
                const QVariant &invoiceType) {
  db::Dataset &h = *w.Transaksi;
  if (!h.isEditing())
    h.edit();
  if (invoiceType.isValid())
    h.setValue(QStringLiteral("NOTASALES"), invoiceType);
  if (!priceLevel.isEmpty())
    h.setValue(QStringLiteral("JHARGA"), priceLevel);
  h.setValue(QStringLiteral("IDKONTAK"), contact);
  h.setValue(QStringLiteral("IDPEGAWAI"), employee);
  h.setValue(QStringLiteral("IDLOKASI"), location);
}

void focusLineCell(TFTtrans2 &w, const QString &field) {
  w.cxGrid1->table()->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents(); // the first line of an empty ticket starts here
  if (ui::GridColumn *c = w.cxGrid1->view()->columnByFieldName(field))
    w.cxGrid1->setFocusedColumn(c);
}

void typeLine(TFTtrans2 &w, const QString &code, const QString &quantity) {
  focusLineCell(w, QStringLiteral("KODE"));
  typeAndEnter(code);
  // The quantity column depends on the layout: PROSES in the GD view, QTYNOTA otherwise.
  const QString quantityField =
      w.cxGrid1->view() == w.GD ? QStringLiteral("PROSES") : QStringLiteral("QTYNOTA");
  focusLineCell(w, quantityField);
  // Each character goes as its own key click to whichever widget holds the focus, since the cell
  // editor may have opened by then.
  for (const QChar c : quantity)
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
}

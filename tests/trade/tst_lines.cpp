#include "scriptedprompts.h"
#include "tradefixture.h"

#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/ucxcari.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// The item lines: finding the item, the unit and price level, the chained discount, the stock
// of the location and the sales-order split, the server's refusals, and what a line costs.
class TestLines : public QObject {
  Q_OBJECT
  TradeFixture f;

  // A sale at the shop (location 1) for customer C001 by salesperson P001.
  TFTtrans2 *sale(const QString &priceLevel, int invoiceType) {
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    fillHeader(*w, 40, 2, 1, priceLevel, invoiceType);
    return w;
  }
  static double line(TFTtrans2 *w, const char *field) {
    return w->Detail->value(QLatin1String(field)).toDouble();
  }
  // The demo shop's stock follows the calendar it was loaded on: a test that needs a certain
  // stock sets it.
  void setStock(const QString &code, int location, double quantity) {
    f.admin(QStringLiteral("update stok set stok = %3 where idlokasi = %1 and idbarang = "
                           "(select id from brg where kode = '%2')")
                .arg(location)
                .arg(code)
                .arg(quantity));
  }
  int savedLines(TFTtrans2 *w) {
    return f
        .value(QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(w->ticket()))
        .toInt();
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void aTypedCodeFindsItsItemInAnyCase() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("sp0001"));
    QVERIFY(modal.dialogs().isEmpty());
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), QStringLiteral("SP0001"));
    QCOMPARE(w->Detail->value(QStringLiteral("NAMA")).toString(),
             QStringLiteral("Kampas Rem Depan CB150R Federal Parts"));
    QCOMPARE(w->Detail->value(QStringLiteral("SATUAN")).toString(), QStringLiteral("SET"));
    QCOMPARE(line(w, "HARGA"), 43400.0); // JUAL1 of its unit
    QCOMPARE(line(w, "POIN2"), 2.0);
    QCOMPARE(line(w, "STOK"), f.stock(1, 1));
    // Enter takes the operator on to the quantity.
    QCOMPARE(w->cxGrid1->focusedColumn()->fieldName(), QStringLiteral("QTYNOTA"));
  }

  void theSearchListFindsWhatTheCodeDoesNot() {
    ScriptedPrompts prompts;
    QStringList searched;
    ScriptedModal modal([&](QDialog &d) {
      auto &search = static_cast<ui::TFXCari &>(d);
      searched << search.Ecari->text();
      if (search.Ecari->text().isEmpty()) {
        QTest::keyClicks(search.Ecari, QStringLiteral("kampas beat"));
        QTest::keyClick(search.Ecari, Qt::Key_Return);
      }
      QTest::keyClick(search.Ecari, Qt::Key_Down);
      QTest::keyClick(search.cxg1->table(), Qt::Key_Return);
      return d.result();
    });
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    // Words the codes do not hold: the list opens with them.
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("rem vario"));
    QCOMPARE(searched, QStringList{QStringLiteral("rem vario")});
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), QStringLiteral("SP0002"));
    // Enter in an empty code cell opens it without words.
    w->Detail->post();
    w->Detail->append();
    focusLineCell(*w, QStringLiteral("KODE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(searched, (QStringList{QStringLiteral("rem vario"), QString()}));
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), QStringLiteral("SP0004"));
  }

  // The price level names the unit's price; the discount is chained; a unit the item does not
  // have counts one piece and keeps the price.
  void thePriceLevelTheUnitAndTheChainedDiscount() {
    ScriptedPrompts prompts;
    f.admin(QStringLiteral("insert into brgsatuan (id, idsatuan, isi, beli, jual1, jual2) values "
                           "(1, 4, 12, 400000, 500000, 120000)"));
    TFTtrans2 *w = sale(QStringLiteral("JUAL2"), 0);
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("SP0001"));
    QCOMPARE(line(w, "HARGA"), 39900.0);
    w->Detail->setValue(QStringLiteral("IDSATUAN"), 4); // LUSIN
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    typeAndEnter(QStringLiteral("2"));
    focusLineCell(*w, QStringLiteral("DISKON2"));
    typeAndEnter(QStringLiteral("10+5 ab"));
    QCOMPARE(w->Detail->value(QStringLiteral("DISKON2")).toString(), QStringLiteral("10+5"));
    QCOMPARE(w->Detail->value(QStringLiteral("satuan")).toString(), QStringLiteral("LUSIN"));
    QCOMPARE(line(w, "ISI"), 12.0);
    QCOMPARE(line(w, "HARGA"), 120000.0);
    QCOMPARE(line(w, "QTY"), 24.0);
    QCOMPARE(line(w, "JUMLAH"), 240000.0);
    QCOMPARE(line(w, "DISKON"), 34800.0);
    QCOMPARE(line(w, "TOTAL"), 205200.0);
    QCOMPARE(line(w, "STOK"), f.stock(1, 1) / 12);
    QCOMPARE(w->Transaksi->value(QStringLiteral("NILAI")).toDouble(), 205200.0);
    w->Detail->setValue(QStringLiteral("IDSATUAN"), 7); // LITER: not one of its units
    QCOMPARE(line(w, "ISI"), 1.0);
    QCOMPARE(line(w, "HARGA"), 120000.0);
    QCOMPARE(line(w, "QTY"), 2.0);
    f.admin(QStringLiteral("delete from brgsatuan where id = 1 and idsatuan = 4"));
  }

  void anOrderIsInvoicedAsFarAsStockGoes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("invoiced");
    QTest::addColumn<double>("toOrder");
    QTest::newRow("6 in stock") << "SP0003" << 6.0 << 6.0 << 4.0;
    QTest::newRow("12 in stock") << "SP0005" << 12.0 << 10.0 << 0.0;
  }
  void anOrderIsInvoicedAsFarAsStockGoes() {
    QFETCH(QString, code);
    QFETCH(double, stock);
    QFETCH(double, invoiced);
    QFETCH(double, toOrder);
    ScriptedPrompts prompts;
    setStock(code, 1, stock);
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 1); // a sales invoice: orders
    QCOMPARE(w->cxGrid1->view(), w->GD);
    typeLine(*w, code, QStringLiteral("10"));
    w->Detail->first();
    QCOMPARE(line(w, "PROSES"), 10.0);
    QCOMPARE(line(w, "QTYNOTA"), invoiced);
    QCOMPARE(line(w, "PESAN"), toOrder);
    QCOMPARE(line(w, "QTY"), invoiced);
    QCOMPARE(savedLines(w), 1); // within stock: the server took it
  }

  // An item never stocked at the location: the operator may have the stock list read again.
  void anItemNeverStockedHereAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("cancel: right so") << int(ui::Answer::Cancel) << 0;
    QTest::newRow("ok: read the stock again") << int(ui::Answer::Ok) << 1;
  }
  void anItemNeverStockedHereAsks() {
    QFETCH(int, answer);
    QFETCH(int, refreshes);
    ScriptedPrompts prompts;
    f.admin(QStringLiteral("insert ignore into brg (id, idgol, kode, nama, merk, defsatuan, aktif) "
                           "values (9001, 2, 'BARU-01', 'Spion Baru', 'Lokal', 1, 1);"
                           "insert ignore into brgsatuan (id, idsatuan, isi, jual1, def) values "
                           "(9001, 1, 1, 25000, 1)"));
    f.dm->BARANG->refresh();
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    w->ELOKASI->setEditValue(1);
    int reread = 0;
    const int id = f.dm->stok->afterRefresh.add([&](db::Dataset &) { ++reread; });
    prompts.answer(ui::Answer(answer));
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("BARU-01"));
    f.dm->stok->afterRefresh.remove(id);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                  "Lokasi TOKO tidak pernah memiliki stok\rCancel jika benar...\r"
                                  "Oke jika akan mencoba refresh stok baru")});
    QCOMPARE(prompts.shown().first().buttons, ui::Buttons::OkCancel);
    QCOMPARE(reread, refreshes);
    QCOMPARE(line(w, "STOK"), 0.0);
    QCOMPARE(line(w, "HARGA"), 25000.0);
  }

  // A stock row found only after the stock was read again counts as on the usual path: in the
  // line's unit (a dozen here), so an order is never split beyond what is in stock.
  void aStockFoundOnAskingAgainCountsInTheLinesUnit() {
    ScriptedPrompts prompts;
    f.admin(QStringLiteral("insert ignore into brg (id, idgol, kode, nama, merk, defsatuan, aktif) "
                           "values (9002, 2, 'LSN-01', 'Busi Lusinan', 'Lokal', 4, 1);"
                           "insert ignore into brgsatuan (id, idsatuan, isi, jual1, def) values "
                           "(9002, 4, 12, 240000, 1)"));
    f.dm->BARANG->refresh();
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 1); // orders: layout GD
    w->ELOKASI->setEditValue(1);
    // Stocked meanwhile by another workstation: two dozen.
    f.admin(QStringLiteral("insert into stok (idlokasi, idbarang, stok) values (1, 9002, 24)"));
    prompts.answer(ui::Answer::Ok);
    typeLine(*w, QStringLiteral("LSN-01"), QStringLiteral("5"));
    w->Detail->first();
    QCOMPARE(line(w, "STOK"), 2.0);
    QCOMPARE(line(w, "QTYNOTA"), 2.0);
    QCOMPARE(line(w, "PESAN"), 3.0);
    QCOMPARE(savedLines(w), 1); // within stock: the server took it
    f.admin(QStringLiteral("delete from stok where idbarang = 9002"));
  }

  // A line already in the ticket is corrected without the price level a new line needs.
  void anExistingLineIsEditedWithoutAPriceLevel() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    w->Detail->cancel(); // the empty line Down started
    w->Transaksi->setValue(QStringLiteral("JHARGA"), QVariant());
    w->Detail->first();
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 2);
    w->Detail->post();
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(
        f.value(
            QStringLiteral("select round(qty) from tempdet where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("2"));
  }

  void aQuantityBelowZeroBecomesZero() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("SP0004"));
    w->Detail->setValue(QStringLiteral("QTYNOTA"), -3);
    QCOMPARE(line(w, "QTYNOTA"), 0.0);
    QCOMPARE(line(w, "QTY"), 0.0);
  }

  // The server refuses the line; its text is shown and the line stays for correction.
  void theServerRefusesALine_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("same item twice") << "SP0004"
                                     << "SP0004"
                                     << "1"
                                     << "SERVER says :\nUNIQUE KEY: barang SP0004";
    QTest::newRow("short of stock") << "SP0004"
                                    << "SP0006"
                                    << "7"
                                    << "SERVER says :\nCEKSTOK: stok SP0006";
  }
  void theServerRefusesALine() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, quantity);
    QFETCH(QString, refusal);
    ScriptedPrompts prompts;
    setStock(QStringLiteral("SP0006"), 1, 5);
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    typeLine(*w, first, QStringLiteral("1"));
    typeLine(*w, second, quantity);
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().first().startsWith(refusal), qPrintable(prompts.texts().first()));
    QCOMPARE(w->Detail->state(), db::Dataset::State::Insert);
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), second);
    QCOMPARE(savedLines(w), 1);
    QCOMPARE(w->Transaksi->state(), db::Dataset::State::Edit); // the ticket is intact
  }

  // A refusal the connection's rule lets through (the operator declined to reconnect) is told by
  // the lines in their own words.
  void aRefusalPassedOnIsToldInTheLinesWords_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("stock") << "SP0006"
                           << "Stok Barang tidak Mencukupi"
                           << "QTYNOTA";
    QTest::newRow("duplicate") << "SP0004"
                               << "Barang Sudah ada dalam nota"
                               << "KODE";
  }
  void aRefusalPassedOnIsToldInTheLinesWords() {
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedPrompts prompts;
    setStock(QStringLiteral("SP0006"), 1, 5);
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(second);
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 9);
    {
      db::Connection::HookSuspension raised(f.dm->server);
      QVERIFY_THROWS_EXCEPTION(db::Abort, w->Detail->post());
    }
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(w->Detail->state(), db::Dataset::State::Insert);
    QCOMPARE(w->cxGrid1->focusedColumn()->fieldName(), focus);
  }

  void aPurchaseLineNeedsAQuantity() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PB"));
    fillHeader(*w, 20, 4, 2);
    typeLine(*w, QStringLiteral("SP0001"), QStringLiteral("0"));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                  "Qty pembelian tidak boleh 0, Silahkan Periksa Qty barang")});
    QCOMPARE(w->Detail->state(), db::Dataset::State::Insert);
    QCOMPARE(w->cxGrid1->focusedColumn()->fieldName(), QStringLiteral("QTYNOTA"));
    QCOMPARE(savedLines(w), 0);
    // With a quantity the line is saved with its cost per piece.
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    typeAndEnter(QStringLiteral("4"));
    w->Detail->setValue(QStringLiteral("DISKON2"), QStringLiteral("10"));
    w->Detail->post();
    QCOMPARE(f.value(QStringLiteral("select concat(round(qty), '/', round(total), '/', round(hpp), "
                                    "'/', round(mutasi)) from tempdet where notrans = '%1'")
                         .arg(w->ticket())),
             QStringLiteral("4/124920/31230/4"));
  }

  void aCashShopHidesLinesWithoutQuantity() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    typeLine(*w, QStringLiteral("SP0005"), QStringLiteral("0"));
    QCOMPARE(savedLines(w), 2);
    w->Detail->cancel(); // the empty line Down started
    QCOMPARE(w->Detail->rowCount(), 2);
    QCOMPARE(w->GF->recordCount(), 1);
  }

  // Entering a line by code (code, Enter, quantity, on to the next line) costs at most three
  // round trips to the server: the item's units, its stock row, and the line written and read
  // back.
  void aLineCostsThreeRoundTrips_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("trips");
    QTest::newRow("sale") << "PJ" << 3;
    QTest::newRow("purchase") << "PB" << 2;
  }
  void aLineCostsThreeRoundTrips() {
    QFETCH(QString, code);
    QFETCH(int, trips);
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(code);
    fillHeader(*w, code == QLatin1String("PJ") ? 40 : 20, 2, 1, QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    const quint64 before = f.dm->server.roundTrips();
    typeLine(*w, QStringLiteral("SP0005"), QStringLiteral("2"));
    QCOMPARE(int(f.dm->server.roundTrips() - before), trips);
    QCOMPARE(savedLines(w), 2);
    QVERIFY(prompts.shown().isEmpty());
  }
};

QTEST_MAIN(TestLines)
#include "tst_lines.moc"

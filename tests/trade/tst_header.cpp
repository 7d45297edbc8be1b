/*
 * Tests the purchase and sales window against one fresh demo database shared by every test
 * function. The fixture starts once, and cleanup closes all windows after each function. Each
 * function installs its own ScriptedPrompts, so any unexpected question fails it. Tickets are
 * opened as the lists open them, headers are filled straight into the row, and lines are typed by
 * keys. Outcomes are read from the window and from the database as administrator.
 */
#include "scriptedprompts.h"
#include "tradefixture.h"

#include "masterdata/UEDATA.h"
#include "tickets/ticketwindow.h"
#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The window of a purchase or sale: one window per ticket, the purchase or sale set-up that each
// window keeps, the header's reactions and checks, the location of the whole ticket, closing.
class TestHeader : public QObject {
  Q_OBJECT
  TradeFixture f;

  // Reads one column of the working header row of `ticket`; `column` may be an expression such as
  // count(*).
  QString temptrans(const QString &ticket, const char *column) {
    return f.value(QStringLiteral("select %1 from temptrans where notrans = '%2'")
                       .arg(QLatin1String(column), ticket));
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  // Closing every window after each function gives each test an empty host, which the windowCount
  // checks rely on.
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void aTicketHasOneWindow() {
    ScriptedPrompts prompts;
    TFTtrans2 *sale = f.open(QStringLiteral("PJ"));
    QVERIFY(sale);
    const QString ticket = sale->ticket();
    QVERIFY(ticket.startsWith(QLatin1String("PJ-")));
    // The object name is mytransPJ plus the ticket without dashes; e.g. PJ-0001 would give
    // mytransPJPJ0001.
    QCOMPARE(sale->objectName(), QStringLiteral("mytransPJ") + QString(ticket).remove(u'-'));
    QCOMPARE(sale->windowTitle(), QStringLiteral("Penjualan ") + ticket);
    // A new ticket's header row is left in edit, ready for the operator.
    QCOMPARE(sale->Transaksi->state(), db::Dataset::State::Edit);
    TFTtrans2 *purchase = f.open(QStringLiteral("PB"));
    QVERIFY(purchase && purchase != sale);
    const int windows = f.windowCount();
    // Asking for the sale's ticket again brings its window forward.
    QCOMPARE(f.open(QStringLiteral("PJ"), ticket), sale);
    QCOMPARE(f.windowCount(), windows);
    QCOMPARE(f.host->currentWindow(), sale);
  }

  // Each window keeps the mode of its own code, whatever opens after it.
  void purchaseAndSaleEachKeepTheirSetUp() {
    ScriptedPrompts prompts;
    TFTtrans2 *sale = f.open(QStringLiteral("PJ"));
    TFTtrans2 *purchase = f.open(QStringLiteral("PB"));
    // Both windows stay open together, so each label below is read from its own window to show
    // that the set-up is held per window and not shared.
    QVERIFY(sale->saleMode());
    QVERIFY(!purchase->saleMode());
    struct Expect {
      const char *control;
      const char *sale, *purchase;
    };
    // Each row pairs a label's object name with its text in a sale and in a purchase.
    const Expect captions[] = {{"Lkontak", "&Pembeli", "&Pemasok :"},
                               {"Lsales", "&Sales :", "&Bag. Pembelian :"},
                               {"ltglkirim", "Tgl &Kirim :", "Tgl &Diterima :"},
                               {"LPengirim", "&Pengiriman :", "Peneri&ma :"},
                               {"lhplama", "Piutang Lama : ", "Hutang Lama : "},
                               {"lhpnota", "Piutang Nota : ", "Hutang Nota : "},
                               {"lhpsaldo", "Saldo Piutang : ", "Saldo Hutang : "}};
    for (const Expect &e : captions) {
      QCOMPARE(sale->findChild<QLabel *>(QLatin1String(e.control))->text(), QLatin1String(e.sale));
      QCOMPARE(purchase->findChild<QLabel *>(QLatin1String(e.control))->text(),
               QLatin1String(e.purchase));
    }
    // isHidden checks the widget's own hidden flag, so the check holds even when that window is
    // not the visible tab.
    QVERIFY(!sale->ENOTASALES->isHidden() && purchase->ENOTASALES->isHidden());
    QVERIFY(!sale->EPOINTEMPO->isHidden() && purchase->EPOINTEMPO->isHidden());
    QVERIFY(!sale->lalamat->isHidden() && purchase->lalamat->isHidden());
    QCOMPARE(purchase->cxGrid1->view(), purchase->GF);
    QCOMPARE(purchase->GF->band(1)->caption(), QStringLiteral("Pembelian"));
    QVERIFY(!purchase->GF->band(4)->isVisible());
    QCOMPARE(sale->GKreditView->emptyText(),
             QStringLiteral("Klik Disini untuk lihat history Piutang"));
    QCOMPARE(purchase->GKreditView->emptyText(),
             QStringLiteral("Klik Disini untuk lihat history Hutang"));
    // The sale still wants its price level before a line, and shows the stock of its location.
    fillHeader(*sale, 40, 2, 1);
    sale->Transaksi->setValue(QStringLiteral("JHARGA"), QVariant()); // none carried over
    // Entering the KODE cell with no price level shows one message, moves the focus to the
    // price-level box and adds no line.
    focusLineCell(*sale, QStringLiteral("KODE"));
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message),
             QStringList{QStringLiteral("Harga penjualan belum ditentukan...")});
    QVERIFY(sale->EJHARGA->hasFocus() || sale->EJHARGA->lineEdit()->hasFocus());
    QCOMPARE(sale->Detail->rowCount(), 0);
    sale->Transaksi->setValue(QStringLiteral("JHARGA"), QStringLiteral("JUAL1"));
    typeLine(*sale, QStringLiteral("SP0004"), QStringLiteral("1"));
    sale->Detail->first();
    // The line's STOK must equal what stock(1, 4) sums over the stok table for location 1 and item
    // id 4.
    QCOMPARE(sale->Detail->value(QStringLiteral("STOK")).toDouble(), f.stock(1, 4));
    // A purchase is priced at the purchase price and has no stock column to fill.
    QCOMPARE(purchase->Transaksi->value(QStringLiteral("JHARGA")).toString(),
             QStringLiteral("BELI"));
    fillHeader(*purchase, 20, 4, 2);
    typeLine(*purchase, QStringLiteral("SP0004"), QStringLiteral("5"));
    purchase->Detail->first();
    QCOMPARE(purchase->Detail->value(QStringLiteral("HARGA")).toDouble(), 33900.0);
    // A purchase line gets its price from the demo data and leaves STOK null.
    QVERIFY(purchase->Detail->value(QStringLiteral("STOK")).isNull());
  }

  // A new purchase is priced at the purchase price; a posted purchase reopened keeps the price
  // level it was booked with, none included.
  void onlyANewPurchaseIsPricedAtThePurchasePrice() {
    ScriptedPrompts prompts;
    // Picks the oldest posted purchase with no price level, so the demo data must hold at least
    // one; the next check fails otherwise.
    const QString posted = f.value(QStringLiteral(
        "select notrans from tr where kdtrans = 'PB' and jharga is null order by id limit 1"));
    QVERIFY(!posted.isEmpty());
    // Reopening a posted number opens it in a window; its JHARGA stays empty, while the fresh
    // purchase below gets BELI.
    TFTtrans2 *reopened = f.open(QStringLiteral("PB"), posted);
    QVERIFY(reopened);
    QVERIFY(reopened->Transaksi->value(QStringLiteral("JHARGA")).toString().isEmpty());
    TFTtrans2 *fresh = f.open(QStringLiteral("PB"));
    QCOMPARE(fresh->Transaksi->value(QStringLiteral("JHARGA")).toString(), QStringLiteral("BELI"));
  }

  void theDeliveryDateSetsTheDueDate() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    db::Dataset &h = *w->Transaksi;
    // e.g. a delivery on 1 March 2024 gives a due date of 29 March 2024, 28 days later; clearing
    // the delivery date clears the due date too.
    h.setValue(QStringLiteral("PENGIRIMANTGL"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(h.value(QStringLiteral("TEMPO")).toDateTime().date(), QDate(2024, 3, 29));
    h.setValue(QStringLiteral("PENGIRIMANTGL"), QVariant());
    QVERIFY(h.value(QStringLiteral("TEMPO")).isNull());
  }

  void theInvoiceTypeDecidesTheCustomerInvoice() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    w->ENOTASALES->setFocus();
    // setCurrentIndex does not emit activated, the signal for a user's choice, so the test emits
    // it to run the window's reaction.
    w->ENOTASALES->setCurrentIndex(0); // TOKO (KONTAN)
    Q_EMIT w->ENOTASALES->activated(0);
    QCOMPARE(w->Transaksi->value(QStringLiteral("NOTASALES")).toInt(), 0);
    // Type 0 disables the customer invoice button and keeps the GF layout captioned as a sale.
    QVERIFY(!w->BtCetaknotasales->isEnabled());
    QCOMPARE(w->cxGrid1->view(), w->GF);
    QCOMPARE(w->GF->band(1)->caption(), QStringLiteral("Penjualan"));
    // F11 does nothing now: no check, no question, nothing saved.
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F11);
    QVERIFY(prompts.shown().isEmpty());
    w->ENOTASALES->setCurrentIndex(4); // Faktur Freelance
    Q_EMIT w->ENOTASALES->activated(4);
    QVERIFY(w->BtCetaknotasales->isEnabled());
    // Only type 1 is checked for a layout switch, to the GD view; type 4 is checked only for
    // enabling the print button.
    w->ENOTASALES->setCurrentIndex(1); // Faktur Sales: the sales-order layout
    Q_EMIT w->ENOTASALES->activated(1);
    QCOMPARE(w->cxGrid1->view(), w->GD);
  }

  void theLocationMovesEveryLine() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    const QString ticket = w->ticket();
    // Invoice type 1 puts the grid in the GD layout, so typeLine fills PROSES for the first line;
    // the second line is appended directly with QTYNOTA alone.
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), 1);        // sales orders
    typeLine(*w, QStringLiteral("SP0002"), QStringLiteral("2")); // ordered: marked when moved
    // Cancels any edit the Down key left open before the second line is appended by code.
    w->Detail->cancel();
    w->Detail->append();
    w->Detail->setValue(QStringLiteral("KODE"), QStringLiteral("SP0004"));
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 1); // invoiced without an order
    w->Detail->post();
    // Both lines must be in tempdet before the location changes, so the move can be seen on each
    // of them.
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(ticket)),
        QStringLiteral("2"));
    // Shown while the control has no focus (the header loading): nothing is written.
    w->ENobukti->setFocus();
    // rowForKey(3) finds the list row of location id 3; the header stays without a location in
    // temptrans, and the lines stay at location 1.
    w->ELOKASI->pickRow(w->ELOKASI->activeProperties()->rowForKey(3));
    QCoreApplication::processEvents();
    QCOMPARE(temptrans(ticket, "ifnull(idlokasi, 'none')"), QStringLiteral("none"));
    QCOMPARE(f.value(QStringLiteral(
                         "select group_concat(distinct idlokasi) from tempdet where notrans = '%1'")
                         .arg(ticket)),
             QStringLiteral("1"));
    // The operator's choice: the header and every line take it, the ordered line is marked.
    w->ELOKASI->setFocus();
    QCoreApplication::processEvents();
    // With the focus in ELOKASI, the same kind of pick writes location 2 to the header and to
    // every line at once, and shows no info.
    w->ELOKASI->pickRow(w->ELOKASI->activeProperties()->rowForKey(2));
    QCOMPARE(temptrans(ticket, "idlokasi"), QStringLiteral("2"));
    // Lines read as kode:idlokasi:cek sorted by code: SP0002:2:1 is the ordered line, moved and
    // marked; SP0004:2:0 is the invoiced one, moved and unmarked.
    QCOMPARE(f.value(QStringLiteral("select group_concat(concat(kode, ':', idlokasi, ':', "
                                    "ifnull(cek, 0)) order by kode) "
                                    "from tempdet where notrans = '%1'")
                         .arg(ticket)),
             QStringLiteral("SP0002:2:1,SP0004:2:0"));
    QVERIFY(prompts.texts(ScriptedPrompts::Kind::Info).isEmpty());
  }

  // A location and a unit added in the master data editor serve the next ticket at once: the
  // location is typed into the header, the unit into a line, and the purchase books both.
  void aLocationAndUnitFromTheEditorServeATicket() {
    ScriptedPrompts prompts;
    // The editor hook opens the real master-data dialog for a dataset, and ScriptedModal then
    // stands in for its modal run.
    f.dm->registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
    {
      ScriptedModal modal([&](QDialog &d) {
        auto &editor = static_cast<TFEDATA &>(d);
        // One runner serves both appends: on the unit tab it types a unit, otherwise a location
        // code and name; F9 saves in the dialog, and result() is returned as its outcome.
        if (editor.P1->currentWidget() == editor.tabsatuan) {
          QTest::keyClicks(editor.ESatuan2, QStringLiteral("karung9"));
          QTest::keyClick(editor.ESatuan2, Qt::Key_F9);
        } else {
          QTest::keyClicks(editor.EKODELOKASI, QStringLiteral("gd9"));
          QTest::keyClicks(editor.ENAMALOKASI, QStringLiteral("Gudang Sembilan"));
          QTest::keyClick(editor.ENAMALOKASI, Qt::Key_F9);
        }
        return editor.result();
      });
      f.dm->LOKASI->append();
      f.dm->SATUAN->append();
      // Exactly two dialogs ran, one for each append.
      QCOMPARE(modal.dialogs().size(), 2);
    }
    const QString location = f.value(QStringLiteral("select id from lokasi where kode = 'GD9'"));
    QVERIFY(!location.isEmpty());
    // The item's new unit of ten (its unit rows are read again for every line).
    f.admin(QStringLiteral("insert into brgsatuan (id, idsatuan, isi, beli) select b.id, s.id, "
                           "10, 5000 from brg b, satuan s where b.kode = 'SP0001' and "
                           "s.satuan = 'KARUNG9'"));
    TFTtrans2 *w = f.open(QStringLiteral("PB"));
    const QString ticket = w->ticket();
    fillHeader(*w, 20, 4, 1);
    // processEvents lets the focus settle on the lookup before the keys arrive.
    w->ELOKASI->setFocus();
    QCoreApplication::processEvents();
    typeKeys(QStringLiteral("GD9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // chosen in the list
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // taken
    QCOMPARE(w->Transaksi->value(QStringLiteral("IDLOKASI")).toString(), location);
    focusLineCell(*w, QStringLiteral("KODE"));
    typeAndEnter(QStringLiteral("SP0001"));
    // The unit is chosen the same way in the line's IDSATUAN cell, with two Returns as for the
    // location.
    focusLineCell(*w, QStringLiteral("IDSATUAN"));
    typeKeys(QStringLiteral("KARUNG9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    typeKeys(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    w->Detail->cancel();
    // A due date 30 days from now lets this save through the due-date checks.
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime::currentDateTime().addDays(30));
    prompts.answer(ui::Answer::No); // no new ticket after it
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
    // The saved line must carry the new unit, its content of 10 and the new location, e.g.
    // KARUNG9/10.0000/ followed by the id of GD9.
    QCOMPARE(f.value(QStringLiteral("select concat_ws('/', s.satuan, d.isi, t.idlokasi) from trd d "
                                    "join tr t on t.id = d.idtrans join satuan s on s.id = "
                                    "d.idsatuan where t.notrans = '%1'")
                         .arg(ticket)),
             QStringLiteral("KARUNG9/10.0000/%1").arg(location));
    // Three units of ten book 30 into the stock of SP0001 at the new location.
    QCOMPARE(f.value(QStringLiteral("select s.stok from stok s join brg b on b.id = s.idbarang "
                                    "where b.kode = 'SP0001' and s.idlokasi = %1")
                         .arg(location)),
             QStringLiteral("30.0000"));
  }

  // Each check stops the save with its message and the focus on the field to correct.
  void theHeaderChecksBeforeSaving_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The focus column names a control by object name; the check accepts that control or any
    // widget inside it.
    QTest::newRow("no location") << "IDLOKASI="
                                 << "Lokasi barang belum ditentukan"
                                 << "ELOKASI";
    QTest::newRow("no salesperson") << "IDPEGAWAI="
                                    << "Silahkan Periksa Sales :"
                                    << "ePEGAWAI";
    QTest::newRow("no customer") << "IDKONTAK="
                                 << "Silahkan Periksa Pembeli"
                                 << "eKONTAK";
    QTest::newRow("paid above the total")
        << "BAYAR=1000000"
        << "Pembayaran lebih dari Nilai Transaksi, Silahkan Periksa nilai pembayaran"
        << "EBAYAR";
    QTest::newRow("paid without a cash account") << "BAYAR=1000"
                                                 << "Silahkan Periksa Rekening Kas / Bank"
                                                 << "eREKKAS";
  }
  void theHeaderChecksBeforeSaving() {
    QFETCH(QString, assignment);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    // Invoice type 0 with price level JUAL1 makes a complete header, so only the row's one change
    // can stop the save.
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    // e.g. "IDLOKASI=" splits into IDLOKASI and an empty string, so the field becomes null, while
    // "BAYAR=1000" stores 1000.0.
    const QStringList parts = assignment.split(u'=');
    w->Transaksi->setValue(parts[0],
                           parts[1].isEmpty() ? QVariant() : QVariant(parts[1].toDouble()));
    w->ENobukti->setFocus();
    // F9 saves, with the focus first moved off the header fields.
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
    QCOMPARE(prompts.texts(), QStringList{message});
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QWidget *expected = w->findChild<QWidget *>(focus);
    // A lookup or date control holds the focus in an inner editor, hence isAncestorOf; the failure
    // text names the widget that holds the focus.
    QVERIFY2(focused == expected || expected->isAncestorOf(focused),
             qPrintable(focused->objectName()));
    // The refused save leaves the header in edit, writes no tr row for the ticket and keeps the
    // save button enabled.
    QCOMPARE(w->Transaksi->state(), db::Dataset::State::Edit);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("0"));
    QVERIFY(w->btSimpan->isEnabled());
  }

  void aDueDateBeforeTheSaleMayBeKept() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    // Sale on 10 March at 09:00 and due on 1 March: the due date is nine days early, so the save
    // asks about it.
    w->Transaksi->setValue(QStringLiteral("TANGGAL"), QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // Yes: the operator corrects it.
    prompts.answer(ui::Answer::Yes);
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
    QCOMPARE(
        prompts.texts(),
        QStringList{QStringLiteral(
            "Tanggal Jatuh Tempo Lebih kecil dari Tanggal Transaksi, anda ingin membenarkannya")});
    // Yes stops the save with the focus in the due-date editor and the header still in edit.
    QVERIFY(w->ETEMPO->lineEdit()->hasFocus());
    QCOMPARE(w->Transaksi->state(), db::Dataset::State::Edit);
    // No: the save goes on to the posting, whose own check wants a due date on or after the sale.
    prompts.clear();
    prompts.answer(ui::Answer::No);
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
    QCOMPARE(
        prompts.texts(),
        (QStringList{
            QStringLiteral("Tanggal Jatuh Tempo Lebih kecil dari Tanggal Transaksi, anda ingin "
                           "membenarkannya"),
            QStringLiteral("Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong")}));
  }

  void closingAsksAndRemovesTheWorkingRow() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    const QString ticket = w->ticket();
    // QPointer turns null once the window is deleted, so the test can see the deletion after Yes.
    QPointer<TFTtrans2> window(w);
    prompts.answer(ui::Answer::No);
    w->ENobukti->setFocus();
    // Escape closes through the question; No keeps the window and its temptrans row.
    QTest::keyClick(w->ENobukti, Qt::Key_Escape);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Menutup Transaksi, Yakin?")});
    QVERIFY(window && window->isVisible());
    QCOMPARE(temptrans(ticket, "count(*)"), QStringLiteral("1"));
    prompts.answer(ui::Answer::Yes);
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_Escape);
    // The window is deleted later, so deferred deletions run before the checks that it and its
    // temptrans row are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(temptrans(ticket, "count(*)"), QStringLiteral("0"));
    QCOMPARE(f.windowCount(), 0);
  }

  void aTicketTheServerDoesNotGiveOpensNoWindow() {
    ScriptedPrompts prompts;
    // Open at another workstation: the server refuses the number, its text is shown.
    f.admin(QStringLiteral("insert into temptrans (id, notrans, kdtrans, oleh) values (990001, "
                           "'PJ-LAIN', 'PJ', 'K02')"));
    // A temptrans row for PJ-LAIN held by K02 makes the server refuse the number here at K01: open
    // returns nullptr, no window is added, and the server's text is shown as info.
    QVERIFY(!f.open(QStringLiteral("PJ"), QStringLiteral("PJ-LAIN")));
    QCOMPARE(f.windowCount(), 0);
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Info),
             QStringList{
                 QStringLiteral("SERVER says :\nTransaksi PJ-LAIN sedang dibuka di komputer K02")});
  }
};

// QTEST_MAIN builds the application object the widgets need and runs the TestHeader slots in
// order.
QTEST_MAIN(TestHeader)
#include "tst_header.moc"

#include "scriptedprompts.h"
#include "stockfixture.h"

#include "stock/UMutasiLokasi.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Goods moved between locations: the source's stock on each line (the transfer's own movement
// counted back when it is reopened), the server's refusals at the line, the locations held while
// lines exist, posting, an emptied transfer taking its posting back, and the transfer note.
class TestTransfer : public QObject {
  Q_OBJECT
  StockFixture f;

  TFMutasi *open(const QVariant &number = QVariant()) {
    openStockTransfer(QStringLiteral("PL"), number);
    QCoreApplication::processEvents();
    return qobject_cast<TFMutasi *>(f.current());
  }
  // A transfer from `from` to `to`, its admin and receiver chosen.
  TFMutasi *transfer(int from, int to) {
    TFMutasi *w = open();
    db::Dataset &h = *w->Transaksi;
    h.setValue(QStringLiteral("IDLOKASI"), from);
    h.setValue(QStringLiteral("IDLOKASI2"), to);
    h.setValue(QStringLiteral("IDPEGAWAI"), 4);
    h.setValue(QStringLiteral("IDKONTAK"), 9);
    return w;
  }
  int savedLines(TFMutasi *w) {
    return f
        .value(QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(w->ticket()))
        .toInt();
  }
  static double line(TFMutasi *w, const char *field) {
    return w->Detail->value(QLatin1String(field)).toDouble();
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  // More than the source holds is refused as the line is saved: the line stays for correction
  // and nothing is written; the same item a second time is refused by its key.
  void theServerRefusesALineAtTheLine() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    f.setStock(QStringLiteral("SP0001"), GUDANG, 3);
    f.setStock(QStringLiteral("SP0004"), GUDANG, 10);
    TFMutasi *w = transfer(GUDANG, TOKO);
    typeLine(*w, QStringLiteral("SP0001"), QStringLiteral("5"));
    // The connection's rule tells the server's own words.
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().first().contains(QLatin1String("CEKSTOK: stok SP0001")) &&
                 prompts.texts().first().contains(QLatin1String("tersedia 3, diminta 5")),
             qPrintable(prompts.texts().first()));
    QCOMPARE(line(w, "STOK"), 3.0);
    QVERIFY(w->Detail->isEditing());
    QCOMPARE(savedLines(w), 0);

    w->Detail->cancel();
    w->Detail->append();
    prompts.clear();
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("2"));
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().first().contains(QLatin1String("UNIQUE KEY: barang SP0004")),
             qPrintable(prompts.texts().first()));
    QVERIFY(w->Detail->isEditing());
    QCOMPARE(savedLines(w), 1);
  }

  // The locations are held while the transfer has lines; a line of no quantity goes; the same
  // location at both ends is refused when the header is saved; a line needs both locations.
  void theLocationsAndTheLines() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    f.setStock(QStringLiteral("SP0004"), GUDANG, 10);
    TFMutasi *w = open();
    w->Transaksi->setValue(QStringLiteral("IDLOKASI"), GUDANG);
    focusLineCell(*w, QStringLiteral("KODE"));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Data lokasi tujuan belum diisi!")});
    QVERIFY(!w->Detail->isEditing());

    w->Transaksi->setValue(QStringLiteral("IDLOKASI2"), TOKO);
    QVERIFY(w->ELOKASI1->isEnabled());
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("2"));
    QCOMPARE(savedLines(w), 1);
    QVERIFY(!w->ELOKASI1->isEnabled());
    QVERIFY(!w->ELOKASI2->isEnabled());
    QCOMPARE(f.value(QStringLiteral("select concat(tipe, ' ', mutasi, ' ', idlokasi, '>', "
                                    "idlokasi2) from tempdet where notrans = '%1'")
                         .arg(w->ticket())),
             QStringLiteral("MUTASI -2.0000 2>1"));
    // No quantity: the line goes, and the last line gone frees the locations.
    w->Detail->first();
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 0);
    w->Detail->post();
    QCOMPARE(savedLines(w), 0);
    QVERIFY(w->ELOKASI1->isEnabled());

    prompts.clear();
    w->Transaksi->setValue(QStringLiteral("IDLOKASI2"), GUDANG);
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->Transaksi->post());
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Lokasi asal dan lokasi tujuan tidak boleh sama!")});
  }

  // Posted, the stock moves; reopened, each line may take what the source has plus what the
  // transfer itself took; emptied and saved, the posting is taken back and the window goes.
  void aReopenedTransferCountsItsOwnMovementBack() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    f.setStock(QStringLiteral("SP0005"), GUDANG, 24);
    f.setStock(QStringLiteral("SP0005"), TOKO, 9);
    TFMutasi *w = transfer(GUDANG, TOKO);
    typeLine(*w, QStringLiteral("SP0005"), QStringLiteral("5"));
    const QString number = w->ticket();
    prompts.answer(ui::Answer::No).answer(ui::Answer::No); // no note, no next transfer
    w->btSimpan->click();
    QCOMPARE(f.stock(GUDANG, QStringLiteral("SP0005")), 19.0);
    QCOMPARE(f.stock(TOKO, QStringLiteral("SP0005")), 14.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = open(number);
    QVERIFY(w);
    QCOMPARE(w->Detail->rowCount(), 1);
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 24);
    QCOMPARE(line(w, "STOK"), 24.0);
    w->Detail->post();
    prompts.clear();
    prompts.answer(ui::Answer::No).answer(ui::Answer::No);
    w->btSimpan->click();
    QCOMPARE(f.stock(GUDANG, QStringLiteral("SP0005")), 0.0);
    QCOMPARE(f.stock(TOKO, QStringLiteral("SP0005")), 33.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = open(number);
    w->Detail->first();
    w->Detail->remove();
    QVERIFY(w->ELOKASI1->isEnabled());
    QPointer<TFMutasi> window(w);
    w->btSimpan->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(f.value(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(number)),
             QStringLiteral("0"));
    QCOMPARE(f.stock(GUDANG, QStringLiteral("SP0005")), 24.0);
    QCOMPARE(f.stock(TOKO, QStringLiteral("SP0005")), 9.0);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(number)),
        QStringLiteral("0"));
  }

  // The note prints each line in its own unit: 2 DUS, not the 20 pieces they hold.
  void theNotePrintsTheLinesInTheirUnit() {
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    QString text;
    ScriptedModal modal([&](QDialog &d) {
      const QString path = dir.filePath(QStringLiteral("note.pdf"));
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      if (!report::writePdf(preview.pages(), path))
        qFatal("no PDF written");
      QProcess p;
      p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
      p.waitForFinished(30000);
      text = QString::fromUtf8(p.readAllStandardOutput());
      return int(QDialog::Accepted);
    });
    f.setStock(QStringLiteral("SP0088"), GUDANG, 40);
    const double cabang = f.stock(CABANG, QStringLiteral("SP0088"));
    TFMutasi *w = transfer(GUDANG, CABANG);
    w->Transaksi->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("Isi ulang cabang"));
    focusLineCell(*w, QStringLiteral("KODE"));
    type(QStringLiteral("SP0088"));
    press(Qt::Key_Return);
    w->Detail->setValue(QStringLiteral("IDSATUAN"), 3); // DUS of 10
    QCOMPARE(line(w, "ISI"), 10.0);
    QCOMPARE(line(w, "STOK"), 4.0);
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 2);
    w->Detail->post();
    prompts.answer(ui::Answer::Yes).answer(ui::Answer::No);
    w->btSimpan->click();
    QCOMPARE(f.stock(CABANG, QStringLiteral("SP0088")), cabang + 20);
    QCOMPARE(f.stock(GUDANG, QStringLiteral("SP0088")), 20.0);
    QVERIFY2(text.contains(QLatin1String("MUTASI")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SP0088 .*Busi NGK .*NGK +2 +DUS"))),
             qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("20 DUS")));
    for (const char *expected :
         {"GUDANG", "CABANG", "Dedi Kurniawan", "Eko Saputro", "Isi ulang cabang"})
      QVERIFY2(text.contains(QLatin1String(expected)), expected);
  }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"

/*
 * Drives the stock-count window TFSTOKOPNAME against the database that StockFixture starts, then
 * checks both the window's fields and the rows the server wrote. Helpers open a count, give it a
 * location and an employee, read a field of the current line, and turn a prepared report into
 * plain text by writing a PDF and running pdftotext on it. ScriptedPrompts records the message
 * prompts and answers them as scripted. ScriptedModal rejects or inspects each modal dialog, so no
 * test blocks. cleanup closes the windows after each test, so every test opens its own count.
 */
#include "scriptedprompts.h"
#include "stockfixture.h"

#include "stock/UOPNAMESTOK.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"
#include "ui/statusline.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A stock count: the book stock and the difference in the line's own unit, what posting books
// (the stock becomes the count, the difference against the stock-adjustment account), the
// location moving every line, and the count sheet.
class TestOpname : public QObject {
  Q_OBJECT
  StockFixture f;

  // processEvents lets the window open before f.current() is read. qobject_cast gives null if the
  // current window is not a count.
  TFSTOKOPNAME *open(const QVariant &number = QVariant()) {
    openStockOpname(QStringLiteral("OS"), number);
    QCoreApplication::processEvents();
    return qobject_cast<TFSTOKOPNAME *>(f.current());
  }
  // Employee 4 is the one the count sheet in theCountSheet prints as PENGAWAS.
  TFSTOKOPNAME *count(int location) {
    TFSTOKOPNAME *w = open();
    w->Transaksi->setValue(QStringLiteral("IDLOKASI"), location);
    w->Transaksi->setValue(QStringLiteral("IDPEGAWAI"), 4);
    return w;
  }
  static double line(TFSTOKOPNAME *w, const char *field) {
    return w->Detail->value(QLatin1String(field)).toDouble();
  }
  // The temporary directory and the PDF are removed on return. A failed write stops the whole run
  // through qFatal. If pdftotext cannot run, the text is empty, and the callers' checks fail and
  // print that empty text.
  QString pdfText(const report::PreparedReport &pages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    if (!report::writePdf(pages, path))
      qFatal("no PDF written");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  // Row two, traced: unit 3 holds 10 pieces, so 9 pieces book as 0.9. Counting 1 gives a
  // difference of 0.1 and an adjustment of 1×10−9 = 1 piece. Row one: 7−10 = −3 in both units. Row
  // three: there is no stock row, so the book stock is 0 and 2 counted are 2 pieces.
  void theDifferenceIsWhatTheServerBooks_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("booked");  // pieces at the shop before the count
    QTest::addColumn<double>("counted"); // in the line's unit
    QTest::addColumn<double>("bookStock");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("adjustment"); // pieces
    QTest::newRow("7 pieces of 10") << "SP0004" << 1 << 10.0 << 7.0 << 10.0 << -3.0 << -3.0;
    QTest::newRow("1 DUS where 9 pieces are") << "SP0088" << 3 << 9.0 << 1.0 << 0.9 << 0.1 << 1.0;
    QTest::newRow("found where none was") << "SP0007" << 2 << 0.0 << 2.0 << 0.0 << 2.0 << 2.0;
  }
  void theDifferenceIsWhatTheServerBooks() {
    QFETCH(QString, code);
    QFETCH(int, unit);
    QFETCH(double, booked);
    QFETCH(double, counted);
    QFETCH(double, bookStock);
    QFETCH(double, difference);
    QFETCH(double, adjustment);
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    // For zero the stock row is deleted rather than set to 0, so the item has no row at location 1
    // at all.
    if (booked == 0)
      f.value(QStringLiteral("delete from stok where idlokasi = 1 and idbarang = %1")
                  .arg(f.itemId(code)));
    else
      f.setStock(code, TOKO, booked);
    // The cached stock list is refreshed so the new line reads the stock just written.
    f.dm->stok->refresh();
    TFSTOKOPNAME *w = count(TOKO);
    focusLineCell(*w, QStringLiteral("kode"));
    type(code);
    press(Qt::Key_Return);
    // The unit is set before the count, so the book stock and the difference come out in that
    // unit.
    w->Detail->setValue(QStringLiteral("idsatuan"), unit);
    w->Detail->setValue(QStringLiteral("proses"), counted);
    QCOMPARE(line(w, "stok"), bookStock);
    QCOMPARE(line(w, "qtynota"), difference);
    QCOMPARE(line(w, "QTY"), adjustment);
    w->Detail->post();
    // Once the line is posted, mutasi holds the adjustment in pieces, as QTY did before.
    QCOMPARE(line(w, "mutasi"), adjustment);

    // The number is read now, because posting destroys the window.
    const QString number = w->ticket();
    QPointer<TFSTOKOPNAME> window(w);
    // The first prompt only reports the save. The No goes to the second prompt, the question about
    // printing.
    prompts.answer(ui::Answer::No); // no count sheet
    w->btproses->click();
    // The window is deleted later, so posted deletions are flushed before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window); // posting ends the count
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Transaksi %1 Tersimpan").arg(number),
                                           QStringLiteral("Cetak Rekap Stok Opname +TOKO?")}));
    // For row two the stock becomes 9+1 = 10 pieces, the counted 1 DUS.
    QCOMPARE(f.stock(TOKO, code), booked + adjustment);
    // QString::arg prints −3 as "-3" and 0.1 as "0.1", which matches the server's doubles cast to
    // text.
    QCOMPARE(f.value(QStringLiteral("select concat(cast(m.mutasi as double), ' ', cast(d.qtynota "
                                    "as double)) from trdmutasi m join trd d on d.id = m.id join "
                                    "tr on tr.id = d.idtrans "
                                    "where tr.notrans = '%1'")
                         .arg(number)),
             QStringLiteral("%1 %2").arg(adjustment).arg(difference));
    // The journal balances on the stock-adjustment account.
    QCOMPARE(f.value(QStringLiteral("select sum(debit) - sum(kredit) from j join tr on tr.id = "
                                    "j.idtrans where tr.notrans = '%1'")
                         .arg(number))
                 .toDouble(),
             0.0);
    // A gain credits account 330.03 and a loss debits it, so the net credit there has the sign of
    // the adjustment.
    const double adjusted =
        f.value(QStringLiteral("select sum(kredit) - sum(debit) from j join tr on tr.id = "
                               "j.idtrans where tr.notrans = '%1' and j.rek = '330.03'")
                    .arg(number))
            .toDouble();
    QVERIFY2(adjustment > 0 ? adjusted > 0 : adjusted < 0, qPrintable(QString::number(adjusted)));
  }

  // Moved to another location, the count takes every line with it, each with the book stock
  // there.
  void theLocationMovesEveryLine() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    f.setStock(QStringLiteral("SP0001"), TOKO, 4);
    f.setStock(QStringLiteral("SP0001"), GUDANG, 30);
    f.setStock(QStringLiteral("SP0004"), TOKO, 6);
    f.setStock(QStringLiteral("SP0004"), GUDANG, 11);
    TFSTOKOPNAME *w = count(TOKO);
    // The trailing cancel drops the empty row that typing leaves appended, so exactly the two
    // typed lines remain.
    typeLine(*w, QStringLiteral("SP0001"), QStringLiteral("5"), QStringLiteral("proses"));
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("5"), QStringLiteral("proses"));
    w->Detail->cancel();
    QCOMPARE(w->Detail->rowCount(), 2);
    w->ELOKASI->setFocus();
    w->ELOKASI->setEditValue(GUDANG);
    // The change handler is called by the test itself after the lookup's value is set.
    w->ELOKASIChange();
    // Location 2 is GUDANG. Counts of 5 against 30 and 11 give differences of −25 and −6.
    QCOMPARE(
        f.value(QStringLiteral(
                    "select group_concat(concat(kode, ':', idlokasi, ':', cast(stok "
                    "as double), ':', cast(qtynota as double)) order by urut) from tempdet where "
                    "notrans = '%1'")
                    .arg(w->ticket())),
        QStringLiteral("SP0001:2:30:-25,SP0004:2:11:-6"));
    // The saved header moves to location 2 as well.
    QCOMPARE(
        f.value(
            QStringLiteral("select idlokasi from temptrans where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("2"));
    QVERIFY(prompts.texts().isEmpty());
  }

  void theCountSheet_data() {
    QTest::addColumn<QString>("operatorType");
    QTest::addColumn<bool>("value");
    // An Administrator sees no value, while DEVELOPER does.
    QTest::newRow("administrator") << "Administrator" << false;
    QTest::newRow("developer") << "DEVELOPER" << true;
  }
  // The sheet lists the book stock, the count and the difference (blank where none); the value
  // is for supervisors and the developer.
  void theCountSheet() {
    QFETCH(QString, operatorType);
    QFETCH(bool, value);
    ScriptedPrompts prompts;
    QString text;
    // Only a preview dialog's pages are captured. Every dialog is rejected.
    ScriptedModal modal([&](QDialog &d) {
      if (auto *preview = qobject_cast<report::PreviewDialog *>(&d))
        text = pdfText(preview->preview().pages());
      return int(QDialog::Rejected);
    });
    // The operator type is set only while the window opens. It is put back before printing, so the
    // printed value follows the type in force at opening.
    ui::StatusLine::instance().setText(2, operatorType);
    f.setStock(QStringLiteral("SP0001"), CABANG, 4);
    f.setStock(QStringLiteral("SP0004"), CABANG, 6);
    TFSTOKOPNAME *w = count(CABANG);
    ui::StatusLine::instance().setText(2, QStringLiteral("Administrator"));
    QCOMPARE(w->bandNilai->isVisible(), value);
    QCOMPARE(w->BtCetak->isVisibleTo(w), value);
    typeLine(*w, QStringLiteral("SP0001"), QStringLiteral("4"), QStringLiteral("proses"));
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("9"), QStringLiteral("proses"));
    w->Detail->cancel();
    // printCount is called directly rather than through BtCetak, which is hidden for an
    // Administrator.
    w->printCount();
    QVERIFY2(text.contains(QLatin1String("Stok Opname")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("LOKASI +: CABANG"))),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("PENGAWAS +: Dedi Kurniawan"))),
             qPrintable(text));
    // SP0001 counts 4 against 4, so its difference column is blank and SET follows the two
    // numbers. SP0004 shows 6, 9 and 3.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SP0001 .* 4 +4 +SET"))),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SP0004 .* 6 +9 +3 +SET"))),
             qPrintable(text));
    QCOMPARE(text.contains(QLatin1String("NILAI")), value);
  }
};

QTEST_MAIN(TestOpname)
#include "tst_opname.moc"

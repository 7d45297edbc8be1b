/*
 * Drives the sales points payment window (TFPOIN) through its dataset fields and keys, then checks
 * both the amounts the window works out and what the server holds afterward. initTestCase marks
 * every points row still unpaid as paid and adds three sales with point lines: two for salesperson
 * 6 at location 1 and one for salesperson 2. The points due are therefore a known set, 12 345 for
 * Joko and 5 000 for Agus. Most tests open their window through open(), which records it so
 * cleanup() can close and delete it after the test. The last test instead reaches the window from
 * the GP transaction list inside a ScriptedModal hook. The ScriptedPrompts object in each test
 * answers and records the message boxes.
 */
#include "scriptedprompts.h"
#include "tradefixture.h"

#include "db/dataset.h"
#include "masterdata/UBTransaksi.h"
#include "tickets/ticketwindow.h"
#include "trade/UPOIN.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// These match the idpegawai values of the inserted point lines (6 and 2).
constexpr int Joko = 6, Agus = 2; // salespeople of the demo shop
// Location ids; Toko is the idlokasi of all three inserted lines, so Gudang gathers nothing.
constexpr int Toko = 1, Gudang = 2;

} // namespace

// The sales points payment: the total raised to a step of 100, the point lines tied to the
// salesperson, location and date they were gathered for, posting before printing, and a payment
// made by keys from the GP list.
class TestPoints : public QObject {
  Q_OBJECT
  TradeFixture f;
  // QPointer turns null if a window is deleted elsewhere, so cleanup() skips it instead of
  // deleting it twice.
  QList<QPointer<TFPOIN>> m_windows;

  // Returns the query's single value as text, so expected values are strings; the casts to
  // decimal(18,0) in the queries keep fractions out of that text.
  QString q(const QString &sql) { return f.value(sql); }

  // Returns null when preparePointsPayment gives no window, which each test checks with QVERIFY.
  // Activating the window and focusing sDBEdit1 lets later key clicks reach the window's
  // shortcuts, and processEvents lets the show and activation take effect first.
  TFPOIN *open() {
    TFPOIN *w = preparePointsPayment(QStringLiteral("GP"), QVariant());
    if (w) {
      m_windows << w;
      w->show();
      QApplication::setActiveWindow(w);
      w->sDBEdit1->setFocus(Qt::OtherFocusReason);
      QCoreApplication::processEvents();
    }
    return w;
  }
  // Puts Transaksi into edit only when it is not already editing, so repeated calls keep writing
  // to the same current row.
  static void set(TFPOIN *w, const char *field, const QVariant &value) {
    if (!w->Transaksi->isEditing())
      w->Transaksi->edit();
    w->Transaksi->setValue(QString::fromLatin1(field), value);
  }
  static double amount(TFPOIN *w, const char *field) {
    return w->Transaksi->value(QString::fromLatin1(field)).toDouble();
  }
  // The header of Joko's payment at the shop, gathered.
  static void gatherJoko(TFPOIN *w) {
    set(w, "IDKONTAK", Joko);
    set(w, "IDLOKASI", Toko);
    // Proses gathers the unpaid point lines of the header's salesperson and location into POIN;
    // for Joko at the shop that is 12 000 and 345.
    w->btProses->click();
  }
  // ifnull makes a salesperson with nothing due read "0" instead of an empty value; for Joko
  // before payment, 12000 + 345 gives "12345".
  QString unpaidPoints(int salesperson) {
    return q(QStringLiteral("select cast(ifnull(sum(poin), 0) as decimal(18,0)) from trdpoin "
                            "where idbayar is null and idpegawai = %1")
                 .arg(salesperson));
  }

private Q_SLOTS:
  // Setting idbayar to -1 on the old unpaid rows leaves only the three inserted lines due, so the
  // sums below do not depend on the demo data.
  void initTestCase() {
    f.start();
    // The demo shop's points are paid; three sales with points due: two of Joko at the shop
    // (12 345 points) and one of Agus.
    f.admin(QStringLiteral(
        "update trdpoin set idbayar = -1 where idbayar is null;"
        "insert into tr (id, notrans, kdtrans, tanggal, idkontak, idpegawai, idlokasi, nilaitotal, "
        "keterangan) values "
        "(990001, 'PJ-POIN-1', 'PJ', now() - interval 5 day, 1, 6, 1, 600000, 'Servis besar'),"
        "(990002, 'PJ-POIN-2', 'PJ', now() - interval 4 day, 1, 6, 1, 17250, 'Oli'),"
        "(990003, 'PJ-POIN-3', 'PJ', now() - interval 3 day, 1, 2, 1, 250000, 'Ban');"
        "insert into trdpoin (id, idtr, idpegawai, idlokasi, poin2, poin) values "
        "('T-1', 990001, 6, 1, '2', 12000), ('T-2', 990002, 6, 1, '2', 345),"
        "('T-3', 990003, 2, 1, '2', 5000);"));
    // Registered after the data is in place and before any test opens a points window.
    registerPointsWindows(*f.dm);
  }
  // Runs after each test. The posted DeferredDelete events are flushed so no window of one test
  // outlives it.
  void cleanup() {
    for (const QPointer<TFPOIN> &w : m_windows)
      if (w) {
        w->ticketHelper().closeMarker = true;
        w->close();
        delete w.data();
      }
    m_windows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void cleanupTestCase() { f.finish(); }

  // The total is points + bonus − deduction, raised to the next step of 100. 12 345 gives 12 400
  // with rounding 55. 12 300 is already a multiple but still takes a whole step, giving rounding
  // 100. 80 is under one step and stays as it is. 12 345 + 1 000 − 400 = 12 945 gives 13 000.
  void theTotalIsRaisedToAStepOfHundred_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("deduction");
    QTest::addColumn<double>("rounding");
    QTest::addColumn<double>("total");
    QTest::newRow("12 345") << 12345.0 << 0.0 << 0.0 << 55.0 << 12400.0;
    QTest::newRow("an exact multiple takes a whole step")
        << 12300.0 << 0.0 << 0.0 << 100.0 << 12400.0;
    QTest::newRow("below one step") << 80.0 << 0.0 << 0.0 << 0.0 << 80.0;
    QTest::newRow("bonus and deduction") << 12345.0 << 1000.0 << 400.0 << 55.0 << 13000.0;
  }
  // Bonus and deduction are set before NILAI. BAYAR must equal the total, so the payment follows
  // every recalculation.
  void theTotalIsRaisedToAStepOfHundred() {
    QFETCH(double, points);
    QFETCH(double, bonus);
    QFETCH(double, deduction);
    QFETCH(double, rounding);
    QFETCH(double, total);
    ScriptedPrompts prompts;
    TFPOIN *w = open();
    QVERIFY(w);
    set(w, "BIAYA", bonus);
    set(w, "DISKON", deduction);
    set(w, "NILAI", points);
    QCOMPARE(amount(w, "PEMBULATAN"), rounding);
    QCOMPARE(amount(w, "NILAITOTAL"), total);
    QCOMPARE(amount(w, "BAYAR"), total);
  }

  // After gathering, 1 000 typed as bonus gives 12 345 + 1 000 = 13 345, raised to 13 400 with the
  // same rounding 55. The payment edit shows it with a dot as the thousands separator.
  void aBonusAfterTheCalculationChangesTotalAndPayment() {
    ScriptedPrompts prompts;
    TFPOIN *w = open();
    QVERIFY(w);
    gatherJoko(w);
    QCOMPARE(w->POIN->rowCount(), 2);
    QCOMPARE(amount(w, "NILAI"), 12345.0);
    QCOMPARE(amount(w, "NILAITOTAL"), 12400.0);
    w->EBIAYA->setFocus();
    QTest::keyClicks(w->EBIAYA, QStringLiteral("1000"));
    QTest::keyClick(w->EBIAYA, Qt::Key_Return);
    QCOMPARE(amount(w, "PEMBULATAN"), 55.0);
    QCOMPARE(amount(w, "NILAITOTAL"), 13400.0);
    QCOMPARE(amount(w, "BAYAR"), 13400.0);
    QCOMPARE(w->EBAYAR->text(), QStringLiteral("13.400"));
  }

  // Lines gathered for one salesperson, location and date are never paid to another.
  void aChangedHeaderDropsTheGatheredLines_data() {
    // Each row changes one header field away from Joko, the shop or today's date; the date row
    // goes back 30 days.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("salesperson") << "IDKONTAK" << QVariant(Agus);
    QTest::newRow("location") << "IDLOKASI" << QVariant(Gudang);
    QTest::newRow("date") << "TANGGAL" << QVariant(QDateTime::currentDateTime().addDays(-30));
  }
  void aChangedHeaderDropsTheGatheredLines() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    ScriptedPrompts prompts;
    TFPOIN *w = open();
    QVERIFY(w);
    gatherJoko(w);
    QCOMPARE(w->POIN->rowCount(), 2);
    set(w, field.toLatin1().constData(), value);
    QCOMPARE(w->POIN->rowCount(), 0);
    QCOMPARE(amount(w, "NILAI"), 0.0);
    // temppoin rows are matched by the header's id, not by its ticket number.
    QCOMPARE(q(QStringLiteral("select count(*) from temppoin where idtrans = %1")
                   .arg(w->Transaksi->value(QStringLiteral("id")).toLongLong())),
             QStringLiteral("0"));
    // Nothing of Joko's is paid by posting now.
    set(w, "REK_KAS", QStringLiteral("110.01"));
    QTest::keyClick(w->sDBEdit1, Qt::Key_F9);
    QCOMPARE(unpaidPoints(Joko), QStringLiteral("12345"));
  }

  // F10 is refused here because REK_KAS was never set. The checks confirm that no preview opened,
  // the prompt named the cash account, the window stayed open, nothing reached tr and the points
  // stayed unpaid.
  void aRefusedPostPrintsNothing() {
    int previews = 0;
    // Counts every modal dialog and accepts it; a count of 0 after F10 means no print preview was
    // opened.
    ScriptedModal modal([&](QDialog &) {
      ++previews;
      return int(QDialog::Accepted);
    });
    ScriptedPrompts prompts;
    TFPOIN *w = open();
    QVERIFY(w);
    gatherJoko(w); // no cash account
    w->sDBEdit1->setFocus();
    QTest::keyClick(w->sDBEdit1, Qt::Key_F10);
    QCOMPARE(previews, 0);
    QVERIFY2(prompts.texts().join(u'|').contains(QStringLiteral("Akun Rek. Perkiraan Kas")),
             qPrintable(prompts.texts().join(u'|')));
    QVERIFY(w->isVisible());
    QCOMPARE(unpaidPoints(Joko), QStringLiteral("12345"));
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
             QStringLiteral("0"));
  }

  // Closing needs two confirmations: "No" to the first question keeps the window, and "Yes"
  // followed by "No" to the second still keeps it. Three prompts in that order are expected.
  void escapeAsksBeforeClosing() {
    ScriptedPrompts prompts;
    TFPOIN *w = open();
    QVERIFY(w);
    prompts.answer(ui::Answer::No);
    QTest::keyClick(w->sDBEdit1, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    prompts.answer(ui::Answer::Yes).answer(ui::Answer::No);
    QTest::keyClick(w->sDBEdit1, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Batalkan dan menutup Form Poin Sales"),
                                           QStringLiteral("Batalkan dan menutup Form Poin Sales"),
                                           QStringLiteral("Menutup Transaksi, Yakin?")}));
  }

  // The whole way by keys: the GP list, F2, the date, Joko, the shop, the cash account, Proses,
  // F10. Last: the points are paid at the server.
  void aSalespersonIsPaidHisPointsByKeysFromTheList() {
    // The list's F2 opens the points window modally, so the whole keyed session runs inside the
    // modal hook. The hook handles the print preview by capturing its text, drives the points
    // window, and rejects any other dialog.
    ScriptedPrompts prompts;
    QString voucher, ticket;
    ScriptedModal modal([&](QDialog &d) {
      if (auto *preview = qobject_cast<report::PreviewDialog *>(&d)) {
        voucher = report::textPages(preview->preview().pages(), preview->preview().options().text)
                      .join(u'\n');
        return int(QDialog::Accepted);
      }
      auto *w = qobject_cast<TFPOIN *>(&d);
      if (!w)
        return int(QDialog::Rejected);
      ticket = w->ticket();
      w->show();
      w->activateWindow();
      // Only warns, so a window that fails to become active still runs and fails on the later
      // checks.
      if (!QTest::qWaitForWindowActive(w))
        qWarning("the points window is not active");
      // Pending events are processed and the window re-activated before each step, so key clicks
      // go to this window.
      auto activate = [w] {
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w);
      };
      // Typing filters the lookup and Down moves into its list. The first Return picks the entry
      // and the second moves focus to the next field.
      auto pick = [&activate](ui::LookupEditBase *edit, const QString &text) {
        activate();
        edit->lineEdit()->setFocus();
        QTest::keyClicks(edit->lineEdit(), text);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Down);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return); // picks
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return); // and goes on
      };
      activate();
      w->Tanggal->lineEdit()->setFocus();
      w->Tanggal->lineEdit()->selectAll();
      QTest::keyClicks(w->Tanggal->lineEdit(),
                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
      QTest::keyClick(w->Tanggal->lineEdit(), Qt::Key_Return);
      pick(w->ELOKASI, QStringLiteral("TOKO"));
      pick(w->CBKONTAK, QStringLiteral("Joko"));
      pick(w->eREKKAS, QStringLiteral("110.01"));
      activate();
      w->btProses->setFocus();
      // Space on Proses gathers Joko's lines; F10 then posts and prints, and the result of the
      // points window is returned as the modal's result.
      QTest::keyClick(w->btProses, Qt::Key_Space);
      QTest::keyClick(w->sDBEdit1, Qt::Key_F10);
      return w->result();
    });
    // The list's dataset is GP, and F2 on its grid opens a new points ticket; an empty ticket
    // afterward means the hook never saw a TFPOIN.
    TFBTRANSAKSI *list = openTransactionList(*f.dm->GP);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    list->cxGrid1->table()->setFocus();
    QTest::keyClick(list->cxGrid1->table(), Qt::Key_F2);
    QVERIFY2(!ticket.isEmpty(), qPrintable(prompts.texts().join(u'|')));
    // The only prompt is the saved message, so posting asked nothing else.
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan")});
    // The posted header: kind GP, contact 6, location 1, points 12 345, rounding 55, total 12 400.
    QCOMPARE(q(QStringLiteral("select concat(kdtrans, ' ', idkontak, ' ', idlokasi, ' ', "
                              "cast(nilai as decimal(18,0)), ' ', cast(pembulatan as "
                              "decimal(18,0)), ' ', cast(nilaitotal as decimal(18,0))) "
                              "from tr where notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("GP 6 1 12345 55 12400"));
    QCOMPARE(unpaidPoints(Joko), QStringLiteral("0"));
    // Agus's 5 000 stay unpaid, so payment touched only the gathered salesperson.
    QCOMPARE(unpaidPoints(Agus), QStringLiteral("5000"));
    // Ordering by kredit puts the debit line first: 610.02 debited 12 400 and the cash account
    // 110.01 credited 12 400, a balanced pair.
    QCOMPARE(q(QStringLiteral("select group_concat(concat(j.rek, ' ', cast(j.debit as "
                              "decimal(18,0)), ' ', cast(j.kredit as decimal(18,0))) order by "
                              "j.kredit, j.rek separator '|') from j inner join tr on tr.id = "
                              "j.idtrans where tr.notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("610.02 12400 0|110.01 0 12400"));
    // The voucher must show its title, both sales, Joko's full name, the larger line, the rounding
    // label, the total and the receiver's signature line.
    for (const char *shown : {"BONUS PENJUALAN SALES", "PJ-POIN-1", "PJ-POIN-2", "Joko Prasetyo",
                              "12.000", "PEMBULATAN", "12.400", "Penerima,"})
      QVERIFY2(voucher.contains(QLatin1String(shown)), qPrintable(voucher));
    // The working copy of the ticket in temptrans is removed once it is posted.
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
    list->close();
    delete list;
  }
};

QTEST_MAIN(TestPoints)
#include "tst_points.moc"

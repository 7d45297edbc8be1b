/*
 * Tests the cash voucher window on one fixture, started once and logged back in as the
 * administrator after each test. The helpers type header fields and grid lines by keyboard, and
 * vouchers are saved with F9, or with F10 when the print is checked. Results are read from the tr,
 * kas, temptrans and j tables. ScriptedPrompts records each message and answers each question in
 * the order queued. Vouchers to reopen are posted straight through the server by the fixture.
 */
#include "cashfixture.h"
#include "scriptedprompts.h"

#include "cashcredit/UKas.h"
#include "cashcredit/cashdocuments.h"
#include "common/UTK.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The cash and bank voucher window: which cash accounts an operator may use, a voucher typed and
// posted by keyboard, vouchers that net to zero or hold nothing, reopening, printing and
// cancelling.
class TestCashVoucher : public QObject {
  Q_OBJECT
  CashFixture f;

  QString q(const QString &sql) { return f.value(sql); }
  // The key goes to the header's number field, so the window handles it from the header.
  static void press(TFTKas *w, Qt::Key key) {
    w->ENOBUKTI->setFocus();
    QTest::keyClick(w->ENOBUKTI, key);
  }
  // A line typed into the grid's cells: account, description and amount, then Down.
  static void typeLine(TFTKas *w, const QString &account, const QString &description,
                       const QString &amount) {
    w->GKas->table()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents(); // the first line of an empty voucher starts here
    // Moves the grid to the column bound to the given field.
    auto cell = [w](const char *field) {
      w->GKas->setFocusedColumn(w->TVKas->columnByFieldName(QString::fromLatin1(field)));
    };
    cell("REK");
    typeKeys(account);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the list picks
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the cell is written
    cell("URAIAN");
    // An empty description skips typing in the cell. The check in the keyboard test then expects
    // "Biaya Lain-Lain" stored for such a line of 650.01.
    if (!description.isEmpty())
      typeAndEnter(description);
    cell("Nilai");
    typeKeys(amount);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
  // The journal of a posted transaction: "rek debit kredit" per row, in account order.
  QStringList journal(const QString &number) {
    // The cast drops the decimals, so 150000.00 reads "150000"; SkipEmptyParts gives an empty list
    // when nothing was booked.
    return q(QStringLiteral("select concat(j.rek, ' ', cast(j.debit as decimal(18,0)), ' ', "
                            "cast(j.kredit as decimal(18,0))) from j "
                            "inner join tr on tr.id = j.idtrans where tr.notrans = '%1' "
                            "order by j.rek")
                 .arg(number))
        .split(u'\n', Qt::SkipEmptyParts);
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // The header text that the print test looks for on the page.
    f.dm->EPerusahaan->setText(QStringLiteral("Tokoria Motor"));
    f.dm->EALAMAT->setText(QStringLiteral("Sleman, Yogyakarta"));
  }
  void cleanup() {
    f.closeWindows();
    // Every test starts as the administrator, whoever the previous test logged in.
    f.login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }
  void cleanupTestCase() { f.finish(); }

  // An empty account means a new voucher; otherwise a voucher posted on that cash account is
  // reopened. enabled is whether its cash account may be changed; ownList is whether the lookup
  // uses the operator's own list ExRekkasOpr.
  void theCashAccountFollowsTheOperator_data() {
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("account"); // of a posted voucher; empty: a new voucher
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ownList");
    QTest::newRow("cashier, new voucher") << "RINA"
                                          << "Kasir"
                                          << "" << true << true;
    QTest::newRow("cashier, granted account") << "RINA"
                                              << "Kasir"
                                              << "110.02" << true << true;
    // 120.01 is not among the cashier's accounts: it is shown, but it cannot be changed.
    QTest::newRow("cashier, other account") << "RINA"
                                            << "Kasir"
                                            << "120.01" << false << false;
    QTest::newRow("developer, new voucher") << "SITI"
                                            << "DEVELOPER"
                                            << "" << true << false;
    QTest::newRow("developer, any account") << "SITI"
                                            << "DEVELOPER"
                                            << "120.01" << true << false;
  }
  void theCashAccountFollowsTheOperator() {
    QFETCH(QString, operatorName);
    QFETCH(QString, type);
    QFETCH(QString, account);
    QFETCH(bool, enabled);
    QFETCH(bool, ownList);
    // A posted voucher with one line of 1000 on 630.02, so there is something to reopen.
    const QVariant number = account.isEmpty()
                                ? QVariant()
                                : QVariant(f.postedVoucher(QStringLiteral("KK"), account,
                                                           {{QStringLiteral("630.02"), 1000}}));
    f.login(operatorName, type);
    ScriptedPrompts prompts;
    TFTKas *w = f.voucher(QStringLiteral("KK"), number);
    QVERIFY(w);
    QCOMPARE(w->eREKKAS->isEnabled(), enabled);
    QCOMPARE(w->eREKKAS->activeProperties() == f.dm->ExRekkasOpr, ownList);
    if (!account.isEmpty()) { // seen, whether it may be changed or not
      QCOMPARE(w->eREKKAS->editValue().toString(), account);
      // The display text is filled even when the account is outside the lookup's list.
      QVERIFY(!w->eREKKAS->lineEdit()->text().isEmpty());
    }
  }

  void aVoucherTypedByKeyboardIsPostedAndBalances() {
    registerCashWindows();
    ScriptedPrompts prompts;
    QString number;
    double balanceShown = -1;
    ScriptedModal modal([&](QDialog &d) {
      auto *w = qobject_cast<TFTKas *>(&d);
      if (!w)
        return int(QDialog::Rejected);
      w->show();
      QApplication::setActiveWindow(w);
      number = w->ticket();
      // A QCOMPARE inside the lambda returns from the lambda only, so a failure is recorded and
      // the callback still returns a result.
      [&] { QCOMPARE(w->windowTitle(), q("select keterangan from datakode where kode = 'KK'")); }();
      // The header by Enter from the first field: number, cash account, on to the lines.
      w->ENOBUKTI->setFocus();
      typeAndEnter(QStringLiteral("BKK-01"));
      [&] { QVERIFY(w->eREKKAS->lineEdit()->hasFocus()); }();
      typeKeys(QStringLiteral("110.02"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the list picks
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to the contact
      [&] { QCOMPARE(w->transaksi->value(QStringLiteral("REK_KAS")).toString(), "110.02"); }();
      // The balance shown before the lines. Later it must equal the booked balance after posting
      // plus 150000, the amount the voucher takes out.
      balanceShown = w->lSaldo->Nilai();
      typeLine(w, QStringLiteral("630.02"), QStringLiteral("ATK"), QStringLiteral("100000"));
      typeLine(w, QStringLiteral("650.01"), QString(), QStringLiteral("50000"));
      // The answer is kept for the question; the saved message comes first and needs none.
      prompts.answer(ui::Answer::No); // no new voucher
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
      return int(QDialog::Accepted);
    });
    // The registry's factory opens the window, and the ScriptedModal takes over its modal loop.
    windows::transactionWindow(QStringLiteral("KK"))(QStringLiteral("KK"), QVariant());
    // Runs the deletion of the window once it has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!number.isEmpty());
    QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("TFTKas")});
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    QCOMPARE(balanceShown,
             q("select ifnull(sum(debit - kredit), 0) + 0 from j where rek = '110.02'").toDouble() +
                 150000);
    QCOMPARE(q(QStringLiteral(
                   "select concat(kdtrans, ' ', cast(nilai as decimal(18,0)), ' ', rek_kas, ' ', "
                   "nobukti) from tr where notrans = '%1'")
                   .arg(number)),
             QStringLiteral("KK 150000 110.02 BKK-01"));
    QCOMPARE(q(QStringLiteral("select group_concat(uraian order by urut separator '|') from kas "
                              "k inner join tr on tr.id = k.idtrans where tr.notrans = '%1'")
                   .arg(number)),
             QStringLiteral("ATK|Biaya Lain-Lain"));
    // Cash credited 150000; the two expense accounts debited 100000 and 50000.
    QCOMPARE(journal(number),
             (QStringList{"110.02 0 150000", "630.02 100000 0", "650.01 50000 0"}));
    // Posting leaves no working row behind.
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(number)),
             QStringLiteral("0"));
  }

  void linesThatNetToZeroArePosted() {
    ScriptedPrompts prompts;
    TFTKas *w = f.voucher(QStringLiteral("KK"));
    QVERIFY(w);
    // The cash account is set on the dataset directly, skipping the lookup.
    w->transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    typeLine(w, QStringLiteral("630.02"), QStringLiteral("pindah biaya"), QStringLiteral("50000"));
    typeLine(w, QStringLiteral("650.01"), QStringLiteral("pindah biaya"), QStringLiteral("-50000"));
    const QString number = w->ticket();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts().value(0),
             QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"));
    // Lines of 50000 and -50000: the negative one is booked as a credit, and nothing is booked on
    // the cash account.
    QCOMPARE(journal(number), (QStringList{"630.02 50000 0", "650.01 0 50000"}));
  }

  void aVoucherWithoutAmountsIsDeletedOnlyAfterTheQuestion() {
    // Never posted: told, and it stays to be filled.
    {
      ScriptedPrompts prompts;
      TFTKas *w = f.voucher(QStringLiteral("KM"));
      QVERIFY(w);
      press(w, Qt::Key_F9);
      // A voucher never posted is not deleted: the message is shown and the window stays in edit.
      QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Transaksi ") + w->ticket() +
                                            QStringLiteral(" tidak memiliki nilai")});
      QVERIFY(w->isVisible());
      QVERIFY(w->transaksi->isEditing());
      f.closeWindows();
    }
    // Posted: its amounts cleared, No keeps it, Yes deletes it and says so.
    const QString number = f.postedVoucher(QStringLiteral("KM"), QStringLiteral("110.01"),
                                           {{QStringLiteral("410.01"), 75000}});
    ScriptedPrompts prompts;
    TFTKas *w = f.voucher(QStringLiteral("KM"), number);
    QVERIFY(w);
    // The reopened voucher has its one line, and the footer total is 75000.
    QCOMPARE(w->detail->rowCount(), 1);
    QCOMPARE(w->TVKas->footerValue(w->TVKas->columnByFieldName(QStringLiteral("Nilai"))).toDouble(),
             75000.0);
    w->detail->edit();
    w->detail->setValue(QStringLiteral("Nilai"), 0);
    w->detail->post();
    const QString question = QStringLiteral("Transaksi ") + number +
                             QStringLiteral(" tidak memiliki nilai. Hapus Transaksi ini?");
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts(), QStringList{question});
    QVERIFY(w->isVisible());
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(number)), "1");
    prompts.clear();
    // Yes deletes the voucher; the deleted message needs no answer; No refuses a new voucher.
    prompts.answer(ui::Answer::Yes).answer(ui::Answer::No);
    // The QPointer becomes null once the window is really deleted.
    QPointer<TFTKas> window(w);
    press(w, Qt::Key_F9);
    QCOMPARE(
        prompts.texts(),
        (QStringList{question, QStringLiteral("Transaksi ") + number + QStringLiteral(" Dihapus"),
                     QStringLiteral("Membuat Transaksi Baru?")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The header, the working row and the cash lines are all gone, so the three counts add up to
    // 0.
    QCOMPARE(q(QStringLiteral("select (select count(*) from tr where notrans = '%1') + "
                              "(select count(*) from temptrans where notrans = '%1') + "
                              "(select count(*) from kas where refnotrans = '%1' or uraian = '%1')")
                   .arg(number)),
             "0");
  }

  void aReopenedVoucherIsCorrectedRepostedAndPrinted() {
    const QString number = f.postedVoucher(QStringLiteral("KK"), QStringLiteral("110.01"),
                                           {{QStringLiteral("630.02"), 1000}});
    QStringList pages;
    // The print preview is captured in place of its modal loop, and the text of its first page is
    // kept.
    ScriptedModal modal([&](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      pages << report::textPages(preview.pages(), preview.options().text).value(0);
      return int(QDialog::Accepted);
    });
    ScriptedPrompts prompts;
    TFTKas *w = f.voucher(QStringLiteral("KK"), number);
    QVERIFY(w);
    QCOMPARE(w->ticket(), number);
    w->GKas->table()->setFocus();
    w->detail->first();
    w->GKas->setFocusedColumn(w->TVKas->columnByFieldName(QStringLiteral("URAIAN")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(QStringLiteral("Kertas struk"));
    w->GKas->setFocusedColumn(w->TVKas->columnByFieldName(QStringLiteral("Nilai")));
    // 2500 replaces the line's 1000.
    typeKeys(QStringLiteral("2500"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    typeLine(w, QStringLiteral("650.01"), QString(), QStringLiteral("1000"));
    prompts.answer(ui::Answer::No);
    // F10 saves the voucher and prints it, and the printing reaches the captured preview.
    press(w, Qt::Key_F10);
    QCOMPARE(prompts.texts().value(0),
             QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"));
    // Booked once, with the corrected amounts.
    QCOMPARE(journal(number), (QStringList{"110.01 0 3500", "630.02 2500 0", "650.01 1000 0"}));
    // Two lines: the old line was edited, not added again.
    QCOMPARE(q(QStringLiteral("select count(*) from kas k inner join tr on tr.id = k.idtrans "
                              "where tr.notrans = '%1'")
                   .arg(number)),
             "2");
    // The voucher as the server booked it: the first line's description as its title, the
    // accounts, the amounts and their total.
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    // The description is printed in capitals and amounts with a dot for thousands: 2500 prints as
    // "2.500" and the total 3500 as "3.500".
    for (const char *text : {"Tokoria Motor", "KERTAS STRUK", "630.02", "Alat Tulis & Cetakan",
                             "2.500", "Biaya Lain-Lain", "3.500", "Mengetahui,", "Penerima,"})
      QVERIFY2(page.contains(QLatin1String(text)), text);
  }

  void escapeAsksOnceAndLeavesNothingBehind() {
    ScriptedPrompts prompts;
    TFTKas *w = f.voucher(QStringLiteral("KM"));
    QVERIFY(w);
    const QString number = w->ticket();
    // The question is built from the window title, so it is the same both times.
    const QString question = QStringLiteral("Batalkan ") + w->windowTitle();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    prompts.answer(ui::Answer::Yes);
    QPointer<TFTKas> window(w);
    press(w, Qt::Key_Escape);
    QCOMPARE(prompts.texts(), (QStringList{question, question}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Yes closed the window and deleted it, and its working row is gone too.
    QVERIFY(!window);
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(number)),
             "0");
  }
};

QTEST_MAIN(TestCashVoucher)
#include "tst_cashvoucher.moc"

/*
 * Drives the settlement window TFTHP through CashFixture and checks each result in the database.
 * One test settles a receivable in part by keyboard inside a scripted modal, then checks kas, the
 * journal, the invoice balances and temptrans. Others call window methods and datasets directly:
 * line rules on adding invoices from the reference grid and on over-payment, a voucher renamed
 * before its lines, and an opening balance under code OP. Invoices are posted through the fixture
 * beforehand, and forCustomer opens each window already set to Customer.
 */
#include "cashfixture.h"
#include "scriptedprompts.h"

#include "cashcredit/UHP.h"
#include "common/UTK.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// The settlement window: a receivable settled in part by keyboard and what the server books, the
// rules of the lines (a settled invoice, the same invoice twice, over-payment), the working row of
// a renamed voucher, and an opening balance.
class TestSettlement : public QObject {
  Q_OBJECT
  CashFixture f;
  // Contact id used for every posting and window in this test.
  static constexpr int Customer = 55;

  QString q(const QString &sql) { return f.value(sql); }
  QStringList journal(const QString &number) {
    return q(QStringLiteral("select concat(j.rek, ' ', cast(j.debit as decimal(18,0)), ' ', "
                            "cast(j.kredit as decimal(18,0))) from j inner join tr on tr.id = "
                            "j.idtrans where tr.notrans = '%1' order by j.rek")
                 .arg(number))
        .split(u'\n', Qt::SkipEmptyParts);
  }
  // Remaining balance saldo of the invoice with that number; an empty result converts to 0.
  double open(const QString &invoice) {
    return q(QStringLiteral("select k.saldo from trkredit k inner join tr on tr.id = k.id "
                            "where tr.notrans = '%1'")
                 .arg(invoice))
        .toDouble();
  }
  // The reference grid's row of that invoice, focused, as the operator moves to it.
  static bool focusReference(TFTHP *w, const QString &invoice) {
    for (int r = 0; r < w->TVBantu->recordCount(); ++r) {
      const int record = w->TVBantu->record(r);
      if (w->refhpall->valueAt(record, w->refhpall->field(QStringLiteral("NOTRANS")).index())
              .toString() == invoice) {
        w->GBantu->table()->setFocus();
        w->TVBantu->setFocusedRecord(record);
        return true;
      }
    }
    return false;
  }
  static void press(TFTHP *w, Qt::Key key) {
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, key);
  }
  // Sets IDKONTAK directly instead of through the lookup; a null window is passed back for the
  // caller's QVERIFY.
  TFTHP *forCustomer(const QString &code = QStringLiteral("PP")) {
    TFTHP *w = f.settlement(code);
    if (w)
      w->TRANSAKSI->setValue(QStringLiteral("IDKONTAK"), Customer);
    return w;
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void aReceivableIsSettledInPartByKeyboard() {
    const QString first =
        f.postedCredit(QStringLiteral("PI"), Customer, 300000, QStringLiteral("130.01"));
    const QString second =
        f.postedCredit(QStringLiteral("PI"), Customer, 120000, QStringLiteral("130.01"));
    // The customer's open balance on receivable accounts before settling; NHPAwal is expected to
    // show this same figure.
    const double before = q(QStringLiteral("select sum(k.saldo) from trkredit k inner join tr "
                                           "on tr.id = k.id inner join v_rekening r on r.kode = "
                                           "k.rek_kredit where r.noklasifikasi = 1 and "
                                           "tr.idkontak = %1")
                                .arg(Customer))
                              .toDouble();
    registerSettlementWindows();
    ScriptedPrompts prompts;
    QString number;
    QList<double> balances;
    ScriptedModal modal([&](QDialog &d) {
      auto *w = qobject_cast<TFTHP *>(&d);
      if (!w)
        return int(QDialog::Rejected);
      w->show();
      QApplication::setActiveWindow(w);
      number = w->ticket();
      w->eKONTAK->setFocus();
      typeKeys(QStringLiteral("C016"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the list picks
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to the admin
      // The first invoice from the reference grid by Enter, then its amount lowered.
      [&] { QVERIFY(focusReference(w, first)); }();
      QTest::keyClick(w->GBantu->table(), Qt::Key_Return);
      [&] { QCOMPARE(w->KAS->rowCount(), 1); }();
      // The line proposes the whole open 300000; 100000 is typed over it.
      typeAndEnter(QStringLiteral("100000")); // typed over the whole open amount
      // F7 jumps to the cash account editor, which the next check expects to have focus.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
      [&] { QVERIFY(w->eREK_KAS->lineEdit()->hasFocus()); }();
      typeKeys(QStringLiteral("110.01"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // Read before posting: starting balance, this settlement, and the end balance.
      balances << w->NHPAwal->Nilai() << w->lNILAI->Nilai() << w->NHPAkhir->Nilai();
      // The answer is queued before F9 so the new-transaction question that follows the save gets
      // No.
      prompts.answer(ui::Answer::No);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
      return int(QDialog::Accepted);
    });
    windows::transactionWindow(QStringLiteral("PP"))(QStringLiteral("PP"), QVariant());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // End balance is the start less the payment, for example before 420000 gives 320000 with only
    // these two invoices open.
    QCOMPARE(balances, (QList<double>{before, 100000, before - 100000}));
    // The first invoice drops from 300000 to 200000; the second is untouched.
    QCOMPARE(open(first), 200000.0);
    QCOMPARE(open(second), 120000.0);
    QCOMPARE(q(QStringLiteral("select concat(k.refnotrans, ' ', cast(k.nilai as decimal(18,0)), "
                              "' ', k.rekkas) from kas k inner join tr on tr.id = k.idtrans "
                              "where tr.notrans = '%1'")
                   .arg(number)),
             first + QStringLiteral(" 100000 110.01"));
    // Cash 110.01 is debited and receivable 130.01 credited by 100000.
    QCOMPARE(journal(number), (QStringList{"110.01 100000 0", "130.01 0 100000"}));
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(number)),
             "0");
  }

  // The invoice is first settled in full in its own scope, with its own prompts and window, so the
  // second window sees it already settled.
  void theRulesOfTheLines() {
    const QString invoice =
        f.postedCredit(QStringLiteral("PI"), Customer, 50000, QStringLiteral("130.01"));
    // Settled in full first.
    {
      ScriptedPrompts prompts;
      TFTHP *w = forCustomer();
      QVERIFY(w);
      QVERIFY(focusReference(w, invoice));
      w->addLineFromReference();
      w->TRANSAKSI->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
      prompts.answer(ui::Answer::No);
      press(w, Qt::Key_F9);
      QCOMPARE(open(invoice), 0.0);
      f.closeWindows();
    }
    const QString other =
        f.postedCredit(QStringLiteral("PI"), Customer, 80000, QStringLiteral("130.01"));
    ScriptedPrompts prompts;
    TFTHP *w = forCustomer();
    QVERIFY(w);
    // A settled invoice adds nothing and says so.
    QVERIFY(focusReference(w, invoice));
    w->addLineFromReference();
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Nota ") + invoice + QStringLiteral(" Sudah terlunasi")});
    // The settled invoice is refused with a message and adds no line.
    QCOMPARE(w->KAS->rowCount(), 0);
    // The same open invoice twice gives one line.
    QVERIFY(focusReference(w, other));
    w->addLineFromReference();
    QVERIFY(focusReference(w, other));
    w->addLineFromReference();
    // Adding the same open invoice again leaves one line, valued at the whole open 80000.
    QCOMPARE(w->KAS->rowCount(), 1);
    QCOMPARE(w->KAS->value(QStringLiteral("nilai")).toDouble(), 80000.0);
    // Paying more than is open is refused, the line stays in edit with what was typed.
    prompts.clear();
    w->KAS->edit();
    w->KAS->setValue(QStringLiteral("nilai"), 90000);
    // Posting a line above the remaining balance throws db::Abort, and the message gives remaining
    // and paid with dot separators.
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->KAS->post());
    QVERIFY(w->KAS->isEditing());
    QCOMPARE(w->KAS->value(QStringLiteral("nilai")).toDouble(), 90000.0);
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Pelunasan nota ") + other +
                         QStringLiteral(" melebihi sisanya: sisa 80.000, dibayar 90.000")});
  }

  void aRenamedVoucherLeavesNoWorkingRow() {
    ScriptedPrompts prompts;
    TFTHP *w = forCustomer();
    QVERIFY(w);
    // ID of the working row, used later to find it in temptrans.
    const QString id = w->TRANSAKSI->value(QStringLiteral("ID")).toString();
    w->ENobukti->setFocus();
    typeAndEnter(QStringLiteral("BKM-77"));
    // Typing into ENobukti renames the ticket, here to K01.PP.BKM-77.
    QCOMPARE(w->TRANSAKSI->value(QStringLiteral("NOTRANS")).toString(),
             QStringLiteral("K01.PP.BKM-77"));
    w->TRANSAKSI->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    // Posting the header writes the working row, so temptrans now holds the renamed number.
    w->TRANSAKSI->post(); // the renamed number is on the server
    QCOMPARE(q(QStringLiteral("select notrans from temptrans where id = %1").arg(id)),
             QStringLiteral("K01.PP.BKM-77"));
    // Nothing to post: the ticket stays.
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Belum ada nota yang dilunasi")});
    QVERIFY(w->isVisible());
    // Yes is queued for the question Escape raises; after deferred deletion the working row with
    // that ID is gone.
    prompts.answer(ui::Answer::Yes);
    press(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where id = %1").arg(id)), "0");
  }

  void anOpeningBalanceIsPosted() {
    ScriptedPrompts prompts;
    TFTHP *w = forCustomer(QStringLiteral("OP"));
    QVERIFY(w);
    // Code OP puts the window in opening-balance mode on the TABHPAWAL page.
    QVERIFY(w->openingBalance());
    QCOMPARE(w->pmain->currentWidget(), w->TABHPAWAL);
    const double before = w->NHPAwal->Nilai();
    // Opening lines take a free reference, account and value directly instead of an invoice from
    // the reference grid.
    w->KAS->append();
    w->KAS->setValue(QStringLiteral("REFERENSI"), QStringLiteral("NOTA-LAMA-1"));
    w->KAS->setValue(QStringLiteral("REK"), QStringLiteral("130.01"));
    w->KAS->setValue(QStringLiteral("nilai"), 75000);
    w->KAS->post();
    // The end balance rises by the line, for example a start of 0 ends at 75000.
    QCOMPARE(w->NHPAkhir->Nilai(), before + 75000);
    const QString number = w->ticket();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts().value(0),
             QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"));
    // The opening balance debits 130.01 and credits 330.01, and its trkredit row starts with the
    // whole 75000 open.
    QCOMPARE(journal(number), (QStringList{"130.01 75000 0", "330.01 0 75000"}));
    QCOMPARE(q(QStringLiteral("select cast(k.saldo as decimal(18,0)) from trkredit k inner join tr "
                              "on tr.id = k.id where tr.notrans = '%1'")
                   .arg(number)),
             "75000");
  }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"

/*
 * Drives the credit-entry window TFKHP through CashFixture and checks what reaches the database
 * and the printer. The first test scripts a modal window by keyboard: a payable is refused on F9
 * while its due date is empty, stays in edit with the typed values and no tr row, then posts once
 * the date is typed. The window's result is then checked through its ticket number in tr,
 * trkredit, the journal j and temptrans. The second test compares the credit-account lookup
 * properties for codes HU and PI. The third posts a receivable by F10, reads the printed page and
 * reopens the ticket; cleanup closes each test's windows.
 */
#include "cashfixture.h"
#include "scriptedprompts.h"

#include "cashcredit/UKHP.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>

// The direct payable and receivable window: a payable typed by keyboard, refused without a due
// date and kept as typed, then posted; the credit accounts per code; a receivable printed and
// reopened.
class TestCreditEntry : public QObject {
  Q_OBJECT
  CashFixture f;

  // Runs SQL through the fixture and returns its result as text; a result of several rows comes
  // back with one row per line, which journal splits on.
  QString q(const QString &sql) { return f.value(sql); }
  // Key events go to the focused widget, so NOBUKTI is focused first and the window's shortcuts
  // receive the key from inside its form.
  static void press(TFKHP *w, Qt::Key key) {
    w->NOBUKTI->setFocus();
    QTest::keyClick(w->NOBUKTI, key);
  }
  // Types into a lookup and lets its list pick (Enter), then moves on (Enter).
  static void pick(const QString &text) {
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // One string per journal line of the transaction, formatted as account, debit and credit with
  // amounts cast to whole numbers and sorted by account so the order of booking does not matter;
  // for example "210.02 0 500000".
  QStringList journal(const QString &number) {
    return q(QStringLiteral("select concat(j.rek, ' ', cast(j.debit as decimal(18,0)), ' ', "
                            "cast(j.kredit as decimal(18,0))) from j inner join tr on tr.id = "
                            "j.idtrans where tr.notrans = '%1' order by j.rek")
                 .arg(number))
        .split(u'\n', Qt::SkipEmptyParts);
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // The company name printed on reports; the third test looks for it on the receipt page.
    f.dm->EPerusahaan->setText(QStringLiteral("Tokoria Motor"));
  }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  // The window is opened modally, so the whole keyboard script runs inside the ScriptedModal
  // callback; what it sees is kept in captured locals and checked after the modal returns.
  void aPayableWithoutDueDateIsRefusedAndKeptThenPosted() {
    registerCreditWindows();
    ScriptedPrompts prompts;
    QString number;
    QStringList afterRefusal;
    ScriptedModal modal([&](QDialog &d) {
      auto *w = qobject_cast<TFKHP *>(&d);
      // Only a credit window is scripted; any other dialog reaching the hook is rejected.
      if (!w)
        return int(QDialog::Rejected);
      w->show();
      QApplication::setActiveWindow(w);
      // The ticket number is read before posting, since every later query finds the transaction by
      // it.
      number = w->ticket();
      w->eidkontak->setFocus();
      pick(QStringLiteral("S001"));
      typeAndEnter(QStringLiteral("HT-77"));                        // Nomor
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the date stays
      typeAndEnter(QStringLiteral("500000"));                       // Kredit
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // no cash account
      pick(QStringLiteral("Lain"));                                 // Hutang Lain-Lain
      // F9 with the due date still empty.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
      // Refused: the window stays with the entry as typed.
      afterRefusal << (w->isVisible() ? "open" : "closed")
                   << QString::number(w->TRANSAKSI->value(QStringLiteral("kredit")).toDouble(), 'f',
                                      0)
                   << w->TRANSAKSI->value(QStringLiteral("rek_kredit")).toString()
                   << (w->TRANSAKSI->isEditing() ? "edit" : "browse")
                   << q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(number));
      // Home puts the cursor at the start of the date editor so the digits typed next, today as
      // ddMMyyyy, fill it from the first position.
      w->ETEMPO->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
      typeKeys(QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
      return int(QDialog::Accepted);
    });
    // transactionWindow returns a callable that opens the window for the code; it does not return
    // until the scripted modal has.
    windows::transactionWindow(QStringLiteral("HU"))(QStringLiteral("HU"), QVariant());
    // Deferred deletes are processed so the window closed by posting is destroyed before the
    // database is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the refusal: still open, credit 500000 on account 210.02 picked through "Lain", the
    // record still in edit, and no tr row for the ticket yet.
    QCOMPARE(afterRefusal, (QStringList{"open", "500000", "210.02", "edit", "0"}));
    QVERIFY2(prompts.texts().value(0).contains(
                 QLatin1String("Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong")),
             qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(prompts.texts().value(1),
             QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan"));
    // Contact 20 comes from lookup S001; the last field is 1 because the due date is today, the
    // date typed after the refusal.
    QCOMPARE(
        q(QStringLiteral("select concat(t.kdtrans, ' ', t.idkontak, ' ', t.nobukti, ' ', "
                         "cast(k.kredit as decimal(18,0)), ' ', date(k.tempo) = curdate()) "
                         "from tr t inner join trkredit k on k.id = t.id where t.notrans = '%1'")
              .arg(number)),
        QStringLiteral("HU 20 HT-77 500000 1"));
    // The payable credits 210.02 and debits 330.01 by the same 500000.
    QCOMPARE(journal(number), (QStringList{"210.02 0 500000", "330.01 500000 0"}));
    // No working row is left in temptrans for the posted ticket.
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(number)),
             "0");
  }

  // f.credit opens the window directly; the test compares the properties object bound to
  // eREK_KREDIT against the dm's ExRekHutang for HU and ExRekPiutang for PI.
  void theCreditAccountsFollowTheCode() {
    ScriptedPrompts prompts;
    TFKHP *payable = f.credit(QStringLiteral("HU"));
    QVERIFY(payable);
    QCOMPARE(payable->eREK_KREDIT->activeProperties(), f.dm->ExRekHutang);
    f.closeWindows();
    TFKHP *receivable = f.credit(QStringLiteral("PI"));
    QVERIFY(receivable);
    QCOMPARE(receivable->eREK_KREDIT->activeProperties(), f.dm->ExRekPiutang);
  }

  void aReceivableIsPrintedAsBookedAndReopensWithItsAdmin() {
    QStringList pages;
    // Every modal here is taken for the print preview by static_cast, and only the text of its
    // first page is kept.
    ScriptedModal modal([&](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      pages << report::textPages(preview.pages(), preview.options().text).value(0);
      return int(QDialog::Accepted);
    });
    ScriptedPrompts prompts;
    TFKHP *w = f.credit(QStringLiteral("PI"));
    QVERIFY(w);
    const QString number = w->ticket();
    // The entry is filled by setting dataset fields directly instead of typing.
    db::Dataset &entry = *w->TRANSAKSI;
    entry.setValue(QStringLiteral("idkontak"), 40);
    entry.setValue(QStringLiteral("kredit"), 250000);
    entry.setValue(QStringLiteral("rek_kredit"), QStringLiteral("130.01"));
    entry.setValue(QStringLiteral("tempo"), QDateTime(QDate::currentDate().addDays(30), QTime()));
    entry.setValue(QStringLiteral("IDPEGAWAI"), 2);
    // F10 both posts and prints; the only prompt expected is the saved message.
    press(w, Qt::Key_F10);
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Transaksi ") + number + QStringLiteral(" Tersimpan")});
    // A receivable reverses the sides: 130.01 debited, 330.01 credited.
    QCOMPARE(journal(number), (QStringList{"130.01 250000 0", "330.01 0 250000"}));
    QCOMPARE(pages.size(), 1);
    for (const char *text : {"Tokoria Motor", "Bengkel Maju Jaya", "250.000", "Agus Setiawan",
                             "Telah terima dari,", "Penerima,"})
      QVERIFY2(pages.first().contains(QLatin1String(text)), text);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reopened by number; the admin stored as IDPEGAWAI 2 shows in the lookup as code P001.
    TFKHP *again = f.credit(QStringLiteral("PI"), number);
    QVERIFY(again);
    QCOMPARE(again->ePEGAWAI->lineEdit()->text(), QStringLiteral("P001"));
    QCOMPARE(again->TRANSAKSI->value(QStringLiteral("kredit")).toDouble(), 250000.0);
  }
};

QTEST_MAIN(TestCreditEntry)
#include "tst_creditentry.moc"

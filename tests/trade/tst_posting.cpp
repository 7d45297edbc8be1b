/*
 * Exercises the sales ticket window (TFTtrans2, opened as "PJ"): its totals, discount and payment
 * keys, the customer's credit history, the checks made before posting, what the server books, and
 * what follows a save. sale() opens a ticket for customer 40 and types one line. payInCash() and
 * save() drive the payment and F9 keys from ENobukti, and postedSale() chains them, answering "No"
 * to the next-ticket question so the window closes. Two tests close the books through the
 * TUTUPBUKU setting and reset it right after saving, so later tests can still post.
 * ImpatientOperator extends the scripted prompts to press F9 a second time while a save is under
 * way.
 */
#include "scriptedprompts.h"
#include "tradefixture.h"

#include "common/UTK.h"
#include "tickets/ticketwindow.h"
#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Presses F9 again while the first press is still at work (the posting's message shows).
class ImpatientOperator : public ScriptedPrompts {
public:
  // Widget that receives the second F9; when null, the override only records the message.
  QPointer<QWidget> target;
  QPointer<QPushButton> saveButton;
  // One entry per saved message, holding whether the save button was enabled while that message
  // showed.
  QList<bool> saveEnabledWhileSaving;
  // The saved message appears while the first save is still running, so the F9 sent here arrives
  // in the middle of it. The test expects the button disabled and no second save.
  void info(const QString &text) override {
    ScriptedPrompts::info(text);
    if (target && text.endsWith(QLatin1String(" Tersimpan"))) {
      saveEnabledWhileSaving << saveButton->isEnabled();
      QTest::keyClick(target, Qt::Key_F9);
    }
  }
};

} // namespace

// The money of a ticket, the footer buttons and the posting: what the window checks, what the
// server books, and what comes after (the next ticket or closing).
class TestPosting : public QObject {
  Q_OBJECT
  TradeFixture f;

  TFTtrans2 *sale(const QString &code, const QString &quantity, int invoiceType = 0) {
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    // 40 is the customer whose credit notes the queries below read.
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), invoiceType);
    typeLine(*w, code, quantity);
    return w;
  }
  // Pays the whole total in cash, from the payment field as the operator does.
  static void payInCash(TFTtrans2 *w) {
    // The total is rounded to a whole number because the text is typed into the payment field.
    const QString total =
        QString::number(qRound64(w->Transaksi->value(QStringLiteral("NILAITOTAL")).toDouble()));
    w->ENobukti->setFocus();
    // F7 from the number field must put focus on the payment edit, where typeAndEnter types.
    QTest::keyClick(w->ENobukti, Qt::Key_F7);
    QVERIFY(w->EBAYAR->hasFocus());
    typeAndEnter(total);
    // Set directly because a paid ticket needs a cash account to pass the posting check.
    w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
  }
  static void save(TFTtrans2 *w) {
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
  }
  // A cash sale of one item saved with F9, the window closed after it; its number.
  QString postedSale(ScriptedPrompts &prompts, const QString &code, const QString &quantity) {
    TFTtrans2 *w = sale(code, quantity);
    payInCash(w);
    const QString ticket = w->ticket();
    // Queues the answer to "Membuat Transaksi Baru?", so the window closes after the save.
    prompts.answer(ui::Answer::No);
    save(w);
    return ticket;
  }
  QString q(const QString &sql) { return f.value(sql); }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void theTotalsFollowTheLinesTheDiscountAndThePayment() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("1"));
    // Any pending line edit is dropped before the first line's price is set; with quantity 1 it
    // gives NILAI 1 000 000.
    w->Detail->cancel();
    w->Detail->first();
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("HARGA"), 1000000);
    w->Detail->post();
    QCOMPARE(w->Transaksi->value(QStringLiteral("NILAI")).toDouble(), 1000000.0);
    // The cash account stays disabled until something is paid.
    QVERIFY(!w->eREKKAS->isEnabled());
    // F6 reaches the discount field from the line grid as well.
    QTest::keyClick(w->cxGrid1->table(), Qt::Key_F6); // from the lines too
    QVERIFY(w->EDISKON->hasFocus());
    typeAndEnter(QStringLiteral("50000"));
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, Qt::Key_F7);
    typeAndEnter(QStringLiteral("300000"));
    // 1 000 000 − 50 000 discount = 950 000 total; 300 000 paid leaves 650 000 on credit, which
    // enables the cash account.
    QCOMPARE(w->Transaksi->value(QStringLiteral("NILAITOTAL")).toDouble(), 950000.0);
    QCOMPARE(w->Transaksi->value(QStringLiteral("KREDIT")).toDouble(), 650000.0);
    QVERIFY(w->eREKKAS->isEnabled());
    // The receivable of this note beside what the customer owed already.
    const double owed =
        q(QStringLiteral(
              "select ifnull(sum(k.saldo), 0) from tr t join trkredit k on k.id = t.id "
              "where t.idkontak = 40 and k.kredit <> 0 and t.kdtrans not in ('RJ','RB')"))
            .toDouble();
    QVERIFY(owed > 0);
    QCOMPARE(w->oldBalance(), owed);
    QCOMPARE(w->sDBText1->Nilai(), 650000.0);
    QCOMPARE(w->hplama->Nilai(), owed);
    // The new balance is this note's 650 000 plus the old balance.
    QCOMPARE(w->saldohp->Nilai(), 650000.0 + owed);
    // The history lists the same other notes; its remainder adds up to the old balance.
    QTest::mouseDClick(w->GKredit->table()->viewport(), Qt::LeftButton);
    QVERIFY(w->rkredit->isActive());
    QCOMPARE(w->rkredit->rowCount(),
             q(QStringLiteral(
                   "select count(*) from tr t join trkredit k on k.id = t.id where t.idkontak = 40 "
                   "and k.kredit <> 0 and t.kdtrans not in ('RJ','RB')"))
                 .toInt());
    QCOMPARE(w->GKreditView->footerValue(w->GKreditView->columnByFieldName(QStringLiteral("SALDO")))
                 .toDouble(),
             owed);
  }

  void thePostingChecksTheMoney_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row names the expected message and the widget that should get focus. An unpaid sale
    // with no due date stops at ETEMPO, and a paid one with no cash account stops at eREKKAS.
    QTest::newRow("credit without a due date")
        << false << false << "Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong"
        << "ETEMPO";
    // The header's own check comes first and says it in its words.
    QTest::newRow("paid without an account")
        << true << false << "Silahkan Periksa Rekening Kas / Bank"
        << "eREKKAS";
  }
  void thePostingChecksTheMoney() {
    QFETCH(bool, paid);
    QFETCH(bool, account);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("1"));
    if (paid)
      payInCash(w);
    if (!account)
      w->Transaksi->setValue(QStringLiteral("REK_KAS"), QVariant());
    save(w);
    QCOMPARE(prompts.texts(), QStringList{message});
    // Focus may sit on a child of the named widget, such as a lookup's inner line edit.
    QWidget *expected = w->findChild<QWidget *>(focus);
    QVERIFY(expected == QApplication::focusWidget() ||
            expected->isAncestorOf(QApplication::focusWidget()));
    // A refused check sends nothing to tr and leaves the window open.
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
             QStringLiteral("0"));
    QVERIFY(w->isVisible());
  }

  void aSavedSaleIsBookedAndTheNextTicketFollows() {
    ScriptedPrompts prompts;
    const double before = f.stock(1, 4);
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("2"));
    // Two items total 84 800, so paying 30 000 puts 54 800 on credit, booked to 130.01; a due date
    // is set so the credit check passes.
    w->Transaksi->setValue(QStringLiteral("BAYAR"), 30000);
    w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime::currentDateTime().addDays(30));
    const QString ticket = w->ticket();
    // "Yes" to the next-ticket question keeps this window for a new ticket.
    prompts.answer(ui::Answer::Yes);
    save(w);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // Booked: stock out, the remainder on credit, a balanced journal.
    QCOMPARE(f.stock(1, 4), before - 2);
    QCOMPARE(q(QStringLiteral("select concat(round(t.nilaitotal), '/', round(k.kredit), '/', "
                              "k.rek_kredit) from tr t "
                              "join trkredit k on k.id = t.id where t.notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("84800/54800/130.01"));
    // The ticket's journal must balance: debits minus credits round to 0.00.
    QCOMPARE(q(QStringLiteral(
                   "select round(sum(debit) - sum(kredit), 2) from j join tr t on t.id = j.idtrans "
                   "where t.notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("0.00"));
    // The same window takes a new ticket; the old working row is gone.
    QVERIFY(w->isVisible());
    // A new PJ number replaces the old one in the title and the host's caption. The lines are
    // cleared and the header is left in edit mode, ready to save.
    QVERIFY(w->ticket() != ticket && w->ticket().startsWith(QLatin1String("PJ-")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Penjualan ") + w->ticket());
    QCOMPARE(f.host->caption(w), w->windowTitle());
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
    QCOMPARE(w->Detail->rowCount(), 0);
    QCOMPARE(w->Transaksi->state(), db::Dataset::State::Edit);
    QVERIFY(w->btSimpan->isEnabled());
  }

  void noNewTicketClosesWithoutAsking() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("1"));
    payInCash(w);
    const QString ticket = w->ticket();
    QPointer<TFTtrans2> window(w);
    prompts.answer(ui::Answer::No);
    save(w);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // The window is deleted later; flushing DeferredDelete events makes the QPointer null if it
    // was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(ticket)),
             QStringLiteral("1"));
  }

  // A reopened sale saved with no lines is deleted on the server: its stock returns, and the only
  // question is whether to make a new ticket.
  void savingASaleWithoutLinesDropsItsPostedTransaction() {
    ScriptedPrompts prompts;
    const double before = f.stock(1, 5);
    const QString ticket = postedSale(prompts, QStringLiteral("SP0005"), QStringLiteral("3"));
    QCOMPARE(f.stock(1, 5), before - 3);
    prompts.clear();
    // Reopened, every line deleted, saved: the sale is gone and its stock is back.
    TFTtrans2 *w = f.open(QStringLiteral("PJ"), ticket);
    QVERIFY(w);
    QCOMPARE(w->Detail->rowCount(), 1);
    w->Detail->remove();
    prompts.answer(ui::Answer::Yes);
    save(w);
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Transaksi dihapus, Membuat Transaksi Baru?")});
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
    QCOMPARE(f.stock(1, 5), before);
    // A fresh ticket waits, unsaved.
    QVERIFY(w->ticket() != ticket);
    QCOMPARE(f.host->caption(w), QStringLiteral("Penjualan ") + w->ticket());
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
             QStringLiteral("0"));
  }

  void aPostedSaleTheBooksKeepIsNotDropped() {
    ScriptedPrompts prompts;
    const QString ticket = postedSale(prompts, QStringLiteral("SP0005"), QStringLiteral("1"));
    // The books are closed up to today: the sale may no longer go.
    f.admin(QStringLiteral("update konfigurasi set nilai = date_format(now() + interval 1 day, "
                           "'%Y-%m-%d') where kode = 'TUTUPBUKU'"));
    TFTtrans2 *w = f.open(QStringLiteral("PJ"), ticket);
    w->Detail->remove();
    prompts.clear();
    save(w);
    // Reset before the checks, because a failing QCOMPARE returns from the test and would
    // otherwise leave the books closed for the tests after it.
    f.admin(QStringLiteral("update konfigurasi set nilai = '' where kode = 'TUTUPBUKU'"));
    QCOMPARE(prompts.texts().size(), 2);
    // The first prompt carries the server's refusal and the second the window's own failure text,
    // which starts with "\r".
    QVERIFY(prompts.texts()[0].contains(
        QLatin1String("Perubahan data tidak dizinkan"))); // the server's own words
    QVERIFY(prompts.texts()[1].startsWith(QStringLiteral("Transaksi Gagal Dihapus.!!! :\r")));
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(ticket)),
             QStringLiteral("1"));
    QVERIFY(w->isVisible());
    // The refused delete keeps the sale in tr and keeps its ticket in the window.
    QCOMPARE(w->ticket(), ticket);
  }

  // Editing a posted sale replaces its stock movement rather than adding to it. Selling 3, then
  // changing to 5, ends at stock − 5 with a single trdmutasi row of −5.
  void aReopenedSaleSellsItsOwnStockAgainAndMovesOnlyTheDifference() {
    ScriptedPrompts prompts;
    const double before = f.stock(1, 2);
    const QString ticket = postedSale(prompts, QStringLiteral("SP0002"), QStringLiteral("3"));
    QCOMPARE(f.stock(1, 2), before - 3);
    TFTtrans2 *w = f.open(QStringLiteral("PJ"), ticket);
    // The line looks its item up again (F5): the stock shown counts the sale's own pieces back.
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    // F5 looks the item up again; the shown stock counts the sale's own 3 pieces back, so it
    // equals the stock before the sale.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(w->Detail->value(QStringLiteral("STOK")).toDouble(), before);
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    typeAndEnter(QStringLiteral("5"));
    w->Detail->post();
    payInCash(w);
    prompts.answer(ui::Answer::No);
    save(w);
    QCOMPARE(f.stock(1, 2), before - 5);
    QCOMPARE(q(QStringLiteral("select concat(count(*), '/', round(sum(m.mutasi))) from trdmutasi m "
                              "join tr t on t.id = m.idtr "
                              "where t.notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("1/-5"));
  }

  void aSecondPressOfF9WhileSavingDoesNothing() {
    ImpatientOperator prompts;
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("1"));
    payInCash(w);
    const QString ticket = w->ticket();
    prompts.target = w->ENobukti;
    prompts.saveButton = w->btSimpan;
    prompts.answer(ui::Answer::No);
    save(w);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // Exactly one saved message and a disabled save button during it mean the second F9 did
    // nothing.
    QCOMPARE(prompts.saveEnabledWhileSaving, QList<bool>{false});
  }

  void aRefusedPostingKeepsTheTicket() {
    ScriptedPrompts prompts;
    // Closed books before the first save make the server refuse the posting itself.
    f.admin(QStringLiteral("update konfigurasi set nilai = date_format(now() + interval 1 day, "
                           "'%Y-%m-%d') where kode = 'TUTUPBUKU'"));
    TFTtrans2 *w = sale(QStringLiteral("SP0004"), QStringLiteral("1"));
    payInCash(w);
    save(w);
    f.admin(QStringLiteral("update konfigurasi set nilai = '' where kode = 'TUTUPBUKU'"));
    // Only one message-kind prompt, the server's refusal, with no saved message and no next-ticket
    // question.
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message).size(), 1);
    QVERIFY(prompts.texts().first().contains(QLatin1String("Perubahan data tidak dizinkan")));
    QCOMPARE(prompts.texts().size(), 1); // no "Tersimpan", no next ticket
    QVERIFY(w->isVisible());
    QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
             QStringLiteral("0"));
    // The ticket, its line and the save button stay as they were, so the operator can retry.
    QCOMPARE(w->Detail->rowCount(), 1);
    QVERIFY(w->btSimpan->isEnabled());
  }
};

QTEST_MAIN(TestPosting)
#include "tst_posting.moc"

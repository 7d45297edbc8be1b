#include "scriptedprompts.h"
#include "tradefixture.h"

#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

QWidget *focused() {
  return QApplication::focusWidget();
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QVERIFY(focused());
  QTest::keyClick(focused(), key, modifiers);
}
void type(const QString &text) {
  for (const QChar c : text)
    QTest::keyClick(focused(), c.toLatin1());
}

} // namespace

// A sale as a cashier enters it, by keys alone: what he types never ends the program, a code
// he knows is taken at once on every line, and the focus is where the next key belongs.
class TestKeyboard : public QObject {
  Q_OBJECT
  TradeFixture f;

  // A cash-shop sale at the shop (location 1) for customer C001 by salesperson P001, with the
  // focus in the code cell of its first line.
  TFTtrans2 *sale() {
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), 0);
    focusLineCell(*w, QStringLiteral("KODE"));
    return w;
  }
  static QString focusedColumn(TFTtrans2 *w) {
    const ui::GridColumn *c = w->cxGrid1->focusedColumn();
    return c ? c->fieldName().toUpper() : QString();
  }
  static bool editingCell(TFTtrans2 *w) {
    QTableView *t = w->cxGrid1->table();
    return t->indexWidget(t->currentIndex()) != nullptr;
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  // The message of a refused value is a real modal box with its own event loop: the cell editor
  // loses the focus to it, and must neither be closed under its own commit nor be lost.
  void aRefusedQuantityLeavesTheCellInEdit() {
    ScriptedPrompts prompts;
    prompts.setModalMessages(true);
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    TFTtrans2 *w = sale();
    type(QStringLiteral("SP0003"));
    press(Qt::Key_Return);
    QCOMPARE(focusedColumn(w), QStringLiteral("QTYNOTA"));
    type(QStringLiteral("abc"));
    press(Qt::Key_Return);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("'abc' bukan angka yang sah")});
    QVERIFY(editingCell(w));
    QCOMPARE(focusedColumn(w), QStringLiteral("QTYNOTA"));
    // The cashier corrects it where he is.
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    QCOMPARE(w->Detail->value(QStringLiteral("QTYNOTA")).toDouble(), 2.0);
    QCOMPARE(w->Detail->value(QStringLiteral("TOTAL")).toDouble(),
             2 * w->Detail->value(QStringLiteral("HARGA")).toDouble());
    QCOMPARE(modal.dialogs(), QStringList());
  }

  // Code, Enter, quantity, Down: three lines, and on every one a known code is taken without
  // the search list, the focus going on to the quantity; each line still costs three round trips.
  void everyLineTakesItsCodeAtOnce() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    TFTtrans2 *w = sale();
    const QStringList codes{QStringLiteral("SP0001"), QStringLiteral("sp0004"),
                            QStringLiteral("SP0006")};
    quint64 trips = 0;
    for (int i = 0; i < codes.size(); ++i) {
      QCOMPARE(focusedColumn(w), QStringLiteral("KODE"));
      const quint64 before = f.dm->server.roundTrips();
      type(codes[i]);
      press(Qt::Key_Return);
      QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), codes[i].toUpper());
      QCOMPARE(focusedColumn(w), QStringLiteral("QTYNOTA"));
      type(QStringLiteral("1"));
      press(Qt::Key_Down);
      trips = f.dm->server.roundTrips() - before;
    }
    QCOMPARE(int(trips), 3);
    QCOMPARE(modal.dialogs(), QStringList());
    QCOMPARE(f.value(QStringLiteral("select group_concat(kode order by urut) from tempdet where "
                                    "notrans = '%1'")
                         .arg(w->ticket())),
             QStringLiteral("SP0001,SP0004,SP0006"));
    QVERIFY(prompts.shown().isEmpty());
  }

  // A code that is no item opens the list with the typed words and no row chosen: Enter there
  // takes nothing the cashier did not point at.
  void anUnknownCodeOpensTheListWithItsWordsAndNoRowChosen() {
    ScriptedPrompts prompts;
    QStringList searched;
    QList<int> chosen;
    ScriptedModal modal([&](QDialog &d) {
      auto *filter = d.findChild<QLineEdit *>(QStringLiteral("Ecari"));
      auto *grid = d.findChild<ui::DataGrid *>(QStringLiteral("cxg1"));
      searched << (filter ? filter->text() : QString());
      chosen << (grid && grid->view() ? grid->view()->focusedRow() : -2);
      return int(QDialog::Rejected);
    });
    sale();
    type(QStringLiteral("SP0001"));
    press(Qt::Key_Return);
    type(QStringLiteral("1"));
    press(Qt::Key_Down);
    type(QStringLiteral("kampas"));
    press(Qt::Key_Return);
    QCOMPARE(searched, QStringList{QStringLiteral("kampas")});
    QCOMPARE(chosen, QList<int>{-1});
  }

  // Enter along the whole line ends in the code cell of a new line, whatever cell it came from.
  void enterAlongTheLineStartsTheNextInItsCode() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale();
    type(QStringLiteral("SP0001"));
    press(Qt::Key_Return);
    type(QStringLiteral("2"));
    for (int i = 0; i < 12 && w->Detail->rowCount() < 2; ++i)
      press(Qt::Key_Return);
    QCOMPARE(w->Detail->rowCount(), 2);
    QCOMPARE(focusedColumn(w), QStringLiteral("KODE"));
    type(QStringLiteral("SP0004"));
    press(Qt::Key_Return);
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), QStringLiteral("SP0004"));
    QCOMPARE(focusedColumn(w), QStringLiteral("QTYNOTA"));
    QVERIFY(prompts.shown().isEmpty());
  }

  // A payment typed and left by Enter counts at once: the cash account opens for it and is the
  // next field.
  void aPaymentLeftByEnterOpensTheCashAccount() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale();
    type(QStringLiteral("SP0004"));
    press(Qt::Key_Return);
    type(QStringLiteral("1"));
    press(Qt::Key_F7);
    QVERIFY(w->EBAYAR->hasFocus());
    QVERIFY(!w->eREKKAS->isEnabled());
    type(QStringLiteral("10000"));
    press(Qt::Key_Return);
    QCOMPARE(w->Transaksi->value(QStringLiteral("BAYAR")).toDouble(), 10000.0);
    QVERIFY(w->eREKKAS->isEnabled());
    QVERIFY(w->eREKKAS->isAncestorOf(focused()) || focused() == w->eREKKAS);
  }

  // A quantity the books cannot hold is refused with the line named, before anything is sent;
  // the line stays for correction and no amount is shown cut.
  void aQuantityBeyondTheBooksIsRefused() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale();
    type(QStringLiteral("SP0003"));
    press(Qt::Key_Return);
    type(QStringLiteral("99999999999"));
    press(Qt::Key_Down);
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().first().startsWith(QLatin1String("Baris 1 (SP0003): ")),
             qPrintable(prompts.texts().first()));
    QVERIFY(prompts.texts().first().contains(QLatin1String("terlalu besar")));
    QCOMPARE(w->Detail->state(), db::Dataset::State::Insert);
    QCOMPARE(
        f.value(
            QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("0"));
    // Corrected, it goes.
    focusLineCell(*w, QStringLiteral("QTYNOTA"));
    type(QStringLiteral("1"));
    press(Qt::Key_Down);
    QCOMPARE(
        f.value(
            QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("1"));
  }

  // The next ticket in the window keeps the location and price level; a window's first ticket
  // takes those of this workstation's last ticket of the code.
  void theNextTicketKeepsTheLocationAndPriceLevel() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    fillHeader(*w, 40, 2, 2, QStringLiteral("JUAL2"), 0);
    typeLine(*w, QStringLiteral("SP0004"), QStringLiteral("1"));
    w->Detail->cancel();
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime::currentDateTime().addDays(30));
    const QString first = w->ticket();
    prompts.answer(ui::Answer::Yes); // a new ticket
    QTest::keyClick(w->ENobukti, Qt::Key_F9);
    QVERIFY2(w->ticket() != first, qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->Transaksi->value(QStringLiteral("IDLOKASI")).toInt(), 2);
    QCOMPARE(w->Transaksi->value(QStringLiteral("JHARGA")).toString(), QStringLiteral("JUAL2"));
    QCOMPARE(w->ELOKASI->editValue().toInt(), 2);
    // Another window: its first ticket starts where the last sale of this workstation was.
    TFTtrans2 *next = f.open(QStringLiteral("PJ"));
    QVERIFY(next && next != w);
    QCOMPARE(next->Transaksi->value(QStringLiteral("IDLOKASI")).toInt(), 2);
    QCOMPARE(next->Transaksi->value(QStringLiteral("JHARGA")).toString(), QStringLiteral("JUAL2"));
  }

  // Ctrl+W closes the window in front as its tab's close button does: after the question.
  void ctrlWClosesTheWindowInFront() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = sale();
    const QString ticket = w->ticket();
    const int windows = f.windowCount();
    prompts.answer(ui::Answer::No);
    press(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Menutup Transaksi, Yakin?")});
    QCOMPARE(f.windowCount(), windows);
    prompts.answer(ui::Answer::Yes);
    w->ENobukti->setFocus();
    press(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.windowCount(), windows - 1);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
        QStringLiteral("0"));
  }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

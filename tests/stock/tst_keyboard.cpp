#include "scriptedprompts.h"
#include "stockfixture.h"

#include "dataservices/windowregistry.h"
#include "stock/UBSTOKLOKASI.h"
#include "stock/UMutasiLokasi.h"
#include "stock/UOPNAMESTOK.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Goods moved and counted as the storeman does it, by keys alone: a transfer from the start page
// and a count from the count list's new row, and stock and journal agreeing afterwards.
class TestKeyboard : public QObject {
  Q_OBJECT
  StockFixture f;

  // Text typed into the focused control, then Enter.
  static void enter(const QString &text) {
    type(text);
    press(Qt::Key_Return);
  }
  // A lookup: the text typed opens its list, Enter takes the row found, Enter again moves on.
  static void choose(ui::LookupEditBase *lookup, const QString &text) {
    // The offscreen platform leaves the activation with a list that was shown: it comes back
    // to the window, as the desktop gives it back.
    struct Back {
      QWidget *window;
      ~Back() {
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window) {
          window->activateWindow();
          QCoreApplication::processEvents();
        }
      }
    } back{lookup->window()};
    type(text);
    press(Qt::Key_Return);
    if (lookup->isDroppedDown())
      press(Qt::Key_Return);
    if (focusIn(lookup))
      press(Qt::Key_Return);
  }
  static bool focusIn(QWidget *control) {
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
  }

private Q_SLOTS:
  void initTestCase() { f.start(QStringLiteral("DEDI"), QStringLiteral("Gudang")); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void aTransferThenACountByKeys() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    const QString item = QStringLiteral("SP0003");
    f.setStock(item, GUDANG, 24);
    f.setStock(item, TOKO, 9);

    // The start page's transfer button (its bar enabled as the master-data step leaves it): a
    // new transfer, the date first.
    f.dm->tbutama->setEnabled(true);
    f.dm->BTMutasi->click();
    QCoreApplication::processEvents();
    auto *transfer = qobject_cast<TFMutasi *>(f.current());
    QVERIFY(transfer);
    QVERIFY(focusIn(transfer->Tanggal));
    press(Qt::Key_Return); // the date stays
    QVERIFY(focusIn(transfer->NOBUKTI));
    enter(QStringLiteral("MT-01"));
    press(Qt::Key_Return); // booked on the day
    QVERIFY(focusIn(transfer->ELOKASI1));
    choose(transfer->ELOKASI1, QStringLiteral("GUDANG"));
    QVERIFY(focusIn(transfer->ELOKASI2));
    choose(transfer->ELOKASI2, QStringLiteral("TOKO"));
    QVERIFY(focusIn(transfer->eKONTAK));
    choose(transfer->eKONTAK, QStringLiteral("P008"));
    QVERIFY(focusIn(transfer->CBAdmin));
    choose(transfer->CBAdmin, QStringLiteral("P003"));
    enter(QStringLiteral("Isi rak toko"));
    QVERIFY(focusIn(transfer->GD));
    QCoreApplication::processEvents(); // the first line starts
    QCOMPARE(transfer->Transaksi->value(QStringLiteral("IDLOKASI")).toInt(), int(GUDANG));
    QCOMPARE(transfer->Transaksi->value(QStringLiteral("IDLOKASI2")).toInt(), int(TOKO));
    QCOMPARE(transfer->Transaksi->value(QStringLiteral("IDPEGAWAI")).toInt(), 4);
    QCOMPARE(transfer->Transaksi->value(QStringLiteral("IDKONTAK")).toInt(), 9);
    enter(item);
    QCOMPARE(transfer->Detail->value(QStringLiteral("STOK")).toDouble(), 24.0);
    type(QStringLiteral("5"));
    press(Qt::Key_Down);
    const QString transferNumber = transfer->ticket();
    prompts.answer(ui::Answer::No).answer(ui::Answer::No); // no note, no next transfer
    press(Qt::Key_F9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.stock(GUDANG, item), 19.0);
    QCOMPARE(f.stock(TOKO, item), 14.0);
    QCOMPARE(f.value(QStringLiteral("select group_concat(concat(m.idlokasi, ':', cast(m.mutasi "
                                    "as double)) order by m.idlokasi) from trdmutasi m join tr on "
                                    "tr.id = m.idtr where tr.notrans = '%1'")
                         .arg(transferNumber)),
             QStringLiteral("1:5,2:-5"));
    QCOMPARE(f.value(QStringLiteral("select count(*) from temptrans where notrans = '%1'")
                         .arg(transferNumber)),
             QStringLiteral("0"));
    QCOMPARE(
        f.value(QStringLiteral("select nobukti from tr where notrans = '%1'").arg(transferNumber)),
        QStringLiteral("MT-01"));

    // A new count, as the count list's new row opens it.
    windows::transactionWindow(QStringLiteral("OS"))(QStringLiteral("OS"), QVariant());
    QCoreApplication::processEvents();
    auto *count = qobject_cast<TFSTOKOPNAME *>(f.current());
    QVERIFY(count);
    QVERIFY(focusIn(count->ETANGGAL));
    press(Qt::Key_Return);
    QVERIFY(focusIn(count->NOBUKTI));
    press(Qt::Key_Return);
    QVERIFY(focusIn(count->ELOKASI));
    choose(count->ELOKASI, QStringLiteral("TOKO"));
    QVERIFY(focusIn(count->ePEGAWAI));
    choose(count->ePEGAWAI, QStringLiteral("P003"));
    QCOMPARE(count->Transaksi->value(QStringLiteral("IDLOKASI")).toInt(), int(TOKO));
    count->GD->table()->setFocus(); // past the booking date and the note
    QCoreApplication::processEvents();
    enter(item);
    QCOMPARE(count->Detail->value(QStringLiteral("stok")).toDouble(), 14.0);
    focusLineCell(*count, QStringLiteral("proses"));
    type(QStringLiteral("7"));
    press(Qt::Key_Down);
    const QString countNumber = count->ticket();
    prompts.answer(ui::Answer::No); // no count sheet
    press(Qt::Key_F9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.stock(TOKO, item), 7.0);
    QCOMPARE(f.stock(GUDANG, item), 19.0);
    // The shortage of 7 is booked out of stock against the stock-adjustment account.
    const QString journal =
        f.value(QStringLiteral("select group_concat(concat(j.rek, ':', sign(j.debit - j.kredit)) "
                               "order by j.rek) from j join tr on tr.id = j.idtrans where "
                               "tr.notrans = '%1'")
                    .arg(countNumber));
    QVERIFY2(journal.contains(QLatin1String("330.03:1")) &&
                 journal.contains(QRegularExpression(QStringLiteral("140\\.0\\d:-1"))),
             qPrintable(journal));
    QCOMPARE(f.value(QStringLiteral("select sum(debit) - sum(kredit) from j join tr on tr.id = "
                                    "j.idtrans where tr.notrans = '%1'")
                         .arg(countNumber))
                 .toDouble(),
             0.0);
    QCOMPARE(f.value(QStringLiteral("select count(*) from temptrans where oleh = 'K01'")),
             QStringLiteral("0"));
    // Stock per location shows both figures side by side.
    windows::window(QStringLiteral("TFBLOKASI"))();
    QCoreApplication::processEvents();
    auto *perLocation = qobject_cast<TFBLOKASI *>(f.current());
    QVERIFY(perLocation);
    perLocation->P1->setCurrentWidget(perLocation->tabsemua);
    perLocation->btrefresh->click();
    QVERIFY(perLocation->stok->locate(QStringLiteral("kode"), item));
    QCOMPARE(perLocation->stok->value(QStringLiteral("TOKO")).toDouble(), 7.0);
    QCOMPARE(perLocation->stok->value(QStringLiteral("GUDANG")).toDouble(), 19.0);

    QStringList unexpected;
    for (const QString &t : prompts.texts())
      if (!t.startsWith(QLatin1String("Transaksi ")) && !t.startsWith(QLatin1String("Cetak")) &&
          !t.startsWith(QLatin1String("Membuat")))
        unexpected << t;
    QCOMPARE(unexpected, QStringList());
  }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

/*
 * Opens the receivables recap TFREKAPHP in a TabHost and checks its contact list, one customer's
 * open credit and the printed collection statement. The test posts three receivables for Customer
 * and rewrites their trkredit rows by SQL, making one partly paid, one overdue and one settled,
 * before opening the recap. Its expected count of open rows is taken from the database with the
 * same filters. Asking for the recap twice must return the same widget, and printing goes through
 * a ScriptedModal that collects the text of every preview page.
 */
#include "cashfixture.h"
#include "scriptedprompts.h"

#include "cashcredit/UREKAPHP.h"
#include "dataservices/udm.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QTest>

// The receivables recap: one tab, the contacts who still owe, their open credit only, and the
// collection statement with its totals and the overdue mark.
class TestRecap : public QObject {
  Q_OBJECT
  CashFixture f;
  // Owned by the test and registered by setTabHost so recap windows open as its tabs; it is
  // unregistered before reset so no destroyed host stays registered.
  std::unique_ptr<ui::TabHost> host;
  // Contact id used for every posting in this test.
  static constexpr int Customer = 54;

  QString q(const QString &sql) { return f.value(sql); }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    host = std::make_unique<ui::TabHost>();
    host->resize(1366, 700);
    host->show();
    ui::setTabHost(host.get());
  }
  void cleanupTestCase() {
    ui::setTabHost(nullptr);
    host.reset();
    f.finish();
  }

  void theStatementListsWhatIsOpen() {
    // Open: one of 90 000 partly paid, one due already; settled: one paid in full.
    const QString partly =
        f.postedCredit(QStringLiteral("PI"), Customer, 90000, QStringLiteral("130.01"));
    const QString due =
        f.postedCredit(QStringLiteral("PI"), Customer, 40000, QStringLiteral("130.01"));
    const QString settled =
        f.postedCredit(QStringLiteral("PI"), Customer, 25000, QStringLiteral("130.01"));
    // Three updates in one call: the first receivable paid 30000 leaving 60000, the second due
    // yesterday, the third paid in full with a zero balance.
    q(QStringLiteral("update trkredit k inner join tr on tr.id = k.id set k.pembayaran = 30000, "
                     "k.saldo = 60000 where tr.notrans = '%1';"
                     "update trkredit k inner join tr on tr.id = k.id set k.tempo = curdate() - "
                     "interval 1 day where tr.notrans = '%2';"
                     "update trkredit k inner join tr on tr.id = k.id set k.pembayaran = 25000, "
                     "k.saldo = 0 where tr.notrans = '%3';")
          .arg(partly, due, settled));
    // This customer's entries still open on accounts of classification 1, leaving out codes RJ and
    // RB and including any already in the database; the recap's detail grid must show that many
    // rows.
    const QString others =
        q(QStringLiteral("select count(*) from trkredit k inner join tr on tr.id = k.id "
                         "inner join v_rekening r on r.kode = k.rek_kredit where tr.idkontak = %1 "
                         "and r.noklasifikasi = 1 and k.saldo <> 0 and tr.kdtrans not in "
                         "('RJ','RB')")
              .arg(Customer));

    QWidget *first = openReceivablesRecap();
    QVERIFY(first);
    // A second open returns the existing tab rather than a new one.
    QCOMPARE(openReceivablesRecap(), first); // one tab
    auto *w = qobject_cast<TFREKAPHP *>(first);
    QVERIFY(w);
    // Every contact listed owes something.
    const int ids = w->KONTAK->field(QStringLiteral("ID")).index();
    for (int r = 0; r < w->KONTAK->rowCount(); ++r)
      QVERIFY(q(QStringLiteral("select count(*) from trkredit k inner join tr on tr.id = k.id "
                               "where tr.idkontak = %1 and k.saldo <> 0")
                    .arg(w->KONTAK->valueAt(r, ids).toInt()))
                  .toInt() > 0);
    // With the customer located, the detail grid holds its open credit, compared next with the
    // count from the database.
    QVERIFY(w->KONTAK->locate(QStringLiteral("ID"), Customer));
    QCOMPARE(QString::number(w->HUTANGPIUTANG->rowCount()), others);
    QVERIFY(!w->HUTANGPIUTANG->locate(QStringLiteral("NOTRANS"), settled));

    QStringList pages;
    ScriptedModal modal([&](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      for (const QString &page : report::textPages(preview.pages(), preview.options().text))
        pages << page;
      return int(QDialog::Accepted);
    });
    w->print();
    // Pages are joined so each search runs over the whole statement.
    const QString text = pages.join(u'\n');
    QVERIFY(text.contains(QLatin1String("TAGIHAN PIUTANG Bengkel Mitra Motor")));
    QVERIFY(!text.contains(settled));
    for (const char *t : {"T O T A L", "Petugas Penagihan,", "JATUH TEMPO"})
      QVERIFY2(text.contains(QLatin1String(t)), t);
    // The row partly paid: 90 000 on credit, 30 000 paid, 60 000 open.
    const QString row = text.split(u'\n').filter(partly).value(0);
    QVERIFY2(row.contains(QLatin1String("90.000")) && row.contains(QLatin1String("30.000")) &&
                 row.contains(QLatin1String("60.000")),
             qPrintable(row));
    w->close();
  }
};

QTEST_MAIN(TestRecap)
#include "tst_recap.moc"

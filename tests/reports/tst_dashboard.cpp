#include "books.h"
#include "loggedin.h"

#include "dataservices/udm.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/report/reportpreview.h"
#include "ui/statusline.h"

#include <QPushButton>
#include <QTest>
#include <optional>

// The start page's dashboard over a month of a salesperson written on fixed dates: sales less
// returns, cash in, receivables falling due, the days overdue, and the balances, all as they
// stand on the report date.
class TestDashboard : public QObject {
  Q_OBJECT
  Books books;
  std::unique_ptr<TDM> dm;
  const QDate reportDate{2024, 5, 10};
  qlonglong sale = 0, laterSale = 0, purchase = 0;

  static constexpr int Salesperson = 2; // P001
  static constexpr int Workshop = 54;   // C015
  static constexpr int OtherWorkshop = 55;

  // The value of `field` in the row of `query` whose `key` is `value`; invalid when none.
  static QVariant cell(db::Dataset &query, const QString &key, const QVariant &value,
                       const QString &field) {
    return query.locate(key, value) ? query.value(field) : QVariant();
  }

private Q_SLOTS:
  void initTestCase() {
    books.params = testdb::freshDemo();
    dm = loggedInModule(books.params, QStringLiteral("ADMIN"), QStringLiteral("Administrator"), {});
    // May: a sale of 1 000 000 (400 000 paid, the rest due on the 7th), a return of 100 000
    // paid back, a settlement of 200 000 of that sale; April: a sale of 500 000 due in June.
    const QDateTime may(QDate(2024, 5, 3), QTime(10, 0));
    sale = books.transaction("PJ", may, Workshop, Salesperson, 1000000);
    books.paid(sale, 400000);
    books.credit(sale, QStringLiteral("130.01"), 600000, 400000, QDate(2024, 5, 7));
    books.journal(sale, QStringLiteral("110.01"), 400000, 0);
    const qlonglong back = books.transaction("RJ", may.addDays(1), Workshop, Salesperson, 100000);
    books.paid(back, 100000);
    books.journal(back, QStringLiteral("110.01"), 0, 100000);
    const qlonglong settlement = books.transaction("PP", may.addDays(5), Workshop);
    books.settles(settlement, sale, 200000);
    books.journal(settlement, QStringLiteral("110.01"), 200000, 0);
    laterSale = books.transaction("PJ", QDateTime(QDate(2024, 4, 20), QTime(9, 0)), OtherWorkshop,
                                  Salesperson, 500000);
    books.credit(laterSale, QStringLiteral("130.01"), 500000, 500000, QDate(2024, 6, 15));
    // A purchase on credit due the day before the report date.
    purchase = books.transaction("PB", may, 20);
    books.credit(purchase, QStringLiteral("210.01"), 750000, 750000, QDate(2024, 5, 9));
    // Cash after the report date is not in its balance.
    books.journal(books.transaction("KM", QDateTime(QDate(2024, 5, 11), QTime(8, 0)), Workshop),
                  QStringLiteral("110.01"), 50000, 0);

    dm->TGLLAP->setEditValue(reportDate);
    dm->dashboardStep();
  }
  void cleanupTestCase() { dm.reset(); }

  void salesCashAndCreditPerMonth() {
    struct Case {
      const char *query, *key;
      QVariant keyValue;
      const char *field;
      double expected;
    };
    // Returns count against sales and cash; cash is paid at once plus settlements; credit
    // falling due is the receivable due in that month, whatever month it was sold in.
    const Case cases[] = {
        {"A_PIUTANG", "bulan", 5, "nilai", 900000},
        {"A_PIUTANG", "bulan", 5, "bayar", 300000},
        {"A_PIUTANG", "bulan", 5, "tagihan", 200000},
        {"A_PIUTANG", "bulan", 5, "cash", 500000},
        {"A_PIUTANG", "bulan", 5, "tempo", 600000},
        {"A_PIUTANG", "bulan", 5, "sisa", 400000},
        {"A_PIUTANG", "bulan", 4, "nilai", 500000},
        {"A_PIUTANG", "bulan", 6, "tempo", 500000},
        {"AA", "bulan", 5, "cash", 500000},
        {"AA", "bulan", 6, "sisa", 500000},
        {"CC", "cap", QStringLiteral("P001 / 5"), "nilai", 900000},
        {"CC", "cap", QStringLiteral("P001 / 4"), "kredit", 500000},
    };
    for (const Case &c : cases) {
      db::Dataset *q = dm->dataset(QString::fromLatin1(c.query));
      QVERIFY(q && q->isActive());
      const QVariant v =
          cell(*q, QString::fromLatin1(c.key), c.keyValue, QString::fromLatin1(c.field));
      QVERIFY2(v.isValid(), c.query);
      QCOMPARE(v.toDouble(), c.expected);
    }
    QCOMPARE(dm->A_PIUTANG->rowCount(), 3);
    QCOMPARE(dm->AA->value(QStringLiteral("namabulan")).isNull(), false);
  }

  void openCreditWithTheDaysOverdue() {
    struct Case {
      db::Dataset *query;
      qlonglong id;
      const char *code;
      int days;
      double open;
    };
    const Case cases[] = {
        {dm->DATAPIUTANG, sale, "PJ", -3, 400000},     // due three days ago
        {dm->DATAPIUTANG, laterSale, "PJ", 0, 500000}, // not due yet
        {dm->DATAHUTANG, purchase, "PB", -1, 750000},
    };
    for (const Case &c : cases) {
      const QString number = Books::number(QString::fromLatin1(c.code), c.id);
      QVERIFY2(c.query->locate(QStringLiteral("notrans"), number), qPrintable(number));
      QCOMPARE(c.query->value(QStringLiteral("jt")).toInt(), c.days);
      QCOMPARE(c.query->value(QStringLiteral("saldo")).toDouble(), c.open);
    }
    QVERIFY(dm->DATAPIUTANG->locate(QStringLiteral("notrans"), Books::number("PJ", sale)));
    QCOMPARE(dm->DATAPIUTANG->value(QStringLiteral("pegawai")).toString(), QStringLiteral("P001"));
    QCOMPARE(dm->DATAPIUTANG->value(QStringLiteral("pelunasan")).toDouble(), 200000.0);
  }

  void theCashBalanceIsTheJournalUpToTheDate() {
    QVERIFY(dm->DANAKAS->locate(QStringLiteral("kode"), QStringLiteral("110.01")));
    // What came in in May according to the sales figures, no more: nothing else was booked.
    QCOMPARE(dm->DANAKAS->value(QStringLiteral("saldo")).toDouble(), 500000.0);
    QVERIFY(dm->DANAKAS->locate(QStringLiteral("kode"), QStringLiteral("120.02")));
    QCOMPARE(dm->DANAKAS->value(QStringLiteral("saldo")).toDouble(), 0.0);
  }

  void theReportShowsTheTablesAndMarksWhatIsOverdue() {
    auto *preview = dm->P1->findChild<report::PreviewWidget *>();
    QVERIFY(preview);
    const report::PreparedReport &pages = preview->pages();
    QVERIFY(pages.pageCount() >= 2);
    QStringList texts;
    for (int p = 0; p < pages.pageCount(); ++p)
      texts << pages.pageTexts(p);
    for (const char *t : {"Bulan : 5", "Grand Total", "Saldo Kas & Bank", "Sales : P001",
                          "Hutang Belum Lunas", "Refresh : "})
      QVERIFY2(texts.filter(QLatin1String(t)).size() > 0, t);
    // The contact of the overdue sale is marked, that of the sale not yet due is not.
    const auto contactFill = [&pages](const QString &number, const QString &contact) {
      for (const report::PlacedPage &page : pages.pages)
        for (const report::PlacedItem &row : page.items)
          if (row.text == number)
            for (const report::PlacedItem &item : page.items)
              if (item.text == contact && qAbs(item.rect.top() - row.rect.top()) < 0.1)
                return std::optional<QColor>(item.fill);
      return std::optional<QColor>();
    };
    const auto overdue = contactFill(Books::number("PJ", sale), QStringLiteral("C015"));
    const auto notDue = contactFill(Books::number("PJ", laterSale), QStringLiteral("C016"));
    QVERIFY(overdue && notDue);
    QVERIFY(overdue->isValid());
    QVERIFY(!notDue->isValid());
  }

  void refreshByKeysAsAdmin() {
    // Today's dashboard over the demo shop's months, by the keyboard.
    dm->TGLLAP->setEditValue(QDate::currentDate());
    dm->resize(1366, 700);
    dm->show();
    QApplication::setActiveWindow(dm.get());
    dm->btrefresh->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(dm->btrefresh, Qt::Key_Space);
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             QStringLiteral("Dashboard Siap"));
    auto *preview = dm->P1->findChild<report::PreviewWidget *>();
    QVERIFY(preview && !preview->isHidden());
    QCOMPARE(preview->parentWidget(), dm->P1);
    QVERIFY(dm->AA->rowCount() > 0);
    QVERIFY(dm->CC->rowCount() > 0);
    dm->hide();
  }
};

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"

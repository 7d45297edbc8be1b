#include "books.h"
#include "loggedin.h"
#include "scriptedprompts.h"

#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "reports/UlHarian.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTest>

// The daily cash report over lines of one cash account written on fixed dates: the opening
// balance, the running balance, the lines at midnight of the first day and without a contact,
// the period line, and the deposit vouchers of a salesperson or division.
class TestCashBook : public QObject {
  Q_OBJECT
  Books books;
  std::unique_ptr<TDM> dm;
  std::unique_ptr<ui::TabHost> host;
  TFLHarian *w = nullptr;
  qlonglong midnight = 0, withoutContact = 0, secondDay = 0;

  static constexpr int Workshop = 54; // C015, of the division P005 (id 6)
  const QString account = QStringLiteral("110.02");

  void run(const QDate &first, const QDate &last) {
    w->eKas->setEditValue(account);
    w->TG1->setEditValue(first);
    w->TG2->setEditValue(last);
    w->btRefresh->click();
  }
  QString previewText() const {
    const report::PreparedReport &pages = w->Rep1Preview->pages();
    QStringList texts;
    for (int p = 0; p < pages.pageCount(); ++p)
      texts << pages.pageTexts(p);
    return texts.join(u'\n');
  }
  // The voucher of the tag as the preview shows it, as text.
  QString voucher(int tag, const QVariant &employee) {
    w->ePegawai->setEditValue(employee);
    QString text;
    ScriptedModal modal([&](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      text = report::textPages(preview.pages(), preview.options().text).join(u'\n');
      return int(QDialog::Accepted);
    });
    w->CetakBuktiPenuh1Click(tag);
    return text;
  }

private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); // as the program runs
    books.params = testdb::freshDemo();
    dm = loggedInModule(books.params, QStringLiteral("ADMIN"), QStringLiteral("Administrator"),
                        {"REKKAS", "REKKASOPR", "PEGAWAI"});
    host = std::make_unique<ui::TabHost>();
    host->resize(1366, 700);
    host->show();
    ui::setTabHost(host.get());
    // 300 000 before the period; in it: 50 000 in at midnight of the first day, 120 000 out
    // without a contact, 20 000 in the next day; 999 after it.
    books.journal(books.transaction("KM", QDateTime(QDate(2024, 2, 20), QTime(10, 0)), Workshop),
                  account, 300000, 0);
    midnight = books.transaction("KM", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), Workshop);
    books.journal(midnight, account, 50000, 0, QStringLiteral("setoran pagi"));
    withoutContact = books.transaction("KK", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), QVariant());
    books.journal(withoutContact, account, 0, 120000, QStringLiteral("beli bensin"));
    secondDay = books.transaction("KM", QDateTime(QDate(2024, 3, 2), QTime(11, 0)), Workshop);
    books.journal(secondDay, account, 20000, 0, QStringLiteral("setoran kedua"));
    books.journal(books.transaction("KM", QDateTime(QDate(2024, 3, 3), QTime(8, 0)), Workshop),
                  account, 999, 0);

    registerDailyCashReport();
    const windows::Opener open = windows::window(QStringLiteral("TFLHarian"));
    QVERIFY(open);
    open();
    w = qobject_cast<TFLHarian *>(ui::findOpenWindow(QStringLiteral("FLAPKASHARIAN")));
    QVERIFY(w);
  }
  void cleanupTestCase() {
    if (w)
      w->close();
    ui::setTabHost(nullptr);
    host.reset();
    windows::clear();
    dm.reset();
  }

  void oneWindowThatRunsOnOpening() {
    const QDate day = TFLHarian::startDay(QDate::currentDate());
    QCOMPARE(w->TG1->date(), day);
    QCOMPARE(w->TG2->date(), day);
    QVERIFY(w->Q1->isActive()); // it ran when it opened, on an empty account
    QCOMPARE(w->Q1->rowCount(), 1);
    QVERIFY(w->Q1->value(QStringLiteral("MUTASI")).isNull());
    windows::window(QStringLiteral("TFLHarian"))();
    QCOMPARE(ui::findOpenWindow(QStringLiteral("FLAPKASHARIAN")), w);
  }

  void theStartDayIsSaturdayOnASunday() {
    QCOMPARE(TFLHarian::startDay(QDate(2024, 3, 3)), QDate(2024, 3, 2)); // a Sunday
    QCOMPARE(TFLHarian::startDay(QDate(2024, 3, 4)), QDate(2024, 3, 4));
    QCOMPARE(TFLHarian::startDay(QDate(2024, 3, 2)), QDate(2024, 3, 2));
  }

  void theCashBookRunsFromTheOpeningBalance() {
    run(QDate(2024, 3, 1), QDate(2024, 3, 2));
    db::Dataset &q = *w->Q1;
    QCOMPARE(q.rowCount(), 4);
    q.first();
    QCOMPARE(q.value(QStringLiteral("URAIAN")).toString(), QStringLiteral("SALDO AWAL"));
    QCOMPARE(q.value(QStringLiteral("MUTASI")).toDouble(), 300000.0); // midnight is not in it
    const QString numbers[] = {Books::number("KM", midnight), Books::number("KK", withoutContact),
                               Books::number("KM", secondDay)};
    const double balances[] = {350000, 230000, 250000};
    double debit = 0, credit = 0;
    for (int i = 0; i < 3; ++i) {
      q.next();
      QCOMPARE(q.value(QStringLiteral("NOTRANS")).toString(), numbers[i]);
      QCOMPARE(q.value(QStringLiteral("SALDO")).toDouble(), balances[i]);
      debit += q.value(QStringLiteral("DEBIT")).toDouble();
      credit += q.value(QStringLiteral("KREDIT")).toDouble();
    }
    QCOMPARE(300000 + debit - credit, q.value(QStringLiteral("SALDO")).toDouble());
    QVERIFY(q.locate(QStringLiteral("NOTRANS"), numbers[1]));
    QVERIFY(q.value(QStringLiteral("KODE")).isNull()); // listed without its contact

    const QString text = previewText();
    for (const QString &t :
         {QStringLiteral("Laporan Buku Kas"), QStringLiteral("Periode : 01/03/24 s/d 02/03/24"),
          QStringLiteral("SALDO AWAL"), numbers[1], QStringLiteral("beli bensin"),
          QStringLiteral("Rincian Mutasi Setoran Sales / Devisi"),
          QStringLiteral("Sales / Devisi : P005"), QStringLiteral("Kasir,")})
      QVERIFY2(text.contains(t), qPrintable(t));
  }

  void aDayAloneShowsItsWeekday() {
    run(QDate(2024, 3, 1), QDate(2024, 3, 1));
    QVERIFY(previewText().contains(QStringLiteral("Periode : Jumat, 01/03/2024")));
    QCOMPARE(w->Q1->rowCount(), 3);
  }

  void depositVouchersOfTheChosenDivision() {
    run(QDate(2024, 3, 1), QDate(2024, 3, 2));
    // P005's customer brought 50 000 and 20 000; every voucher lists the same two lines.
    for (int tag : {2, 3, 4}) {
      const QString text = voucher(tag, 6);
      QVERIFY2(text.contains(QLatin1String("Bukti Setoran Sales / Devisi")), qPrintable(text));
      QVERIFY2(text.contains(Books::number("KM", midnight)), qPrintable(text));
      QVERIFY2(!text.contains(Books::number("KK", withoutContact)), qPrintable(text));
      const QString total = text.split(u'\n').filter(QStringLiteral("Total Setoran :")).value(0);
      QVERIFY2(total.contains(QLatin1String("70.000")), qPrintable(total));
      QVERIFY2(text.contains(QLatin1String("ADMIN")), qPrintable(text));
    }
    // A division without movements: no rows and a zero total.
    const QString empty = voucher(2, 4);
    QVERIFY(!empty.contains(Books::number("KM", midnight)));
    QVERIFY(empty.split(u'\n')
                .filter(QStringLiteral("Total Setoran :"))
                .value(0)
                .contains(QLatin1String(" 0")));
    QVERIFY(voucher(5, 6).isEmpty()); // another tag prints nothing
  }
};

QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"

#include "start/startup.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

class TestStartup : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void startsWithIndonesianLocaleAndShowsAWindow() {
    startup::prepareApplication(*qApp);
    QCOMPARE(QLocale().toString(1234567.5, 'f', 1), QStringLiteral("1.234.567,5"));
    auto window = startup::showFirstWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tokoria"));
  }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

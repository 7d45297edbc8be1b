#include "testdb.h"

#include <QtTest>

// The database records its release, so a later release can upgrade a live database in place.
class TestSchemaVersion : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void loadedDatabaseKnowsItsRelease() {
    const testdb::Params p = testdb::fresh();
    QCOMPARE(testdb::client(p, QStringLiteral("select count(*) from schema_version where versi >= 1;"))
                 .trimmed(),
             QStringLiteral("1"));
  }
};

QTEST_GUILESS_MAIN(TestSchemaVersion)
#include "tst_schemaversion.moc"

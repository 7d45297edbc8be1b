/*
 * Tests the shared dataset helpers against a fresh database whose table fmt holds one row with
 * numeric, text, date and time columns. initTestCase sets the Indonesian locale, the field
 * formatter and the message sink before anything else, because formatting and failure reports
 * depend on them. It also configures the connection c without connecting, and the datasets built
 * on it open it as they need. The tests then check the editing state, the field-format rules and
 * how openWithSql reports failures, with prompts caught by ScriptedPrompts.
 */
#include "common/datasethelpers.h"
#include "db/connection.h"
#include "scriptedprompts.h"
#include "testdb.h"
#include "ui/prompts.h"

#include <QLocale>
#include <QTest>

using Kind = ScriptedPrompts::Kind;

// The dataset routines every window uses.
class TestDatasetHelpers : public QObject {
  Q_OBJECT
  testdb::Params p;
  db::Connection c;

private Q_SLOTS:
  void initTestCase() {
    // The Indonesian locale makes "." the thousands separator and "," the decimal separator in
    // displayText.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    installFieldFormatter();
    // Helper failures are routed to ui::showMessage, which ScriptedPrompts captures in the tests
    // below.
    setDatasetHelperMessages(&ui::showMessage);
    p = testdb::fresh();
    testdb::admin(
        p,
        QStringLiteral(
            "create table fmt (Flag decimal(10,2), Nomor int, NOMOR_URUT int, IDBARANG int, id "
            "int, kecil smallint,"
            " nilai decimal(18,2), harga double, total bigint, nama varchar(20), tgl date, waktu "
            "datetime, jam time);"
            "insert into fmt values (1,2,3,4,5,6,1234567.25,7.5,8000,'x','2024-08-17','2024-08-17 "
            "09:05:00','10:30:00');"));
    // The table is made through the admin connection, so the test user must be granted access
    // before c can read it.
    testdb::grantTestObjects(p, {QStringLiteral("fmt")});
    db::ConnectionSettings s;
    s.host = p.host;
    s.port = p.port;
    s.database = p.database;
    s.user = p.user;
    s.password = p.password;
    c.setSettings(s);
  }

  void editingStateOfDatasetsAndSources() {
    // A null dataset or source reads as not editing rather than failing.
    QVERIFY(!isDataSetEditing(nullptr));
    QVERIFY(!isSourceEditing(nullptr));
    db::DataSource empty(QStringLiteral("dsKosong"));
    QVERIFY(!isSourceEditing(&empty));
    db::Dataset ds(nullptr, QStringLiteral("M"));
    ds.addField(QStringLiteral("a"), db::FieldType::Integer);
    openIfClosed(&ds);
    // openIfClosed accepts null and does nothing with it.
    openIfClosed(nullptr);
    db::DataSource source(QStringLiteral("dsM"), &ds);
    QVERIFY(!isDataSetEditing(&ds) && !isSourceEditing(&source));
    ds.append();
    QVERIFY(isDataSetEditing(&ds) && isSourceEditing(&source));
    // post leaves the append state and edit enters an editing state again, so both predicates turn
    // true once more.
    ds.post();
    ds.edit();
    QVERIFY(isDataSetEditing(&ds) && isSourceEditing(&source));
  }

  void fieldFormatsFollowNameAndType() {
    db::Dataset ds(&c, QStringLiteral("F"), QStringLiteral("select * from fmt"));
    ds.open();
    applyFieldFormats(QStringLiteral("#,.##"), QStringLiteral("dd/MM/yy"), QString(), ds);
    // The exact names "Nomor" and "id", the smallint column and the text and time columns get no
    // pattern, while "NOMOR_URUT" and "IDBARANG" do. The datetime column gets the date pattern, a
    // space and the empty time pattern.
    const QHash<QString, QString> expected{
        {"Flag", "#,.##"},  {"Nomor", ""}, {"NOMOR_URUT", "#,.##"}, {"IDBARANG", "#,.##"},
        {"id", ""},         {"kecil", ""}, {"nilai", "#,.##"},      {"harga", "#,.##"},
        {"total", "#,.##"}, {"nama", ""},  {"tgl", "dd/MM/yy"},     {"waktu", "dd/MM/yy "},
        {"jam", ""}};
    for (int i = 0; i < ds.fieldCount(); ++i)
      QVERIFY2(ds.field(i).displayFormat() == expected.value(ds.field(i).name()),
               qPrintable(ds.field(i).name() + QStringLiteral(": ") + ds.field(i).displayFormat()));
    // The lookup by "flag" finds the column "Flag", which the format pass has hidden.
    QVERIFY(!ds.field(QStringLiteral("flag")).isVisible());
    QVERIFY(ds.field(QStringLiteral("nilai")).isVisible());

    applyDefaultFormats(ds);
    QCOMPARE(ds.field(QStringLiteral("waktu")).displayFormat(), QStringLiteral("dd/MM/yyyy HH:mm"));
    QCOMPARE(ds.field(QStringLiteral("jam")).displayFormat(), QStringLiteral("HH:mm"));
    // Shown through the program's formatter, with Indonesian separators.
    QCOMPARE(ds.field(QStringLiteral("nilai")).displayText(), QStringLiteral("1.234.567,3"));
    QCOMPARE(ds.field(QStringLiteral("total")).displayText(), QStringLiteral("8.000"));
    QCOMPARE(ds.field(QStringLiteral("waktu")).displayText(), QStringLiteral("17/08/2024 09:05"));
    QCOMPARE(ds.field(QStringLiteral("id")).displayText(), QStringLiteral("5"));
    // Patterns stay with the fields when the dataset opens again.
    reopenDataSet(ds);
    QCOMPARE(ds.field(QStringLiteral("tgl")).displayFormat(), QStringLiteral("dd/MM/yyyy"));
  }

  void openWithSqlReportsFailuresAndReturnsRows() {
    ScriptedPrompts prompts;
    db::Dataset ds(&c, QStringLiteral("Q"));
    // openWithSql returns the number of rows: the one-row table united with itself gives 2.
    QCOMPARE(openWithSql(ds, QStringLiteral("select * from fmt union all select * from fmt")), 2);
    const QString bad = QStringLiteral("select * from tidak_ada");
    // On failure it returns 0, leaves the dataset closed and shows the failing SQL text as a
    // message.
    QCOMPARE(openWithSql(ds, bad), 0);
    QVERIFY(!ds.isActive());
    QCOMPARE(prompts.texts(Kind::Message), QStringList{bad});
    prompts.clear();
    db::Dataset memory(nullptr, QStringLiteral("M"));
    memory.addField(QStringLiteral("a"), db::FieldType::Integer);
    // A dataset without a connection gets a message and 0 rows but stays active.
    QCOMPARE(openWithSql(memory, QStringLiteral("select 1")), 0);
    QVERIFY(memory.isActive());
    QCOMPARE(prompts.texts(Kind::Message), QStringList{"Classtype dataset tidak di kenal"});
  }
};

QTEST_MAIN(TestDatasetHelpers)
#include "tst_datasethelpers.moc"

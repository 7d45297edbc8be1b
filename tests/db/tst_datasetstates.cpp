/*
 * Tests how a Dataset moves between its four states under each operation, driven by a table of
 * data rows. Each data row gives a start state, an operation, an optional before-event to abort
 * in, the events expected in order, the end state and the table's contents on the server.
 * operationInState builds the start state on a fresh dataset and only then attaches a Recorder, so
 * only the operation's own events are captured. init recreates satuan_t with three rows before
 * every test function. The remaining tests cover field-change announcements, what a rowRemoved
 * listener sees when a new row is dropped, and the post-error handlers.
 */
#include "db/dataset.h"
#include "dbfixture.h"

#include <QTest>

using namespace db;
using State = Dataset::State;

namespace {

// Records every event of a dataset by name, and throws Abort in the one named `abortIn`.
struct Recorder {
  // Event names in firing order, compared as a whole list against the expected column.
  QStringList events;
  // When empty, no handler throws; otherwise only the handler whose name equals it throws.
  QString abortIn;

  void attach(Dataset &ds) {
    // Captures this, so every handler writes into this Recorder; name points at a string literal,
    // so capturing the pointer by value stays valid.
    const auto on = [this](Event<Dataset &> &event, const char *name) {
      event.add([this, name](Dataset &) {
        // The name is appended before the throw, so an aborted event is still recorded as the last
        // entry, which is why each abort row ends with its before-event.
        events << QString::fromLatin1(name);
        if (abortIn == QLatin1String(name))
          throw Abort();
      });
    };
    on(ds.beforeOpen, "beforeOpen");
    on(ds.afterOpen, "afterOpen");
    on(ds.beforeClose, "beforeClose");
    on(ds.afterClose, "afterClose");
    on(ds.beforeInsert, "beforeInsert");
    on(ds.afterInsert, "afterInsert");
    on(ds.beforeEdit, "beforeEdit");
    on(ds.afterEdit, "afterEdit");
    on(ds.beforePost, "beforePost");
    on(ds.afterPost, "afterPost");
    on(ds.beforeCancel, "beforeCancel");
    on(ds.afterCancel, "afterCancel");
    on(ds.beforeDelete, "beforeDelete");
    on(ds.afterDelete, "afterDelete");
    on(ds.beforeRefresh, "beforeRefresh");
    on(ds.afterRefresh, "afterRefresh");
    on(ds.beforeScroll, "beforeScroll");
    on(ds.afterScroll, "afterScroll");
    on(ds.onNewRecord, "onNewRecord");
  }
};

// Gives the text used in the start and end columns; a value outside the four cases falls through
// to "?", which matches no expected end.
const char *stateName(State s) {
  switch (s) {
  case State::Inactive:
    return "inactive";
  case State::Browse:
    return "browse";
  case State::Edit:
    return "edit";
  case State::Insert:
    return "insert";
  }
  return "?";
}

} // namespace

// Every operation in every state: the events it fires, the state it leaves, and what reached the
// server; and an Abort thrown in each before-event, which must leave everything as it was.
class TestDatasetStates : public QObject {
  Q_OBJECT
  DbFixture f;

private Q_SLOTS:
  // Started once for the whole class; every test uses its connection.
  void initTestCase() { f.start(); }

  void init() {
    // Recreated before each test function so that nothing posted or deleted earlier carries over;
    // ids 1 to 3 are inserted explicitly, so the next auto-increment id is 4, as the added string
    // expects.
    f.admin(QStringLiteral(
        "drop table if exists satuan_t;"
        "create table satuan_t (id int auto_increment primary key, kode varchar(10) not null,"
        " nama varchar(40));"
        "insert into satuan_t (id, kode, nama) values "
        "(1,'PCS','Pieces'),(2,'BOX','Kotak'),(3,'LSN','Lusin');"));
    testdb::grantTestObjects(f.params, {QStringLiteral("satuan_t")});
  }

  void operationInState_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("abortIn");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("server"); // the table's rows afterwards, as "id:nama" joined by ','

    // Expected server contents: same is the untouched table, edited has row 1 renamed to Biji by
    // the edit-changed start, added has the insert-changed row posted as id 4, and deleted lacks
    // row 1, the current row after open.
    const QString same = QStringLiteral("1:Pieces,2:Kotak,3:Lusin");
    const QString edited = QStringLiteral("1:Biji,2:Kotak,3:Lusin");
    const QString added = QStringLiteral("1:Pieces,2:Kotak,3:Lusin,4:Baru");
    const QString deleted = QStringLiteral("2:Kotak,3:Lusin");
    auto row = [](const char *name, const char *start, const char *op, const char *abortIn,
                  QStringList events, const char *end, const QString &server) {
      QTest::newRow(name) << QString::fromLatin1(start) << QString::fromLatin1(op)
                          << QString::fromLatin1(abortIn) << events << QString::fromLatin1(end)
                          << server;
    };
    // The events of an append from browse: both before-events, then onNewRecord, then the
    // after-events; the abort rows cut this list at each of its first three names.
    const QStringList newRow{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert",
                             "afterScroll"};

    // Opening lands on the first row, so afterScroll follows afterOpen without any beforeScroll.
    row("open", "inactive", "open", "", {"beforeOpen", "afterOpen", "afterScroll"}, "browse", same);
    row("open, abort", "inactive", "open", "beforeOpen", {"beforeOpen"}, "inactive", same);
    row("close", "browse", "close", "", {"beforeClose", "afterClose"}, "inactive", same);
    row("close, abort", "browse", "close", "beforeClose", {"beforeClose"}, "browse", same);
    // A pending change is dropped by close without any post or cancel event, so the server keeps
    // same.
    row("close drops an edit", "edit-changed", "close", "", {"beforeClose", "afterClose"},
        "inactive", same);
    row("edit", "browse", "edit", "", {"beforeEdit", "afterEdit"}, "edit", same);
    row("edit, abort", "browse", "edit", "beforeEdit", {"beforeEdit"}, "browse", same);
    // An edit in Edit state fires nothing and keeps the change already made.
    row("edit while editing", "edit-changed", "edit", "", {}, "edit", same);
    row("append", "browse", "append", "", newRow, "insert", same);
    row("append, abort before insert", "browse", "append", "beforeInsert", {"beforeInsert"},
        "browse", same);
    row("append, abort before scroll", "browse", "append", "beforeScroll",
        {"beforeInsert", "beforeScroll"}, "browse", same);
    row("append, abort on new record", "browse", "append", "onNewRecord",
        {"beforeInsert", "beforeScroll", "onNewRecord"}, "browse", same);
    // A changed edit is posted before the append, so the post events come first; aborting in that
    // beforePost stops the append and leaves the edit pending.
    row("append posts a changed edit", "edit-changed", "append", "",
        QStringList{"beforePost", "afterPost"} + newRow, "insert", edited);
    row("append, abort in the post before it", "edit-changed", "append", "beforePost",
        {"beforePost"}, "edit", same);
    row("post in browse", "browse", "post", "", {}, "browse", same);
    row("post an edit", "edit-changed", "post", "", {"beforePost", "afterPost"}, "browse", edited);
    row("post an edit, abort", "edit-changed", "post", "beforePost", {"beforePost"}, "edit", same);
    row("post a new row", "insert-changed", "post", "", {"beforePost", "afterPost"}, "browse",
        added);
    row("post a new row, abort", "insert-changed", "post", "beforePost", {"beforePost"}, "insert",
        same);
    row("cancel an edit", "edit-changed", "cancel", "", {"beforeCancel", "afterCancel"}, "browse",
        same);
    row("cancel, abort", "edit-changed", "cancel", "beforeCancel", {"beforeCancel"}, "edit", same);
    row("cancel a new row", "insert-changed", "cancel", "", {"beforeCancel", "afterCancel"},
        "browse", same);
    row("cancel in browse", "browse", "cancel", "", {}, "browse", same);
    // The cursor moves after a delete, so the scroll events surround afterDelete; an abort in
    // beforeScroll keeps the row on the server.
    row("remove", "browse", "remove", "",
        {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}, "browse", deleted);
    row("remove, abort", "browse", "remove", "beforeDelete", {"beforeDelete"}, "browse", same);
    row("remove, abort before scroll", "browse", "remove", "beforeScroll",
        {"beforeDelete", "beforeScroll"}, "browse", same);
    // Removing an unposted new row acts as a cancel and fires only the cancel events.
    row("remove a new row cancels it", "insert-changed", "remove", "",
        {"beforeCancel", "afterCancel"}, "browse", same);
    row("next", "browse", "next", "", {"beforeScroll", "afterScroll"}, "browse", same);
    row("next, abort", "browse", "next", "beforeScroll", {"beforeScroll"}, "browse", same);
    row("next posts a changed edit", "edit-changed", "next", "",
        {"beforePost", "afterPost", "beforeScroll", "afterScroll"}, "browse", edited);
    // edit-unchanged calls edit without setting a value; moving away from it cancels instead of
    // posting.
    row("next cancels an unchanged edit", "edit-unchanged", "next", "",
        {"beforeCancel", "afterCancel", "beforeScroll", "afterScroll"}, "browse", same);
    row("next, abort in the post", "edit-changed", "next", "beforePost", {"beforePost"}, "edit",
        same);
    row("refresh", "browse", "refresh", "", {"beforeRefresh", "afterRefresh"}, "browse", same);
    row("refresh, abort", "browse", "refresh", "beforeRefresh", {"beforeRefresh"}, "browse", same);
    row("refresh posts a changed edit", "edit-changed", "refresh", "",
        {"beforePost", "afterPost", "beforeRefresh", "afterRefresh"}, "browse", edited);
  }

  void operationInState() {
    QFETCH(QString, start);
    QFETCH(QString, operation);
    QFETCH(QString, abortIn);
    QFETCH(QStringList, events);
    QFETCH(QString, end);
    QFETCH(QString, server);

    // A new dataset for each data row, so handlers and state from earlier rows are not carried
    // over.
    Dataset ds(f.connection.get(), QStringLiteral("SATUAN"),
               QStringLiteral("select * from satuan_t order by id"));
    ds.setUpdateTable(QStringLiteral("satuan_t"));
    // Every start except inactive opens first; the edit starts then edit the first row, and
    // insert-changed appends one.
    if (start != QLatin1String("inactive"))
      ds.open();
    if (start.startsWith(QLatin1String("edit"))) {
      ds.edit();
      if (start == QLatin1String("edit-changed"))
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Biji"));
    } else if (start == QLatin1String("insert-changed")) {
      ds.append();
      ds.setValue(QStringLiteral("kode"), QStringLiteral("BRU"));
      ds.setValue(QStringLiteral("nama"), QStringLiteral("Baru"));
    }
    // Snapshot for the abort check at the end; the value is read only when the dataset is active.
    const int rowsBefore = ds.rowCount();
    const int currentBefore = ds.currentRow();
    const QString valueBefore =
        ds.isActive() ? ds.value(QStringLiteral("nama")).toString() : QString();

    Recorder rec;
    rec.abortIn = abortIn;
    // Attached after the start state is built, so the events fired while reaching it are not
    // recorded.
    rec.attach(ds);
    try {
      if (operation == QLatin1String("open"))
        ds.open();
      else if (operation == QLatin1String("close"))
        ds.close();
      else if (operation == QLatin1String("edit"))
        ds.edit();
      else if (operation == QLatin1String("append"))
        ds.append();
      else if (operation == QLatin1String("post"))
        ds.post();
      else if (operation == QLatin1String("cancel"))
        ds.cancel();
      else if (operation == QLatin1String("remove"))
        ds.remove();
      else if (operation == QLatin1String("next"))
        ds.next();
      else if (operation == QLatin1String("refresh"))
        ds.refresh();
      // Reached only when the operation returned normally, which must mean no abort was asked for.
      QVERIFY2(abortIn.isEmpty(), "the Abort did not reach the caller");
    } catch (const Abort &) {
      QVERIFY2(!abortIn.isEmpty(), "an Abort came from nowhere");
    }
    QCOMPARE(rec.events, events);
    QCOMPARE(QString::fromLatin1(stateName(ds.state())), end);
    // Read through f.admin rather than the dataset, so this is what the server holds.
    QCOMPARE(f.admin(QStringLiteral(
                         "select group_concat(concat(id,':',nama) order by id) from satuan_t"))
                 .trimmed(),
             server);
    // Skipped when an abort leaves the dataset inactive, as in the open abort row.
    if (!abortIn.isEmpty() && ds.isActive()) {
      // Cancelled: the same rows, the same row, the same value.
      QCOMPARE(ds.rowCount(), rowsBefore);
      QCOMPARE(ds.currentRow(), currentBefore);
      QCOMPARE(ds.value(QStringLiteral("nama")).toString(), valueBefore);
    }
  }

  // onFieldChange fires after the value is stored, so the handler reads the new value through
  // d.value; names given as KODE or Nama are reported as the field's own name. An unknown field,
  // or a field set outside Edit or Insert, throws DbError.
  void fieldChangesAreAnnouncedWithTheField() {
    Dataset ds(f.connection.get(), QStringLiteral("SATUAN"),
               QStringLiteral("select * from satuan_t order by id"));
    ds.open();
    QStringList changes;
    ds.onFieldChange.add([&](Dataset &d, Field &fld) {
      changes << fld.name() + u'=' + d.value(fld.name()).toString();
    });
    // A value set from inside onNewRecord is announced as well.
    ds.onNewRecord.add(
        [](Dataset &d) { d.setValue(QStringLiteral("KODE"), QStringLiteral("NEW")); });
    ds.append();
    ds.field(QStringLiteral("Nama")).setValue(QStringLiteral("x"));
    QCOMPARE(changes, (QStringList{"kode=NEW", "nama=x"}));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue(QStringLiteral("tidak_ada"), 1));
    ds.cancel();
    QVERIFY_THROWS_EXCEPTION(DbError,
                             ds.setValue(QStringLiteral("nama"), QStringLiteral("no edit")));
  }

  // Sums over the rows (a grid's footer) are taken as rows come and go: a dropped new row must
  // already be gone from what they read, and so must its defaults.
  void aDroppedNewRowIsGoneForThoseWhoHearOfIt() {
    Dataset ds(f.connection.get(), QStringLiteral("SATUAN"),
               QStringLiteral("select * from satuan_t order by id"));
    ds.open();
    // Makes LSN current, so the cancel must bring the cursor back to it.
    ds.last();
    QStringList seen;
    // Records what a listener reads at the moment rowRemoved is emitted.
    connect(&ds, &Dataset::rowRemoved, this, [&](int) {
      QStringList codes;
      for (int r = 0; r < ds.rowCount(); ++r)
        codes << ds.valueAt(r, ds.field(QStringLiteral("kode")).index()).toString();
      seen << codes.join(u',') + u'/' + QLatin1String(stateName(ds.state()));
    });
    ds.onNewRecord.add(
        [](Dataset &d) { d.setValue(QStringLiteral("kode"), QStringLiteral("NEW")); });
    ds.append();
    QVERIFY(!ds.isModified()); // defaults are no change of the operator's
    ds.cancel();
    // A single entry from the cancel: the new row is already gone from the rows, its NEW default
    // with it, and the state is already browse when the signal is emitted.
    QCOMPARE(seen, QStringList{QStringLiteral("PCS,BOX,LSN/browse")});
    QCOMPARE(ds.value(QStringLiteral("kode")).toString(), QStringLiteral("LSN"));
  }

  void aFailedPostLeavesTheRowInEditAndTellsThePostErrorHandlers() {
    Dataset ds(f.connection.get(), QStringLiteral("SATUAN"),
               QStringLiteral("select * from satuan_t order by id"));
    ds.setUpdateTable(QStringLiteral("satuan_t"));
    ds.open();
    QList<int> codes;
    // Collects the code of each error handed to the post-error handlers.
    ds.onPostError.add([&](Dataset &, const DbError &e) { codes << e.code(); });
    ds.append();
    ds.setValue(QStringLiteral("id"), 2); // taken
    ds.setValue(QStringLiteral("kode"), QStringLiteral("X"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    // The handler ran once, and the row keeps its state and entered values so they can be
    // corrected.
    QCOMPARE(codes, QList<int>{1062});
    QCOMPARE(ds.state(), State::Insert);
    QCOMPARE(ds.value(QStringLiteral("kode")).toString(), QStringLiteral("X"));
    // A handler can make it silent.
    ds.onPostError.add([](Dataset &, const DbError &) { throw Abort(); });
    // With both handlers on the event, the second one's Abort reaches the caller in place of the
    // DbError.
    QVERIFY_THROWS_EXCEPTION(Abort, ds.post());
    QCOMPARE(ds.state(), State::Insert);
    // A null id leaves the key to the server, which gives 4 after rows 1 to 3.
    ds.setValue(QStringLiteral("id"), QVariant());
    ds.post();
    QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 4); // the server's auto-increment
  }
};

QTEST_GUILESS_MAIN(TestDatasetStates)
#include "tst_datasetstates.moc"

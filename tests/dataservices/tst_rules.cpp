/*
 * Tests the data module's dataset event handlers against a test database. The cases are a master
 * dataset wired the way the module's own datasets are, the registered editor that decides whether
 * a new row is kept, the tag that lets a single edit skip the editor, the deletion code with its
 * log table, the contact's address and person lists, and transaction lists that hand over to a
 * registered window. init starts the fixture before every test and recreates two small tables with
 * known rows, so each test sees the same starting data.
 */
#include "dataservices/windowregistry.h"
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/statusline.h"

#include <QTest>

using Kind = ScriptedPrompts::Kind;
using State = db::Dataset::State;

// The common rules of the shared datasets: connect first, the deletion code, the master data
// editor and the post follow-up, the quiet flag, and the transaction lists.
class TestRules : public QObject {
  Q_OBJECT
  DmFixture f;

  // A shared master dataset bound the way the master datasets are.
  db::Dataset *lokasi() {
    // The module is the dataset's parent, and every event is routed to the matching TDM handler;
    // afterInsert and afterEdit both go to DATAaEdit.
    auto *ds = new db::Dataset(&f.dm->server, QStringLiteral("LOKASI"),
                               QStringLiteral("Select * from lokasi_t order by id"), f.dm.get());
    ds->setUpdateTable(QStringLiteral("lokasi_t"));
    TDM &dm = *f.dm;
    ds->beforeOpen.add([&dm](db::Dataset &d) { dm.DATAbOpen(d); });
    ds->beforeInsert.add([&dm](db::Dataset &d) { dm.DATAbinsert(d); });
    ds->beforeEdit.add([&dm](db::Dataset &d) { dm.DATAbEdit(d); });
    ds->beforePost.add([&dm](db::Dataset &d) { dm.DATAbpost(d); });
    ds->afterInsert.add([&dm](db::Dataset &d) { dm.DATAaEdit(d); });
    ds->afterEdit.add([&dm](db::Dataset &d) { dm.DATAaEdit(d); });
    ds->afterPost.add([&dm](db::Dataset &d) { dm.DATAaPost(d); });
    ds->afterCancel.add([&dm](db::Dataset &d) { dm.DATAaCancel(d); });
    ds->beforeDelete.add([&dm](db::Dataset &d) { dm.DATAbdeleteEx(d); });
    ds->afterDelete.add([&dm](db::Dataset &d) { dm.DATAaDelete(d); });
    ds->onNewRecord.add([&dm](db::Dataset &d) {
      // Each new row takes its id from the module's counter for LOKASI_T. With rows 1 and 2
      // present, the editor test expects the new row to get id 3.
      d.setValue(QStringLiteral("id"), dm.nextId(QStringLiteral("LOKASI_T")));
    });
    return ds;
  }

private Q_SLOTS:
  void cleanup() { windows::clear(); } // openers hold on to the tests' own lists
  // lokasi_t has a virtual label column, so nama Cabang with kode CBG reads back as "Cabang
  // (CBG)". SYSTEM = 1 marks Gudang as the protected row, and tr_t holds a single PP transaction.
  void init() {
    f.start();
    f.admin(QStringLiteral(
        "create table lokasi_t (id int primary key, kode varchar(10), nama varchar(40), `SYSTEM` "
        "int default 0,"
        " label varchar(60) as (concat(nama,' (',kode,')')) virtual);"
        "insert into lokasi_t (id,kode,nama,`SYSTEM`) values "
        "(1,'GDG','Gudang',1),(2,'TK','Toko',0);"
        "create table tr_t (id int primary key, notrans varchar(30), kdtrans varchar(2));"
        "insert into tr_t values (1,'PP-0007','PP');"));
    // Grants the test user access to the two tables created here.
    testdb::grantTestObjects(f.params, {QStringLiteral("lokasi_t"), QStringLiteral("tr_t")});
  }

  void theEditorDecidesWhetherANewRowIsSaved_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves") << true;
    QTest::newRow("No cancels") << false;
  }
  // Appending hands the dataset to the registered editor, which fills the row and returns the
  // yes-or-no answer. Either way the dataset is back in Browse afterwards. Only on a yes does row
  // 3 exist on the server, the status panel report it, and the computed label come back from the
  // server. On a no, the list keeps its two rows.
  void theEditorDecidesWhetherANewRowIsSaved() {
    QFETCH(bool, saved);
    db::Dataset *ds = lokasi();
    QStringList editedIn;
    f.dm->registerEditor([&](db::Dataset &d) {
      editedIn << d.name();
      d.setValue(QStringLiteral("kode"), QStringLiteral("CBG"));
      d.setValue(QStringLiteral("nama"), QStringLiteral("Cabang"));
      return saved;
    });
    ds->open();
    ds->append();
    QCOMPARE(editedIn, QStringList{"LOKASI"});
    QCOMPARE(ds->state(), State::Browse);
    QCOMPARE(f.admin(QStringLiteral("select count(*) from lokasi_t where id = 3")),
             saved ? QStringLiteral("1") : QStringLiteral("0"));
    if (saved) {
      // Reported as saved once the post (and its follow-up) went through.
      QCOMPARE(ui::StatusLine::instance().text(6), QStringLiteral("LOKASI tersimpan"));
      QCOMPARE(ds->value(QStringLiteral("label")).toString(), QStringLiteral("Cabang (CBG)"));
    } else {
      QCOMPARE(ds->rowCount(), 2);
    }
  }

  // Setting the tag to 1 makes the next edit skip the editor and leaves the dataset in Edit for
  // the window to post. The tag drops back to 0 after that one edit, and cancelling clears it too.
  void theQuietFlagLetsAWindowSaveWithoutTheEditor() {
    db::Dataset *ds = lokasi();
    int editors = 0;
    f.dm->registerEditor([&](db::Dataset &) {
      ++editors;
      return true;
    });
    ds->open();
    ds->setTag(1);
    ds->edit();
    QCOMPARE(editors, 0);
    QCOMPARE(ds->tag(), 0); // cleared once
    QCOMPARE(ds->state(), State::Edit);
    ds->setValue(QStringLiteral("nama"), QStringLiteral("Gudang Utama"));
    ds->post();
    QCOMPARE(f.admin(QStringLiteral("select nama from lokasi_t where id=1")),
             QStringLiteral("Gudang Utama"));
    ds->setTag(1);
    ds->edit();
    ds->cancel();
    QCOMPARE(ds->tag(), 0); // after cancel too
  }

  // Row 1 is Toko (TK), row 0 is the protected Gudang (GDG). For the protected row the right code
  // is still logged as accepted before the refusal message appears, and the row is then kept.
  void deletingNeedsTheDeletionCodeAndProtectedRowsStay_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("logged"); // the code's use on record
    QTest::newRow("right code") << 1 << "hapus456" << true << QStringList()
                                << "hapus|diterima|LOKASI|kode = TK";
    QTest::newRow("wrong code") << 1 << "salah" << false << QStringList()
                                << "hapus|ditolak|LOKASI|kode = TK";
    QTest::newRow("protected row asks first, then refuses")
        << 0 << "hapus456" << false
        << QStringList{"Data terlindungi oleh system, tidak diperkenankan mengoreksi atau "
                       "menghapusnya"}
        << "hapus|diterima|LOKASI|kode = GDG";
  }
  // Each remove asks for one code, and the log table ends with one row of code, result, window
  // name and row description, along with the operator's name and workstation.
  void deletingNeedsTheDeletionCodeAndProtectedRowsStay() {
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(bool, deleted);
    QFETCH(QStringList, messages);
    QFETCH(QString, logged);
    db::Dataset *ds = lokasi();
    ds->open();
    ds->moveTo(row);
    ScriptedPrompts prompts;
    prompts.answerInput(code);
    if (deleted)
      ds->remove();
    else
      QVERIFY_THROWS_EXCEPTION(db::Abort, ds->remove());
    // A refused delete must leave both the list and the server with their two rows.
    QCOMPARE(ds->rowCount(), deleted ? 1 : 2);
    QCOMPARE(f.admin(QStringLiteral("select count(*) from lokasi_t")),
             deleted ? QStringLiteral("1") : QStringLiteral("2"));
    QCOMPARE(prompts.texts(Kind::Message), messages);
    QCOMPARE(f.admin(QStringLiteral(
                 "select concat_ws('|', kode, hasil, jendela, baris) from log_kode_supervisor")),
             logged);
    QCOMPARE(f.admin(QStringLiteral("select concat(operator, ' ', kdpc) from log_kode_supervisor")),
             f.dm->currentUserName() + u' ' + f.dm->workstationCode());
  }

  // Editing the contact opens the module's address and person lists for the current contact. next
  // moves to the second row, id 2, which becomes the lists' id parameter. Cancelling closes both
  // lists and clears the tag.
  void cancellingAContactClosesItsLists() {
    auto *kontak = new db::Dataset(&f.dm->server, QStringLiteral("SUPPLIER"),
                                   QStringLiteral("select * from lokasi_t"), f.dm.get());
    db::Dataset *alamat = f.dm->kontakalamat; // the module's own lists of the contact
    db::Dataset *person = f.dm->kontakperson;
    kontak->beforeEdit.add([this](db::Dataset &d) { f.dm->DATAbEditEx(d); });
    kontak->afterCancel.add([this](db::Dataset &d) { f.dm->DATAaCancel(d); });
    kontak->open();
    kontak->next();
    kontak->edit(); // the lists follow the contact being edited
    QVERIFY(alamat->isActive() && person->isActive());
    QCOMPARE(alamat->param(QStringLiteral("id")).toInt(), 2);
    kontak->setTag(1);
    kontak->cancel();
    QVERIFY(!alamat->isActive() && !person->isActive());
    QCOMPARE(kontak->tag(), 0);
  }

  // Editing a row of a transaction list, or appending to one, does not edit in place. It calls the
  // window registered for the list's code with the row's notrans, or an invalid value for a new
  // row, shown as "null". Both lists return to Browse, and the empty HU list keeps no appended
  // row.
  void aTransactionListOpensTheWindowOfItsCodeAndKeepsNoRow() {
    auto *pp = new db::Dataset(&f.dm->server, QStringLiteral("PP"),
                               QStringLiteral("select * from tr_t"), f.dm.get());
    auto *hu = new db::Dataset(&f.dm->server, QStringLiteral("HU"),
                               QStringLiteral("select * from tr_t where 1=0"), f.dm.get());
    for (db::Dataset *list : {pp, hu}) {
      list->afterInsert.add([this](db::Dataset &d) { f.dm->TRAfterInsert(d); });
      list->afterEdit.add([this](db::Dataset &d) { f.dm->TRAfterEdit(d); });
      list->open();
    }
    QStringList opened;
    auto opener = [&](const QString &code, const QVariant &number) {
      opened << code + u':' + (number.isValid() ? number.toString() : QStringLiteral("null"));
    };
    f.dm->registerTransactionWindow(QStringLiteral("PP"), opener);
    f.dm->registerTransactionWindow(QStringLiteral("HU"), opener);
    pp->edit();
    hu->append();
    QCOMPARE(opened, (QStringList{"PP:PP-0007", "HU:null"}));
    QCOMPARE(pp->state(), State::Browse);
    QCOMPARE(hu->state(), State::Browse);
    QCOMPARE(hu->rowCount(), 0);
  }
};

QTEST_MAIN(TestRules)
#include "tst_rules.moc"

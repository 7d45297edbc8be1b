/*
 * Tests the shared master datasets against the real schema through DmFixture. init closes every
 * direct child dataset of the module, cancelling any cached updates first. It also clears tags,
 * removes the editor and logs in budi as Administrator, so each test sets its own login and
 * editor. The editor is a callback installed with registerEditor and run when a row is appended or
 * edited. Returning true leaves the row saved, while false drops it. ScriptedPrompts records
 * messages, questions and input boxes and feeds them scripted answers, and admin runs SQL on the
 * server to arrange rows and check results.
 */
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/statusline.h"

#include <QRegularExpression>
#include <QTest>

using Kind = ScriptedPrompts::Kind;
using State = db::Dataset::State;

// The shared master datasets on the real schema: items staged through temp_barang, units,
// contacts staged through temp_kontak with their lists, the operator list and the stock status.
class TestMasterData : public QObject {
  Q_OBJECT
  DmFixture f;

  TDM &dm() { return *f.dm; }
  QString admin(const QString &sql) { return f.admin(sql); }

  // The master data editor as a test drives it: fills the row it is shown and saves.
  void editorSaves(const QVariantMap &values) {
    // values is captured by copy, so the callback stays valid after editorSaves returns. Each key
    // is set on the row being edited, and returning true lets the dataset save it.
    dm().registerEditor([values](db::Dataset &ds) {
      for (auto it = values.begin(); it != values.end(); ++it)
        ds.setValue(it.key(), it.value());
      return true;
    });
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // Group id 2 is the one a new item should inherit in the first test.
    admin(QStringLiteral("insert into brggolongan (id, kode, nama) values (2, 'SPR', 'SPAREPART')"));
  }
  void init() {
    // Every test starts with closed datasets, no editor and the administrator logged in.
    for (db::Dataset *ds : dm().findChildren<db::Dataset *>(QString(), Qt::FindDirectChildrenOnly)) {
      // Pending cached rows from an earlier test are cancelled before closing, so they cannot
      // carry into the next test.
      if (ds->cachedUpdates())
        ds->cancelUpdates();
      ds->close();
      // Later tests check that the tag returns to 0 after a save, so a tag left by an earlier test
      // must not remain.
      ds->setTag(0);
    }
    // An empty callback leaves no editor, so a test that does not register one sees no editing
    // step.
    dm().registerEditor({});
    f.login(QStringLiteral("budi"), QStringLiteral("Administrator"));
  }

  void aNewItemTakesTheCurrentGroupAndOneUnitContent() {
    dm().GOLBARANG->open();
    // Locating SPR makes it the current group, so a new item's idgol becomes 2.
    QVERIFY(dm().GOLBARANG->locate(QStringLiteral("kode"), QStringLiteral("SPR")));
    QVariantMap shown;
    dm().registerEditor([&](db::Dataset &ds) {
      for (const char *name : {"idgol", "isi", "aktif"})
        shown.insert(QString::fromLatin1(name), ds.value(QString::fromLatin1(name)));
      // Returning false drops the new row, so nothing reaches the server.
      return false;
    });
    dm().BARANG->open();
    dm().BARANG->append();
    QCOMPARE(shown.value("idgol").toInt(), 2);
    QCOMPARE(shown.value("isi").toInt(), 1);
    QCOMPARE(shown.value("aktif").toInt(), 1);
    QCOMPARE(dm().BARANG->state(), State::Browse); // not saved: the row went again
    QCOMPARE(dm().BARANG->rowCount(), 0);
  }

  // Another workstation's staged item (40) already left brg: the new number must pass it.
  void aNewItemIsNumberedPastItemsAndStagedItemsAndLeavesNoStagingRow() {
    // brg already holds id 7, and staged item 40 exists only in temp_barang after the delete, so
    // numbering must look at both tables.
    admin(QStringLiteral("insert into brg (id, kode, nama) values (7, 'ADA-7', 'Sudah ada');"
                         "insert into temp_barang (id, kode, nama) values (40, 'WS-2', 'Dari komputer lain');"
                         "delete from brg where id = 40;"));
    // A Supervisor is needed here, since an Administrator is refused when editing items.
    f.login(QStringLiteral("sari"), QStringLiteral("Supervisor"));
    editorSaves({{"kode", "BAN-01"}, {"nama", "Ban Dalam"}, {"merk", "IRC"}});
    dm().BARANG->open();
    dm().BARANG->append();
    QCOMPARE(dm().BARANG->state(), State::Browse);
    // 41 is one past the highest id over brg and temp_barang: max(7, 40) + 1.
    QCOMPARE(dm().BARANG->value("id").toInt(), 41);
    QCOMPARE(dm().BARANG->value("label").toString(), QStringLiteral("Ban Dalam (BAN-01)")); // read back
    QCOMPARE(admin(QStringLiteral("select concat(kode, '/', nama) from barang where id = 41")),
             QStringLiteral("BAN-01/Ban Dalam"));
    // The staging row used during the save is gone afterwards.
    QCOMPARE(admin(QStringLiteral("select count(*) from temp_barang where id = 41")), QStringLiteral("0"));

    // Changing it later goes the same way, the old code travelling with the row.
    editorSaves({{"kode", "BAN-02"}, {"nama", "Ban Dalam 17"}});
    // edit runs the editor again, which sets the new code and name and saves.
    dm().BARANG->edit();
    QCOMPARE(admin(QStringLiteral("select concat(kode, '/', nama) from barang where id = 41")),
             QStringLiteral("BAN-02/Ban Dalam 17"));
    // brg still holds only items 7 and 41, so the change updated item 41 rather than adding a
    // copy.
    QCOMPARE(admin(QStringLiteral("select count(*) from brg")), QStringLiteral("2"));
    QCOMPARE(admin(QStringLiteral("select count(*) from temp_barang where id = 41")), QStringLiteral("0"));
    QCOMPARE(dm().BARANG->value("label").toString(), QStringLiteral("Ban Dalam 17 (BAN-02)"));
  }

  // Only the Administrator row expects a refusal.
  void onlyASupervisorOrTheDeveloperEditsItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << "budi" << "Administrator" << false;
    QTest::newRow("supervisor") << "sari" << "Supervisor" << true;
    QTest::newRow("developer") << "DEVELOPER" << "DEVELOPER" << true;
  }
  void onlyASupervisorOrTheDeveloperEditsItems() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, allowed);
    // insert ignore is used because this runs once per data row and item 8 survives from the row
    // before.
    admin(QStringLiteral("insert ignore into brg (id, kode, nama) values (8, 'OLI-1', 'Oli Mesin')"));
    f.login(name, type);
    int editors = 0;
    dm().registerEditor([&](db::Dataset &) { ++editors; return false; });
    ScriptedPrompts prompts;
    dm().BARANG->open();
    QVERIFY(dm().BARANG->locate(QStringLiteral("kode"), QStringLiteral("OLI-1")));
    if (allowed)
      dm().BARANG->edit();
    else
      QVERIFY_THROWS_EXCEPTION(db::Abort, dm().BARANG->edit());
    QCOMPARE(editors, allowed ? 1 : 0);
    QCOMPARE(prompts.texts(Kind::Message),
             allowed ? QStringList() : QStringList{"User tidak tercatat untuk hak akses data ini"});
    // In both cases the dataset is back in Browse with the name unchanged, because the editor
    // returns false or never runs.
    QCOMPARE(dm().BARANG->state(), State::Browse);
    QCOMPARE(dm().BARANG->value("nama").toString(), QStringLiteral("Oli Mesin"));
  }

  // The unit list of a new item: the item has to be saved first.
  void addingAUnitToANewItemAsksToSaveTheItemFirst() {
    f.login(QStringLiteral("sari"), QStringLiteral("Supervisor"));
    ScriptedPrompts prompts;
    // The first question is answered No and the second Yes.
    prompts.answer(ui::Answer::No).answer(ui::Answer::Yes);
    bool refused = false;
    State itemAfterRefusal = State::Inactive, itemAfterYes = State::Inactive;
    QVariant unitItem, unitActive;
    dm().registerEditor([&](db::Dataset &item) {
      item.setValue("kode", "RANTAI-1");
      item.setValue("nama", "Rantai");
      try {
        // The item is still in Insert here, so adding a unit asks to save first; the No answer
        // makes append throw db::Abort.
        dm().barangsatuan->append();
      } catch (const db::Abort &) {
        refused = true;
      }
      itemAfterRefusal = item.state();
      // With Yes the item is saved and reopened for editing, and the new unit row takes the item's
      // id and aktif 1.
      dm().barangsatuan->append();
      itemAfterYes = item.state();
      unitItem = dm().barangsatuan->value("id");
      unitActive = dm().barangsatuan->value("aktif");
      dm().barangsatuan->setValue("idsatuan", 3);
      dm().barangsatuan->setValue("isi", 12);
      dm().barangsatuan->setValue("jual1", 150000);
      return true;
    });
    dm().BARANG->open();
    dm().BARANG->append();
    QVERIFY(refused);
    QCOMPARE(itemAfterRefusal, State::Insert);
    QCOMPARE(itemAfterYes, State::Edit); // saved, and open again for the editor
    const QString id = admin(QStringLiteral("select id from brg where kode = 'RANTAI-1'"));
    QCOMPARE(unitItem.toString(), id);
    QCOMPARE(unitActive.toInt(), 1);
    QCOMPARE(prompts.texts(Kind::Question),
             QStringList(2, QStringLiteral("Untuk Menambahkan Satuan, Data Harus disimpan terlebih dahulu..., Lanjutkan?")));
    // The editor's save posted the unit with the item, and no staging row is left.
    QCOMPARE(admin(QStringLiteral("select concat(idsatuan, '/', round(isi), '/', round(jual1)) from brgsatuan where id = ") + id),
             QStringLiteral("3/12/150000"));
    QCOMPARE(admin(QStringLiteral("select count(*) from temp_barang where id = ") + id), QStringLiteral("0"));
    // The tag is back to 0 once the editor's save has finished.
    QCOMPARE(dm().BARANG->tag(), 0);
  }

  void aSystemUnitAsksForTheDeletionCodeThenRefuses() {
    ScriptedPrompts prompts;
    // The deletion code is scripted, but PCS is a system unit, so remove still refuses after the
    // code has been asked for.
    prompts.answerInput(QStringLiteral("hapus456"));
    dm().SATUAN->open();
    QVERIFY(dm().SATUAN->locate(QStringLiteral("satuan"), QStringLiteral("PCS")));
    QVERIFY_THROWS_EXCEPTION(db::Abort, dm().SATUAN->remove());
    // The first prompt is the input box, with an empty text and the caption checked below.
    QCOMPARE(prompts.shown().first().kind, Kind::Input);
    QCOMPARE(prompts.shown().first().text, QString());
    QCOMPARE(prompts.shown().first().caption, QStringLiteral("Masukkan kode penghapusan"));
    QCOMPARE(prompts.texts(Kind::Message),
             QStringList{"Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya"});
    // The protected unit is still on the server.
    QCOMPARE(admin(QStringLiteral("select count(*) from satuan where satuan = 'PCS'")), QStringLiteral("1"));
  }

  void aNewContactGetsTheFlagsAndTypeOfItsList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("flags"); // c s p as stored
    QTest::newRow("all contacts") << "KONTAK" << "1 1 1";
    QTest::newRow("suppliers") << "SUPPLIER" << "0 1 0";
    QTest::newRow("customers") << "CUSTOMER" << "1 0 0";
    QTest::newRow("employees") << "PEGAWAI" << "0 0 1";
  }
  void aNewContactGetsTheFlagsAndTypeOfItsList() {
    QFETCH(QString, list);
    QFETCH(QString, flags);
    // The list dataset is found by its name, which also becomes the contact's tipe.
    db::Dataset *ds = dm().dataset(list);
    QVERIFY(ds);
    const QString kode = QStringLiteral("K-") + list;
    editorSaves({{"kode", kode}, {"nama", QString("Kontak " + list)}});
    ds->open();
    ds->append();
    QCOMPARE(ds->state(), State::Browse);
    const QString id = ds->value("id").toString();
    // For the suppliers row the expected text is "0 1 0 SUPPLIER 1": the c, s and p flags, the
    // type named after the list, then aktif.
    QCOMPARE(admin(QStringLiteral("select concat_ws(' ', c, s, p, tipe, aktif) from ktk where id = ") + id),
             flags + u' ' + list + QStringLiteral(" 1"));
    QCOMPARE(admin(QStringLiteral("select kode from ktk where id = ") + id), kode);
    // The staging row used for the save is removed.
    QCOMPARE(admin(QStringLiteral("select count(*) from temp_kontak")), QStringLiteral("0"));
    // the contact's addresses and channels follow the new contact
    QCOMPARE(dm().kontakalamat->param("id").toString(), id);
    QCOMPARE(dm().kontakperson->param("id").toString(), id);
  }

  // The contact page stores a new contact's code at once (quietly, without the editor) and may
  // then be cancelled: the contact stays, its staging row does not.
  void aQuietlySavedContactLeavesNoStagingRow() {
    int editors = 0;
    dm().registerEditor([&](db::Dataset &ds) {
      ++editors;
      ds.setValue("kode", "DIAM-1");
      // Tag 1 and the post store the contact at once, and edit reopens the row, so the false
      // return abandons only the reopened edit.
      ds.setTag(1);
      ds.post();
      ds.edit();
      return false;
    });
    dm().CUSTOMER->open();
    dm().CUSTOMER->append();
    QCOMPARE(editors, 1);
    QCOMPARE(admin(QStringLiteral("select count(*) from ktk where kode = 'DIAM-1'")), QStringLiteral("1"));
    QCOMPARE(admin(QStringLiteral("select count(*) from temp_kontak")), QStringLiteral("0"));
    // The tag is cleared afterwards, as after a normal save.
    QCOMPARE(dm().CUSTOMER->tag(), 0);
  }

  // A contact's row is read back from the server by the key of its list: KONTAK by ID, the
  // three role lists by KODE.
  void contactRowsAreReadBackByTheKeyOfTheirList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("byKode");
    QTest::newRow("suppliers") << "SUPPLIER" << true;
    QTest::newRow("customers") << "CUSTOMER" << true;
    QTest::newRow("employees") << "PEGAWAI" << true;
    QTest::newRow("all contacts") << "KONTAK" << false;
  }
  void contactRowsAreReadBackByTheKeyOfTheirList() {
    QFETCH(QString, list);
    QFETCH(bool, byKode);
    const QString kode = QStringLiteral("RB-") + list;
    // The contact is flagged in all three roles, so each list holds it.
    admin(QStringLiteral("insert into ktk (id, kode, nama, c, s, p) values (300, '%1', 'Lama', 1, 1, 1);"
                         "insert into ktkinfo (id) values (300);").arg(kode));
    db::Dataset *ds = dm().dataset(list);
    ds->open();
    QVERIFY(ds->locate(QStringLiteral("kode"), kode));
    // The server renumbers the contact and renames it; the row knows only its old id.
    admin(QStringLiteral("update ktk set id = 301, nama = 'Baru' where id = 300"));
    if (byKode) {
      ds->refreshRecord();
      QCOMPARE(ds->value("id").toInt(), 301);
      QCOMPARE(ds->value("label").toString(), "Baru (" + kode + u')');
    } else {
      // KONTAK still asks for id 300, which no longer exists on the server, so reading it back
      // raises db::DbError.
      QVERIFY_THROWS_EXCEPTION(db::DbError, ds->refreshRecord());
    }
    // Each data row reuses id 300, so the renumbered contact is removed before the next row runs.
    admin(QStringLiteral("delete from ktk where id = 301"));
  }

  // Channels of one contact are saved one after the other; each needs a number of its own.
  void aContactTakesSeveralChannels() {
    // An existing channel with id 2 under contact 1 forces each new channel to take a number past
    // it and distinct from the other.
    admin(QStringLiteral("insert into ktkkontak (id, idkontak, tipekontak, uraian) values (2, 1, 5, 'umum@toko.id')"));
    db::Dataset &persons = *dm().kontakperson;
    // Parameter id 1 ties the channel list to contact 1, so appended rows belong to it.
    persons.setParam(QStringLiteral("id"), 1);
    persons.open();
    for (const char *number : {"0812-1111", "0813-2222"}) {
      persons.append();
      persons.setValue("tipekontak", 1);
      persons.setValue("uraian", QString::fromLatin1(number));
      persons.post();
    }
    // Ordered by id, the existing channel comes first and the two new ones follow in the order
    // they were posted.
    QCOMPARE(admin(QStringLiteral("select group_concat(uraian order by id) from ktkkontak where idkontak = 1")),
             QStringLiteral("umum@toko.id,0812-1111,0813-2222"));
  }

  void anOperatorIsSavedOnlyWithAPassword() {
    f.login(QStringLiteral("sari"), QStringLiteral("Supervisor"));
    db::Dataset &ops = dm().DATALOGIN;
    ops.open();
    ops.append();
    ops.setValue("namauser", "rudi");
    ops.setValue("tipe", "Gudang");
    ScriptedPrompts prompts;
    // Three inputs are scripted, one for each post: cancelled, blanks only, then a real password.
    prompts.cancelInput().answerInput(QStringLiteral("   ")).answerInput(QStringLiteral("Rudi-77"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, ops.post()); // cancelled
    QVERIFY_THROWS_EXCEPTION(db::Abort, ops.post()); // blanks only
    // After both refusals the row is still in Insert, so post can be tried again.
    QCOMPARE(ops.state(), State::Insert);
    QCOMPARE(prompts.texts(Kind::Message), QStringList(2, QStringLiteral("Kata Kunci Belum dibuat")));
    QCOMPARE(prompts.shown().first().caption, QStringLiteral("Password"));
    QCOMPARE(prompts.shown().first().text, QStringLiteral("Masukkan Password"));
    ops.post();
    // The new operator is checked on the server only after applyUpdates has sent the posted row.
    ops.applyUpdates();
    // The new operator logs in: the login query decrypts what the server stored.
    QCOMPARE(admin(QStringLiteral("select count(*) from (select operator.*, aes_decrypt(katakunci,unhex(SHA2('qarvelt',512))) pw\n"
                                  "from operator ) l where namauser = 'rudi' and pw = 'Rudi-77'")),
             QStringLiteral("1"));
    // No stored katakunci equals the typed password, so the server holds it only in its encrypted
    // form.
    QCOMPARE(admin(QStringLiteral("select count(*) from operator where katakunci = 'Rudi-77'")), QStringLiteral("0"));
  }

  void onlyASupervisorOrTheDeveloperChangesOperators() {
    db::Dataset &ops = dm().DATALOGIN;
    ops.open();
    ScriptedPrompts prompts;
    // budi, the Administrator logged in by init, is refused for all three actions with the same
    // message each time.
    QVERIFY_THROWS_EXCEPTION(db::Abort, ops.append());
    QVERIFY_THROWS_EXCEPTION(db::Abort, ops.edit());
    QVERIFY_THROWS_EXCEPTION(db::Abort, ops.remove());
    QCOMPARE(prompts.texts(Kind::Message),
             QStringList(3, QStringLiteral("Operator tidak dijinkan menambah dan menghapus data ini")));
    QCOMPARE(ops.state(), State::Browse);
  }

  void thePriceLevelNamesLabelThePrices() {
    dm().HJUAL1 = QStringLiteral("Eceran");
    dm().HJUAL2 = QStringLiteral("Bengkel");
    dm().HJUAL3 = QStringLiteral("Sales");
    dm().HJUAL4 = QStringLiteral("Grosir");
    dm().HJUAL5 = QStringLiteral("Member");
    // Both the item dataset and the unit dataset label jual1 to jual5 with the five level names
    // assigned above.
    for (db::Dataset *ds : {dm().BARANG, dm().barangsatuan}) {
      ds->open();
      QStringList labels;
      for (int i = 1; i <= 5; ++i)
        labels << ds->field(QStringLiteral("jual%1").arg(i)).displayLabel();
      QCOMPARE(labels, (QStringList{"Eceran", "Bengkel", "Sales", "Grosir", "Member"}));
    }
  }

  void refreshingTheStockTellsWhen() {
    QStringList texts;
    auto c = connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, this, [&](int p) {
      // Only message panel changes are recorded; changes to other panels are ignored.
      if (p == ui::StatusLine::MessagePanel)
        texts << ui::StatusLine::instance().text(p);
    });
    dm().stok->open();
    dm().stok->refresh();
    disconnect(c);
    // The refresh posts exactly two messages: one when it starts and one ending with a date of
    // two, two and four digits and an hours:minutes time, with no space after "Update".
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.first(), QStringLiteral("Merefresh Keseluruhan Stok Barang"));
    QVERIFY2(QRegularExpression(QStringLiteral("^Stok Update\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(texts.last()).hasMatch(),
             qPrintable(texts.last()));
  }
};

QTEST_MAIN(TestMasterData)
#include "tst_masterdata.moc"

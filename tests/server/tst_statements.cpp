/*
 * Runs the SQL that the client's windows and data module send against a freshly built demo shop
 * database and fails a test slot when any statement does not go through. initTestCase opens one
 * SqlSession and one StatementRunner on it and seeds named parameters that the statements bind by
 * name. Each slot sets any further parameters it needs and passes a list of named statements to
 * check. The runner and its parameters persist from slot to slot, so a later slot can reuse values
 * an earlier one set, and some slots reset the same names (KODE, NOTRANS, idtrans). Several slots
 * create tickets through the server's calltrans, callkas and callpoin calls and then work on the
 * rows these return. In each statement triple, the last field is true on reads that are meant to
 * find demo rows and on the ticket-returning CALLs, and false on writes and on reads that may come
 * back empty.
 */
#include "statements.h"

#include <QtTest>

// Every statement the windows and the data module send, run as the client's account against the
// demo shop with sample parameters: selects return, writes succeed. Statements that another
// database's syntax would break are written as the client sends them to this server (CONCAT for
// "||", CALL for "Execute Procedure", the pivot macro replaced by its text).
class TestStatements : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest runs these private slots in the order they are declared here. It runs initTestCase
  // before all of them and cleanupTestCase after them, so every later slot finds the runner seeded
  // and can reuse parameters that earlier slots left behind.
  void initTestCase();
  void masterDataAndLookups();
  void accountsMenusAndAccess();
  void ticketsAndWorkingRows();
  void stockWindows();
  void cashAndCreditWindows();
  void reportsAndLists();
  void storedReportsRunWithTheirParameters();
  void postingAndTools();
  void cleanupTestCase();

private:
  // Connection parameters of the demo database made in initTestCase. The session is opened with
  // them.
  testdb::Params m_db;
  // Owned by the test. The runner below holds a reference to this session, so the session must
  // outlive the runner.
  SqlSession *m_session = nullptr;
  // Owned by the test. It binds the named parameters set through set() and setNull() into each
  // statement it runs.
  StatementRunner *m_run = nullptr;
  // Runs the whole list and reports every failure at once, one per line, in the QVERIFY2 message.
  // QVERIFY2 returns only from check and not from the calling slot, so a slot whose first batch
  // fails still goes on to run its next batch.
  void check(const QList<ClientStatement> &statements) {
    const QStringList failures = m_run->run(statements);
    // The joined list goes through qPrintable because QVERIFY2 takes a C string. On an empty list
    // the check passes and prints nothing.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }
};

// How the windows read operators: every column but the password, which they only write.
#define OPERATOR_SELECT                                                                            \
  "select `id`, `namauser`, `tipe`, `aktif`, `edl`, `settingdata`, `ad`, `mk`, `pd`, `sp`, "       \
  "`ksr`, `system`, "                                                                              \
  "cast(null as char(100)) as katakunci, operator_bersandi(`id`) as adasandi from operator"

// Builds the database, the session and the runner in that order, because the runner needs the
// session and the session needs the parameters. It then seeds the parameters the windows bind.
// Several values are set under more than one name, because different windows spell the same
// parameter differently.
void TestStatements::initTestCase() {
  // Later slots insert rows with fixed keys such as 9001, 99, 'UJI' and '430.09', and they depend
  // on the demo data this call provides.
  m_db = testdb::freshDemo();
  m_session = new SqlSession(m_db);
  m_run = new StatementRunner(*m_session);
  SqlSession &s = *m_session;
  // RINA is the account the windows log in as. The same name also appears literally in statements
  // such as DATALOGIN and getmenu.
  m_run->set(QStringLiteral("OPR"), QStringLiteral("RINA"));
  m_run->set(QStringLiteral("OPERATOR"), QStringLiteral("RINA"));
  // Workstation code K01, which is also passed literally to calltrans, callkas and callpoin
  // further down.
  m_run->set(QStringLiteral("kdpc"), QStringLiteral("K01"));
  m_run->set(QStringLiteral("KLIEN"), QStringLiteral("K01"));
  // A date range wide enough to cover any demo date. Statements cast these ISO strings on the
  // server, as in cast(:tgl2 as date).
  m_run->set(QStringLiteral("TGL1"), QStringLiteral("2000-01-01"));
  m_run->set(QStringLiteral("TGL2"), QStringLiteral("2099-12-31"));
  // scalar returns the first value as text, here the lowest item id. ticketsAndWorkingRows later
  // replaces it with the id of item OL0001.
  m_run->set(QStringLiteral("idbarang"), s.scalar(QStringLiteral("select min(id) from brg")));
  // Takes the lowest unit of that same lowest item, so the "unit content" lookup on id plus
  // idsatuan names a brgsatuan row that exists.
  m_run->set(QStringLiteral("idsatuan"),
             s.scalar(QStringLiteral(
                 "select min(idsatuan) from brgsatuan where id = (select min(id) from brg)")));
  // Location 1 under both names. The working-row inserts also write IDLOKASI = 1 literally.
  m_run->set(QStringLiteral("idlokasi"), QStringLiteral("1"));
  m_run->set(QStringLiteral("lokasi"), QStringLiteral("1"));
  // The lowest contact flagged as a customer (c = 1) whose code starts with C. KONTAK below runs
  // the same query, so both names hold the same id.
  m_run->set(QStringLiteral("idkontak"),
             s.scalar(QStringLiteral("select min(id) from ktk where c = 1 and kode like 'C%'")));
  m_run->set(QStringLiteral("KONTAK"),
             s.scalar(QStringLiteral("select min(id) from ktk where c = 1 and kode like 'C%'")));
  // The lowest contact flagged as an employee (p = 1). KASPERDEV also binds this value as its
  // division filter iddevisi = :idpegawai.
  m_run->set(QStringLiteral("idpegawai"),
             s.scalar(QStringLiteral("select min(id) from ktk where p = 1")));
  // Account 110.01 under three names. postingAndTools also writes this account as the cash
  // voucher's REK_KAS.
  m_run->set(QStringLiteral("REK"), QStringLiteral("110.01"));
  m_run->set(QStringLiteral("REKKAS"), QStringLiteral("110.01"));
  m_run->set(QStringLiteral("NOREK"), QStringLiteral("110.01"));
}

// The runner is deleted before the session it references, which is the reverse of the order in
// which initTestCase created them.
void TestStatements::cleanupTestCase() {
  delete m_run;
  delete m_session;
}

// Master data, lookups and operator accounts come first. The second batch then covers the staging
// writes for items and contacts, which the data module sends with parameters built from column
// lists.
void TestStatements::masterDataAndLookups() {
  // The operator writes run in the order insert, update, delete, all on namauser 'UJI', so the
  // table ends as it began. The update reads its id through the derived table x because MySQL
  // refuses a subquery that selects directly from the table being updated. The doubled quote in
  // 'Pak''s' checks that a brand with an apostrophe stays one literal. OPERATOR_SELECT always
  // returns a null katakunci and reports only whether a password exists.
  check({
      {"DATALOGIN", OPERATOR_SELECT " where id = masuk_operator('RINA', 'rina123')", true},
      {"DOPERATOR", OPERATOR_SELECT " where namauser=:OPR", true},
      {"DATALOGIN supervisor", OPERATOR_SELECT " where namauser not like 'DEVELOPER'", true},
      {"DATALOGIN operator", OPERATOR_SELECT " where namauser = 'RINA'", true},
      {"oprkey", "select cek_kode('hapus', 'HAPUS') as hasil", true},
      {"operator insert",
       "insert into operator (`namauser`, `tipe`, `aktif`, `edl`, `settingdata`, `ad`, `mk`, `pd`, "
       "`sp`, `ksr`, `system`, katakunci) values ('UJI', 'Gudang', ifnull(null, 1), ifnull(null, "
       "0), "
       "0, 0, 0, 0, 0, 0, 0, 'uji-1')",
       false},
      {"operator update",
       "update operator set `namauser` = 'UJI', `tipe` = 'Kasir', katakunci = null "
       "where id = (select id from (select id from operator where namauser = 'UJI') x)",
       false},
      {"operator delete", "delete from operator where namauser = 'UJI'", false},
      {"HARGA", "Select * from harga", true},
      {"A1", "select * from v_wilayah", true},
      {"nextItemId",
       "select max(id) from (select max(id) id from brg  union all select max(id) id from "
       "temp_barang) x",
       true},
      {"nextContactId",
       "select max(id) from (select max(id) id from ktk union all select max(id) id from "
       "temp_kontak) x",
       true},
      {"nextId satuan", "Select Max(id) from satuan", true},
      {"nextId golongan", "Select Max(id) from baranggolongan", true},
      {"nextId lokasi", "Select Max(id) from lokasi", true},
      {"nextId harta", "Select Max(id) from harta", true},
      {"nextId ktk", "Select Max(id) from ktk", true},
      {"nextId ktkalamat", "Select Max(id) from ktkalamat", true},
      {"nextId klien", "Select Max(id) from klien", true},
      {"KLIEN", "Select * from klien", true},
      {"PC", "select * from klien where KLIEN=:KLIEN", true},
      {"ExJenis", "select distinct Jenis from barang where Jenis <> ''", true},
      {"ExKelompok", "select distinct kelompok from barang where kelompok <> ''", true},
      {"ExGolongan", "select distinct Golongan from barang where Golongan <> ''", true},
      {"ExMerk2", "select distinct Merk from barang where Merk <> ''", true},
      {"BARANG",
       "select barang.*, stok / coalesce(isi,1) stokbuku, concat(nama,' (',KODE,')') label from "
       "barang\nwhere aktif = 1",
       true},
      {"BARANG refresh",
       "select barang.*, stok / coalesce(isi,1) stokbuku, concat(nama,' (',KODE,')') label from "
       "barang where id = :idbarang;",
       true},
      {"barangsatuan", "select * from brgsatuan where id = :idbarang", true},
      {"GOLBARANG", "Select * from brggolongan", true},
      {"SATUAN", "select * from satuan", true},
      {"KONTAK", "select kontak.*, concat(nama,' (',kode,')') label from kontak", true},
      {"KONTAK refresh",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nWHERE ID = :idkontak", true},
      {"PEGAWAI",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nWHERE P = 1 and aktif = 1;",
       true},
      {"CUSTOMER",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nWHERE C = 1 and aktif = 1;",
       true},
      {"SUPPLIER",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nWHERE S = 1 and aktif = 1;",
       true},
      {"SUPPLIER refresh",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nwhere KODE = 'S001'", true},
      {"kontakalamat", "select * from ktkalamat where idkontak = 40", true},
      {"kontakperson", "select * from ktkkontak where idkontak = :idkontak", true},
      {"stok", "select * from stok", false},
      {"LOKASI", "Select * from lokasi", true},
      {"VLOKASI", "Select * from lokasi where AKTIF = 1;", true},
      {"HARTA", "Select * from harta", true},
      {"DATALOGIN", OPERATOR_SELECT, true},
      {"unit content", "select isi from brgsatuan where id = :idbarang and idsatuan = :idsatuan",
       true},
      {"Detail",
       "Select d.*,b.GOLONGAN, b.JENIS, b.KELOMPOK, b.MERK from Detail d inner join barang b on "
       "b.kode=d.kode where notrans = 'PJ-0000'",
       false},
      {"points by brand",
       "update brgsatuan set poin = 5 where id in (select id from brg where merk = 'Aspira')",
       false},
      {"points, quoted brand",
       "update brgsatuan set poin = 5 where id in (select id from brg where merk = 'Pak''s')",
       false},
  });

  // Staging writes as the data module sends them, then its clean-up and the deletes.
  m_run->set(QStringLiteral("id"), QStringLiteral("9001"));
  // kode and Old_kode hold the same code, so the update variant stages a row whose old code equals
  // its new code.
  m_run->set(QStringLiteral("kode"), QStringLiteral("TST-01"));
  m_run->set(QStringLiteral("Old_kode"), QStringLiteral("TST-01"));
  m_run->set(QStringLiteral("nama"), QStringLiteral("Barang Uji"));
  // The staging column order. It is split on exactly ", ", so each name must be followed by a
  // comma and one space. idgol must stay first (see the removeFirst below).
  const char *itemColumns =
      "idgol, kode, nama, merk, golongan, kelompok, jenis, aktif, defsatuan, deskripsi, gambar, "
      "kd, kg, pembagi, qtydos, hdasar, stokminimal, supplier, minimal, stok, rak, isi, beli, "
      "jual, jual1, jual2, jual3, jual4, jual5, markupbeli, markup1, markup2, markup3, markup4, "
      "markup5, poin";
  // Yields 36 names. Each name becomes a placeholder, an assignment and, except kode and nama, a
  // NULL parameter.
  const QStringList cols = QString::fromLatin1(itemColumns).split(QStringLiteral(", "));
  // Every column except kode and nama starts as NULL, so the insert writes only the handful of
  // values set next.
  for (const QString &c : cols)
    if (!QStringList{QStringLiteral("kode"), QStringLiteral("nama")}.contains(c))
      m_run->setNull(c);
  // The few non-null values: group 1, default unit 1, active, purchase price 10000, unit content
  // 1.
  m_run->set(QStringLiteral("idgol"), QStringLiteral("1"));
  m_run->set(QStringLiteral("defsatuan"), QStringLiteral("1"));
  m_run->set(QStringLiteral("aktif"), QStringLiteral("1"));
  m_run->set(QStringLiteral("beli"), QStringLiteral("10000"));
  m_run->set(QStringLiteral("isi"), QStringLiteral("1"));
  // updatesOld is the update list plus the oldkode assignment, used by the second staging
  // statement.
  QStringList values, updates, updatesOld;
  // For each column c this produces ":c" for VALUES and "c = :c" for the duplicate-key branch. For
  // example, idgol gives ":idgol" and "idgol = :idgol".
  for (const QString &c : cols) {
    values << QLatin1Char(':') + c;
    updates << c + QStringLiteral(" = :") + c;
  }
  // This relies on idgol being the first entry of itemColumns. If it were moved, a different
  // column would silently be dropped from the update.
  updates.removeFirst(); // idgol is not updated
  updatesOld = updates;
  // Index 1 places "oldkode=:old_kode" right after "kode = :kode", which is at index 0 once idgol
  // is removed.
  updatesOld.insert(1, QStringLiteral("oldkode=:old_kode"));
  // Inserts id plus the 36 columns. When id 9001 already exists, the ON DUPLICATE KEY UPDATE
  // branch rewrites the row instead of failing. The three-string arg fills %1, %2 and %3 in a
  // single pass.
  const QString insert =
      QStringLiteral(
          "INSERT INTO temp_barang\n(id, %1)\nVALUES\n(:id, %2)\nON DUPLICATE KEY UPDATE\n%3")
          .arg(cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
               updates.join(QStringLiteral(", ")));
  // The same statement with oldkode bound from :Old_kode ahead of id, which is the form sent when
  // an existing code is edited.
  const QString update =
      QStringLiteral("INSERT INTO temp_barang\n(oldkode, id, %1)\nVALUES\n(:Old_kode, :id, %2)\nON "
                     "DUPLICATE KEY UPDATE\n%3")
          .arg(cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
               updatesOld.join(QStringLiteral(", ")));
  // Each statement is converted once and held in a named local, so the constData() pointers passed
  // to check below stay valid while it runs.
  const QByteArray insertSql = insert.toUtf8(), updateSql = update.toUtf8();

  // 30 contact columns. Unlike the item list, every one of them, kode included, is rewritten on a
  // duplicate key.
  const char *contactColumns =
      "kode, nama, c, s, p, golongan, jabatan, perusahaan, defalamat, alamat, kota, idprovinsi, "
      "idkabupaten, iddesa, tipealamat, alamat_lama, idkecamatan, aktif, iddevisi, "
      "prosentase_sales, hutang, piutang, saldo_awal, saldo, plafon, tipe, alamat_kirim, "
      "defkontak, tipekontak, uraian";
  const QStringList ccols = QString::fromLatin1(contactColumns).split(QStringLiteral(", "));
  QStringList cvalues, cupdates;
  // A c_ prefix keeps these parameters apart from the item's kode, nama and aktif set above. Each
  // one starts NULL, like the item columns.
  for (const QString &c : ccols) {
    cvalues << QStringLiteral(":c_") + c;
    cupdates << c + QStringLiteral(" = :c_") + c;
    m_run->setNull(QStringLiteral("c_") + c);
  }
  // Id 9001 again. It is a different table from the staged item, so the two keys do not meet.
  m_run->set(QStringLiteral("c_id"), QStringLiteral("9001"));
  m_run->set(QStringLiteral("c_kode"), QStringLiteral("TST-K1"));
  m_run->set(QStringLiteral("c_nama"), QStringLiteral("Kontak Uji"));
  // The customer, supplier and employee flags are sent as the text True and False.
  m_run->set(QStringLiteral("c_c"), QStringLiteral("True"));
  m_run->set(QStringLiteral("c_s"), QStringLiteral("False"));
  m_run->set(QStringLiteral("c_p"), QStringLiteral("False"));
  m_run->set(QStringLiteral("c_aktif"), QStringLiteral("1"));
  m_run->set(QStringLiteral("c_tipe"), QStringLiteral("CUSTOMER"));
  // The same village code as the address row inserted in the batch below.
  m_run->set(QStringLiteral("c_iddesa"), QStringLiteral("3404092002"));
  // The statement ends in a duplicate-key update, so sending it a second time ("contact again")
  // takes the update path on the row that the first send inserted.
  const QByteArray contactSql =
      QStringLiteral(
          "INSERT INTO temp_kontak\n(id, %1)\nVALUES\n(:c_id, %2)\non duplicate key update\n%3")
          .arg(ccols.join(QStringLiteral(", ")), cvalues.join(QStringLiteral(", ")),
               cupdates.join(QStringLiteral(", ")))
          .toUtf8();
  // Order matters. The staging row for id 9001 is cleared, inserted, sent again through the
  // dup-key path and cleared once more. The item is then read from barang and deleted from brg.
  // The contact then goes through the same cycle, and its address and person rows reuse id 9001.
  // The later inserts (unit 99, location 99, asset 99, rack UJI.R1) are not undone.
  check({
      {"item before-post clean-up", "delete from temp_barang where id = :id", false},
      {"item insert", insertSql.constData(), false},
      {"item update", updateSql.constData(), false},
      {"item after-post clean-up", "delete from temp_barang where id = :id", false},
      {"item shows",
       "select barang.*, stok / coalesce(isi,1) stokbuku, concat(nama,' (',KODE,')') label from "
       "barang where id = :id;",
       true},
      {"item delete", "DELETE FROM brg\nWHERE\n  ID = :id", false},
      {"contact insert", contactSql.constData(), false},
      {"contact again", contactSql.constData(), false},
      {"contact clean-up", "delete from temp_kontak where id = :c_id", false},
      {"contact shows",
       "select kontak.*, concat(nama,' (',kode,')') label from kontak\nWHERE ID = :c_id", true},
      {"contact address",
       "insert into ktkalamat (id, idkontak, tipealamat, alamat, idprovinsi, idkota, idkecamatan, "
       "iddesa, kota1) values (9001, 9001, 2, 'Jl. Uji', 34, 3404, 340409, 3404092002, 'Sleman')",
       false},
      {"contact person",
       "insert into ktkkontak (id, idkontak, tipekontak, uraian) values (9001, 9001, 5, "
       "'uji@contoh.id')",
       false},
      {"PEGAWAI delete", "DELETE FROM KTK\nWHERE\n  KODE = 'TST-K1'", false},
      {"unit of measure", "insert into satuan (id, satuan) values (99, 'GROSS')", false},
      {"location", "insert into lokasi (id, kode, nama, aktif) values (99, 'UJI', 'Lokasi Uji', 0)",
       false},
      {"asset",
       "insert into harta (id, kode, nama, umur, harga) values (99, 'HT-099', 'Rak Besi', 36, "
       "1250000)",
       false},
      {"workstation", "update klien set NAMA = 'KASIR-9' where id = 3", false},
      {"rack", "insert into rak (ID, LOKASI, KODE) values ('UJI.R1', 'UJI', 'R1')", false},
      {"placement", "insert into peletakan (ID, KODE) values ('UJI.R1', 'SP0001')", false},
      {"RAK", "Select * from RAK where LOKASI='TOKO'", true},
      {"PELETAKAN", "Select * from PELETAKAN where ID='UJI.R1'", true},
  });
}

// Access windows bind TIPE and SUBTYPE, which are both 'KAS'. NAMATEMPLATE 'Kasir Penjualan' is
// also the template that the "template row" insert below writes to.
void TestStatements::accountsMenusAndAccess() {
  m_run->set(QStringLiteral("TIPE"), QStringLiteral("KAS"));
  m_run->set(QStringLiteral("SUBTYPE"), QStringLiteral("KAS"));
  m_run->set(QStringLiteral("NAMATEMPLATE"), QStringLiteral("Kasir Penjualan"));
  m_run->set(QStringLiteral("NAMAUSER"), QStringLiteral("RINA"));
  m_run->set(QStringLiteral("SUBTIPE"), QStringLiteral("KAS"));
  // Accounts are picked by sub-class number. For example, REKKAS takes 110 <= n < 130, which
  // covers 110 and 120 but not the receivables at 130 and 132. The account 430.09 is added,
  // renamed and deleted, and the DEDI cash grant is given and then withdrawn, so both leave no
  // trace. The template row ends with on duplicate key update TAMPIL = 1, so it also succeeds when
  // that menu row already exists. The report row and the RINA report grant are plain inserts that
  // stay.
  check({
      {"getmenu",
       "Select M.* from operator O inner join menutemplate M on M.NAMATEMPLATE = O.TIPE where "
       "O.NAMAUSER='RINA' order by URUT",
       true},
      {"menu catalogue", "select * from menu", true},
      {"catalogue write", "update menu set CAPTION = 'File', URUT = 1 where kode = 'menu_file'",
       false},
      {"LAPORAN", "select * from laporan\norder by tipe, subtipe, urut", true},
      {"report template",
       "select lt.* from laporantemplate lt inner join operator o on o.tipe = lt.namatemplate "
       "where namauser='RINA'",
       true},
      {"REK", "Select * from v_rekening", true},
      {"REKENING", "Select rekening.* from rekening", true},
      {"REKKAS", "Select * from rekening where NOSUBKLASIFIKASI>=110 and NOSUBKLASIFIKASI<130",
       true},
      {"REKKASOPR",
       "select rekening.* from rekening inner join \n(select distinct norek, namauser from "
       "rekeningakses \nwhere subtype = :TIPE and namauser = :OPERATOR) k on k.norek = kode",
       true},
      {"REKOPR",
       "Select r.* from rekening r inner join rekeningakses a on a.norek=r.kode \nwhere a.NAMAUSER "
       "= :OPERATOR and a.TIPE = 'KAS MASUK' and a.SUBTYPE = :SUBTYPE",
       true},
      {"REKHP", "select * from v_rekening where nosubklasifikasi = 210", true},
      {"REKHUTANG", "Select * from rekening where NOSUBKLASIFIKASI=210", true},
      {"REKPIUTANG", "Select * from rekening where NOSUBKLASIFIKASI=130 or NOSUBKLASIFIKASI=132",
       true},
      {"REKPERSEDIAAN", "Select * from rekening where nosubklasifikasi=140 ", true},
      {"REKHARTA", "Select * from rekening where NOSUBKLASIFIKASI=170", true},
      {"REKMODAL",
       "Select * from rekening where (NOSUBKLASIFIKASI>=310 and NOSUBKLASIFIKASI<= 319) and system "
       "<> 1",
       true},
      {"REKBIAYA", "Select * from rekening where NOSUBKLASIFIKASI=610 or NOSUBKLASIFIKASI=620",
       true},
      {"REKBIAYA all", "Select * from rekening", true},
      {"REKBIAYAPRODUKSI", "Select * from rekening where NOSUBKLASIFIKASI=500", true},
      {"REKBIAYAMARKETING", "Select * from rekening where NOSUBKLASIFIKASI=610", true},
      {"REKBIAYAUMUM", "Select * from v_rekening where NOSUBKLASIFIKASI=630 and V = 1", true},
      {"REKBIAYALAIN", "Select * from rekening where NOSUBKLASIFIKASI=650", true},
      {"REKPENDAPATANLAIN", "Select * from rekening where NOSUBKLASIFIKASI=430", true},
      {"class choice", "Select * from klas where noklasifikasi=1", true},
      {"classes", "Select * from klas", true},
      {"sub-class with or",
       "Select * from subklas where nosubklasifikasi=110 or NOSUBKLASIFIKASI = 120", true},
      {"sub-class range",
       "Select * from subklas where nosubklasifikasi=170 or (NOSUBKLASIFIKASI >= 160 and "
       "NOSUBKLASIFIKASI <190)",
       true},
      {"sub-classes", "Select * from subklas", true},
      {"new account",
       "insert into rekening (KODE, AKUN, V, NOSUBKLASIFIKASI, DK) values ('430.09', 'Pendapatan "
       "Sewa', 1, 430, 'K')",
       false},
      {"account renamed",
       "update rekening set AKUN = 'Pendapatan Sewa Gudang' where KODE = '430.09'", false},
      {"account deleted", "delete from rekening where KODE = '430.09'", false},
      {"MENU", "Select * from menu order by urut", true},
      {"MTemplate", "Select * from menutemplate where NAMATEMPLATE = :NAMATEMPLATE", true},
      {"LAPORAN", "Select * from laporan order by TIPE, SUBTIPE, ID", true},
      {"LTemplate", "Select * from laporantemplate where NAMATEMPLATE = :NAMATEMPLATE", true},
      {"DOPERATOR", OPERATOR_SELECT, true},
      {"BANTU", "Select namatemplate from menutemplate group by NAMATEMPLATE order by 1", true},
      {"template row",
       "insert into menutemplate (NAMATEMPLATE, KODEMENU, KLAS, SUBKLAS, CATAGORY, CAPTION, JUDUL, "
       "URUT, TAMPIL, TIPE) values ('Kasir Penjualan', 'ActBeli1', 'BackOffice', NULL, "
       "'Transaksi', '&1. Pembelian', 'Pembelian', 36, 1, 'MENU') on duplicate key update TAMPIL = "
       "1",
       false},
      {"report row",
       "insert into laporantemplate (NAMATEMPLATE, IDLAPORAN, KLAS, SUBKLAS, JUDUL, TAMPIL) values "
       "('Gudang', 1, 'Penjualan', 'Harian', 'Penjualan Harian', 1)",
       false},
      {"OPERATOR", OPERATOR_SELECT, true},
      {"TIPE", "select KLASAKSES  from REKENINGAKSES_KLAS group by KLASAKSES", true},
      {"SUBTIPE", "select * from REKENINGAKSES_KLAS ", true},
      {"AKSES",
       "Select * from REKENINGAKSES where NAMAUSER=:NAMAUSER and TIPE ='KAS MASUK' and SUBTYPE = "
       ":SUBTIPE",
       true},
      {"grant",
       "insert into REKENINGAKSES (NAMAUSER, TIPE, SUBTYPE, NOREK, AKSES) values ('DEDI', 'KAS "
       "KELUAR', 'KAS', '110.02', 1)",
       false},
      {"withdraw",
       "delete from REKENINGAKSES where NAMAUSER = 'DEDI' and TIPE = 'KAS KELUAR' and SUBTYPE = "
       "'KAS' and NOREK = '110.02'",
       false},
      {"LAPORAN", "Select * from LAPORAN", true},
      {"AKSES", "Select * from LAPORANAKSESKAS where NAMAUSER=:NAMAUSER and IDLAPORAN=11", true},
      {"grant",
       "insert into LAPORANAKSESKAS (NAMAUSER, IDLAPORAN, REK, AKSES, SETTING) values ('RINA', 11, "
       "'120.01', 1, 1)",
       false},
  });
}

// Opens a sale ticket first. The :notransx, :kdpcx, :kdtransx and :operatorx placeholders are
// replaced by SQL text before the call runs, so this first call passes NULL for the number, and a
// later call can pass a number.
void TestStatements::ticketsAndWorkingRows() {
  // numbers for a sale, a cash voucher and a points payment
  const SqlResult pj = m_run->runOne(
      QStringLiteral("CALL calltrans(:notransx, :kdpcx, :kdtransx, :operatorx, @hasil)")
          .replace(QStringLiteral(":notransx"), QStringLiteral("NULL"))
          .replace(QStringLiteral(":kdpcx"), QStringLiteral("'K01'"))
          .replace(QStringLiteral(":kdtransx"), QStringLiteral("'PJ'"))
          .replace(QStringLiteral(":operatorx"), QStringLiteral("'RINA'")));
  // This QVERIFY2 sits in the slot itself, so a failed call ends the slot before anything reads an
  // empty ticket.
  QVERIFY2(pj.ok, qPrintable(pj.error));
  // The call's result value is taken as the new ticket number, and it must not be empty.
  const QString ticket = pj.value();
  QVERIFY(!ticket.isEmpty());
  // The ticket number under both names. From here on, "calltrans again" sends this existing number
  // through :notransx instead of NULL.
  m_run->set(QStringLiteral("NOTRANS"), ticket);
  m_run->set(QStringLiteral("notransx"), ticket);
  m_run->set(QStringLiteral("kdpcx"), QStringLiteral("K01"));
  m_run->set(QStringLiteral("kdtransx"), QStringLiteral("PJ"));
  m_run->set(QStringLiteral("operatorx"), QStringLiteral("RINA"));
  // KODE selects the datakode row for sales, 'PJ'.
  m_run->set(QStringLiteral("KODE"), QStringLiteral("PJ"));
  // The ticket's header id from the working table. The ticket is quoted as a literal because
  // scalar takes plain SQL text.
  const QString header = m_session->scalar(
      QStringLiteral("select id from temptrans where notrans = ") + SqlSession::quote(ticket));
  m_run->set(QStringLiteral("idtrans"), header);
  // Working-row ids take the form "<header>.<n>". For example, header 57 gives "57.1".
  m_run->set(QStringLiteral("ID"), header + QStringLiteral(".1"));
  // The id of item OL0001, which replaces the lowest item id seeded earlier, so the line insert
  // and the line deletes below act on a known item.
  const QString item =
      m_session->scalar(QStringLiteral("select id from brg where kode = 'OL0001'"));
  m_run->set(QStringLiteral("idbarang"), item);

  // The header is saved, then one line is built from barang with id concat(:idtrans, '.',
  // :idbarang), for example header 57 and item 12 give '57.12'. The line is re-read and deleted
  // with that same expression. The "empty ticket" delete clears any posted tr row under the
  // number, and "closing" removes the working header last.
  check({
      {"calltrans again", "CALL calltrans(:notransx, :kdpcx, :kdtransx, :operatorx, @hasil)", true},
      {"callkas", "CALL callkas(NULL, 'K01', 'KM', 'RINA', @hasil)", true},
      {"callpoin", "CALL callpoin(NULL, 'K01', 'GP', 'RINA', null, null, @hasil)", true},
      {"Datakode", "Select * from datakode", true},
      {"Transaksi", "select * from temptrans where notrans = :NOTRANS;", true},
      {"Datakode", "select * from datakode where kode = :KODE", true},
      {"header saved",
       "update temptrans set TANGGAL = now(), IDKONTAK = :idkontak, IDPEGAWAI = :idpegawai, "
       "IDLOKASI = 1, JHARGA = 'JUAL1', NOTASALES = 0, NILAI = 0 where ID = :idtrans",
       false},
      {"line saved",
       "insert into tempdet (IDTRANS, ID, IDBARANG, KODE, NOTRANS, NAMA, QTYNOTA, ISI, QTY, "
       "IDSATUAN, HARGA, JUMLAH, DISKON2, DISKON, TOTAL, MUTASI, IDLOKASI, TIPE, DEBIT, HPPBELI) "
       "select :idtrans, concat(:idtrans, '.', id), id, kode, :NOTRANS, nama, 0, 1, 0, defsatuan, "
       "jual1, 0, '10', 0, 0, 0, 1, 'DETAIL', 0, 0 from barang where id = :idbarang",
       false},
      {"Detail", "SELECT * from tempdet where notrans = :NOTRANS\norder by urut\n", true},
      {"Detail re-read", "select * from tempdet\nWHERE\n  ID = concat(:idtrans, '.', :idbarang)",
       true},
      {"Detail count", "SELECT COUNT(*) FROM (\nSELECT 1 AS C  FROM tempdet\n\n) q", true},
      {"SATUAN",
       "select b.*, s.satuan from brgsatuan b inner join satuan s on s.id = b.idsatuan where b.id "
       "= :idbarang ",
       true},
      {"detasli",
       "select m.* from trdmutasi m inner join trd d on d.id = m.id where idtrans = :idtrans",
       false},
      {"stok", "select * from stok where idlokasi = :idlokasi", false},
      {"rkredit",
       "select notrans, tanggal, keterangan, kredit, potongnota, pembayaran, saldo, tempo, "
       "IF(SALDO=0,1,0) LUNAS\nfrom tr inner join trkredit on tr.id = trkredit.id and kredit <> 0 "
       "and kdtrans not in ('RJ','RB')\nwhere idkontak = :idkontak and tr.id <> :idtrans\norder by "
       "lunas, tempo asc",
       false},
      {"Transaksi", "select * from temptrans where NOTRANS = :NOTRANS", true},
      {"thplama", "select sum(Saldo) from transaksi where idkontak= :idKONTAK and id <> :idtrans",
       true},
      {"Datakode", "Select * from datakode where kode=:KODE", true},
      {"Detail", "select * from tempdet where notrans = :notrans", true},
      {"DETAILJUAL",
       "Select d.id, t.id idtrans, d.idbarang, t.NOTRANS, t.tanggal, t.idpegawai, m.HPP,\n"
       "  d.KODE, b.nama, b.merk, d.QTYNOTA, m.retur, d.IDSATUAN, d.isi, d.HARGA, d.DISKON2, "
       "d.diskon, \n"
       "  p.poin2, p.poin, if(coalesce(k.SALDO,0)=0,1,0) lunas\n"
       "  from tr t \n"
       "  inner join trd d on d.idtrans = t.id\n"
       "  inner join brg b on b.id = d.idbarang\n"
       "  left join trkredit k on k.id = t.id\n"
       "  left join trdmutasi m on m.id = d.id\n"
       "  left join trdpoin p on p.id = d.id \n"
       "  where kdtrans = 'PJ' and idkontak = :idkontak\n"
       "  order by t.tanggal desc limit 1000",
       false},
      {"line deleted", "DELETE FROM tempdet\nWHERE\n  ID = concat(:idtrans, '.', :idbarang)",
       false},
      {"empty ticket", "delete from tr where notrans = :NOTRANS", false},
      {"list delete", "delete from tr where id = -1;", false},
      {"closing", "delete from temptrans where notrans = :NOTRANS", false},
  });

  // the points payment window reads its header with names
  const SqlResult gp =
      m_run->runOne(QStringLiteral("CALL callpoin(NULL, 'K01', 'GP', 'RINA', null, null, @hasil)"));
  // Stops the slot if the points ticket could not be opened.
  QVERIFY2(gp.ok, qPrintable(gp.error));
  // NOTRANS and idtrans now point at the points ticket, so the named header read, the temppoin
  // read and the closing delete below act on it, not on the sale.
  m_run->set(QStringLiteral("NOTRANS"), gp.value());
  m_run->set(QStringLiteral("idtrans"),
             m_session->scalar(QStringLiteral("select id from temptrans where notrans = ") +
                               SqlSession::quote(gp.value())));
  // The header read joins location, contact and employee names with left joins, so a header whose
  // ids are still null still comes back.
  check({
      {"Transaksi",
       "select p.*, l.kode lokasi, k.nama kontak, s.nama pegawai\nfrom temptrans p \nleft join "
       "lokasi l on l.id = idlokasi\nleft join ktk k on k.id = idkontak\nleft join ktk s on s.id = "
       "idpegawai\nwhere NOTRANS=:NOTRANS",
       true},
      {"POIN", "select * from temppoin \nwhere idtrans = :idtrans\n", false},
      {"closing", "delete from temptrans where notrans = :NOTRANS", false},
  });
}

// KODE 'TOKO' is the location code the stock windows bind.
void TestStatements::stockWindows() {
  m_run->set(QStringLiteral("KODE"), QStringLiteral("TOKO"));
  // Has the server write the pivot query that the client normally expands from a macro. It
  // produces one sum(if(idlokasi=N, ...)) column per active location, named by its KODE and
  // separated by commas. For example, active locations 1 and 2 give "select idbarang,
  // sum(if(idlokasi=1,s.stok/coalesce(b.isi,1),0)) \"<kode 1>\",sum(if(idlokasi=2,...)) \"<kode
  // 2>\" from stok s ... group by idbarang". With no active location, group_concat yields NULL and
  // so does the whole concat.
  const SqlResult pivot = m_session->exec(
      QStringLiteral("select \nconcat('select idbarang, ', "
                     "group_concat('sum(if(idlokasi=',id,',s.stok/coalesce(b.isi,1),0))',' "
                     "\"',KODE,'\"'),' from stok s left join barang b on b.id = s.idbarang group "
                     "by idbarang') \nfrom lokasi where aktif = 1"));
  // Stops the slot before the generated text is spliced into the stock statement.
  QVERIFY2(pivot.ok, qPrintable(pivot.error));
  // The generated text becomes the derived table x, joined to barang on idbarang. Each location
  // column divides stock by the unit content, taking 1 when isi is null.
  const QByteArray stockSql = (QStringLiteral("select b.kode, b.nama, b.kelompok, b.jenis, b.merk, "
                                              "beli, jual1, jual2, jual3, jual4, jual5, \n"
                                              "x.*, b.stok / coalesce(b.isi,1) stok, b.satuan, "
                                              "b.isi\nfrom barang b inner join  \n( ") +
                               pivot.value() + QStringLiteral(" ) x on x.idbarang = b.id"))
                                  .toUtf8();
  // The PL-0000 and id -1 reads may find nothing, which is why they carry false. round(..., -2)
  // rounds prices to hundreds, for example 12345 becomes 12300. The "save" markup '1''5' shows
  // that a quote doubled inside a markup survives in both the column and the hasilmultidiskon
  // argument. "save with no markup" keeps the dummy assignment jual = jual, so the statement stays
  // valid when no markup pair is chosen.
  check({
      {"Transaksi", "select * from temptrans where notrans = 'PL-0000'", false},
      {"Detail", "select * from tempdet where notrans = 'PL-0000'", false},
      {"Detail re-read", "select * from tempdet WHERE\n  ID = 'x'", false},
      {"Datakode", "Select * from datakode where KODE='PL'", true},
      {"detail", "select * from tempdet where idtrans = -1", false},
      {"item check", "select kode from barang where kode='OL0001'", true},
      {"stok (semua)", stockSql.constData(), false},
      {"stoklokasi",
       "select b.kode, golongan, kelompok, jenis, nama, merk, \nbeli, jual1, jual2, jual3, jual4, "
       "jual5, st.stok /coalesce(b.isi,1) stok, qtydos, defsatuan idsatuan, b.stok SEMUA\nfrom "
       "barang b \ninner join stok st on st.idbarang = b.id and st.idlokasi = :lokasi and st.stok "
       "> 0",
       false},
      {"BANTU",
       "SELECT MERK, \nMIN(HDASAR) as HDASAR, \nmax(MARKUPBELI) B, \nmax(MARKUP1) as M1, "
       "\nmax(MARKUP2) as M2, \nmax(MARKUP3) as M3, \nmax(MARKUP4) as M4, \nmax(MARKUP5) as M5 "
       "\nfrom barang \ngroup by MERK",
       true},
      {"brands", "Select MERK from barang group by MERK", true},
      {"preview",
       "Select id, kode, nama, BELI as harga\n, round(hasilmultidiskon(BELI,'10'),-2) as \"Eceran "
       "(10%)\" \n, round(hasilmultidiskon(BELI,'5+2'),-2) as \"Partai (5+2%)\" \n from barang b "
       "where merk = 'NGK'",
       true},
      {"save",
       "update brgsatuan set jual = jual\n, markup1 = '30', jual1 = "
       "round(hasilmultidiskon(BELI,'30'),-2)\n, markup2 = '1''5', jual2 = "
       "round(hasilmultidiskon(BELI,'1''5'),-2)\nwhere id in (select id from brg where merk = "
       "'NGK')",
       false},
      {"save with no markup",
       "update brgsatuan set jual = jual\nwhere id in (select id from brg where merk = 'NGK')",
       false},
  });
}

// Opens a debt-payment cash ticket (PP) and works on its header and lines.
void TestStatements::cashAndCreditWindows() {
  const SqlResult kk =
      m_run->runOne(QStringLiteral("CALL callkas(NULL, 'K01', 'PP', 'RINA', @hasil)"));
  // Stops the slot if the ticket could not be opened.
  QVERIFY2(kk.ok, qPrintable(kk.error));
  m_run->set(QStringLiteral("NOTRANS"), kk.value());
  // The header id is bound as IDTRANS and as id, because the cash windows use both names. NOKLAS 1
  // selects the account class that the debt and credit reads filter on.
  const QString header = m_session->scalar(
      QStringLiteral("select id from temptrans where notrans = ") + SqlSession::quote(kk.value()));
  m_run->set(QStringLiteral("IDTRANS"), header);
  m_run->set(QStringLiteral("id"), header);
  m_run->set(QStringLiteral("NOKLAS"), QStringLiteral("1"));
  m_run->set(QStringLiteral("KODE"), QStringLiteral("PP"));
  // The single cash line is inserted with ID 1. "document number" renames the ticket to
  // concat(KDPC, '.', KDTRANS, '.', '77'), which for this K01 PP ticket gives 'K01.PP.77'. That is
  // why the next read and the closing delete use that literal while NOTRANS still holds the old
  // number. The last read of tempkas may find nothing once the header is gone, so it carries
  // false.
  check({
      {"transaksi", "select * from temptrans where notrans = :NOTRANS;", true},
      {"detail", "select * from tempkas where idtrans = :id", false},
      {"tnomor",
       "select max(id) id from (\n  select max(id) id from kas\n  union all\n  select max(id) id "
       "from tempkas\n) x",
       true},
      {"line saved",
       "insert into tempkas (ID, IDTRANS, REFERENSI, REK, PERKIRAAN, URAIAN, NILAI, DIBAYAR, TIPE) "
       "values (1, :IDTRANS, 'REF-1', '620.02', 'Listrik, Air & Telepon', 'Listrik toko', 250000, "
       "1, 'KAS')",
       false},
      {"saldo",
       "select rek, sum(coalesce(debit,0)-coalesce(kredit,0)) saldo from j \nwhere rek = "
       ":REK\ngroup by rek",
       false},
      {"TRANSAKSI", "select * from temptrans where notrans=:NOTRANS;", true},
      {"KAS", "Select * from tempkas where IDTRANS =:IDTRANS", true},
      {"datakode", "select * from datakode where kode=:KODE;", true},
      {"SALDO",
       "select sum(saldo) saldo from (\n  select sum(k.SALDO) saldo   \n   from tr t\n   inner "
       "join trkredit k on k.id = t.id and saldo <> 0\n"
       "   inner join v_rekening r on r.kode=k.rek_kredit and noklasifikasi= :NOKLAS \n   where "
       "idkontak = :KONTAK\n  union all\n"
       "  select sum(coalesce(debit,0)+coalesce(kredit,0)) \n   from tr inner join kas k on "
       "k.idtrans = tr.id\n   where notrans = :NOTRANS\n)x",
       true},
      {"REFHP",
       "select  tr.id, tr.notrans, tr.NOBUKTI, tr.tanggal, k.rek_kredit rek, tr.keterangan, \n "
       "k.kredit, potongnota, coalesce(x.pembayaran,0) pembayaran, x.saldo, "
       "if(coalesce(x.saldo,0)=0,1,0) lunas, k.tempo \n"
       "from tr \ninner join trkredit k on k.ID = tr.id \ninner join \n (  \n  select id, "
       "sum(pembayaran) pembayaran, sum(saldo) saldo from (\n    select t.id, pembayaran, saldo\n"
       "    from tr t inner join trkredit k on k.ID = t.id inner join v_rekening r on r.kode = "
       "rek_kredit \n    where kredit is not null and noklasifikasi = :noklas\n"
       "    and idkontak = :kontak  and kdtrans not in ('RJ', 'RB') \n    union all\n    select "
       "k.refidtrans, -coalesce(k.nilai,0) pembayaranlama, coalesce(k.nilai,0) saldo\n"
       "    from kas k \n    inner join tr t on t.id = idtrans and t.notrans = :notrans \n    "
       "inner join tr on tr.id = refidtrans   \n    inner join trkredit kr on kr.id = tr.id \n"
       "    where t.idkontak = :kontak\n  ) xx group by id \n ) x on x.id = tr.id and x.saldo <> 0 "
       "order by lunas, tempo desc ",
       false},
      {"refhpall",
       "select  tr.id, tr.notrans, tr.NOBUKTI, tr.tanggal, k.rek_kredit rek, tr.keterangan, \n "
       "k.kredit, potongnota, coalesce(x.pembayaran,0) pembayaran, x.saldo, "
       "if(coalesce(x.saldo,0)=0,1,0) lunas, k.tempo \n"
       "from tr \ninner join trkredit k on k.ID = tr.id \ninner join \n (  \n  select id, "
       "sum(pembayaran) pembayaran, sum(saldo) saldo from (\n    select t.id, pembayaran, saldo\n"
       "    from tr t inner join trkredit k on k.ID = t.id inner join v_rekening r on r.kode = "
       "rek_kredit \n    where kredit is not null and noklasifikasi = :noklas\n"
       "    and idkontak = :kontak  and kdtrans not in ('RJ', 'RB') \n    union all\n    select "
       "k.refidtrans, -coalesce(k.nilai,0) pembayaranlama, coalesce(k.nilai,0) saldo\n"
       "    from kas k \n    inner join tr t on t.id = idtrans and t.notrans = :notrans \n    "
       "inner join tr on tr.id = refidtrans   \n    inner join trkredit kr on kr.id = tr.id \n"
       "    where t.idkontak = :kontak\n  ) xx group by id \n ) x on x.id = tr.id \n order by "
       "lunas, tempo desc\n limit 100 ",
       false},
      {"CETAK",
       "select tr.notrans, tr.nobukti, kt.kode sales, tr.tanggal, tr.keterangan, tk.kredit, "
       "tk.potongnota, coalesce(tk.pembayaran,0)-coalesce(k.nilai,0) terbayar,\n"
       "tk.pembayaran,\ncoalesce(tk.saldo,0)+coalesce(k.nilai,0) sisa, k.nilai bayar, tk.saldo, "
       "tk.tempo  \nfrom kas k\nleft join tr on tr.id = k.refidtrans\n"
       "left join trkredit tk on tk.id = tr.id\nleft join ktk kt on kt.id = tr.idpegawai  \nwhere "
       "k.idtrans = :idtrans",
       false},
      {"line key",
       "select max(id) from ( select max(id) id from kas union all select max(id) from tempkas ) x",
       true},
      {"document number",
       "update temptrans set NOBUKTI = '77', NOTRANS = concat(KDPC, '.', KDTRANS, '.', '77') where "
       "ID = :IDTRANS",
       false},
      {"TRANSAKSI", "Select * from temptrans where NOTRANS='K01.PP.77'", true},
      {"KONTAK", "select * from kontak", true},
      {"HUTANGPIUTANG",
       "select t.NOTRANS, t.nobukti, t.tanggal, t.keterangan, b.nilaitotal, b.BAYAR DIMUKA, "
       "kr.KREDIT, kr.POTONGNOTA, kr.PEMBAYARAN, kr.SALDO, \n if(kr.SALDO <> 0, 0, 1) LUNAS, "
       "kr.TEMPO \n from tr t \n"
       " inner join trkredit kr on kr.id = t.id \n inner join v_rekening r on r.kode = "
       "rek_kredit\n left join trbayar b on b.id = t.id  \n"
       "where noklasifikasi = :NOKLAS and rek_kredit is not null and idkontak = :KONTAK and saldo "
       "<> 0 and kdtrans not in ('RJ','RB') \norder by lunas, tempo",
       false},
      {"closing", "delete from temptrans where notrans = 'K01.PP.77'", false},
      {"lines went with the header", "select * from tempkas where idtrans = :IDTRANS", false},
  });
  // After the closing delete, no cash line may remain for the header id. The id is numeric text,
  // so it is appended without quotes.
  QCOMPARE(
      m_session->scalar(QStringLiteral("select count(*) from tempkas where idtrans = ") + header),
      QStringLiteral("0"));
}

// Builds every transaction list the windows open from their code and column list, then adds the
// dashboard, receivable and cash-book queries, and runs all of them in one check.
void TestStatements::reportsAndLists() {
  // Each entry pairs a transaction code with the columns its list selects from transaksi. Aliases
  // such as "nilaitotal total" and "lokasi asal" are sent as written.
  static const char *lists[][2] = {
      {"PB", "id, notrans, kdtrans, kdpc, nobukti, tanggal, qty, nilai, biaya, diskon, nilaitotal, "
             "bayar, kredit, potongnota, pembayaran, saldo, tempo, keterangan, referensi, rek_kas, "
             "operator, hpp, dibuat, aksesakhir, volakses, catatan, pengirimantgl, termin, "
             "tgldibukukan, jharga, idkontak, kontak, idpegawai pegawai, idpengirim, pengirim"},
      {"RB",
       "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, pengirim, "
       "tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, potongnota, operator"},
      {"PJ", "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, "
             "pengirim, tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, kredit, "
             "potongnota, pembayaran, saldo , tempo, poin, operator"},
      {"RJ",
       "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, pengirim, "
       "tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, potongnota, poin, operator"},
      {"KM", "id, notrans, kdtrans, kdpc, nobukti, tanggal, nilai, bayar, keterangan, referensi, "
             "rek_kas, operator, dibuat, aksesakhir, volakses, catatan, tgldibukukan, idkontak, "
             "idpegawai, catatan"},
      {"KK", "id, notrans, kdtrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, "
             "nilai, bayar, keterangan, referensi, rek_kas, operator, dibuat, aksesakhir, "
             "volakses, catatan, tgldibukukan, catatan"},
      {"PP", "id, notrans, kdtrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, "
             "nilai, keterangan, referensi, rek_kredit, rek_kas, operator, dibuat, aksesakhir, "
             "volakses, catatan, tgldibukukan"},
      {"HU", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idkontak, kontak, "
             "idpegawai, pegawai, rek_kredit, keterangan, kredit, pembayaran, potongnota, saldo, "
             "rek_kas, operator, dibuat, aksesakhir, volakses, tgldibukukan, catatan"},
      {"PL",
       "id, notrans, kdpc, kdtrans, nobukti, idkontak, tanggal, kontak, idpegawai, pegawai, "
       "idpengirim, pengirim, qty, keterangan, idlokasi, lokasi asal, idlokasi2, lokasi2 tujuan"},
      {"OS",
       "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idlokasi, lokasi, idkontak, "
       "kontak, idpegawai, pegawai, idpengirim, pengirim, keterangan, hpp nilai, rek_kas, "
       "operator, dibuat, aksesakhir, volakses, catatan, pengirimantgl, termin, tgldibukukan"},
      {"GP", "id, notrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, nilai, "
             "biaya, diskon, nilaitotal, bayar, keterangan, rek_kas, operator, dibuat, aksesakhir, "
             "volakses, catatan, tgldibukukan"},
  };
  // All texts are built before any constData() pointer is taken, and both lists live until check
  // returns.
  QList<QByteArray> texts;
  QList<ClientStatement> statements;
  // For example, the PB entry becomes "select id, notrans, ... from transaksi where kdtrans = 'PB'
  // and cast(tanggal as date) >= :tgl1 and cast(tanggal as date) <= :tgl2". The arg call applies
  // only to the last literal, so the column list itself is never scanned for %.
  for (const auto &l : lists) {
    texts << (QStringLiteral("select ") + QString::fromLatin1(l[1]) +
              QStringLiteral(" from transaksi where kdtrans = '%1' and cast(tanggal as date) >= "
                             ":tgl1 and cast(tanggal as date) <= :tgl2")
                  .arg(QString::fromLatin1(l[0])))
                 .toUtf8();
  }
  // All eleven lists share one name, so a failure line shows only this name, with no code to tell
  // the lists apart.
  for (int i = 0; i < texts.size(); ++i)
    statements << ClientStatement{"transaction list", texts.at(i).constData(), false};
  // The OH list has no list dataset of its own and joins kontak by code to get the contact's
  // division.
  statements << ClientStatement{
      "TRANSAKSI (no list dataset)",
      "select t.tanggal, t.nobukti, t.lokasi, t.kontak, k.devisi, t.keterangan, t.nilai, t.diskon, "
      "t.nilaitotal, t.bayar, t.kredit, t.poin, t.pegawai as sales, t.pengirim,  t.hpp,  "
      "t.notrans, t.operator, t.lokasi2 as tujuan\n"
      "from transaksi t inner join kontak k on k.kode = t.kontak where t.kdtrans  = 'OH' \nand "
      "cast(t.tanggal as date) >= :tgl1 and cast(t.tanggal as date)<=:tgl2\norder by t.tanggal "
      "desc, t.notrans desc",
      false};
  // the dashboard's caption column (CONCAT for "||") and its due days (DATEDIFF: a date minus a
  // date subtracts numbers here)
  statements << ClientStatement{
      "CC caption",
      "select t.idpegawai, extract(month from t.tanggal) bulan, concat(coalesce(t.pegawai,''),' / "
      "',extract(month from t.tanggal)) cap, sum(t.nilai) nilai from transaksi t where t.kdtrans "
      "in ('PJ','RJ') group by 1, 2, 3",
      false};
  // The due-day column is datediff(tempo, :tgl2) for entries due on or before tgl2, and 0
  // otherwise. For example, tempo 2099-12-01 with tgl2 2099-12-31 gives -30.
  statements << ClientStatement{
      "DATAPIUTANG due days",
      "select t.notrans, t.kredit nilai, t.potongnota + t.pembayaran pelunasan, t.saldo, t.tempo, "
      "if(tempo <= cast(:tgl2 as date),datediff(tempo, cast(:tgl2 as date)),0) jt from transaksi t "
      "inner join v_rekening r on r.kode = t.rek_kredit where r.noklasifikasi = 1 and t.saldo <> 0",
      false};
  // credit falling due: receivable accounts are found by their sub-class (the codes are 130.01 ...)
  statements << ClientStatement{
      "A_PIUTANG credit falling due",
      "select extract(month from k.tempo) bulan, sum(k.kredit) tempo, sum(k.saldo) sisa from tr t "
      "inner join trkredit k on k.id = t.id inner join v_rekening r on r.kode = k.rek_kredit and "
      "r.nosubklasifikasi = 130 where year(k.tempo) = year(cast(:tgl2 as date)) group by 1",
      false};
  // The cash account lookup from the cash-book window, expected to return rows.
  statements << ClientStatement{
      "REKKAS", "Select * from rekening where NOSUBKLASIFIKASI>=110 and NOSUBKLASIFIKASI<130",
      true};
  // JU holds the cash account's journal movements in the date range, plus one opening row dated
  // TGL1 that sums every earlier movement. sum(mutasi) over (order by tanggal) then gives a
  // running balance. For example, an opening of 100000, a debit of 50000 and a credit of 20000
  // give 100000, 150000 and 130000. The default frame gives rows with equal tanggal the same
  // total.
  statements << ClientStatement{
      "Q1",
      "WITH JU AS\n( \nselect t.tanggal, t.operator, t.kdtrans, t.notrans, t.idkontak, k.kode, "
      "j.uraian, j.debit, j.kredit, \n  coalesce(j.debit,0)-coalesce(j.kredit,0) mutasi\n"
      "from tr t\ninner join j on j.idtrans = t.id and rek = :REKKAS\ninner join ktk k on k.id = "
      "t.idkontak\nwhere cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2\n"
      "union all\nselect cast(:TGL1 as datetime), null, null, null, null, null, 'SALDO AWAL', "
      "null, null, \nsum(coalesce(debit,0)-coalesce(kredit,0)) from tr t inner join j on t.id = "
      "j.IDTRANS \n"
      "where cast(tanggal as date) < :TGL1 and j.REK = :REKKAS \norder by TANGGAL ASC) \nselect "
      "x.* , sum(mutasi) over (order by tanggal) saldo from ju x  ",
      true};
  // Petty-cash book: cash in and cash out vouchers (KK, KM) for one cash account in the date
  // range. The left join keeps vouchers that have no contact.
  statements << ClientStatement{
      "KASKECIL",
      "select t.tanggal, t.nobukti, t.keterangan, t.rek_kas, t.idkontak, kt.kode kontak , k.rek, "
      "k.uraian, k.debit, k.kredit\n"
      "from transaksi t inner join kas k on t.id=k.idtrans left join ktk kt on kt.id = "
      "t.idkontak\nwhere t.kdtrans in ('KK','KM') and \n"
      "cast(t.tanggal as date) >=:tgl1 and cast(t.tanggal as date) <=:tgl2 and t.rek_kas=:rekkas",
      false};
  // Cash movements grouped by the contact's division. The division contact is left-joined, so
  // contacts without a division still appear, with a null devisi.
  statements << ClientStatement{
      "KASDEVISI",
      "select t.tanggal, t.operator, t.kdtrans, t.notrans, ki.kode devisi,  t.idkontak, k.kode "
      "kontak, j.uraian, j.debit, j.kredit\nfrom tr t\n"
      "inner join j on j.idtrans = t.id and rek = :REKKAS\ninner join ktk k on k.id = "
      "t.idkontak\ninner join ktkinfo i on i.id = k.id\n"
      "left join ktk ki on ki.id = i.IDDEVISI \nwhere cast(t.tanggal as date) >= :TGL1 and "
      "cast(t.tanggal as date) <= :TGL2\norder by devisi, tanggal",
      false};
  // One division's cash movements. The idpegawai value seeded in initTestCase serves as the
  // division id.
  statements << ClientStatement{
      "KASPERDEV",
      "select t.tanggal, k2.kode devisi, t.operator, t.kdtrans, t.notrans, t.idkontak, k.kode, "
      "j.uraian, j.debit, j.kredit, t.saldo\nfrom transaksi t\n"
      "inner join j on j.idtrans = t.id and rek = :REKKAS\ninner join ktk k on k.id = "
      "t.idkontak\ninner join ktkinfo i on i.id = k.id and iddevisi = :idpegawai\n"
      "inner join ktk k2 on k2.id = iddevisi\nwhere cast(t.tanggal as date) >= :TGL1 and "
      "cast(t.tanggal as date) <= :TGL2 \norder by tanggal",
      false};
  // One check for the whole list, so every failing list and report is reported together.
  check(statements);
}

// Runs every report stored in laporan with the parameters already set, once as they stand and once
// with the contact and employee filters set to NULL.
void TestStatements::storedReportsRunWithTheirParameters() {
  const SqlResult reports =
      m_session->must(QStringLiteral("select id, judul, isi from laporan order by id"));
  // The demo must hold at least 12 stored reports, so the loop cannot pass on an empty or
  // truncated table.
  QVERIFY(reports.rows.size() >= 12);
  QList<QByteArray> texts;
  QList<QByteArray> names;
  // Each row is id, judul, isi in that order. The name becomes, for example, "report 3 <judul>",
  // and the text is the stored SQL.
  for (const QStringList &r : reports.rows) {
    texts << r.at(2).toUtf8();
    names << (QStringLiteral("report ") + r.at(0) + QLatin1Char(' ') + r.at(1)).toUtf8();
  }
  QList<ClientStatement> statements;
  // Pointers are taken only after both lists are complete, and they stay valid through both checks
  // below.
  for (int i = 0; i < texts.size(); ++i)
    statements << ClientStatement{names.at(i).constData(), texts.at(i).constData(), false};
  // The first pass runs with whatever IDKONTAK and IDPEGAWAI the earlier slots left set.
  check(statements);
  // an empty filter field reaches the report as NULL
  m_run->setNull(QStringLiteral("IDKONTAK"));
  // The second pass reruns the same list, which exercises each report's handling of a null contact
  // and a null employee.
  m_run->setNull(QStringLiteral("IDPEGAWAI"));
  check(statements);
}

// The server calls of the windows, as they send them, on tickets of the demo shop.
void TestStatements::postingAndTools() {
  // Builds a credit sale, a cash voucher and a points payment through the ticket calls, then
  // checks the posting, deletion and tool calls on them.
  SqlSession &s = *m_session;
  // A new sale ticket. must() returns the call's result, and value() gives the ticket number.
  const QString sale =
      s.must(QStringLiteral("CALL calltrans(NULL, 'K01', 'PJ', 'RINA', @hasil)")).value();
  // The sale's header id, which the next two statements fill in with %1.
  const QString id = s.scalar(QStringLiteral("select id from temptrans where notrans = ") +
                              SqlSession::quote(sale));
  // Turns the ticket into a credit sale: contact 40, employee 2, location 1, no payment, and due
  // 30 days from now.
  s.must(QStringLiteral("update temptrans set IDKONTAK = 40, IDPEGAWAI = 2, IDLOKASI = 1, JHARGA = "
                        "'JUAL1', BAYAR = 0, TEMPO = now() + interval 30 day where ID = %1")
             .arg(id));
  // Adds one line for the first item with stock at location 1, selling one unit at jual1. The line
  // id is concat(header, '.', item). %1 is used three times and %2 is the quoted ticket. If
  // location 1 has no stock, nothing is inserted.
  s.must(QStringLiteral("insert into tempdet (IDTRANS, ID, NOTRANS, IDBARANG, KODE, QTYNOTA, ISI, "
                        "QTY, HARGA, DISKON2, POIN2, IDLOKASI, TIPE) "
                        "select %1, concat(%1, '.', s.idbarang), %2, s.idbarang, b.kode, 1, 1, 1, "
                        "b.jual1, '', '2', 1, 'DETAIL' "
                        "from stok s inner join brg b on b.id = s.idbarang where s.idlokasi = 1 "
                        "and s.stok > 0 limit 1")
             .arg(id, SqlSession::quote(sale)));
  // A petty cash-out ticket (KK) to post alongside the sale.
  const QString cash =
      s.must(QStringLiteral("CALL callkas(NULL, 'K01', 'KK', 'RINA', @hasil)")).value();
  const QString cashId = s.scalar(QStringLiteral("select id from temptrans where notrans = ") +
                                  SqlSession::quote(cash));
  // Two statements in one text. The first sets a 15000 header on account 110.01. The second adds
  // one line with id max(id) + 1 taken over kas and tempkas together, for example 41 becomes 42.
  s.must(QStringLiteral(
             "update temptrans set REK_KAS = '110.01', NILAI = 15000, BAYAR = 15000 where ID = %1;"
             "insert into tempkas (ID, IDTRANS, REK, URAIAN, NILAI, DIBAYAR, TIPE) select max(id) "
             "+ 1, %1, '630.02', 'Fotokopi', 15000, 1, 'KAS' from (select id from kas union all "
             "select id from tempkas) x")
             .arg(cashId));
  // A points payment ticket opened as AGUS rather than RINA.
  const QString points =
      s.must(QStringLiteral("CALL callpoin(NULL, 'K01', 'GP', 'AGUS', null, null, @hasil)"))
          .value();
  // Dating it 60 days ahead lets the later delete "tanggal > now()" pick out this points payment
  // and no earlier one.
  s.must(QStringLiteral("update temptrans set IDKONTAK = 2, IDLOKASI = 0, REK_KAS = '110.02', "
                        "NOTASALES = 1, TANGGAL = now() + interval 60 day where notrans = ") +
         SqlSession::quote(points));
  // Each call text carries its ticket quoted as a literal and is held as a named QByteArray while
  // check runs.
  const QByteArray postSale =
      (QStringLiteral("call posttrans(") + SqlSession::quote(sale) + QLatin1Char(')')).toUtf8();
  const QByteArray postCash =
      (QStringLiteral("call postkas(") + SqlSession::quote(cash) + QLatin1Char(')')).toUtf8();
  // Gathers the points rows for the points ticket with the arguments '0' and '2' before it is
  // posted.
  const QByteArray fillPoints = (QStringLiteral("call callpoind(") + SqlSession::quote(points) +
                                 QStringLiteral(", '0', '2')"))
                                    .toUtf8();
  const QByteArray postPoints =
      (QStringLiteral("call postpoin(") + SqlSession::quote(points) + QLatin1Char(')')).toUtf8();
  // Deletes the posted sale by its number, which the final count below expects to leave no row.
  const QByteArray deleteSale =
      (QStringLiteral("delete from tr where notrans = ") + SqlSession::quote(sale)).toUtf8();
  // The order carries the test. The sale is posted twice, the second time on an already-posted
  // ticket. The voucher is posted, and the points are gathered and paid. The future-dated points
  // payment is deleted before the sale. Then the sale is deleted, stock is recomputed, and codes
  // P008 and P007 are merged. The credit list for contact 40 and the posted sale lines are read
  // last.
  check({
      {"sale posted", postSale.constData(), false},
      {"sale posted again", postSale.constData(), false},
      {"cash voucher posted", postCash.constData(), false},
      {"points gathered", fillPoints.constData(), false},
      {"points paid", postPoints.constData(), false},
      {"points payment deleted first", "delete from tr where kdtrans = 'GP' and tanggal > now()",
       false},
      {"empty sale removes its posting", deleteSale.constData(), false},
      {"stock recomputed", "CALL PR_STOKLOKASI()", false},
      {"codes merged (sent as CALL)", "CALL GABUNGKODE('P008','P007','KONTAK')", false},
      {"rkredit",
       "select notrans, tanggal, keterangan, kredit, potongnota, pembayaran, saldo, tempo, "
       "IF(SALDO=0,1,0) LUNAS\nfrom tr inner join trkredit on tr.id = trkredit.id and kredit <> 0 "
       "and kdtrans not in ('RJ','RB')\nwhere idkontak = 40 and tr.id <> 0\norder by lunas, tempo "
       "asc",
       true},
      {"posted lines",
       "Select d.*,b.GOLONGAN, b.JENIS, b.KELOMPOK, b.MERK from Detail d inner join barang b on "
       "b.kode=d.kode where notrans = (select min(notrans) from tr where kdtrans = 'PJ')",
       true},
  });
  // Deleting the sale from tr must leave no row with its number.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from tr where notrans = ") +
                    SqlSession::quote(sale)),
           QStringLiteral("0"));
  // The merge of P008 into P007 must leave no contact with code P008.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from ktk where kode = 'P008'")),
           QStringLiteral("0"));
}

// Provides main() with a QCoreApplication, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"

/*
 * Drives the ticket procedures calltrans, callkas and callpoin through SqlSession and checks the
 * working tables they fill. Each test opens its own session on the demo database that initTestCase
 * prepares once. The helper ask builds one CALL, passing a null number to ask for a new ticket or
 * a given number to reopen one. It reduces the outcome to the single returned value or to a text
 * starting "ERROR". The tests then read temptrans, tempdet, tempkas and temppoin directly, and the
 * last test runs several sessions on threads to check that numbers stay distinct when requested at
 * the same time.
 */
#include "sqlsession.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

// Tickets: the server issues numbers, keeps the working header row of each open ticket, loads a
// posted transaction back for editing, and refuses a number it does not know.
class TestTiket : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The database is made once per run, so every test shares it and sees tickets left by earlier
  // tests; the checks below therefore filter by number, id or workstation.
  void initTestCase() { m_db = testdb::freshDemo(); }
  void newTicketCreatesItsWorkingHeader_data();
  void newTicketCreatesItsWorkingHeader();
  void unknownNumberGivesAnEmptyNumber();
  void postedTransactionIsLoadedBackForEditing();
  void openTicketBelongsToItsWorkstation();
  void closingTheHeaderRemovesItsLines();
  void workstationsAskingAtOnceGetDifferentNumbers();

private:
  testdb::Params m_db;
};

// Returns the one value the procedure sends back, so callers can compare every outcome as a
// string. Failures of the call, or a result that is not exactly one row, come back as a text
// beginning with "ERROR".
static QString ask(SqlSession &s, const QString &procedure, const QString &number, const QString &pc,
                   const QString &code, const QString &op = QStringLiteral("SITI")) {
  // callpoin takes two more arguments before the output variable, passed here as nulls, so its
  // call reads e.g. "CALL callpoin(NULL, 'K05', 'GP', 'SITI', null, null, @hasil)".
  const QString extra = procedure == QLatin1String("callpoin") ? QStringLiteral("null, null, ") : QString();
  // A null number is written as SQL NULL, which asks for a new ticket; %6 carries the extra
  // arguments with their trailing ", " so @hasil follows directly.
  const SqlResult r = s.exec(QStringLiteral("CALL %1(%2, %3, %4, %5, %6@hasil)")
                                 .arg(procedure, number.isNull() ? QStringLiteral("NULL") : SqlSession::quote(number),
                                      SqlSession::quote(pc), SqlSession::quote(code), SqlSession::quote(op), extra));
  if (!r.ok)
    return QStringLiteral("ERROR ") + r.error;
  // Exactly one result set of one row is required; anything else is reported rather than picking a
  // value out of it.
  if (r.sets.size() != 1 || r.rows.size() != 1)
    return QStringLiteral("ERROR not one row");
  return r.value();
}

// Each row pairs a procedure with a code it serves; the lower-case "pb" row checks that the code
// is upper-cased before it goes into the number and the header.
void TestTiket::newTicketCreatesItsWorkingHeader_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QString>("code");
  QTest::newRow("sale") << "calltrans" << "PJ";
  QTest::newRow("code in lower case") << "calltrans" << "pb";
  QTest::newRow("cash out") << "callkas" << "KK";
  QTest::newRow("settlement") << "callkas" << "PP";
  QTest::newRow("points payment") << "callpoin" << "GP";
}

void TestTiket::newTicketCreatesItsWorkingHeader() {
  QFETCH(QString, procedure);
  QFETCH(QString, code);
  SqlSession s(m_db);
  // A null number asks for a new ticket for workstation K07 under the default operator SITI.
  const QString number = ask(s, procedure, QString(), QStringLiteral("K07"), code);
  // The number must be the upper-cased code, a dash, four digits, a dash and five digits, e.g.
  // "PB-2401-00012" for "pb"; on a mismatch the returned text is printed.
  QVERIFY2(QRegularExpression(QStringLiteral("^%1-\\d{4}-\\d{5}$").arg(code.toUpper())).match(number).hasMatch(),
           qPrintable(number));
  // The number is also left in the session variable @hasil, readable by later statements of the
  // same session.
  QCOMPARE(s.scalar(QStringLiteral("select @hasil")), number);
  // The last two columns are conditions that read back as "1": the header was stamped within the
  // last 60 seconds, and it got a positive id.
  const SqlResult row = s.must(QStringLiteral("select kdtrans, oleh, kdpc, operator, timestampdiff(second, tanggal, now()) < 60, "
                                              "id > 0 from temptrans where notrans = ") + SqlSession::quote(number));
  QCOMPARE(row.rows.size(), 1);
  // Both oleh and kdpc hold the asking workstation, and operator holds the name ask passes by
  // default.
  QCOMPARE(row.rows.at(0), (QStringList{code.toUpper(), QStringLiteral("K07"), QStringLiteral("K07"),
                                        QStringLiteral("SITI"), QStringLiteral("1"), QStringLiteral("1")}));
}

void TestTiket::unknownNumberGivesAnEmptyNumber() {
  SqlSession s(m_db);
  // A number never issued gives an empty string rather than an error, and @hasil is emptied too.
  QCOMPARE(ask(s, QStringLiteral("calltrans"), QStringLiteral("PJ-0000-99999"), QStringLiteral("K07"), QStringLiteral("PJ")), QString());
  QCOMPARE(s.scalar(QStringLiteral("select @hasil")), QString());
  // an open ticket of another code is not this window's ticket
  const QString km = ask(s, QStringLiteral("callkas"), QString(), QStringLiteral("K07"), QStringLiteral("KM"));
  QCOMPARE(ask(s, QStringLiteral("calltrans"), km, QStringLiteral("K07"), QStringLiteral("PJ")), QString());
  // an unknown code is refused with its name
  QVERIFY(ask(s, QStringLiteral("calltrans"), QString(), QStringLiteral("K07"), QStringLiteral("XX")).contains(QStringLiteral("XX")));
}

// A sale posted earlier (written here as the books hold it) opens again with its lines, stock
// movements and points, under the same number and id.
void TestTiket::postedTransactionIsLoadedBackForEditing() {
  // The posted rows are written through an admin session; the ordinary session below only reopens
  // them.
  SqlSession admin(m_db, SqlSession::Admin);
  // Transaction 900001 is a 150000 sale paid 100000 in cash with 50000 on credit, with one line,
  // its stock movement and its points; 900002 is a KM cash entry with one kas line.
  admin.must(QStringLiteral(
      "insert into tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, idpegawai, idlokasi, nilai, diskon, nilaitotal, jharga, notasales, rek_kas, operator, tgldibukukan) "
      "values (900001, 'PJ-2401-00077', 'PJ', 'K02', '2024-01-15 10:30', 40, 2, 1, 150000, 0, 150000, 'JUAL1', 0, '110.01', 'RINA', '2024-01-15 10:31');"
      "insert into trbayar (id, rek_kas, nilaitotal, bayar) values (900001, '110.01', 150000, 100000);"
      "insert into trkredit (id, rek_kredit, kredit, saldo, tempo) values (900001, '130.01', 50000, 50000, '2024-02-15');"
      "insert into trd (id, idtrans, urut, idbarang, kode, nama, qtynota, qty, idsatuan, isi, harga, jumlah, diskon2, diskon, total) "
      "values ('900001.1', 900001, 1, 1, 'SP0001', 'Kampas', 3, 3, 2, 1, 50000, 150000, '', 0, 150000);"
      "insert into trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai) values ('900001.1', 900001, 1, 1, -3, 30000, -90000);"
      "insert into trdpoin (id, idtr, idpegawai, idlokasi, poin2, poin) values ('900001.1', 900001, 2, 1, '2', 3000);"
      "insert into tr (id, notrans, kdtrans, tanggal, idkontak, nilai, nilaitotal, rek_kas) values (900002, 'KM-2401-00005', 'KM', '2024-01-16', 1, 75000, 75000, '110.01');"
      "insert into kas (id, idtrans, urut, rek, rekkas, uraian, nilai, debit) values (955001, 900002, 1, '430.01', '110.01', 'Sewa etalase', 75000, 75000);"));
  SqlSession s(m_db);
  // Reopened from workstation K03, not the K02 that posted it, the sale keeps its number.
  QCOMPARE(ask(s, QStringLiteral("calltrans"), QStringLiteral("PJ-2401-00077"), QStringLiteral("K03"), QStringLiteral("PJ")),
           QStringLiteral("PJ-2401-00077"));
  // The header keeps the posted id, date, contact, amounts, due date and operator RINA, takes K03
  // as oleh, and fills kontak with the contact's name, which is looked up in ktk rather than
  // written out.
  QCOMPARE(s.must(QStringLiteral("select id, oleh, tanggal, idkontak, nilaitotal, bayar, kredit, tempo, rek_kas, operator, kontak from temptrans where notrans = 'PJ-2401-00077'")).rows.value(0),
           (QStringList{QStringLiteral("900001"), QStringLiteral("K03"), QStringLiteral("2024-01-15 10:30:00"), QStringLiteral("40"),
                        QStringLiteral("150000.00"), QStringLiteral("100000.00"), QStringLiteral("50000.00"),
                        QStringLiteral("2024-02-15 00:00:00"), QStringLiteral("110.01"), QStringLiteral("RINA"),
                        s.scalar(QStringLiteral("select nama from ktk where id = 40"))}));
  // The single line brings quantity from trd, movement from trdmutasi and points from trdpoin, all
  // matched on line id "900001.1"; decimals are compared as the server formats them.
  QCOMPARE(s.must(QStringLiteral("select id, idtrans, notrans, qtynota, mutasi, poin2, poin, idlokasi from tempdet where notrans = 'PJ-2401-00077'")).rows,
           (QList<QStringList>{{QStringLiteral("900001.1"), QStringLiteral("900001"), QStringLiteral("PJ-2401-00077"), QStringLiteral("3.0000"),
                                QStringLiteral("-3.0000"), QStringLiteral("2"), QStringLiteral("3000.00"), QStringLiteral("1")}}));
  // callkas reopens the posted KM entry the same way, and its kas line lands in tempkas under the
  // posted id 900002.
  QCOMPARE(ask(s, QStringLiteral("callkas"), QStringLiteral("KM-2401-00005"), QStringLiteral("K03"), QStringLiteral("KM")),
           QStringLiteral("KM-2401-00005"));
  QCOMPARE(s.must(QStringLiteral("select id, rek, uraian, nilai from tempkas where idtrans = 900002")).rows,
           (QList<QStringList>{{QStringLiteral("955001"), QStringLiteral("430.01"), QStringLiteral("Sewa etalase"), QStringLiteral("75000.00")}}));
}

void TestTiket::openTicketBelongsToItsWorkstation() {
  SqlSession s(m_db);
  const QString number = ask(s, QStringLiteral("calltrans"), QString(), QStringLiteral("K01"), QStringLiteral("PJ"));
  // The header is altered so the next check can tell whether reopening rebuilds the row or hands
  // it back as it was left.
  s.must(QStringLiteral("update temptrans set keterangan = 'belum disimpan' where notrans = ") + SqlSession::quote(number));
  // the same workstation gets its ticket back as it is
  QCOMPARE(ask(s, QStringLiteral("calltrans"), number, QStringLiteral("K01"), QStringLiteral("PJ")), number);
  QCOMPARE(s.scalar(QStringLiteral("select keterangan from temptrans where notrans = ") + SqlSession::quote(number)),
           QStringLiteral("belum disimpan"));
  // another workstation is told who holds it
  const QString other = ask(s, QStringLiteral("calltrans"), number, QStringLiteral("K02"), QStringLiteral("PJ"));
  QVERIFY2(other.startsWith(QStringLiteral("ERROR")) && other.contains(QStringLiteral("K01")), qPrintable(other));
}

void TestTiket::closingTheHeaderRemovesItsLines() {
  SqlSession s(m_db);
  // One open ticket from each procedure for K05; each gets a child row in its own working table
  // below.
  const QString pj = ask(s, QStringLiteral("calltrans"), QString(), QStringLiteral("K05"), QStringLiteral("PB"));
  const QString kk = ask(s, QStringLiteral("callkas"), QString(), QStringLiteral("K05"), QStringLiteral("KK"));
  const QString gp = ask(s, QStringLiteral("callpoin"), QString(), QStringLiteral("K05"), QStringLiteral("GP"));
  // Child rows are tied to their header through temptrans.id; the tempdet line id is the header id
  // with ".1" appended, and the temppoin row carries the marker 'PJ-x' so it can be counted
  // afterwards.
  s.must(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi) select id, concat(id, '.1'), 1, 'SP0001', 2, 1 from temptrans where notrans = %1;"
                        "insert into tempkas (id, idtrans, rek, nilai) select 77001, id, '630.02', 12000 from temptrans where notrans = %2;"
                        "insert into temppoin (idtrans, notrans, poin) select id, 'PJ-x', 100 from temptrans where notrans = %3;")
             .arg(SqlSession::quote(pj), SqlSession::quote(kk), SqlSession::quote(gp)));
  // Only the PB and KK headers are deleted here; the GP header is left for the close below.
  s.must(QStringLiteral("delete from temptrans where notrans = %1; delete from temptrans where notrans = %2;")
             .arg(SqlSession::quote(pj), SqlSession::quote(kk)));
  // Both counts must be zero, so neither the tempdet line nor the tempkas row 77001 outlives its
  // header.
  QCOMPARE(s.scalar(QStringLiteral("select (select count(*) from tempdet where notrans = %1) + (select count(*) from tempkas where id = 77001)")
                        .arg(SqlSession::quote(pj))),
           QStringLiteral("0"));
  // the program's close removes what the workstation still holds
  s.must(QStringLiteral("delete from temptrans where oleh = 'K05'"));
  // Removing every header K05 holds also removes the points row of its GP ticket.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from temppoin where notrans = 'PJ-x'")), QStringLiteral("0"));
}

void TestTiket::workstationsAskingAtOnceGetDifferentNumbers() {
  // Six sessions asking 30 times each make 180 requests, which must yield 180 distinct numbers.
  const int workstations = 6, each = 30;
  // Each thread gets its own session, created before any thread starts, so no session is shared
  // between threads.
  std::vector<std::unique_ptr<SqlSession>> sessions;
  for (int w = 0; w < workstations; ++w)
    sessions.emplace_back(std::make_unique<SqlSession>(m_db));
  // Thread w appends only to numbers[w], so the lists need no lock; they are read only after every
  // join.
  std::vector<QStringList> numbers(workstations);
  std::vector<std::thread> threads;
  for (int w = 0; w < workstations; ++w)
    threads.emplace_back([&, w] {
      for (int i = 0; i < each; ++i)
        numbers[w] << ask(*sessions[w], QStringLiteral("calltrans"), QString(), QStringLiteral("W%1").arg(w), QStringLiteral("PJ"));
    });
  for (std::thread &t : threads)
    t.join();
  QSet<QString> distinct;
  for (const QStringList &l : numbers)
    for (const QString &n : l) {
      // An "ERROR" text or an empty string fails here and is printed.
      QVERIFY2(n.startsWith(QStringLiteral("PJ-")), qPrintable(n));
      distinct.insert(n);
    }
  // A set of 180 means no number was handed out twice.
  QCOMPARE(distinct.size(), workstations * each);
  SqlSession s(m_db);
  // The server side agrees: 180 distinct header ids exist for the W workstations.
  QCOMPARE(s.scalar(QStringLiteral("select count(distinct id) from temptrans where oleh like 'W%'")),
           QString::number(workstations * each));
}

QTEST_GUILESS_MAIN(TestTiket)
#include "tst_tiket.moc"

/*
 * Drives tickets through the server's stored procedures the way a client workstation does, builds
 * a small shop database, and checks the invariants of the books. A Workstation first calls `open`
 * for a ticket number. It then fills the working tables `temptrans`, `tempdet` and `tempkas`
 * through `header`, `line`, `returnLine` and `cashLine`, each of which looks up the header id from
 * the number again. It finishes with `post` and then `close`. `shop::create` seeds a fresh
 * database through an administrator session. `bookViolations` runs a fixed list of SQL checks and
 * turns each offending row into one line of text.
 */
#include "buku.h"

#include <cstdio>
#include <cstdlib>

// Fixed notation with four decimals keeps large values out of exponent form in the SQL text; 15000
// becomes "15000.0000".
static QString num(double v) {
  return QString::number(v, 'f', 4);
}

QString Workstation::open(const QString &code, const QString &number) {
  // The codes in this list open through `callkas`, GP through `callpoin`, and every other code
  // through `calltrans`; `post` chooses its procedure from the same list, so the two must be
  // changed together.
  const QString procedure = QStringList{QStringLiteral("KM"), QStringLiteral("KK"), QStringLiteral("HU"),
                                        QStringLiteral("PI"), QStringLiteral("PH"), QStringLiteral("PP"),
                                        QStringLiteral("OH"), QStringLiteral("OP")}
                                    .contains(code)
                                ? QStringLiteral("callkas")
                                : code == QLatin1String("GP") ? QStringLiteral("callpoin") : QStringLiteral("calltrans");
  // `callpoin` takes two more arguments, passed as nulls; the trailing ", " lets them sit just
  // before `@hasil` in the format below.
  const QString extra = procedure == QLatin1String("callpoin") ? QStringLiteral("null, null, ") : QString();
  // For open("PJ") on workstation K01 this sends "CALL calltrans(NULL, 'K01', 'PJ', 'SITI',
  // @hasil)". An empty number becomes NULL, which opens a new ticket. The number is the first cell
  // of the last result set the call returns.
  return m_s.must(QStringLiteral("CALL %1(%2, %3, %4, 'SITI', %5@hasil)")
                      .arg(procedure, number.isEmpty() ? QStringLiteral("NULL") : SqlSession::quote(number),
                           SqlSession::quote(m_pc), SqlSession::quote(code), extra))
      .value();
}

// An unknown number gives no row; `scalar` then returns an empty string, which converts to id 0.
qlonglong Workstation::headerId(const QString &number) {
  return m_s.scalar(QStringLiteral("select id from temptrans where notrans = ") + SqlSession::quote(number)).toLongLong();
}

// The assignments go into the SQL unquoted, so the caller writes them as SQL, for example
// "idlokasi = 1, tanggal = '2024-03-01'".
void Workstation::header(const QString &number, const QString &assignments) {
  m_s.must(QStringLiteral("update temptrans set %1 where notrans = %2").arg(assignments, SqlSession::quote(number)));
}

// The line copies the code, name and default unit from `brg` and the location from the header, and
// sets qty equal to qtynota with a unit content of 1. Its id is "header id.item id" (header 7,
// item 3 gives "7.3"), so one ticket holds at most one line per item.
void Workstation::line(const QString &number, int item, double qtynota, double harga, const QString &extra) {
  const QString id = QString::number(headerId(number));
  m_s.must(QStringLiteral("insert into tempdet (idtrans, id, notrans, idbarang, kode, nama, idsatuan, isi, qtynota, qty, harga, "
                          "idlokasi, tipe) select %1, concat(%1, '.', b.id), %2, b.id, b.kode, b.nama, b.defsatuan, 1, %3, %3, %4, "
                          "t.idlokasi, 'DETAIL' from brg b inner join temptrans t on t.id = %1 where b.id = %5")
               .arg(id, SqlSession::quote(number), num(qtynota), num(harga), QString::number(item)));
  // The extra assignments are applied afterwards to the row just inserted, found by that composed
  // id.
  if (!extra.isEmpty())
    m_s.must(QStringLiteral("update tempdet set %1 where id = concat(%2, '.', %3)").arg(extra, id, QString::number(item)));
}

// Copies the item, unit, content, price and discount from the posted line `earlierLine`; points
// come from `trdpoin` by a left join and stay null when that line earned none.
void Workstation::returnLine(const QString &number, const QString &earlierLine, double qtynota, bool deduct,
                             const QString &extra) {
  const QString id = QString::number(headerId(number));
  // qty is qtynota times the earlier line's content, so returning 2 of a unit holding 10 moves 10
  // × 2 = 20. `refid`, `refidtrans` and `refnotrans` tie the return to the earlier line and
  // ticket, and `potong_nota` is 1 when `deduct` is set.
  m_s.must(QStringLiteral("insert into tempdet (idtrans, id, notrans, idbarang, kode, nama, idsatuan, isi, qtynota, qty, harga, diskon2, "
                          "poin2, refid, refidtrans, refnotrans, potong_nota, idlokasi, tipe) "
                          "select %1, concat(%1, '.', d.idbarang, '.', d.idtrans), %2, d.idbarang, d.kode, d.nama, d.idsatuan, d.isi, %3, "
                          "%3 * d.isi, d.harga, d.diskon2, p.poin2, d.id, d.idtrans, t0.notrans, %4, t.idlokasi, 'DETAIL' "
                          "from trd d inner join tr t0 on t0.id = d.idtrans left join trdpoin p on p.id = d.id "
                          "inner join temptrans t on t.id = %1 where d.id = %5")
               .arg(id, SqlSession::quote(number), num(qtynota), deduct ? QStringLiteral("1") : QStringLiteral("0"),
                    SqlSession::quote(earlierLine)));
  // This row's id is built from the item and earlier transaction rather than from the item alone,
  // so it is found by header and `refid` instead.
  if (!extra.isEmpty())
    m_s.must(QStringLiteral("update tempdet set %1 where idtrans = %2 and refid = %3").arg(extra, id, SqlSession::quote(earlierLine)));
}

// The caller chooses the line id. A null `rek` is written as SQL NULL, while an empty but non-null
// string becomes ''.
void Workstation::cashLine(const QString &number, qlonglong lineId, const QString &rek, double nilai, const QString &extra) {
  const QString id = QString::number(headerId(number));
  m_s.must(QStringLiteral("insert into tempkas (id, idtrans, rek, nilai, dibayar, tipe) values (%1, %2, %3, %4, 1, 'KAS')")
               .arg(QString::number(lineId), id, rek.isNull() ? QStringLiteral("NULL") : SqlSession::quote(rek), num(nilai)));
  if (!extra.isEmpty())
    m_s.must(QStringLiteral("update tempkas set %1 where id = %2").arg(extra, QString::number(lineId)));
}

// An unknown number reads an empty code and falls through to `posttrans`.
SqlResult Workstation::post(const QString &number) {
  const QString code = m_s.scalar(QStringLiteral("select kdtrans from temptrans where notrans = ") + SqlSession::quote(number));
  QString procedure = QStringLiteral("posttrans");
  if (code == QLatin1String("GP"))
    procedure = QStringLiteral("postpoin");
  else if (QStringList{QStringLiteral("KM"), QStringLiteral("KK"), QStringLiteral("HU"), QStringLiteral("PI"),
                       QStringLiteral("PH"), QStringLiteral("PP"), QStringLiteral("OH"), QStringLiteral("OP")}
               .contains(code))
    procedure = QStringLiteral("postkas");
  // Uses `exec` rather than `must`, so a refused posting comes back in the result and the test can
  // check it instead of ending the process.
  return m_s.exec(QStringLiteral("call %1(%2)").arg(procedure, SqlSession::quote(number)));
}

// Removes the working header by its number; tests call it after posting, or to drop a ticket left
// unposted.
void Workstation::close(const QString &number) {
  m_s.must(QStringLiteral("delete from temptrans where notrans = ") + SqlSession::quote(number));
}

// Master data goes in through the administrator session, as several statements in one call, which
// the session's multi-statement connection allows.
testdb::Params shop::create(const QString &suffix) {
  const testdb::Params p = testdb::fresh(suffix);
  SqlSession admin(p, SqlSession::Admin);
  // Item 4 belongs to group 9, whose stock, cost and sales accounts are the three created just
  // before it. Item 1 has a second unit with content 10. The flag columns c, s and p mark P001 and
  // P002 with p, S001 with s, and C001 and C002 with c.
  admin.must(QStringLiteral(
      "insert into lokasi (id, kode, nama) values (2, 'GUDANG', 'Gudang');"
      "insert into rekening (kode, akun, dk, nosubklasifikasi) values ('140.09', 'Persediaan Ban', 'D', 140), ('510.09', 'HPP Ban', 'D', 510),"
      " ('410.09', 'Penjualan Ban', 'K', 410);"
      "insert into brggolongan (id, kode, nama, rek, rekhpp, rekjual, rekopname) values (9, 'BAN', 'Ban', '140.09', '510.09', '410.09', '330.03');"
      "insert into brg (id, idgol, kode, nama, merk, defsatuan, isi, hdasar) values"
      " (1, 1, 'BUSI', 'Busi', 'NGK', 1, 1, 'BELI'), (2, 1, 'OLI', 'Oli 1 L', 'Enduro', 8, 1, 'BELI'),"
      " (3, 1, 'KAMPAS', 'Kampas Rem', 'Aspira', 2, 1, 'BELI'), (4, 9, 'BAN', 'Ban 80/90', 'IRC', 1, 1, 'BELI');"
      "insert into brgsatuan (id, idsatuan, isi, beli, jual1, jual2, poin, def) values"
      " (1, 1, 1, 15000, 20000, 18000, '2', 1), (1, 3, 10, 145000, 190000, 175000, '2', 0),"
      " (2, 8, 1, 40000, 50000, 47000, NULL, 1), (3, 2, 1, 30000, 38000, 36000, '1+0,5', 1), (4, 1, 1, 150000, 190000, 180000, NULL, 1);"
      "insert into ktk (id, kode, nama, c, s, p) values (2, 'P001', 'Agus Sales', 0, 0, 1), (3, 'P002', 'Joko Sales', 0, 0, 1),"
      " (20, 'S001', 'Toko Grosir Onderdil', 0, 1, 0), (40, 'C001', 'Bengkel Maju', 1, 0, 0), (41, 'C002', 'Pak Budi', 1, 0, 0);"
      "insert into ktkinfo (id, iddevisi) values (40, 2), (41, 3);"));
  // The administrator session is closed by its destructor on return; only the connection
  // parameters are handed back.
  return p;
}

// Runs every check against the given session and reports one line for each row that a check
// returns; an empty list means every check held.
QStringList bookViolations(SqlSession &s) {
  struct Check {
    const char *what;
    const char *sql; // returns rows describing violations
  };
  // Each query returns one text column per violating row. For example, a credit with amount
  // 600000, no deductions and payments of 200000 must show a balance of 400000.
  static const Check checks[] = {
      {"stock differs from its movements",
       "select concat(s.idlokasi, '/', s.idbarang, ': ', s.stok, ' <> ', ifnull(m.m, 0)) from stok s "
       "left join (select idlokasi, idbarang, sum(mutasi) m from trdmutasi group by idlokasi, idbarang) m "
       "on m.idlokasi = s.idlokasi and m.idbarang = s.idbarang where s.stok <> ifnull(m.m, 0) "
       "union all select concat(m.idlokasi, '/', m.idbarang, ': no stock row') from "
       "(select idlokasi, idbarang, sum(mutasi) m from trdmutasi group by idlokasi, idbarang) m "
       "left join stok s on s.idlokasi = m.idlokasi and s.idbarang = m.idbarang where s.idbarang is null and m.m <> 0"},
      {"stock below zero", "select concat(idlokasi, '/', idbarang, ': ', stok) from stok where stok < 0"},
      {"item quantity or value differs from its movements",
       "select concat(n.idbarang, ': ', n.qty, '/', n.nilai, ' <> ', ifnull(m.q, 0), '/', ifnull(m.v, 0)) from brgnilai n "
       "left join (select idbarang, sum(mutasi) q, sum(nilai) v from trdmutasi group by idbarang) m on m.idbarang = n.idbarang "
       "where n.qty <> ifnull(m.q, 0) or n.nilai <> ifnull(m.v, 0)"},
      {"journal does not balance",
       "select concat(t.notrans, ': ', sum(j.debit), ' <> ', sum(j.kredit)) from j inner join tr t on t.id = j.idtrans "
       "group by t.id, t.notrans having sum(j.debit) <> sum(j.kredit)"},
      {"journal line on an unknown account", "select concat(idtrans, ': ', rek) from j where rek not in (select kode from rekening)"},
      {"credit balance is not its amount less deductions and payments",
       "select concat(k.id, ': ', k.saldo, ' <> ', k.kredit, ' - ', k.potongnota, ' - ', k.pembayaran) from trkredit k "
       "where k.saldo <> k.kredit - k.potongnota - k.pembayaran"},
      {"credit deductions differ from the returns",
       "select concat(k.id, ': ', k.potongnota, ' <> ', ifnull(p.v, 0)) from trkredit k "
       "left join (select refidtrans, sum(nilai) v from trpotong group by refidtrans) p on p.refidtrans = k.id "
       "where k.potongnota <> ifnull(p.v, 0)"},
      {"credit payments differ from the settlements",
       "select concat(k.id, ': ', k.pembayaran, ' <> ', ifnull(p.v, 0)) from trkredit k "
       "left join (select refidtrans, sum(nilai) v from kas where refidtrans is not null group by refidtrans) p "
       "on p.refidtrans = k.id where k.pembayaran <> ifnull(p.v, 0)"},
      {"credit balance below zero", "select concat(id, ': ', saldo) from trkredit where saldo < 0"},
      {"rows of a transaction that is gone",
       "select concat('trd ', id) from trd where idtrans not in (select id from tr) "
       "union all select concat('trdmutasi ', id) from trdmutasi where idtr not in (select id from tr) "
       "union all select concat('trdpoin ', id) from trdpoin where idtr not in (select id from tr) "
       "union all select concat('j ', id) from j where idtrans not in (select id from tr) "
       "union all select concat('kas ', id) from kas where idtrans not in (select id from tr) "
       "union all select concat('trkredit ', id) from trkredit where id not in (select id from tr) "
       "union all select concat('trbayar ', id) from trbayar where id not in (select id from tr) "
       "union all select concat('trpotong ', id) from trpotong where idtrans not in (select id from tr) "
       "or refidtrans not in (select id from tr) "
       "union all select concat('trdpoin paid by ', idbayar) from trdpoin where idbayar is not null and idbayar not in (select id from tr)"},
      {"returned more than a line held",
       "select concat(o.id, ': ', m.retur, ' > ', o.qtynota) from trdmutasi m inner join trd o on o.id = m.id "
       "inner join tr t on t.id = o.idtrans where t.kdtrans in ('PB', 'PJ') and (m.retur > o.qtynota or m.retur < 0)"},
      {"working lines without their header",
       "select concat('tempdet ', id) from tempdet where idtrans not in (select id from temptrans) "
       "union all select concat('tempkas ', id) from tempkas where idtrans not in (select id from temptrans) "
       "union all select concat('temppoin ', idx) from temppoin where idtrans not in (select id from temptrans)"},
  };
  // The checks run in table order and all of them run, so one call reports every kind of violation
  // at once.
  QStringList violations;
  for (const Check &c : checks) {
    const SqlResult r = s.exec(QString::fromUtf8(c.sql));
    // A check that cannot run, such as one naming a missing table, is reported as a violation with
    // the server's message instead of ending the process.
    if (!r.ok) {
      violations << QStringLiteral("%1: %2").arg(QString::fromUtf8(c.what), r.error);
      continue;
    }
    // `row.value(0)` yields an empty string for a row without columns, so every row still gives a
    // line.
    for (const QStringList &row : r.rows)
      violations << QStringLiteral("%1: %2").arg(QString::fromUtf8(c.what), row.value(0));
  }
  return violations;
}

// A randomized run of mixed transactions from 4 workstations at once on the client's own layer:
// purchases, sales, purchase and sales returns, settlements of receivables, transfers, reposts of
// posted purchases and sales, and deletions of posted transactions, over a dozen shared items at
// three locations. Counts the server's own refusals (SIGNAL, error 1644), every other error that
// reached a workstation (the goal is none), and checks the books' invariants at the end (the
// same list the server tests check). Runs on a database prepared by bench/gendata (README).
#include "buku.h"
#include "db/connection.h"
#include "db/errors.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counters shared by the four workstation threads. The atomics let each thread count without a
// lock, and the mutex keeps two threads' error reports from interleaving on stderr.
struct Run {
  std::atomic<int> posted{0}, refused{0}, errors{0};
  std::mutex print;
};

// One simulated workstation with its own connection, its own name and its own random source. Each
// step does one randomly chosen transaction from start to end, and the desk name marks every
// working row the step creates.
class Desk {
public:
  Desk(const testdb::Params &p, int k, Run &run)
      : m_run(run), m_random(std::random_device{}() + unsigned(k)) {
    db::ConnectionSettings s;
    s.socket = p.socket;
    s.database = p.database;
    s.user = p.user;
    s.password = p.password;
    m_c.setSettings(s);
    // The workstation name, for example k = 2 gives "M2". It is passed to the ticket procedures
    // and picks out this desk's temptrans rows for the cleanup in step().
    m_pc = QStringLiteral("M%1").arg(k);
  }

  // Chooses an operation from 0..99 with these weights: 20 purchases, 30 sales, 8 sales returns, 6
  // purchase returns, 10 settlements, 10 transfers, 10 reposts and 6 deletions. For example, op 55
  // falls in 50..57 and returns one unit of a sale.
  void step() {
    const int op = pick(100);
    try {
      if (op < 20)
        goods(QStringLiteral("PB"));
      else if (op < 50)
        goods(QStringLiteral("PJ"));
      else if (op < 58)
        giveBack(QStringLiteral("RJ"), QStringLiteral("PJ"));
      else if (op < 64)
        giveBack(QStringLiteral("RB"), QStringLiteral("PB"));
      else if (op < 74)
        settle();
      else if (op < 84)
        transfer();
      else if (op < 94)
        repost();
      else
        removeOne();
    } catch (const db::DbError &e) {
      // Code 1644 is the server's own refusal, an expected outcome that is counted apart. Any
      // other code is printed with the last statement sent, cut to 300 characters.
      if (e.code() == 1644) {
        ++m_run.refused;
      } else {
        ++m_run.errors;
        std::lock_guard<std::mutex> lock(m_run.print);
        std::fprintf(stderr, "%s: %d %s\n  in: %s\n", qPrintable(m_pc), e.code(),
                     qPrintable(e.text()), qPrintable(m_last.left(300)));
      }
    }
    // whatever happened, the workstation's working rows go
    try {
      // The cleanup sits outside the first try, so it runs after a refused or failed step as well
      // and leaves no half-built ticket under this desk's name.
      m_c.execute(QStringLiteral("delete from temptrans where oleh = '%1'").arg(m_pc));
    } catch (const db::DbError &) {
      // A failed cleanup is counted but not printed, because the cleanup bypasses run() and m_last
      // does not hold it.
      ++m_run.errors;
    }
  }

private:
  // The generator's output modulo n, so pick(3) gives 0, 1 or 2.
  int pick(int n) { return int(m_random() % unsigned(n)); }
  // Item ids 1..12 and location ids 1..3, returned as text ready to splice into SQL.
  QString item() { return QString::number(1 + pick(12)); }
  QString location() { return QString::number(1 + pick(3)); }
  // value() and run() store each statement in m_last before sending it, so the report in step()
  // shows the statement that failed.
  QString value(const QString &sql) {
    m_last = sql;
    return m_c.scalar(sql).toString();
  }
  void run(const QString &sql) {
    m_last = sql;
    m_c.execute(sql);
  }

  // A new ticket of the code; returns its header id and sets its number.
  QString open(const QString &code, QString &number, const QString &existing = QString()) {
    // Cash settlements ("PP") take their number from callkas and every other code from calltrans.
    // An existing number is passed quoted and a new ticket passes an unquoted NULL. The number
    // comes back as the scalar result.
    const QString procedure =
        code == QLatin1String("PP") ? QStringLiteral("callkas") : QStringLiteral("calltrans");
    number = value(QStringLiteral("CALL %1(%2, '%3', '%4', 'SITI', @hasil)")
                       .arg(procedure,
                            existing.isEmpty() ? QStringLiteral("NULL")
                                               : QLatin1Char('\'') + existing + QLatin1Char('\''),
                            m_pc, code));
    // An empty number is raised as code 1644, so step() counts it as a refusal and not as an
    // error.
    if (number.isEmpty())
      throw db::DbError(1644, QStringLiteral("nomor kosong"));
    return value(QStringLiteral("select id from temptrans where notrans = '%1'").arg(number));
  }
  // Adds one detail row filled from the item's master row. The row id is the header id, a dot and
  // the item id, so a second line with the same item on one ticket repeats an id. The quantity
  // goes into both qtynota and qty with isi 1. About one line in three gets diskon2 '5' and the
  // rest get it empty.
  void line(const QString &id, const QString &itemId, int qty, int price) {
    run(QStringLiteral(
            "insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga, diskon2, "
            "poin2, idsatuan, "
            "idlokasi, tipe) select %1, concat(%1, '.', b.id), b.id, b.kode, %2, 1, %2, %3, '%4', "
            "'2', b.defsatuan, "
            "t.idlokasi, 'DETAIL' from brg b inner join temptrans t on t.id = %1 where b.id = %5")
            .arg(id)
            .arg(qty)
            .arg(price)
            .arg(pick(3) == 0 ? QStringLiteral("5") : QString())
            .arg(itemId));
  }
  // Counts a post only after the procedure returned without an error.
  void post(const QString &procedure, const QString &number) {
    run(QStringLiteral("call %1('%2')").arg(procedure, number));
    ++m_run.posted;
  }

  // Builds a purchase (PB) or a sale (PJ). The contact is the lowest id above 1 with column s set
  // for a purchase or column c for a sale. The employee is the lowest id with p = 1. The ticket
  // gets a random location, a due date 30 days ahead, and in one case out of four each a discount
  // of 500 and a cost of 1000.
  void goods(const QString &code) {
    QString number;
    const QString id = open(code, number);
    const bool buy = code == QLatin1String("PB");
    run(QStringLiteral(
            "update temptrans set idkontak = (select min(id) from ktk where %1 = 1 and id > 1), "
            "idpegawai = (select min(id) from ktk where p = 1), idlokasi = %2, tanggal = now(), "
            "tempo = now() + interval 30 day, diskon = %3, biaya = %4 where id = %5")
            .arg(buy ? QStringLiteral("s") : QStringLiteral("c"), location())
            .arg(pick(4) == 0 ? 500 : 0)
            .arg(pick(4) == 0 ? 1000 : 0)
            .arg(id));
    // Adds 1 to 3 lines. A purchase takes 5..24 units at 1000..4900, and a sale takes 1..5 units
    // at 3000..8900.
    const int lines = 1 + pick(3);
    for (int l = 0; l < lines; ++l) {
      try {
        line(id, item(), buy ? 5 + pick(20) : 1 + pick(5),
             buy ? 1000 + 100 * pick(40) : 3000 + 100 * pick(60));
      } catch (const db::DbError &e) {
        // Only a refused line is absorbed, and the ticket is still posted with the lines the
        // server took. Any other error leaves through step().
        if (e.code() != 1644)
          throw;
        ++m_run.refused; // stock short, or the same item twice
      }
    }
    post(QStringLiteral("posttrans"), number);
  }

  // A return of one unit of a random line of an earlier posted purchase or sale.
  void giveBack(const QString &code, const QString &of) {
    // Picks a random posted line of the given kind with a positive quantity. When no such line
    // exists yet, the step does nothing.
    const QString earlier = value(
        QStringLiteral(
            "select d.id from trd d inner join tr t on t.id = d.idtrans where t.kdtrans = '%1' "
            "and d.qty > 0 order by rand() limit 1")
            .arg(of));
    if (earlier.isEmpty())
      return;
    QString number;
    const QString id = open(code, number);
    // The return header copies the contact and location of the original ticket.
    run(QStringLiteral("update temptrans h inner join trd d on d.id = '%1' inner join tr t on t.id "
                       "= d.idtrans "
                       "set h.idkontak = t.idkontak, h.idlokasi = t.idlokasi, h.tanggal = now(), "
                       "h.rek_kas = '110.01' where h.id = %2")
            .arg(earlier, id));
    // The return line copies the item, unit, content, price and discount of the original line, for
    // one unit (qtynota 1, qty = isi). It refers back to that line, its ticket and its number, and
    // sets potong_nota to 0 or 1 at random.
    run(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, idsatuan, isi, qtynota, "
                       "qty, harga, diskon2, refid, "
                       "refidtrans, refnotrans, potong_nota, idlokasi, tipe) select %1, concat(%1, "
                       "'.', d.idbarang, '.', d.idtrans), "
                       "d.idbarang, d.kode, d.idsatuan, d.isi, 1, d.isi, d.harga, d.diskon2, d.id, "
                       "d.idtrans, t.notrans, %2, "
                       "h.idlokasi, 'DETAIL' from trd d inner join tr t on t.id = d.idtrans inner "
                       "join temptrans h on h.id = %1 "
                       "where d.id = '%3'")
            .arg(id)
            .arg(pick(2))
            .arg(earlier));
    post(QStringLiteral("posttrans"), number);
  }

  // Pays part of a random sale credit whose balance is still open. The cash line pays least(saldo,
  // 5000), so a balance of 3200 pays 3200 and a balance of 12000 pays 5000. The cash line id is
  // the header id times 10 plus 1.
  void settle() {
    const QString credit = value(QStringLiteral(
        "select k.id from trkredit k inner join tr t on t.id = k.id where t.kdtrans = 'PJ' "
        "and k.saldo > 0 order by rand() limit 1"));
    if (credit.isEmpty())
      return;
    QString number;
    const QString id = open(QStringLiteral("PP"), number);
    run(QStringLiteral("update temptrans set idkontak = (select idkontak from tr where id = %1), "
                       "rek_kas = '110.01', "
                       "tanggal = now() where id = %2")
            .arg(credit, id));
    run(QStringLiteral("insert into tempkas (id, idtrans, rek, nilai, dibayar, tipe, refidtrans) "
                       "select %1 * 10 + 1, %1, '130.01', least(saldo, 5000), 1, 'KAS', %2 from "
                       "trkredit where id = %2")
            .arg(id, credit));
    post(QStringLiteral("postkas"), number);
  }

  // Moves stock between two different locations: 1 goes to 2, 2 to 3 and 3 to 1, since 1 + from %
  // 3 never equals from for 1..3. The transfer has one line of 1..3 units at price 0.
  void transfer() {
    QString number;
    const QString id = open(QStringLiteral("PL"), number);
    const int from = 1 + pick(3);
    run(QStringLiteral(
            "update temptrans set idlokasi = %1, idlokasi2 = %2, tanggal = now() where id = %3")
            .arg(from)
            .arg(1 + (from % 3))
            .arg(id));
    line(id, item(), 1 + pick(3), 0);
    post(QStringLiteral("posttrans"), number);
  }

  // A posted purchase or sale opened again with one more of its first line, and posted again.
  void repost() {
    // Reads the ticket's code by its number and passes the number as existing, so open() loads
    // that posted ticket back into temptrans. The first line by urut gains one qtynota and isi
    // more qty, and posting uses the original number.
    const QString number = value(QStringLiteral(
        "select notrans from tr where kdtrans in ('PB', 'PJ') order by rand() limit 1"));
    if (number.isEmpty())
      return;
    QString same;
    const QString id =
        open(value(QStringLiteral("select kdtrans from tr where notrans = '%1'").arg(number)), same,
             number);
    run(QStringLiteral("update tempdet set qtynota = qtynota + 1, qty = qty + isi where idtrans = "
                       "%1 order by urut limit 1")
            .arg(id));
    post(QStringLiteral("posttrans"), number);
  }

  // Deletes the header of one random posted ticket of the six kinds. Whatever the server does with
  // it, or an error it raises, ends in step() like any other operation.
  void removeOne() {
    const QString id = value(
        QStringLiteral("select id from tr where kdtrans in ('PB', 'PJ', 'RB', 'RJ', 'PP', 'PL') "
                       "order by rand() limit 1"));
    if (!id.isEmpty())
      run(QStringLiteral("delete from tr where id = %1").arg(id));
  }

  db::Connection m_c;
  QString m_pc;
  QString m_last; // the statement that failed, for the report
  // Refers to the Run owned by main, which reads it only after every thread has been joined.
  Run &m_run;
  std::minstd_rand m_random;
};

} // namespace

int main(int argc, char **argv) {
  testdb::Params p;
  p.socket = QStringLiteral(".run/testdb/mysqld.sock");
  p.database = QStringLiteral("tokoria_bench_kosong");
  int steps = 250;
  // Reads the options in pairs and skips unknown names. A last option without a value is ignored,
  // and --steps goes through atoi, so a non-number gives 0 steps.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--socket")
      p.socket = QString::fromLocal8Bit(argv[i + 1]);
    else if (a == "--database")
      p.database = QString::fromLocal8Bit(argv[i + 1]);
    else if (a == "--steps")
      steps = std::atoi(argv[i + 1]);
  }
  testdb::readAccounts(p);
  Run run;
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      Desk desk(p, k, run);
      for (int n = 0; n < steps; ++n)
        desk.step();
    });
  for (std::thread &t : threads)
    t.join();
  // The invariants are checked through an admin session, only after all workstations have
  // finished.
  SqlSession admin(p, SqlSession::Admin);
  const QStringList violations = bookViolations(admin);
  for (const QString &v : violations)
    std::fprintf(stderr, "%s\n", qPrintable(v));
  std::printf(
      "4 workstations x %d mixed steps: %d posted, %d refused by the server, %d other errors "
      "reached a workstation, %lld broken invariants\n",
      steps, run.posted.load(), run.refused.load(), run.errors.load(),
      qlonglong(violations.size()));
  // Refusals do not fail the run. The exit status is 0 only with no other errors and no broken
  // invariants.
  return run.errors.load() == 0 && violations.isEmpty() ? 0 : 1;
}

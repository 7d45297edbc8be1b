// Sales from several workstations at once: 4 connections of the client's own layer each enter
// and post 50 sales of 2-3 lines over the same 8 items (number, header, lines one statement
// each, posttrans, close), all at the same moment. Prints sales per second and how many errors
// other than the server's stock refusals reached a workstation (the goal is none). Runs on a
// database prepared by bench/gendata (README), default tokoria_bench_kosong.
#include "db/connection.h"
#include "db/errors.h"
#include "support/accounts.h"
#include "support/baresql.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char **argv) {
  std::string socket = ".run/testdb/mysqld.sock", database = "tokoria_bench_kosong";
  int workstations = 4, salesEach = 50;
  // Arguments are read in pairs. A trailing flag without a value is ignored, and an unknown flag
  // is skipped with its value. atoi gives 0 for non-numbers, so --workstations x starts no
  // threads.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--socket")
      socket = argv[i + 1];
    else if (a == "--database")
      database = argv[i + 1];
    else if (a == "--workstations")
      workstations = std::atoi(argv[i + 1]);
    else if (a == "--sales")
      salesEach = std::atoi(argv[i + 1]);
  }

  // Eight items with stock enough for every sale, bought at location 1.
  const bench::Accounts accounts = bench::accountsBeside(QString::fromStdString(socket));
  const QByteArray adminPassword = accounts.admin.toUtf8();
  // Setup and the deadlock counter go through this separate admin connection, never through the
  // workstation connections.
  BareSql admin(socket, database, "tokoria_admin", adminPassword.constData());
  // calltrans returns the new number; the temporary header is then found by that number.
  const std::string pb = admin.run("CALL calltrans(NULL, 'K09', 'PB', 'BENCH', @hasil)");
  const std::string pbId = admin.run("select id from temptrans where notrans = '" + pb + "'");
  admin.run("update temptrans set idkontak = (select min(id) from ktk where s = 1), idlokasi = 1, "
            "tanggal = now(), "
            "tempo = now() + interval 30 day where id = " +
            pbId);
  // Eight lines of 10,000 each, for the eight lowest item ids; detail ids join header and item,
  // e.g. 7 and 3 give '7.3'.
  admin.run("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga, idsatuan, "
            "idlokasi, tipe) "
            "select " +
            pbId + ", concat(" + pbId +
            ", '.', id), id, kode, 10000, 1, 10000, 1000, defsatuan, 1, 'DETAIL' "
            "from brg order by id limit 8");
  // Posted, then the temporary header is deleted, the same order each sale follows below.
  admin.run("call posttrans('" + pb + "')");
  admin.run("delete from temptrans where id = " + pbId);
  std::vector<std::string> items;
  {
    // Splits the same eight ids on commas, e.g. "3,5,9" gives "3", "5", "9"; an empty result
    // yields one empty entry.
    const std::string list = admin.run(
        "select group_concat(id order by id) from (select id from brg order by id limit 8) x");
    size_t at = 0;
    while (at <= list.size()) {
      const size_t comma = list.find(',', at);
      items.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos)
        break;
      at = comma + 1;
    }
  }
  // One SET clause reused by every sale.
  const std::string header =
      "idkontak = (select min(id) from ktk where c = 1 and id > 1), idpegawai = (select min(id) "
      "from ktk where p = 1), "
      "idlokasi = 1, tanggal = now(), jharga = 'JUAL1', tempo = now() + interval 30 day";

  const std::string deadlocksSql = "select variable_value from information_schema.global_status "
                                   "where variable_name = 'INNODB_DEADLOCKS'";
  // A server-wide counter read before and after, so the difference also counts deadlocks from
  // other sessions.
  const long deadlocksBefore = std::atol(admin.run(deadlocksSql).c_str());
  // Shared by all threads; ready is the start barrier.
  std::atomic<int> posted{0}, refused{0}, errors{0}, ready{0};
  std::vector<std::thread> threads;
  // Includes thread start and the setup each thread does before the barrier.
  const double t0 = nowMs();
  for (int k = 0; k < workstations; ++k)
    threads.emplace_back([&, k] {
      db::Connection c;
      db::ConnectionSettings settings;
      settings.socket = QString::fromStdString(socket);
      settings.database = QString::fromStdString(database);
      settings.user = QStringLiteral("tokoria");
      settings.password = accounts.client;
      c.setSettings(settings);
      // Seeded by workstation number: choices repeat between runs but differ between workstations.
      std::minstd_rand random(unsigned(k + 1));
      const QString pc = QStringLiteral("B%1").arg(k);
      // Each thread counts itself in and yields until all have arrived, so the sales start
      // together.
      ++ready;
      while (ready.load() < workstations)
        std::this_thread::yield();
      for (int n = 0; n < salesEach; ++n) {
        try {
          const QString number =
              c.scalar(QStringLiteral("CALL calltrans(NULL, '%1', 'PJ', 'BENCH', @hasil)").arg(pc))
                  .toString();
          const QString id =
              c.scalar(QStringLiteral("select id from temptrans where notrans = '%1'").arg(number))
                  .toString();
          c.execute(QStringLiteral("update temptrans set %1 where id = %2")
                        .arg(QString::fromStdString(header), id));
          // Shuffling a copy and taking the first two or three gives distinct items within one
          // sale.
          std::vector<std::string> chosen = items;
          std::shuffle(chosen.begin(), chosen.end(), random);
          const int lines = 2 + int(random() % 2);
          for (int l = 0; l < lines; ++l)
            c.execute(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, "
                                     "isi, qty, harga, diskon2, idsatuan, idlokasi, tipe) "
                                     "select %1, concat(%1, '.', id), id, kode, %2, 1, %2, 1500, "
                                     "'', defsatuan, 1, 'DETAIL' from brg where id = %3")
                          .arg(id)
                          .arg(1 + int(random() % 3))
                          .arg(QString::fromStdString(chosen[size_t(l)])));
          // Only errors whose text starts with CEKSTOK count as refusals; any other error is
          // rethrown to the outer handler.
          try {
            c.execute(QStringLiteral("call posttrans('%1')").arg(number));
            ++posted;
          } catch (const db::DbError &e) {
            if (!e.text().startsWith(QStringLiteral("CEKSTOK")))
              throw;
            ++refused;
          }
          // Runs after a post or a refusal. When another error is thrown, this delete is skipped.
          c.execute(QStringLiteral("delete from temptrans where id = %1").arg(id));
        } catch (const db::DbError &e) {
          ++errors;
          std::fprintf(stderr, "%s: %d %s\n", qPrintable(pc), e.code(), qPrintable(e.text()));
        }
      }
    });
  for (std::thread &t : threads)
    t.join();
  const double seconds = (nowMs() - t0) / 1000;
  const long deadlocks = std::atol(admin.run(deadlocksSql).c_str()) - deadlocksBefore;
  // Posted and refused sales both count toward the rate.
  std::printf(
      "%d workstations x %d sales of 2-3 lines over 8 shared items: %.0f sales per second "
      "(%d posted, %d refused for stock, %d other errors reached a workstation; %ld deadlocks "
      "on the server)\n",
      workstations, salesEach, (posted + refused) / seconds, posted.load(), refused.load(),
      errors.load(), deadlocks);
  // Exits 1 only when an error other than a stock refusal reached a workstation; deadlocks alone
  // do not fail the run.
  return errors.load() == 0 ? 0 : 1;
}

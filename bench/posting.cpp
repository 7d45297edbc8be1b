// Posting speed: a 200-line sale, and 1,000 sales of 5 lines one after another, each posted with
// posttrans as the sales window posts it; milliseconds per line and the ratio to the same number
// of plain single-row inserts in the same run, once in a database without history and once in
// one with a year of history (200,000 posted lines). Prepare both with bench/gendata (README).
#include "support/accounts.h"
#include "support/baresql.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A ticket of the code with its header filled; returns its number and header id.
std::string ticket(BareSql &db, const char *code, const std::string &header, std::string &id) {
  const std::string number =
      db.run(std::string("CALL calltrans(NULL, 'K09', '") + code + "', 'BENCH', @hasil)");
  id = db.run("select id from temptrans where notrans = '" + number + "'");
  db.run("update temptrans set " + header + " where id = " + id);
  return number;
}

// Lines as the window saves them, one statement per line.
void lines(BareSql &db, const std::string &id, const std::vector<int> &items, int qty,
           const char *price) {
  for (int item : items)
    db.run("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga, diskon2, "
           "idsatuan, idlokasi, tipe) "
           "select " +
           id + ", concat(" + id + ", '.', id), id, kode, " + std::to_string(qty) + ", 1, " +
           std::to_string(qty) + ", " + price +
           ", '', defsatuan, 1, 'DETAIL' from brg where id = " + std::to_string(item));
}

// Milliseconds for N plain single-row inserts, each committed on its own like a posting.
double plainInserts(BareSql &db, int n) {
  db.run("create table if not exists bench_polos (id int primary key, kode varchar(50), nilai "
         "decimal(18,2))");
  db.run("truncate table bench_polos");
  const double t0 = nowMs();
  for (int i = 1; i <= n; ++i)
    db.run("insert into bench_polos values (" + std::to_string(i) + ", 'BARIS-" +
           std::to_string(i) + "', 12500)");
  return nowMs() - t0;
}

struct Shop {
  Shop(const char *label, const std::string &socket, const std::string &database)
      : name(label),
        db(std::make_unique<BareSql>(
            socket, database, "tokoria_admin",
            bench::accountsBeside(QString::fromStdString(socket)).admin.toUtf8().constData())) {}
  std::string name;
  std::unique_ptr<BareSql> db;
  std::string sale; // header of a sale
  double bigMs = 0, bigBase = 0, smallMs = 0, wholeMs = 0, smallBase = 0;
  std::vector<double> bigRuns, bigBaseRuns;
};

// Stock for the items the sales take, bought at the shop (not timed).
void prepare(Shop &shop) {
  BareSql &db = *shop.db;
  std::vector<int> items;
  for (int i = 1; i <= 1000; ++i)
    items.push_back(i);
  std::string id;
  const std::string purchase =
      ticket(db, "PB",
             "idkontak = (select min(id) from ktk where s = 1), idlokasi = 1, tanggal = now(), "
             "tempo = now() + interval 30 day",
             id);
  lines(db, id, items, 100, "1000");
  db.run("call posttrans('" + purchase + "')");
  db.run("delete from temptrans where id = " + id);
  shop.sale = "idkontak = (select min(id) from ktk where c = 1 and id > 1), idpegawai = (select "
              "min(id) from ktk where p = 1), "
              "idlokasi = 1, tanggal = now(), jharga = 'JUAL1', tempo = now() + interval 30 day";
}

// One sale of 200 lines; its posting time and that of 200 plain inserts right after.
void bigSale(Shop &shop) {
  BareSql &db = *shop.db;
  std::string id;
  const std::string number = ticket(db, "PJ", shop.sale, id);
  std::vector<int> items;
  for (int i = 1; i <= 200; ++i)
    items.push_back(i);
  lines(db, id, items, 1, "1500");
  const double t0 = nowMs();
  db.run("call posttrans('" + number + "')");
  shop.bigRuns.push_back(nowMs() - t0);
  db.run("delete from temptrans where id = " + id);
  shop.bigBaseRuns.push_back(plainInserts(db, 200));
}

// A block of sales of 5 lines one after another, and as many plain inserts as lines.
void smallSales(Shop &shop, int first, int count) {
  BareSql &db = *shop.db;
  std::string id;
  for (int s = first; s < first + count; ++s) {
    const double w0 = nowMs();
    const std::string number = ticket(db, "PJ", shop.sale, id);
    std::vector<int> five;
    for (int k = 0; k < 5; ++k)
      five.push_back(1 + (s * 5 + k) % 1000);
    lines(db, id, five, 1, "1500");
    const double t0 = nowMs();
    db.run("call posttrans('" + number + "')");
    shop.smallMs += nowMs() - t0;
    db.run("delete from temptrans where id = " + id);
    shop.wholeMs += nowMs() - w0;
  }
  shop.smallBase += plainInserts(db, count * 5);
}

} // namespace

int main(int argc, char **argv) {
  std::string socket = ".run/testdb/mysqld.sock";
  std::string empty = "tokoria_bench_kosong", large = "tokoria_bench_besar";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--socket")
      socket = argv[i + 1];
    else if (a == "--empty")
      empty = argv[i + 1];
    else if (a == "--large")
      large = argv[i + 1];
  }
  if (const char *s = std::getenv("TOKORIA_TEST_SOCKET"))
    socket = s;
  mysql_library_init(0, nullptr, nullptr);
  // the two databases take turns, so a busy machine weighs on both alike
  Shop shops[2] = {{"no history", socket, empty}, {"200,000 lines of history", socket, large}};
  for (Shop &shop : shops)
    prepare(shop);
  for (int round = 0; round < 3; ++round)
    for (Shop &shop : shops)
      bigSale(shop);
  for (int block = 0; block < 10; ++block)
    for (Shop &shop : shops)
      smallSales(shop, block * 100, 100);
  // plain inserts go to a scratch table of their own: one baseline for both databases
  std::vector<double> bigBase;
  for (Shop &shop : shops)
    bigBase.insert(bigBase.end(), shop.bigBaseRuns.begin(), shop.bigBaseRuns.end());
  const double base200 = median(bigBase), base5000 = (shops[0].smallBase + shops[1].smallBase) / 2;
  std::printf("plain single-row insert, each committed: %.3f ms (in runs of 200), %.3f ms (in runs "
              "of 500)\n",
              base200 / 200, base5000 / 5000);
  for (Shop &shop : shops) {
    const double big = median(shop.bigRuns);
    std::printf("posting a 200-line sale, %s: %.3f ms per line, %.2f x a plain insert\n",
                shop.name.c_str(), big / 200, big / base200);
  }
  for (Shop &shop : shops) {
    std::printf("posting 1,000 sales of 5 lines, %s: %.3f ms per line, %.2f x a plain insert\n",
                shop.name.c_str(), shop.smallMs / 5000, shop.smallMs / base5000);
    std::printf("whole ticket (number, 5 line saves, posting, close), %s: %.3f ms per line, %.2f x "
                "a plain insert\n",
                shop.name.c_str(), shop.wholeMs / 5000, shop.wholeMs / base5000);
  }
  std::printf("posting with 200,000 lines of history against none: 200-line sale %.2f x, 5-line "
              "sales %.2f x\n",
              median(shops[1].bigRuns) / median(shops[0].bigRuns),
              shops[1].smallMs / shops[0].smallMs);
  for (Shop &shop : shops)
    shop.db->run("drop table if exists bench_polos");
  shops[0].db.reset();
  shops[1].db.reset();
  mysql_library_end();
  return 0;
}

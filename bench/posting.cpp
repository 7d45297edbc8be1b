// Posting speed: a 200-line sale, and 1,000 sales of 5 lines one after another, each posted with
// posttrans as the sales window posts it; milliseconds per line and the ratio to the same number
// of plain single-row inserts in the same run, once in a database without history and once in
// one with a year of history (200,000 posted lines). Prepare both with bench/gendata (README).
#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Db {
  MYSQL *m = nullptr;
  explicit Db(const std::string &socket, const std::string &database) {
    m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, nullptr, "tokoria_admin", "tokoria-admin", database.c_str(), 0, socket.c_str(),
                            CLIENT_MULTI_RESULTS)) {
      std::fprintf(stderr, "cannot connect to %s: %s\n", database.c_str(), mysql_error(m));
      std::exit(2);
    }
    run("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
  }
  ~Db() { mysql_close(m); }
  // Runs a statement, reads every result; returns the first value of the last result.
  std::string run(const std::string &sql) {
    if (mysql_real_query(m, sql.data(), sql.size()) != 0)
      fail(sql);
    std::string first;
    for (;;) {
      if (MYSQL_RES *r = mysql_store_result(m)) {
        if (MYSQL_ROW row = mysql_fetch_row(r))
          first = row[0] ? row[0] : "";
        mysql_free_result(r);
      } else if (mysql_field_count(m) != 0) {
        fail(sql);
      }
      const int next = mysql_next_result(m);
      if (next < 0)
        break;
      if (next > 0)
        fail(sql);
    }
    return first;
  }
  [[noreturn]] void fail(const std::string &sql) {
    std::fprintf(stderr, "statement failed: %s\n%s\n", mysql_error(m), sql.c_str());
    std::exit(3);
  }
};

double now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A ticket of the code with its header filled; returns its number and header id.
std::string ticket(Db &db, const char *code, const std::string &header, std::string &id) {
  const std::string number = db.run(std::string("CALL calltrans(NULL, 'K09', '") + code + "', 'BENCH', @hasil)");
  id = db.run("select id from temptrans where notrans = '" + number + "'");
  db.run("update temptrans set " + header + " where id = " + id);
  return number;
}

// Lines as the window saves them, one statement per line.
void lines(Db &db, const std::string &id, const std::vector<int> &items, int qty, const char *price) {
  for (int item : items)
    db.run("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga, diskon2, idsatuan, idlokasi, tipe) "
           "select " + id + ", concat(" + id + ", '.', id), id, kode, " + std::to_string(qty) + ", 1, " +
           std::to_string(qty) + ", " + price + ", '', defsatuan, 1, 'DETAIL' from brg where id = " + std::to_string(item));
}

// Milliseconds for N plain single-row inserts, each committed on its own like a posting.
double plainInserts(Db &db, int n) {
  db.run("create table if not exists bench_polos (id int primary key, kode varchar(50), nilai decimal(18,2))");
  db.run("truncate table bench_polos");
  const double t0 = now();
  for (int i = 1; i <= n; ++i)
    db.run("insert into bench_polos values (" + std::to_string(i) + ", 'BARIS-" + std::to_string(i) + "', 12500)");
  return now() - t0;
}

void measure(const std::string &socket, const std::string &database, const char *history) {
  Db db(socket, database);
  // stock for the items the sales take, bought at the shop (not timed)
  std::vector<int> items;
  for (int i = 1; i <= 1000; ++i)
    items.push_back(i);
  std::string id;
  const std::string purchase = ticket(db, "PB", "idkontak = (select min(id) from ktk where s = 1), idlokasi = 1, tanggal = now(), "
                                                "tempo = now() + interval 30 day", id);
  lines(db, id, items, 100, "1000");
  db.run("call posttrans('" + purchase + "')");
  db.run("delete from temptrans where id = " + id);
  const std::string sale = "idkontak = (select min(id) from ktk where c = 1 and id > 1), idpegawai = (select min(id) from ktk where p = 1), "
                           "idlokasi = 1, tanggal = now(), jharga = 'JUAL1', tempo = now() + interval 30 day";

  // one sale of 200 lines
  const std::string big = ticket(db, "PJ", sale, id);
  lines(db, id, std::vector<int>(items.begin(), items.begin() + 200), 1, "1500");
  double t0 = now();
  db.run("call posttrans('" + big + "')");
  const double bigMs = now() - t0;
  db.run("delete from temptrans where id = " + id);
  const double bigBase = plainInserts(db, 200);
  std::printf("posting a 200-line sale, %s: %.3f ms per line, %.2f x a plain insert (%.3f ms)\n", history, bigMs / 200,
              bigMs / bigBase, bigBase / 200);

  // 1,000 sales of 5 lines, one after another
  double postMs = 0, wholeMs = 0;
  for (int s = 0; s < 1000; ++s) {
    const double w0 = now();
    const std::string number = ticket(db, "PJ", sale, id);
    std::vector<int> five;
    for (int k = 0; k < 5; ++k)
      five.push_back(1 + (s * 5 + k) % 1000);
    lines(db, id, five, 1, "1500");
    t0 = now();
    db.run("call posttrans('" + number + "')");
    postMs += now() - t0;
    db.run("delete from temptrans where id = " + id);
    wholeMs += now() - w0;
  }
  const double smallBase = plainInserts(db, 5000);
  std::printf("posting 1,000 sales of 5 lines, %s: %.3f ms per line, %.2f x a plain insert (%.3f ms)\n", history,
              postMs / 5000, postMs / smallBase, smallBase / 5000);
  std::printf("whole ticket (number, 5 line saves, posting, close), %s: %.3f ms per line, %.2f x a plain insert\n",
              history, wholeMs / 5000, wholeMs / smallBase);
  db.run("drop table bench_polos");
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
  measure(socket, empty, "no history");
  measure(socket, large, "200,000 lines of history");
  mysql_library_end();
  return 0;
}

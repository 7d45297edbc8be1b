// Opening a large query through the dataset layer, against a bare Connector/C store of the same
// rows and against Qt SQL reading every value, all in one run; then summing a DECIMAL column and
// word-filtering three text columns against plain loops.
//
// Server: the one of scripts/test (TOKORIA_TEST_SOCKET) or, without it, the demo server of
// scripts/db (.run/db/mysqld.sock). The rows live in a database of their own,
// tokoria_bench_dataset, made on the first run (100,000 rows of 41 columns).
//
//   scripts/db start && build/bench/bench_dataset_open
#include "db/connection.h"
#include "db/dataset.h"
#include "db/datasetmodel.h"
#include "db/resultset.h"
#include "support/accounts.h"
#include "support/baresql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <malloc.h>
#include <mysql.h>

namespace {

// makeData refills the table whenever its row count differs from this value.
constexpr int Rows = 100000;
const char *const Database = "tokoria_bench_dataset";

// Uses TOKORIA_TEST_SOCKET when it is set. Otherwise the socket lies two folders above the
// executable's folder, under .run/db.
QString socketPath() {
  const QString test = qEnvironmentVariable("TOKORIA_TEST_SOCKET");
  if (!test.isEmpty())
    return test;
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath(QStringLiteral("../../.run/db/mysqld.sock"));
}

// Bytes that malloc currently holds in use. Each figure is the difference across one step, so it
// counts what that step still keeps alive.
size_t heapInUse() {
  return mallinfo2().uordblks;
}

// Connects through the C API as tokoria_admin, using the password found beside the socket and
// utf8mb4. Multi-statements are enabled so run() can send several statements at once. A null
// database connects with no default database. Any failure exits with status 2.
MYSQL *bareConnect(const char *database) {
  MYSQL *m = mysql_init(nullptr);
  mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const QByteArray password = bench::accountsBeside(socketPath()).admin.toUtf8();
  if (!mysql_real_connect(m, nullptr, "tokoria_admin", password.constData(), database, 0,
                          socketPath().toUtf8().constData(), CLIENT_MULTI_STATEMENTS)) {
    std::fprintf(stderr, "cannot connect: %s\n", mysql_error(m));
    std::exit(2);
  }
  return m;
}

// Drains and frees every result of a possibly multi-statement query, because the connection takes
// no new command until all results are read. mysql_next_result returns 0 while more results
// follow, -1 at the end and a positive value on an error, which exits with 2.
void run(MYSQL *m, const QString &sql) {
  const QByteArray q = sql.toUtf8();
  if (mysql_real_query(m, q.constData(), q.size())) {
    std::fprintf(stderr, "%s\n%s\n", q.constData(), mysql_error(m));
    std::exit(2);
  }
  int status = 0;
  do {
    if (MYSQL_RES *r = mysql_store_result(m))
      mysql_free_result(r);
  } while ((status = mysql_next_result(m)) == 0);
  if (status > 0) {
    std::fprintf(stderr, "%s\n%s\n", q.constData(), mysql_error(m));
    std::exit(2);
  }
}

// 41 columns: id and 6 more INT, 15 text, 15 DECIMAL(18,2), 4 DATETIME.
QString selectAll() {
  return QStringLiteral("select * from barang_besar order by id");
}

// Every column is an expression of the row number n, so each refill gives the same rows. For
// example, i1 = (n * 8) mod 100000, d1 for n = 1 is 20 / 100 + 1000 = 1000.20, and t1 for n = 1 is
// "Kecap Oli ukuran 1 merk 1".
void makeData() {
  MYSQL *m = bareConnect(nullptr);
  run(m, QStringLiteral("create database if not exists %1 character set utf8mb4")
             .arg(QLatin1String(Database)));
  mysql_select_db(m, Database);
  QStringList cols{QStringLiteral("id int primary key")}, values{QStringLiteral("n")};
  for (int i = 1; i <= 6; ++i) {
    cols << QStringLiteral("i%1 int").arg(i);
    values << QStringLiteral("(n * %1) mod 100000").arg(i * 7 + 1);
  }
  const char *words =
      "'Ban','Oli','Kecap','Kabel','Lampu','Baut','Sabun','Kopi','Gula','Teh','Rokok','Aki'";
  for (int i = 1; i <= 15; ++i) {
    cols << QStringLiteral("t%1 varchar(60)").arg(i);
    values << QStringLiteral("concat(elt(1 + (n + %1) mod 12, %2), ' ', elt(1 + (n * %1) mod 12, "
                             "%2), ' ukuran ', n mod 97, ' merk ', %1)")
                  .arg(i)
                  .arg(QLatin1String(words));
  }
  for (int i = 1; i <= 15; ++i) {
    cols << QStringLiteral("d%1 decimal(18,2)").arg(i);
    values << QStringLiteral("((n * %1) mod 1000000) / 100 + 1000").arg(i * 13 + 7);
  }
  for (int i = 1; i <= 4; ++i) {
    cols << QStringLiteral("w%1 datetime").arg(i);
    values
        << QStringLiteral("'2024-01-01 08:00:00' + interval ((n * %1) mod 500000) minute").arg(i);
  }
  // The table and its rows are kept between runs, so only the first run pays for the fill.
  run(m, QStringLiteral("create table if not exists barang_besar (%1)").arg(cols.join(u',')));
  MYSQL_RES *count = nullptr;
  // 33 is the length of the statement text.
  mysql_real_query(m, "select count(*) from barang_besar", 33);
  count = mysql_store_result(m);
  const bool filled = count && QByteArray(mysql_fetch_row(count)[0]).toInt() == Rows;
  mysql_free_result(count);
  if (!filled) {
    std::fprintf(stderr, "making %d rows of 41 columns...\n", Rows);
    // Truncates the table first, then fills every row in one insert from a recursive sequence of
    // 1..Rows. The session's recursion limit is raised to 1,000,000 so the sequence can reach
    // Rows.
    run(m, QStringLiteral(
               "truncate barang_besar; set session max_recursive_iterations = 1000000;"
               "insert into barang_besar with recursive seq(n) as (select 1 union all select n + 1 "
               "from seq where n < %1) select %2 from seq")
               .arg(Rows)
               .arg(values.join(u',')));
  }
  mysql_close(m);
}

// Time in seconds and heap growth in megabytes of one measured step.
struct Figure {
  double seconds;
  double megabytes;
};

// The bare store: the statement, the stored result, and a look at every row pointer.
Figure bareStore(MYSQL *m, MYSQL_RES **keep) {
  const size_t before = heapInUse();
  QElapsedTimer t;
  t.start();
  const QByteArray q = selectAll().toUtf8();
  mysql_real_query(m, q.constData(), q.size());
  MYSQL_RES *r = mysql_store_result(m);
  // Walks every row pointer, the least a reader of the stored result does.
  while (mysql_fetch_row(r)) {
  }
  // The timer stops before the result is handed out. Memory is measured while the result is still
  // alive, and the caller frees it.
  const double s = t.nsecsElapsed() / 1e9;
  *keep = r;
  return {s, (heapInUse() - before) / 1048576.0};
}

// What a list window does: open the dataset and show the first screen of cells.
Figure datasetOpen(db::Connection &c, std::unique_ptr<db::Dataset> *keep) {
  const size_t before = heapInUse();
  QElapsedTimer t;
  t.start();
  // The model is attached before open, as in a list window, and the first 40 rows of every column
  // are read as display text.
  auto ds = std::make_unique<db::Dataset>(&c, QStringLiteral("BARANG"), selectAll());
  db::DatasetModel model(ds.get());
  ds->open();
  qsizetype chars = 0;
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < model.columnCount(); ++col)
      chars += model.index(row, col).data().toString().size();
  const double s = t.nsecsElapsed() / 1e9;
  *keep = std::move(ds);
  // The character count is used, so the cell reads count toward the result. An empty screen stops
  // the run.
  if (chars == 0)
    std::abort();
  return {s, (heapInUse() - before) / 1048576.0};
}

// Copies every value into keep, reserving rows times columns slots up front. The query lives in an
// inner block and is gone before the timer stops, while the values stay in keep so the memory
// figure includes them.
Figure qtSql(std::vector<QVariant> *keep) {
  const size_t before = heapInUse();
  QElapsedTimer t;
  t.start();
  {
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    QSqlQuery q(db);
    q.exec(selectAll());
    const int n = q.record().count();
    keep->reserve(size_t(Rows) * size_t(n));
    while (q.next())
      for (int c = 0; c < n; ++c)
        keep->push_back(q.value(c));
  }
  const double s = t.nsecsElapsed() / 1e9;
  return {s, (heapInUse() - before) / 1048576.0};
}

// Sums the bytes of every non-null value, printed as the raw data size beside the memory figures.
// It seeks back to row 0 because bareStore already read to the end.
size_t resultBytes(MYSQL_RES *r) {
  size_t bytes = 0;
  const unsigned n = mysql_num_fields(r);
  mysql_data_seek(r, 0);
  while (MYSQL_ROW row = mysql_fetch_row(r)) {
    const unsigned long *len = mysql_fetch_lengths(r);
    for (unsigned c = 0; c < n; ++c)
      bytes += row[c] ? len[c] : 0;
  }
  return bytes;
}

// Case-insensitive substring search over bytes, folding ASCII letters only; lowerNeedle must
// already be lowercase. For example, "Kecap Oli" contains "kecap" at 0. An empty needle matches at
// once.
bool containsFold(const QByteArray &hay, const QByteArray &lowerNeedle) {
  const qsizetype n = lowerNeedle.size();
  for (qsizetype i = 0; i + n <= hay.size(); ++i) {
    qsizetype k = 0;
    while (k < n && char(std::tolower(uchar(hay[i + k]))) == lowerNeedle[k])
      ++k;
    if (k == n)
      return true;
  }
  return false;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // Builds or checks the table before any measured connection is opened.
  makeData();

  db::Connection c;
  db::ConnectionSettings s;
  s.socket = socketPath();
  s.database = QString::fromLatin1(Database);
  s.user = QStringLiteral("tokoria_admin");
  s.password = bench::accountsBeside(s.socket).admin;
  c.setSettings(s);
  c.connect();
  MYSQL *bare = bareConnect(Database);
  {
    // Registers the Qt connection named "bench" for qtSql(). The local handle ends with the block,
    // but the registered connection stays open.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench"));
    db.setDatabaseName(QString::fromLatin1(Database));
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + s.socket);
    if (!db.open()) {
      std::fprintf(stderr, "Qt SQL cannot connect\n");
      return 2;
    }
  }

  std::vector<double> bareT, dsT, qtT, bareM, dsM, qtM;
  size_t bytes = 0;
  // Three rounds, with medians printed. Each round frees the stored result and the dataset before
  // the next measurement, so each heap figure starts from a similar state.
  for (int round = 0; round < 3; ++round) {
    MYSQL_RES *res = nullptr;
    const Figure b = bareStore(bare, &res);
    bytes = resultBytes(res);
    mysql_free_result(res);
    std::unique_ptr<db::Dataset> ds;
    const Figure d = datasetOpen(c, &ds);
    ds.reset();
    std::vector<QVariant> values;
    const Figure q = qtSql(&values);
    bareT.push_back(b.seconds);
    dsT.push_back(d.seconds);
    qtT.push_back(q.seconds);
    bareM.push_back(b.megabytes);
    dsM.push_back(d.megabytes);
    qtM.push_back(q.megabytes);
  }
  // Printed as the row index: 24 bytes per row, about 2.3 MB for 100,000 rows.
  const double index = Rows * 16.0 / 1048576.0 + Rows * 8.0 / 1048576.0;
  std::printf("open %d rows x 41 columns and show a screen: dataset %.3f s, bare "
              "mysql_store_result %.3f s, ratio %.2f\n",
              Rows, median(dsT), median(bareT), median(dsT) / median(bareT));
  std::printf("memory after open: dataset %.1f MB, bare store %.1f MB, ratio %.2f (values %.1f MB; "
              "row index %.1f MB)\n",
              median(dsM), median(bareM), median(dsM) / median(bareM), bytes / 1048576.0, index);
  std::printf(
      "Qt SQL reading every value: %.3f s, %.1f MB; ratio to bare store %.2f s/s, %.2f MB/MB\n",
      median(qtT), median(qtM), median(qtT) / median(bareT), median(qtM) / median(bareM));

  // Summing one DECIMAL column of every row, against a plain loop over the stored result.
  db::Dataset ds(&c, QStringLiteral("BARANG"), selectAll());
  ds.open();
  MYSQL_RES *res = nullptr;
  // A second stored result, kept for both later comparisons and freed at the end.
  bareStore(bare, &res);
  // The dataset's column index also serves the bare rows, because both run the same select with
  // the same column order.
  const int col = ds.field(QStringLiteral("d7")).index();
  std::vector<double> sumDs, sumBare;
  double a = 0, b = 0;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    a = 0;
    for (int r = 0; r < ds.rowCount(); ++r)
      a += ds.doubleAt(r, col);
    sumDs.push_back(t.nsecsElapsed() / 1e6);
    t.start();
    b = 0;
    mysql_data_seek(res, 0);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      double v = 0;
      // A null cell counts as 0, and the DECIMAL text is parsed with from_chars.
      if (row[col])
        std::from_chars(row[col], row[col] + std::strlen(row[col]), v);
      b += v;
    }
    sumBare.push_back(t.nsecsElapsed() / 1e6);
  }
  // Only a difference above 0.5 between the two sums is reported.
  if (std::abs(a - b) > 0.5)
    std::fprintf(stderr, "sums differ: %f %f\n", a, b);
  std::printf(
      "sum of one DECIMAL column over %d rows: dataset %.1f ms, plain loop %.1f ms, ratio %.2f\n",
      Rows, median(sumDs), median(sumBare), median(sumDs) / median(sumBare));

  // Word filter: every word, in any case, in one of three text columns.
  const QList<QByteArray> words{"kecap", "ukuran 4"};
  const int t1 = ds.field(QStringLiteral("t1")).index(),
            t2 = ds.field(QStringLiteral("t2")).index(),
            t3 = ds.field(QStringLiteral("t3")).index();
  std::vector<double> fDs, fBare;
  int shown = 0, plain = 0;
  // The timing for each round covers setting the filter, switching it on and counting the rows
  // shown. The filter is switched off again before the plain loop.
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    // A row passes when every word appears in at least one of t1, t2 or t3. Matching is by
    // substring, so "ukuran 4" also matches "ukuran 40".
    ds.setFilter([&](const db::Dataset &d, int row) {
      for (const QByteArray &w : words)
        if (!containsFold(d.utf8At(row, t1), w) && !containsFold(d.utf8At(row, t2), w) &&
            !containsFold(d.utf8At(row, t3), w))
          return false;
      return true;
    });
    ds.setFiltered(true);
    shown = ds.rowCount();
    fDs.push_back(t.nsecsElapsed() / 1e6);
    ds.setFiltered(false);
    t.start();
    plain = 0;
    mysql_data_seek(res, 0);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      bool all = true;
      for (const QByteArray &w : words)
        if (!containsFold(QByteArray::fromRawData(row[t1], qsizetype(std::strlen(row[t1]))), w) &&
            !containsFold(QByteArray::fromRawData(row[t2], qsizetype(std::strlen(row[t2]))), w) &&
            !containsFold(QByteArray::fromRawData(row[t3], qsizetype(std::strlen(row[t3]))), w))
          all = false;
      plain += all;
    }
    fBare.push_back(t.nsecsElapsed() / 1e6);
  }
  // Both counts must agree, or the difference is printed.
  if (shown != plain)
    std::fprintf(stderr, "filters differ: %d %d\n", shown, plain);
  std::printf("word filter of 2 words over 3 text columns, %d rows (%d shown): dataset %.1f ms, "
              "plain loop %.1f ms, ratio %.2f\n",
              Rows, shown, median(fDs), median(fBare), median(fDs) / median(fBare));
  mysql_free_result(res);
  mysql_close(bare);
  return 0;
}

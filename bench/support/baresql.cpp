/*
 * Implements the bare Connector/C session: the constructor connects through the Unix socket with
 * multi-statement results allowed and adds NO_BACKSLASH_ESCAPES to the session's mode, and run
 * drains every result so the connection is ready for the next statement; any error ends the
 * process.
 */
#include "support/baresql.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

BareSql::BareSql(const std::string &socket, const std::string &database, const char *user,
                 const char *password) {
  m_mysql = mysql_init(nullptr);
  mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(m_mysql, nullptr, user, password, database.c_str(), 0, socket.c_str(),
                          CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
    std::fprintf(stderr, "cannot connect to %s: %s\n", database.c_str(), mysql_error(m_mysql));
    std::exit(2);
  }
  // The mode is appended to, not replaced, so the server's other modes stay in force.
  run("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
}

BareSql::~BareSql() {
  mysql_close(m_mysql);
}

std::string BareSql::run(const std::string &sql) {
  if (mysql_real_query(m_mysql, sql.data(), sql.size()) != 0)
    fail(sql);
  std::string first;
  for (;;) {
    // Each result set is stored and freed; a later one with a row overwrites first, which is why
    // run returns the last such result's first value.
    if (MYSQL_RES *r = mysql_store_result(m_mysql)) {
      if (MYSQL_ROW row = mysql_fetch_row(r))
        first = row[0] ? row[0] : "";
      mysql_free_result(r);
    } else if (mysql_field_count(m_mysql) != 0) {
      fail(sql);
    }
    const int next = mysql_next_result(m_mysql);
    if (next < 0)
      break;
    if (next > 0)
      fail(sql);
  }
  return first;
}

void BareSql::fail(const std::string &sql) {
  std::fprintf(stderr, "statement failed: %s\n%s\n", mysql_error(m_mysql), sql.c_str());
  std::exit(3);
}

double nowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// For an even count the upper middle is taken: {1, 2, 3, 4} gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What the benchmarks share: a bare Connector/C session for their baselines, a millisecond clock
// and the median of several runs.
#pragma once
#include <mysql.h>

#include <string>
#include <vector>

// A session on the server's socket as the given account, with the sessions' NO_BACKSLASH_ESCAPES
// the client sets too. Any failure ends the program with the server's message (exit code 2 on
// connecting, 3 on a statement).
class BareSql {
public:
  BareSql(const std::string &socket, const std::string &database, const char *user,
          const char *password);
  ~BareSql();
  BareSql(const BareSql &) = delete;
  BareSql &operator=(const BareSql &) = delete;

  // Runs the statements (several may be sent at once) and reads every result; returns the first
  // value of the last result that has a row.
  std::string run(const std::string &sql);
  MYSQL *handle() const { return m_mysql; }

private:
  [[noreturn]] void fail(const std::string &sql);
  MYSQL *m_mysql = nullptr;
};

// Milliseconds on a steady clock.
double nowMs();
double median(std::vector<double> values);

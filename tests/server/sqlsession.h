// A connection to the test database over MariaDB Connector/C, as the client's account or the
// administrator, that runs a statement and keeps every result set (a CALL returns several).
#pragma once
#include "testdb.h"

#include <QList>
#include <QString>
#include <QStringList>

struct mysql_res_t;
struct st_mysql;

struct SqlResult {
  bool ok = true;
  unsigned code = 0;     // the server's error number when !ok
  QString error;         // the server's message when !ok
  QList<QStringList> rows;      // rows of the last result set; a NULL value reads "\N"
  QStringList columns;          // column names of the last result set
  QList<QList<QStringList>> sets; // every result set in order
  qulonglong affected = 0;

  QString value(int row = 0, int column = 0) const;
};

class SqlSession {
public:
  enum Account { Client, Admin };
  SqlSession(const testdb::Params &p, Account account = Client);
  ~SqlSession();
  SqlSession(const SqlSession &) = delete;
  SqlSession &operator=(const SqlSession &) = delete;

  // Runs one or more statements; stops at the first error.
  SqlResult exec(const QString &sql);
  // Runs the statements and fails the calling test's process with the message on an error.
  SqlResult must(const QString &sql);
  // The first value of the statement's last result set.
  QString scalar(const QString &sql);

  static QString quote(const QString &text); // single quotes, inner quotes doubled

private:
  st_mysql *m_db = nullptr;
};

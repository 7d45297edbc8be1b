/*
 * Wraps a MariaDB Connector/C connection for the tests. The constructor connects over the local
 * socket as the client or administrator account, ends the process if that fails, and sets the
 * session's modes. `exec` sends text that may hold several statements and gathers every result
 * set. `must` and `scalar` build on it and end the process on an error. `quote` depends on the
 * no-backslash-escapes mode set at connect time.
 */
#include "sqlsession.h"

#include <mysql.h>

#include <cstdio>
#include <cstdlib>

// Out of range, including an empty result, gives a null string, so callers get "" rather than a
// crash.
QString SqlResult::value(int row, int column) const {
  if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
    return QString();
  return rows.at(row).at(column);
}

SqlSession::SqlSession(const testdb::Params &p, Account account) {
  m_db = mysql_init(nullptr);
  mysql_options(m_db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const bool admin = account == Admin;
  const QByteArray user = (admin ? p.adminUser : p.user).toUtf8();
  const QByteArray password = (admin ? p.adminPassword : p.password).toUtf8();
  const QByteArray database = p.database.toUtf8();
  const QByteArray socket = p.socket.toUtf8();
  // Host is null and the socket path is given, so the connection goes through the local socket;
  // multi-statement and multi-result flags let one call run scripts and stored procedures.
  if (!mysql_real_connect(m_db, nullptr, user.constData(), password.constData(), database.constData(),
                          0, socket.constData(), CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
    std::fprintf(stderr, "cannot connect to the test database: %s\n", mysql_error(m_db));
    // Exit code 2 stops the whole test run when there is no database, instead of failing each test
    // separately.
    std::exit(2);
  }
  // the client's own session settings: doubling quotes is the whole escape, read committed
  must(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES'), SESSION "
                      "tx_isolation = 'READ-COMMITTED'"));
}

SqlSession::~SqlSession() {
  mysql_close(m_db);
}

SqlResult SqlSession::exec(const QString &sql) {
  SqlResult r;
  const QByteArray text = sql.toUtf8();
  if (mysql_real_query(m_db, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
    r.ok = false;
    r.code = mysql_errno(m_db);
    r.error = QString::fromUtf8(mysql_error(m_db));
    return r;
  }
  // Walks every result of the text. `sets` keeps them all in order, while `rows` and `columns` are
  // overwritten so they end up holding the last set. Statements without a result set add to
  // `affected`.
  for (;;) {
    MYSQL_RES *res = mysql_store_result(m_db);
    if (res) {
      QList<QStringList> set;
      const unsigned n = mysql_num_fields(res);
      MYSQL_FIELD *fields = mysql_fetch_fields(res);
      r.columns.clear();
      for (unsigned i = 0; i < n; ++i)
        r.columns << QString::fromUtf8(fields[i].name);
      while (MYSQL_ROW row = mysql_fetch_row(res)) {
        unsigned long *lengths = mysql_fetch_lengths(res);
        QStringList values;
        for (unsigned i = 0; i < n; ++i)
          values << (row[i] ? QString::fromUtf8(row[i], static_cast<int>(lengths[i])) : QStringLiteral("\\N"));
        set << values;
      }
      mysql_free_result(res);
      r.sets << set;
      r.rows = set;
    } else if (mysql_field_count(m_db) != 0) {
      r.ok = false;
      r.code = mysql_errno(m_db);
      r.error = QString::fromUtf8(mysql_error(m_db));
      return r;
    } else {
      r.affected += mysql_affected_rows(m_db);
    }
    // Negative means no more results; positive means a later statement failed, and that failure is
    // reported even though earlier sets were kept.
    const int next = mysql_next_result(m_db);
    if (next < 0)
      break;
    if (next > 0) {
      r.ok = false;
      r.code = mysql_errno(m_db);
      r.error = QString::fromUtf8(mysql_error(m_db));
      return r;
    }
  }
  return r;
}

SqlResult SqlSession::must(const QString &sql) {
  SqlResult r = exec(sql);
  if (!r.ok) {
    std::fprintf(stderr, "statement failed (%u %s):\n%s\n", r.code, qPrintable(r.error), qPrintable(sql));
    // Exit code 3, with the failing statement printed, ends the test process.
    std::exit(3);
  }
  return r;
}

QString SqlSession::scalar(const QString &sql) {
  return must(sql).value();
}

// O'Brien becomes 'O''Brien'; backslashes stay literal only because the constructor set
// NO_BACKSLASH_ESCAPES.
QString SqlSession::quote(const QString &text) {
  QString q = text;
  q.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

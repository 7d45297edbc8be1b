#include "db/connection.h"

#include "db/resultset.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <mysql.h>
#include <random>
#include <thread>

namespace db {

DbError::DbError(int code, const QString &text, const QString &sqlState)
    : m_code(code), m_text(text), m_sqlState(sqlState), m_utf8(text.toUtf8()) {}

bool DbError::isConnectionLost() const {
  return m_code == ServerGoneAway || m_code == LostConnection || m_code == LostConnectionExtended ||
         m_code == NodeNotReady;
}

namespace {

// Keeps the windows painting (and the timers ticking) while a loop waits.
void waitPainting(int ms) {
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

DbError errorOf(MYSQL *m) {
  return DbError(int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)),
                 QString::fromLatin1(mysql_sqlstate(m)));
}

} // namespace

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() {
  if (m_mysql)
    mysql_close(m_mysql);
}

DbError Connection::lastError() const {
  if (!m_mysql)
    return DbError(DbError::ServerGoneAway, QStringLiteral("Server has gone away"));
  return errorOf(m_mysql);
}

quint64 Connection::threadId() const { return m_mysql ? mysql_thread_id(m_mysql) : 0; }

QString Connection::serverName() const {
  if (!m_settings.socket.isEmpty())
    return m_settings.socket;
  return m_settings.host + u':' + QString::number(m_settings.port);
}

// One session on HOST:PORT (or the socket) with the session settings; errors are raised.
MYSQL *Connection::openOn(const QString &hostName, int port) {
  MYSQL *m = mysql_init(nullptr);
  if (!m)
    throw DbError(2008, QStringLiteral("MySQL client ran out of memory"));
  const unsigned timeout = unsigned(m_settings.connectTimeoutSeconds);
  mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  if (m_settings.socket.isEmpty()) {
    const unsigned tcp = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &tcp);
  }
  const QByteArray host = hostName.toUtf8(), user = m_settings.user.toUtf8(),
                   password = m_settings.password.toUtf8(),
                   database = m_settings.database.toUtf8(),
                   socket = m_settings.socket.toUtf8();
  const unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS;
  if (!mysql_real_connect(m, socket.isEmpty() ? host.constData() : nullptr, user.constData(),
                          password.constData(),
                          database.isEmpty() ? nullptr : database.constData(), unsigned(port),
                          socket.isEmpty() ? nullptr : socket.constData(), flags)) {
    const DbError e = errorOf(m);
    mysql_close(m);
    throw e;
  }
  // Statements built by quoting only double the single quotes: a backslash must not escape.
  // Read committed: a statement locks the rows it finds, not the gaps between them, so line
  // entries of different tickets never wait on (or deadlock with) one another.
  static const char mode[] = "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES'), "
                             "SESSION tx_isolation = 'READ-COMMITTED'";
  ++m_roundTrips;
  if (mysql_real_query(m, mode, sizeof mode - 1)) {
    const DbError e = errorOf(m);
    mysql_close(m);
    throw e;
  }
  return m;
}

// With several servers listed, the first that takes the session and, when it is a cluster
// node, is ready for statements; the list is turned so that it comes first.
void Connection::openSession() {
  if (m_settings.moreServers.isEmpty() || !m_settings.socket.isEmpty()) {
    m_mysql = openOn(m_settings.host, m_settings.port);
    return;
  }
  DbError last(0, QString());
  for (qsizetype tried = 0; tried <= m_settings.moreServers.size(); ++tried) {
    if (tried > 0)
      turnToNextServer();
    MYSQL *m = nullptr;
    try {
      m = openOn(m_settings.host, m_settings.port);
      // A node outside the primary part of its cluster takes sessions but no statements. (A
      // single server reports wsrep_ready OFF too, with wsrep_on OFF.)
      static const char ready[] = "SHOW VARIABLES LIKE 'wsrep_on'; SHOW STATUS LIKE 'wsrep_ready'";
      ++m_roundTrips;
      if (mysql_real_query(m, ready, sizeof ready - 1))
        throw errorOf(m);
      QByteArray answers[2];
      for (QByteArray &answer : answers) {
        if (MYSQL_RES *res = mysql_store_result(m)) {
          if (MYSQL_ROW row = mysql_fetch_row(res))
            answer = row[1];
          mysql_free_result(res);
        }
        if (mysql_next_result(m) > 0)
          throw errorOf(m);
      }
      const bool refuses = answers[0] == "ON" && answers[1] != "ON";
      if (refuses)
        throw DbError(DbError::NodeNotReady,
                      QStringLiteral("WSREP has not yet prepared node for application use"));
      m_mysql = m;
      return;
    } catch (const DbError &e) {
      if (m)
        mysql_close(m);
      last = e;
    }
  }
  turnToNextServer(); // back to where the round started
  throw last;
}

// The next listed server comes first; the current one goes to the end of the list.
void Connection::turnToNextServer() {
  if (m_settings.moreServers.isEmpty())
    return;
  m_settings.moreServers.append(ServerAddress{m_settings.host, m_settings.port});
  const ServerAddress next = m_settings.moreServers.takeFirst();
  m_settings.host = next.host;
  m_settings.port = next.port;
}

// Opens a session with the connect events when there is none; errors are the caller's.
void Connection::ensureSession() {
  if (m_mysql)
    return;
  beforeConnect();
  openSession();
  afterConnect();
}

void Connection::dropSession() {
  if (m_mysql)
    mysql_close(m_mysql);
  m_mysql = nullptr;
  m_inTransaction = false;
}

Connection::ErrorAction Connection::decide(const DbError &e) {
  if (e.isConnectionLost()) {
    const bool inTransaction = m_inTransaction;
    dropSession();
    turnToNextServer(); // the lost server is tried last
    connectionLost();
    if (inTransaction)
      return ErrorAction::Raise;
  }
  if (m_hookSuspended || !m_hook || (m_repeatingTransaction && e.isLockConflict()))
    return ErrorAction::Raise;
  const ErrorAction action = m_hook(e);
  if (action == ErrorAction::Retry && !e.isConnectionLost())
    return ErrorAction::Raise;
  return action;
}

template <typename F> auto Connection::withErrorRule(F step) -> decltype(step()) {
  for (;;) {
    try {
      return step();
    } catch (const DbError &e) {
      switch (decide(e)) {
      case ErrorAction::Raise:
        throw;
      case ErrorAction::Abort:
        throw Abort(e.text());
      case ErrorAction::Retry:
        connectUntilConnected();
        break;
      }
    }
  }
}

void Connection::connect() {
  if (m_mysql)
    return;
  withErrorRule([this] { ensureSession(); });
}

void Connection::connectUntilConnected() {
  int attempts = 0;
  while (!m_mysql) {
    beforeConnect();
    try {
      openSession();
    } catch (const DbError &) {
      if (m_retryMaxAttempts > 0 && ++attempts >= m_retryMaxAttempts)
        throw;
      waitPainting(m_retryIntervalMs);
      continue;
    }
    afterConnect();
  }
}

void Connection::setRetryPolicy(int intervalMs, int maxAttempts) {
  m_retryIntervalMs = intervalMs;
  m_retryMaxAttempts = maxAttempts;
}

void Connection::disconnect() {
  if (!m_mysql)
    return;
  beforeDisconnect();
  dropSession();
  afterDisconnect();
}

void Connection::ping() {
  withErrorRule([this] {
    if (!m_mysql) {
      ensureSession();
      return;
    }
    ++m_roundTrips;
    if (mysql_ping(m_mysql))
      throw lastError();
  });
}

StatementResult Connection::runOnce(const QByteArray &text) {
  ++m_roundTrips;
  if (mysql_real_query(m_mysql, text.constData(), (unsigned long)text.size())) {
    m_firstResultFailed = true;
    throw lastError();
  }
  StatementResult r;
  for (;;) {
    if (MYSQL_RES *res = mysql_store_result(m_mysql)) {
      if (!r.rows)
        r.rows = std::make_shared<ResultSet>(res);
      else
        mysql_free_result(res);
    } else if (mysql_field_count(m_mysql) != 0) {
      throw lastError();
    } else {
      r.affectedRows = qint64(mysql_affected_rows(m_mysql));
      if (const quint64 id = mysql_insert_id(m_mysql))
        r.insertId = id;
    }
    const int status = mysql_next_result(m_mysql);
    if (status == -1)
      break;
    if (status > 0)
      throw lastError();
  }
  return r;
}

StatementResult Connection::executeBound(const QByteArray &statement) {
  return withErrorRule([&] {
    ensureSession();
    return runRepeatingLockConflicts(statement);
  });
}

// A statement that ran alone (autocommit, no transaction of ours) and lost a deadlock or a lock
// wait was rolled back whole by the server: it is sent again a few times after a short random
// pause before its error goes further. Only a failure of the first statement of the text counts
// (a later one would repeat the earlier ones), and never inside an explicit transaction, where
// the server may have rolled back more than this statement.
StatementResult Connection::runRepeatingLockConflicts(const QByteArray &text) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  for (int attempt = 1;; ++attempt) {
    m_firstResultFailed = false;
    try {
      return runOnce(text);
    } catch (const DbError &e) {
      if (!e.isLockConflict() || !m_firstResultFailed || m_inTransaction ||
          attempt >= m_lockRetryAttempts)
        throw;
    }
    const int pause = m_lockRetryPauseMs / 2 + int(random() % unsigned(m_lockRetryPauseMs + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
}

void Connection::setLockRetryPolicy(int attempts, int pauseMs) {
  m_lockRetryAttempts = std::max(1, attempts);
  m_lockRetryPauseMs = std::max(1, pauseMs);
}

StatementResult Connection::execute(const QString &statement, const Params &params) {
  return executeBound(sql::bind(statement, params));
}

QVariant Connection::scalar(const QString &statement, const Params &params) {
  const StatementResult r = execute(statement, params);
  if (!r.rows || r.rows->rowCount() == 0 || r.rows->columnCount() == 0)
    return QVariant();
  return r.rows->value(r.rows->row(0), 0);
}

void Connection::startTransaction() {
  execute(QStringLiteral("START TRANSACTION"));
  m_inTransaction = true;
}

void Connection::commit() {
  if (!m_inTransaction)
    return;
  execute(QStringLiteral("COMMIT"));
  m_inTransaction = false;
}

void Connection::runInTransaction(const std::function<void()> &work) {
  if (m_inTransaction) {
    work();
    return;
  }
  static thread_local std::minstd_rand random{std::random_device{}()};
  for (int attempt = 1;; ++attempt) {
    const bool repeatable = attempt < m_lockRetryAttempts;
    m_repeatingTransaction = repeatable;
    try {
      startTransaction();
      work();
      commit();
      m_repeatingTransaction = false;
      return;
    } catch (const DbError &e) {
      m_repeatingTransaction = false;
      rollback();
      if (!repeatable || !e.isLockConflict())
        throw;
    } catch (...) {
      m_repeatingTransaction = false;
      rollback();
      throw;
    }
    const int pause = m_lockRetryPauseMs / 2 + int(random() % unsigned(m_lockRetryPauseMs + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
}

void Connection::rollback() {
  if (!m_inTransaction)
    return;
  m_inTransaction = false;
  if (!m_mysql)
    return; // the session is gone, and the server rolled back with it
  try {
    HookSuspension quiet(*this);
    execute(QStringLiteral("ROLLBACK"));
  } catch (const DbError &) {
    // Called while another error unwinds; that error is the one to report.
  }
}

} // namespace db

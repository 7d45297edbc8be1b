// The one shared database connection, on MariaDB Connector/C.
//
// Disconnected mode: a statement connects when it needs to, so callers never open the
// connection by hand (the data module's rules still connect first, to show the state). Every
// session runs with utf8mb4 and NO_BACKSLASH_ESCAPES; session settings are applied again on
// every reconnect.
//
// Errors: every error of a statement (and of connecting on demand) is shown to the error hook
// first. The hook answers:
//   Raise  - a DbError reaches the caller;
//   Abort  - the operation ends as a silent db::Abort (the hook has told the operator);
//   Retry  - only for a lost connection (client error 2006 or 2013, whatever the text, or a
//            cluster node that left its cluster, 1047): reconnect until connected and send the
//            statement again. With several servers listed, reconnecting starts at the server
//            after the lost one.
// A connection lost inside an explicit transaction is always raised: the server has rolled the
// transaction back, and repeating only its last statement would write half of it. A statement
// run alone that lost a deadlock or a lock wait is repeated a few times before the hook sees it.
#pragma once
#include "db/errors.h"
#include "db/event.h"
#include "db/sqltext.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

struct st_mysql;

namespace db {

class ResultSet;

struct ServerAddress {
  QString host;
  int port = 3306;
  bool operator==(const ServerAddress &) const = default;
};

struct ConnectionSettings {
  QString host = QStringLiteral("127.0.0.1");
  int port = 3306;
  // Further servers of the same database (the nodes of a cluster), tried in order after host and
  // port. The connection keeps the list turned so that host and port always name the server it
  // is on (or will try first): a lost server goes to the end of the list.
  QList<ServerAddress> moreServers;
  QString socket; // a unix socket, when set, is used instead of host and port
  QString database;
  QString user;
  QString password;
  int connectTimeoutSeconds = 360;
};

// What one statement text returned: the first result that has columns (a procedure's rows come
// before its closing status), and the rows the last statement changed.
struct StatementResult {
  std::shared_ptr<ResultSet> rows; // null when no statement returned columns
  qint64 affectedRows = 0;
  quint64 insertId = 0;
};

class Connection : public QObject {
  Q_OBJECT
public:
  enum class ErrorAction { Raise, Abort, Retry };
  using ErrorHook = std::function<ErrorAction(const DbError &)>;

  explicit Connection(QObject *parent = nullptr);
  ~Connection() override;

  const ConnectionSettings &settings() const { return m_settings; }
  // Takes effect at the next connect.
  void setSettings(const ConnectionSettings &settings) { m_settings = settings; }
  // The server of the open session (or the one tried first): host:port, or the socket.
  QString serverName() const;

  bool connected() const { return m_mysql != nullptr; }
  // Connects if not connected; a failure passes through the error hook.
  void connect();
  void disconnect();
  // Tries to connect again and again until it succeeds, keeping the windows painting between
  // tries. A test may bound it with setRetryPolicy; when the attempts run out the last error is
  // raised (without the hook: the loop itself shows the state).
  void connectUntilConnected();
  void setRetryPolicy(int intervalMs, int maxAttempts /* 0: no limit */);
  // A statement run alone that the server rolled back for a deadlock (1213) or a lock wait
  // timeout (1205) is sent again up to ATTEMPTS times in all, after a random pause of about
  // PAUSEMS, before the error goes to the hook; never inside startTransaction/commit.
  void setLockRetryPolicy(int attempts, int pauseMs);
  // Asks the server whether the session is alive; a dead session counts as a lost connection
  // (the hook decides, as for a statement).
  void ping();

  // Runs a statement text (parameters replaced by literals), reads every result, and raises the
  // first error of any of them.
  StatementResult execute(const QString &statement, const Params &params = {});
  // Runs text that is already bound (no parameters).
  StatementResult executeBound(const QByteArray &statement);
  // The first column of the first row, or null.
  QVariant scalar(const QString &statement, const Params &params = {});

  void startTransaction();
  void commit(); // without a transaction there is nothing to commit: returns quietly
  void rollback();
  // Runs WORK in a transaction of its own and commits it. A transaction the server rolled back
  // for a deadlock or a lock wait (on a cluster also a write that lost to another node's) is
  // rolled back and WORK run again, as often as a statement run alone would be; only the last
  // failure goes to the hook. Inside a caller's transaction WORK simply runs.
  void runInTransaction(const std::function<void()> &work);
  bool inTransaction() const { return m_inTransaction; }

  // The error hook (see above). Without a hook every error is raised.
  void setErrorHook(ErrorHook hook) { m_hook = std::move(hook); }
  // While one of these lives, errors are raised to the caller without the hook.
  class HookSuspension {
  public:
    explicit HookSuspension(Connection &c) : m_c(c) { ++m_c.m_hookSuspended; }
    ~HookSuspension() { --m_c.m_hookSuspended; }
    HookSuspension(const HookSuspension &) = delete;
    HookSuspension &operator=(const HookSuspension &) = delete;

  private:
    Connection &m_c;
  };

  // Free use by the owner (the data module keeps its one-time flag here).
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

  // The connection's own thread id on the server (CONNECTION_ID()); 0 when not connected.
  quint64 threadId() const;

  // Requests sent to the server so far (statement texts, pings and the session's own settings),
  // each one round trip: what a window's work costs the network.
  quint64 roundTrips() const { return m_roundTrips; }

  Event<> beforeConnect, afterConnect, beforeDisconnect, afterDisconnect;
  // A statement found the connection dead; fired before the hook is asked.
  Event<> connectionLost;

private:
  StatementResult runOnce(const QByteArray &text);
  StatementResult runRepeatingLockConflicts(const QByteArray &text);
  DbError lastError() const;
  void openSession();
  st_mysql *openOn(const QString &host, int port);
  void turnToNextServer();
  void ensureSession();
  void dropSession();
  ErrorAction decide(const DbError &e);
  template <typename F> auto withErrorRule(F step) -> decltype(step());

  ConnectionSettings m_settings;
  st_mysql *m_mysql = nullptr;
  ErrorHook m_hook;
  int m_hookSuspended = 0;
  bool m_inTransaction = false;
  bool m_repeatingTransaction = false; // lock conflicts inside it bypass the hook
  int m_tag = 0;
  int m_retryIntervalMs = 1000;
  int m_retryMaxAttempts = 0;
  int m_lockRetryAttempts = 4;
  int m_lockRetryPauseMs = 60;
  bool m_firstResultFailed = false; // the last runOnce failed before any statement of it ran
  quint64 m_roundTrips = 0;
};

} // namespace db

/*
 * Runs one bound statement on a separate MySQL session in a worker thread and passes results back
 * through a Shared block guarded by a mutex and a condition variable. The constructor starts the
 * thread. readAll opens the session, streams rows with mysql_use_result, publishes a copy of the
 * first rows, then sets done and notifies. Waiters block on that condition. The completion
 * callback queues deliver to this object's thread, which emits finished once. cancel only sets a
 * flag that the fetch loop checks before each row.
 */
#include "db/streamedread.h"

#include "db/resultset.h"

#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <mysql.h>
#include <optional>
#include <thread>

namespace db {

// Apart from the atomics and the thread, every field is read and written under lock. delivered
// lets finished be emitted only once.
struct StreamedRead::Shared {
  std::mutex lock;
  std::condition_variable changed;
  std::shared_ptr<ResultSet> first, all;
  std::optional<DbError> error;
  bool done = false;
  bool delivered = false;
  std::atomic<bool> cancelled{false};
  std::atomic<quint64> threadId{0};
  std::thread thread;
};

namespace {

DbError errorOf(MYSQL *m) {
  return DbError(int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)),
                 QString::fromLatin1(mysql_sqlstate(m)));
}

MYSQL *openSession(const ConnectionSettings &s) {
  MYSQL *m = mysql_init(nullptr);
  if (!m)
    throw DbError(2008, QStringLiteral("MySQL client ran out of memory"));
  // The connect timeout is capped at 30 seconds.
  const unsigned timeout = unsigned(std::min(s.connectTimeoutSeconds, 30));
  mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  // Without a socket path, TCP is forced and the host is passed; with one, the host is null.
  if (s.socket.isEmpty()) {
    const unsigned tcp = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &tcp);
  }
  const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), password = s.password.toUtf8(),
                   database = s.database.toUtf8(), socket = s.socket.toUtf8();
  if (!mysql_real_connect(m, socket.isEmpty() ? host.constData() : nullptr, user.constData(),
                          password.constData(), database.isEmpty() ? nullptr : database.constData(),
                          unsigned(s.port), socket.isEmpty() ? nullptr : socket.constData(),
                          CLIENT_MULTI_RESULTS)) {
    // The error is read before mysql_close frees the handle it lives in.
    const DbError e = errorOf(m);
    mysql_close(m);
    throw e;
  }
  // The same reading of texts as the shared session; this one only reads.
  static const char mode[] = "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES'), "
                             "SESSION tx_isolation = 'READ-COMMITTED', "
                             "SESSION tx_read_only = 1";
  if (mysql_real_query(m, mode, sizeof mode - 1)) {
    const DbError e = errorOf(m);
    mysql_close(m);
    throw e;
  }
  return m;
}

void readAll(const ConnectionSettings &settings, const QByteArray &statement, int firstRows,
             StreamedRead::Shared &shared, const std::function<void()> &done) {
  MYSQL *m = nullptr;
  std::shared_ptr<ResultSet> result;
  std::optional<DbError> error;
  try {
    m = openSession(settings);
    // The id is published before the query runs, so another session can KILL QUERY it while it
    // executes.
    shared.threadId.store(mysql_thread_id(m));
    if (mysql_real_query(m, statement.constData(), (unsigned long)statement.size()))
      throw errorOf(m);
    // A null result with a non-zero field count is an error; with zero, the statement returned no
    // rows.
    MYSQL_RES *res = mysql_use_result(m);
    if (!res)
      throw mysql_field_count(m) ? errorOf(m)
                                 : DbError(0, QStringLiteral("perintah tidak menghasilkan data"));
    result = ResultSet::forRowsOf(res);
    while (!shared.cancelled.load()) {
      MYSQL_ROW row = mysql_fetch_row(res);
      if (!row)
        break;
      result->appendRow(row, mysql_fetch_lengths(res));
      // This equality holds at most once, so one snapshot is published. A firstRows of 0 or less
      // never matches, and waiters wait for the end instead.
      if (result->rowCount() == firstRows) {
        std::shared_ptr<ResultSet> first = result->copyOfFirst(firstRows);
        std::lock_guard<std::mutex> g(shared.lock);
        shared.first = std::move(first);
        shared.changed.notify_all();
      }
    }
    // A null row means either the end or an error, and mysql_errno tells which. A cancelled read
    // is not treated as failed.
    const bool cut = shared.cancelled.load();
    if (!cut && mysql_errno(m))
      throw errorOf(m);
    mysql_free_result(res); // after a cancel this reads what is left of the rows and drops it
    if (cut)
      result.reset();
  } catch (const DbError &e) {
    error = e;
    result.reset();
  }
  if (m)
    mysql_close(m);
  {
    // result, error and done are published together under the lock, so a waiter never sees done
    // without the other two.
    std::lock_guard<std::mutex> g(shared.lock);
    shared.all = std::move(result);
    shared.error = std::move(error);
    shared.done = true;
    shared.changed.notify_all();
  }
  done();
}

} // namespace

StreamedRead::StreamedRead(const ConnectionSettings &settings, const QByteArray &statement,
                           int firstRows, QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()) {
  Shared *shared = m_shared.get();
  // The destructor cancels and joins before this object is gone: `this` outlives the thread.
  m_shared->thread = std::thread([settings, statement, firstRows, shared, this] {
    // Connector/C needs per-thread init and end around client calls on a new thread.
    mysql_thread_init();
    // The callback runs on the reading thread. invokeMethod queues deliver to this object's
    // thread, and the call is skipped after a cancel.
    readAll(settings, statement, firstRows, *shared, [shared, this] {
      // Back on the thread that started the read.
      if (!shared->cancelled.load())
        QMetaObject::invokeMethod(this, &StreamedRead::deliver, Qt::QueuedConnection);
    });
    mysql_thread_end();
  });
}

StreamedRead::~StreamedRead() {
  // Cancelling first makes the loop stop at its next row, and join then waits for the thread that
  // uses this object.
  cancel();
  if (m_shared->thread.joinable())
    m_shared->thread.join();
}

void StreamedRead::cancel() {
  m_shared->cancelled.store(true);
}

std::shared_ptr<ResultSet> StreamedRead::waitForFirstRows(bool *complete) {
  std::unique_lock<std::mutex> g(m_shared->lock);
  m_shared->changed.wait(g, [this] { return m_shared->first || m_shared->done; });
  *complete = m_shared->done && !m_shared->error;
  return *complete ? m_shared->all : m_shared->error ? nullptr : m_shared->first;
}

std::shared_ptr<ResultSet> StreamedRead::waitForAll() {
  std::unique_lock<std::mutex> g(m_shared->lock);
  m_shared->changed.wait(g, [this] { return m_shared->done; });
  return m_shared->all;
}

quint64 StreamedRead::serverThreadId() const {
  return m_shared->threadId.load();
}

bool StreamedRead::failed() const {
  std::lock_guard<std::mutex> g(m_shared->lock);
  return m_shared->error.has_value();
}

DbError StreamedRead::error() const {
  std::lock_guard<std::mutex> g(m_shared->lock);
  // With no error, this returns code 0 and empty text.
  return m_shared->error.value_or(DbError(0, QString()));
}

void StreamedRead::deliver() {
  std::shared_ptr<ResultSet> all;
  {
    std::lock_guard<std::mutex> g(m_shared->lock);
    // finished is emitted outside the lock, so its slots can call failed() or error(), which take
    // the same mutex.
    if (m_shared->delivered || !m_shared->done)
      return;
    m_shared->delivered = true;
    all = m_shared->all;
  }
  Q_EMIT finished(all);
}

} // namespace db

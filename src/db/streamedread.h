// One statement read on a connection and a thread of its own, so that a long list reaches the
// screen before its last row has arrived and the shared connection stays free meanwhile. The
// thread reads the rows as the server sends them; the first screen of rows is handed over as soon
// as it is there (waitForFirstRows), the whole result later through `finished`, on the thread that
// started the read. Destroying the read (or cancel) stops it: the session of its own is closed,
// the shared connection never touched.
#pragma once
#include "db/connection.h"

#include <QObject>
#include <memory>

namespace db {

class ResultSet;

class StreamedRead : public QObject {
  Q_OBJECT
public:
  // `statement` is bound already (no parameters). Reading starts at once.
  StreamedRead(const ConnectionSettings &settings, const QByteArray &statement, int firstRows,
               QObject *parent = nullptr);
  ~StreamedRead() override;

  // Blocks until the first rows, the whole result or an error is there. Returns the first rows
  // (a copy: the whole result follows through `finished`), or the whole result when it was
  // complete by then (complete is set), or null after an error (error() tells).
  std::shared_ptr<ResultSet> waitForFirstRows(bool *complete);
  // Blocks until the read has ended; the whole result, or null after an error or a cancel.
  std::shared_ptr<ResultSet> waitForAll();
  void cancel();
  // The session of the read on the server (for KILL QUERY); 0 before it is connected.
  quint64 serverThreadId() const;
  bool failed() const;
  DbError error() const;

  struct Shared; // what the reading thread and this object share

Q_SIGNALS:
  // The whole result is there (null when the read failed: error() tells).
  void finished(std::shared_ptr<db::ResultSet> result);

private:
  std::shared_ptr<Shared> m_shared;
  void deliver();
};

} // namespace db

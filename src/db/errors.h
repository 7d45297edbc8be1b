// Errors of the dataset layer.
//
// Two kinds leave a database operation:
//  - db::Abort: a silent cancellation. An event handler throws it to stop the operation it is
//    called for (a before-post that refuses, a delete without the deletion code); the connection's
//    error hook turns a server error it has already shown into one. Nobody reports an Abort: the
//    guard at the Qt entry point (ui/guard.h) swallows it.
//  - db::DbError: an error the operator has not seen yet: a server error the hook chose to raise,
//    or a misuse of the layer (unknown field or parameter, editing a closed dataset). It carries
//    the server's code (0 for the layer's own errors) and text.
#pragma once
#include <QString>
#include <exception>

namespace db {

class Abort : public std::exception {
public:
  Abort() = default;
  // The text of the error that was turned into this cancellation, for a caller that must say
  // what failed after all (closing the program asks "Paksa Tutup?" with it).
  explicit Abort(const QString &reason) : m_reason(reason) {}
  const QString &reason() const { return m_reason; }
  const char *what() const noexcept override { return "Operation aborted"; }

private:
  QString m_reason;
};

class DbError : public std::exception {
public:
  // The client library's codes for a connection that died under a statement.
  static constexpr int ServerGoneAway = 2006;
  static constexpr int LostConnection = 2013;
  static constexpr int LostConnectionExtended = 2055;
  // A cluster node that has left the primary part of its cluster refuses every statement: its
  // sessions must go to another node, as if the connection were lost.
  static constexpr int NodeNotReady = 1047;
  // The server's codes for a statement it rolled back because of a lock: a deadlock, or a wait
  // for a lock that ran out of time. A cluster reports a write that lost its certification
  // against another node's as a deadlock too.
  static constexpr int Deadlock = 1213;
  static constexpr int LockWaitTimeout = 1205;

  DbError(int code, const QString &text, const QString &sqlState = QString());
  int code() const { return m_code; }
  const QString &text() const { return m_text; }
  const QString &sqlState() const { return m_sqlState; }
  // Recognised by code, whatever the text says.
  bool isConnectionLost() const;
  bool isLockConflict() const { return m_code == Deadlock || m_code == LockWaitTimeout; }
  const char *what() const noexcept override { return m_utf8.constData(); }

private:
  int m_code;
  QString m_text;
  QString m_sqlState;
  QByteArray m_utf8;
};

} // namespace db

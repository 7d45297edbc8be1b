// A statement that returns no rows to keep (the data module's `uSQL`, a window's delete or
// posting call): SQL text with `:name` parameters, executed on a connection.
//
//   db::Command cmd(&DM()->server, QStringLiteral("hapus"), QStringLiteral("delete from temptrans where oleh = :kdpc"));
//   cmd.setParam(QStringLiteral("kdpc"), kdpc);
//   cmd.execute();
#pragma once
#include "db/connection.h"

#include <QObject>

namespace db {

class Command : public QObject {
  Q_OBJECT
public:
  Command(Connection *connection, const QString &name, const QString &sql = QString(),
          QObject *parent = nullptr);

  QString sql() const { return m_sql; }
  // Parameters are taken from the text; one that keeps its name keeps its value.
  void setSql(const QString &sql);
  QStringList paramNames() const;
  QVariant param(const QString &name) const;                 // DbError for an unknown name
  void setParam(const QString &name, const QVariant &value); // the same
  void setParamAt(int index, const QVariant &value);

  // Asks the server whether the session is alive before each execution (a dead one is handled
  // by the connection's error hook before the statement is sent).
  void setPingBeforeExecute(bool on) { m_ping = on; }

  StatementResult execute();
  qint64 rowsAffected() const { return m_rowsAffected; }

private:
  Connection *m_connection;
  QString m_sql;
  Params m_params;
  bool m_ping = false;
  qint64 m_rowsAffected = 0;
};

} // namespace db

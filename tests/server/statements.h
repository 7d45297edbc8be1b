// Runs statements the way the client sends them: each `:name` parameter replaced by a quoted
// literal (or NULL), so a missing table, view or column is found here and not by an operator.
#pragma once
#include "sqlsession.h"

#include <QMap>
#include <QString>
#include <QStringList>

struct ClientStatement {
  const char *where; // the window or dataset that sends it
  const char *sql;
  bool expectRows;   // the demo shop has rows for it
};

class StatementRunner {
public:
  explicit StatementRunner(SqlSession &session) : m_session(session) {}

  void set(const QString &name, const QString &value) { m_params.insert(name.toUpper(), value); }
  void setNull(const QString &name) { m_params.insert(name.toUpper(), QString()); }

  // The statement with its parameters replaced; an unknown parameter is left as it is.
  QString bind(const QString &sql) const;

  // Runs every statement; returns a line per failure (error, or no row where rows are expected).
  QStringList run(const QList<ClientStatement> &statements);
  SqlResult runOne(const QString &sql) { return m_session.exec(bind(sql)); }

private:
  SqlSession &m_session;
  QMap<QString, QString> m_params; // a null string stands for SQL NULL
};

#include "db/command.h"

namespace db {

Command::Command(Connection *connection, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), m_connection(connection) {
  setObjectName(name);
  setSql(sql);
}

void Command::setSql(const QString &text) {
  m_sql = text;
  Params next;
  for (const QString &n : sql::parameterNames(text))
    next.set(n, m_params.value(n));
  m_params = next;
}

QStringList Command::paramNames() const {
  QStringList names;
  for (int i = 0; i < m_params.count(); ++i)
    names << m_params.name(i);
  return names;
}

QVariant Command::param(const QString &name) const {
  const int i = m_params.indexOf(name);
  if (i < 0)
    throw DbError(0, QStringLiteral("%1: parameter '%2' tidak ada").arg(objectName(), name));
  return m_params.value(i);
}

void Command::setParam(const QString &name, const QVariant &value) {
  const int i = m_params.indexOf(name);
  if (i < 0)
    throw DbError(0, QStringLiteral("%1: parameter '%2' tidak ada").arg(objectName(), name));
  m_params.setValue(i, value);
}

void Command::setParamAt(int index, const QVariant &value) {
  if (index < 0 || index >= m_params.count())
    throw DbError(0, QStringLiteral("%1: parameter ke-%2 tidak ada").arg(objectName()).arg(index));
  m_params.setValue(index, value);
}

StatementResult Command::execute() {
  if (m_ping)
    m_connection->ping();
  const StatementResult r = m_connection->execute(m_sql, m_params);
  m_rowsAffected = r.affectedRows;
  return r;
}

} // namespace db

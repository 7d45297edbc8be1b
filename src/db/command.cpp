/*
 * Holds SQL text with its parameter list and runs it on the connection, which binds the values
 * into literals and applies its error rules. The last execution's affected-row count is kept.
 */
#include "db/command.h"

namespace db {

Command::Command(Connection *connection, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), m_connection(connection) {
  setObjectName(name);
  setSql(sql);
}

void Command::setSql(const QString &text) {
  m_sql = text;
  // Re-reading the names keeps the parameter list in step with the new text.
  m_params.takeNamesOf(text);
}

QStringList Command::paramNames() const { return m_params.names(); }

QVariant Command::param(const QString &name) const {
  return m_params.value(m_params.checkedIndex(name, objectName()));
}

void Command::setParam(const QString &name, const QVariant &value) {
  m_params.setValue(m_params.checkedIndex(name, objectName()), value);
}

void Command::setParamAt(int index, const QVariant &value) {
  m_params.setValue(m_params.checkedIndex(index, objectName()), value);
}

StatementResult Command::execute() {
  // The ping runs first and goes through the connection's error rule, so a dead session is dealt
  // with before the statement goes out.
  if (m_ping)
    m_connection->ping();
  const StatementResult r = m_connection->execute(m_sql, m_params);
  // Reached only when execute returns, so a thrown error leaves the previous count in place.
  m_rowsAffected = r.affectedRows;
  return r;
}

} // namespace db

/*
 * Binds client-style `:name` parameters and runs lists of statements against one session. `bind`
 * copies the SQL character by character. Outside quoted literals it swaps each known parameter for
 * its quoted value or NULL, matching names without regard to case. `run` binds and executes each
 * statement and collects a line for every error or missing row.
 */
#include "statements.h"

QString StatementRunner::bind(const QString &sql) const {
  QString out;
  out.reserve(sql.size() + 64);
  bool inString = false;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    // A doubled quote inside a literal toggles twice, so the state stays right; ':id' inside
    // quotes is left alone.
    if (c == QLatin1Char('\'')) {
      inString = !inString;
      out += c;
      continue;
    }
    if (!inString && c == QLatin1Char(':') && i + 1 < sql.size() &&
        (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
      int j = i + 1;
      while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
        ++j;
      // With id set to 5, "where id = :Id" becomes "where id = '5'"; "::" is skipped because the
      // second colon is not a letter.
      const QString name = sql.mid(i + 1, j - i - 1).toUpper();
      if (m_params.contains(name)) {
        const QString value = m_params.value(name);
        out += value.isNull() ? QStringLiteral("NULL") : SqlSession::quote(value);
        // j points past the name, and the loop's increment moves on from j.
        i = j - 1;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QStringList StatementRunner::run(const QList<ClientStatement> &statements) {
  QStringList failures;
  for (const ClientStatement &s : statements) {
    const QString sql = bind(QString::fromUtf8(s.sql));
    const SqlResult r = m_session.exec(sql);
    // A failure line gives the sender, the message, the error number and the bound SQL on one
    // line, so the exact text sent is visible.
    if (!r.ok)
      failures << QStringLiteral("%1: %2 (%3)\n    %4").arg(QString::fromUtf8(s.where), r.error)
                      .arg(r.code).arg(sql.simplified());
    else if (s.expectRows && r.rows.isEmpty())
      failures << QStringLiteral("%1: no row\n    %2").arg(QString::fromUtf8(s.where), sql.simplified());
  }
  return failures;
}

/*
 * Reads the file accounts in the socket's folder, keeps the values of its CLIENT_PASS and
 * ADMIN_PASS lines, and ends the program with exit code 2 when either is missing or empty.
 */
#include "support/accounts.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace bench {

Accounts accountsBeside(const QString &socket) {
  const QString path = QFileInfo(socket).absolutePath() + QStringLiteral("/accounts");
  QFile file(path);
  Accounts a;
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      // Splitting only at the first '=' keeps any '=' inside the password.
      const QString key = line.section(u'=', 0, 0), value = line.section(u'=', 1);
      if (key == QLatin1String("CLIENT_PASS"))
        a.client = value;
      else if (key == QLatin1String("ADMIN_PASS"))
        a.admin = value;
    }
  if (a.client.isEmpty() || a.admin.isEmpty()) {
    std::fprintf(stderr, "no passwords in %s: start the server with scripts/db\n", qPrintable(path));
    std::exit(2);
  }
  return a;
}

} // namespace bench

/*
 * Proves a login against the test database: writes a connection file into a temporary folder,
 * points the login window at it, types the name and password, presses Return and reads the outcome
 * from the window's timer.
 */
#include "operatorlogin.h"

#include "start/ulogin.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

bool logsIn(const testdb::Params &p, const QString &name, const QString &password) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("connection.ini"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(path));
  file.write(QStringLiteral("[SERVER]\nNAME=%1\nPORT=%2\nDATABASE=%3\nUSER=%4\nPASSWORD=%5\n")
                 .arg(p.host)
                 .arg(p.port)
                 .arg(p.database, p.user, p.password)
                 .toUtf8());
  file.close();
  const QString previous = TFLogin::connectionFile;
  TFLogin::connectionFile = path;
  // Puts the previous connection file back when the function returns, so later tests see the
  // program's own setting.
  const auto restore = qScopeGuard([&] { TFLogin::connectionFile = previous; });
  TFLogin login;
  login.EUSER->setText(name);
  login.EPASS->setText(password);
  QTest::keyClick(login.EPASS, Qt::Key_Return);
  // Admitted only when the timer carries the admitted tag and has stopped running.
  return login.Timer1.Tag == TFLogin::OperatorAdmitted && !login.Timer1.isActive();
}

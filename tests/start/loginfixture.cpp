/*
 * Gives each start-up test its own connection.ini in a temporary folder, plus helpers that press
 * keys in the login window. Creating a ConnectionFile points TFLogin::connectionFile at the new
 * path and writes it empty; the destructor restores the default name only if no later object has
 * taken the setting over.
 */
#include "loginfixture.h"

#include "start/ulogin.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

ConnectionFile::ConnectionFile() : path(dir.filePath(QStringLiteral("connection.ini"))) {
  TFLogin::connectionFile = path;
  write(QString());
}

ConnectionFile::~ConnectionFile() {
  if (TFLogin::connectionFile == path)
    TFLogin::connectionFile = QStringLiteral("connection.ini");
}

void ConnectionFile::write(const QString &text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(text.toUtf8());
}

QString ConnectionFile::section(const QString &name, const testdb::Params &p) {
  // The port is inserted by its own arg call because it is a number; all values are written
  // unquoted.
  return QStringLiteral("[%1]\nNAME=%2\nPORT=%3\nDATABASE=%4\nUSER=%5\nPASSWORD=%6\n")
      .arg(name, p.host)
      .arg(p.port)
      .arg(p.database, p.user, p.password);
}

void enterIn(QWidget *field, const QString &text, bool alt) {
  // A null text leaves the field as it is, so Enter can be pressed on a combo box or on text set
  // earlier.
  if (auto *edit = qobject_cast<QLineEdit *>(field); edit && !text.isNull())
    edit->setText(text);
  QTest::keyClick(field, Qt::Key_Return, alt ? Qt::AltModifier : Qt::NoModifier);
}

void type(TFLogin &login, const QString &user, const QString &password) {
  login.EUSER->setText(user);
  login.EPASS->setText(password);
  QTest::keyClick(login.EPASS, Qt::Key_Return);
}

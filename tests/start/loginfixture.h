// What the start-up tests share: a connection.ini of their own (in a temporary folder, so test
// programs running side by side never share one) and keys typed into the login window.
#pragma once
#include "testdb.h"

#include <QTemporaryDir>

class QWidget;
class TFLogin;

struct ConnectionFile {
  QTemporaryDir dir;
  QString path;
  ConnectionFile(); // an empty file; TFLogin reads this one while the object lives
  ~ConnectionFile();
  ConnectionFile(const ConnectionFile &) = delete;
  ConnectionFile &operator=(const ConnectionFile &) = delete;
  void write(const QString &text);
  // A section pointing at a test database.
  static QString section(const QString &name, const testdb::Params &p);
};

// Enter (or Alt+Enter) typed in a field of the login window, after its text was set.
void enterIn(QWidget *field, const QString &text = QString(), bool alt = false);
void type(TFLogin &login, const QString &user, const QString &password);

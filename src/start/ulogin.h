// The login window "Login": admits an operator by name and password (checked against the
// server's operator table through the window's own connection `SERVER`), or the developer by the
// developer code with Alt+Enter. In mode "Edit" (editOwnLogin) the logged-in operator changes his
// own password; the program then restarts.
//
// Start-up shows the window and waits while `Timer1` is enabled; the window ends the wait by
// writing the outcome into the timer's tag (1 operator, 2 developer, 0 abandoned) and disabling
// it. After an operator's admission `DATALOGIN` stays on his row.
//
// Servers: the sections of connection.ini fill the sorted list `cbserver` (shown only when there
// are two or more, at the first login). The chosen section points `SERVER` at its NAME, PORT and
// DATABASE, and at its database account when it names one (USER, PASSWORD); what a section leaves
// out takes the built-in deployment values.
#pragma once
#include "db/connection.h"
#include "db/dataset.h"

#include <QDialog>
#include <QTimer>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The waiting flag of the login: enabled while waiting, the outcome in its tag.
class LoginTimer : public QTimer {
public:
  using QTimer::QTimer;
  int Tag = 0;
};

class TFLogin : public QDialog {
  Q_OBJECT
public:
  enum Mode { LoginAwal = 0, Ganti = 1, Hapus = 2, Edit = 3, Baru = 4 };
  enum Outcome { Abandoned = 0, OperatorAdmitted = 1, DeveloperAdmitted = 2 };

  // connection.ini; a relative name is beside the program.
  static QString connectionFile;

  explicit TFLogin(QWidget *parent = nullptr);
  ~TFLogin() override;

  // The login connection's settings for a section of connection.ini (built-in values for an
  // empty name, a missing file, section or key). `namesAccount` tells whether the section names
  // a database account of its own.
  static db::ConnectionSettings settingsFor(const QString &section, bool *namesAccount = nullptr);

  // The own password change of the logged-in operator; false when his row was not found (the
  // window is then not shown).
  static bool editOwnLogin();

  int mode() const;
  void setMode(int mode);
  // Whether the chosen server names its own database account.
  bool serverNamesAccount() const { return m_namesAccount; }

  QLabel *lServer;
  QComboBox *cbserver;
  QLabel *lUser;
  QLineEdit *EUSER;
  QLabel *lPass;
  QLineEdit *EPASS;
  QLabel *L1;
  QGroupBox *tipe; // never visible: the mode as a radio group
  LoginTimer Timer1;
  db::Connection SERVER;
  db::Dataset DATALOGIN;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void cbserverChange();
  void EUSERKeyDown(QKeyEvent *key, QWidget *source);
  void login(QWidget *source);
  void changePassword(QWidget *source);
  void abandon();
  void focusNext(QWidget *from);
  bool findOperator(const QString &name, const QString &password);

  QButtonGroup *m_modes;
  QString m_firstEntry; // the first entry of the new password, until it is repeated
  int m_entry = 0;      // 0: first entry of the new password, 1: repeat expected
  bool m_namesAccount = false;
};

// The Utility menu's "Restore Database": backs the shop's database up to a file the operator
// chooses ("Cadangkan") and restores one ("Pulihkan") after the supervisor's setting code and a
// typed confirmation. The work is the backup tool beside the program (dbbackup), which loads a
// backup into a new database and swaps it in only when it loaded whole.
#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

struct BackupAccount {
  QString user, password;
};

class TFRestore : public QWidget {
  Q_OBJECT
public:
  explicit TFRestore(QWidget *parent = nullptr);

  // The accounts the tool runs as: the backup account (read rights only) for a backup, the
  // database administrator for a restore. From the [SERVER] section of connection.ini (keys
  // BACKUPUSER, BACKUPPASSWORD, ADMINUSER, ADMINPASSWORD), else the deployment's accounts.
  BackupAccount backupAccount, adminAccount;
  // The backup tool: dbbackup beside the program.
  QString toolPath;
  // The word the supervisor types to confirm a restore.
  static QString confirmationWord() { return QStringLiteral("PULIHKAN"); }

  void btCadangkanClick();
  void btPulihkanClick();

  QPushButton *btCadangkan, *btPulihkan;
  QProgressBar *ProgressBar1;
  QLabel *lStatus;

private:
  // Runs the tool; false with its message in *error.
  bool runTool(const QString &command, const QString &file, const BackupAccount &account,
               QString *error);
  void setBusy(bool busy);
};

// Finds or creates the window as a tab.
void openRestoreDatabase();

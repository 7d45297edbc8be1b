/*
 * Builds the database backup-and-restore tab and drives the external dbbackup script through bash.
 * Both buttons end in runTool, which hands the script the data module's server connection settings
 * and one account's user and password as environment variables. It then runs the script with a
 * command word and a file path and mirrors its PROGRESS lines on the bar and the status label. A
 * backup is one run under the backup account. A restore needs the setting code, a chosen file, a
 * passing check run and the typed confirmation word before the restore run, all under the
 * administrator account.
 */
#include "mainwindow/URestore.h"

#include "common/inifile.h"
#include "dataservices/udm.h"
#include "ui/filechooser.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Starts from the deployment's account and lets each key in the SERVER section replace one half,
// with the current value as the default, so a missing key keeps the deployment's user or password.
// If SettingsFileError is thrown, whatever was assigned before the throw stays and the rest keeps
// the deployment's values.
BackupAccount accountFromIni(const char *userKey, const char *passwordKey,
                             const BackupAccount &deployment) {
  BackupAccount a = deployment;
  try {
    const IniFile ini(QStringLiteral("connection.ini"));
    a.user = ini.readString(QStringLiteral("SERVER"), QLatin1String(userKey), a.user);
    a.password = ini.readString(QStringLiteral("SERVER"), QLatin1String(passwordKey), a.password);
  } catch (const SettingsFileError &) {
    // an unreadable file leaves the deployment's accounts
  }
  return a;
}

} // namespace

TFRestore::TFRestore(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TFRestore"));
  setWindowTitle(QStringLiteral("Restore Database"));
  toolPath = appDir() + QStringLiteral("dbbackup");
  // The passwords are the installation's own (scripts/db makes them); the administrator's
  // account answers only on the server's own machine.
  backupAccount =
      accountFromIni("BACKUPUSER", "BACKUPPASSWORD", {QStringLiteral("tokoria_backup"), QString()});
  adminAccount =
      accountFromIni("ADMINUSER", "ADMINPASSWORD", {QStringLiteral("tokoria_admin"), QString()});

  auto *layout = new QVBoxLayout(this);
  auto *info =
      new QLabel(QStringLiteral("Cadangkan menyimpan seluruh data toko ke satu berkas.\n"
                                "Pulihkan mengganti seluruh data toko dengan isi berkas cadangan; "
                                "semua komputer lain sebaiknya keluar dari Tokoria lebih dahulu."),
                 this);
  info->setObjectName(QStringLiteral("lInfo"));
  info->setWordWrap(true);
  layout->addWidget(info);
  btCadangkan = new QPushButton(QStringLiteral("Cadangkan"), this);
  btCadangkan->setObjectName(QStringLiteral("btCadangkan"));
  btPulihkan = new QPushButton(QStringLiteral("Pulihkan"), this);
  btPulihkan->setObjectName(QStringLiteral("btPulihkan"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btCadangkan);
  buttons->addWidget(btPulihkan);
  buttons->addStretch();
  layout->addLayout(buttons);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  lStatus = new QLabel(this);
  lStatus->setObjectName(QStringLiteral("lStatus"));
  layout->addWidget(lStatus);
  layout->addStretch();

  connect(btCadangkan, &QPushButton::clicked, this, ui::guarded([this] { btCadangkanClick(); }));
  connect(btPulihkan, &QPushButton::clicked, this, ui::guarded([this] { btPulihkanClick(); }));
}

// Disables both buttons while a tool run is in progress so neither can start a second run; runTool
// sets it after starting the tool and clears it before either return.
void TFRestore::setBusy(bool busy) {
  btCadangkan->setEnabled(!busy);
  btPulihkan->setEnabled(!busy);
}

bool TFRestore::runTool(const QString &command, const QString &file, const BackupAccount &account,
                        QString *error) {
  // The tool reaches the server the program is connected to. Host, port and database are always
  // passed, the socket only when one is set, so an empty socket leaves any inherited
  // TOKORIA_DB_SOCKET in place.
  const db::ConnectionSettings &s = DM()->server.settings();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!s.socket.isEmpty())
    env.insert(QStringLiteral("TOKORIA_DB_SOCKET"), s.socket);
  env.insert(QStringLiteral("TOKORIA_DB_HOST"), s.host);
  env.insert(QStringLiteral("TOKORIA_DB_PORT"), QString::number(s.port));
  env.insert(QStringLiteral("TOKORIA_DB_NAME"), s.database);
  env.insert(QStringLiteral("TOKORIA_DB_USER"), account.user);
  env.insert(QStringLiteral("TOKORIA_DB_PASSWORD"), account.password);

  QProcess tool;
  tool.setProcessEnvironment(env);
  QEventLoop loop;
  QByteArray pending;
  // Output arrives in arbitrary chunks, so bytes collect in pending and only whole lines are
  // handled; a trailing partial line waits for the next chunk. A line such as "PROGRESS 40 copying
  // rows" sets the bar to 40 (field 1; toInt gives 0 for a non-number) and the label to everything
  // from field 2 on; every other line is dropped.
  connect(&tool, &QProcess::readyReadStandardOutput, this, [&] {
    pending += tool.readAllStandardOutput();
    qsizetype nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(pending.left(nl));
      pending.remove(0, nl + 1);
      if (!line.startsWith(QLatin1String("PROGRESS ")))
        continue;
      ProgressBar1->setValue(line.section(QLatin1Char(' '), 1, 1).toInt());
      lStatus->setText(line.section(QLatin1Char(' '), 2));
    }
  });
  connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
  // Ends the loop when the process fails to start, since no finished signal follows then; all
  // other errors are left to the finished signal.
  connect(&tool, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      loop.quit();
  });
  tool.start(QStringLiteral("bash"), {toolPath, command, file});
  // The window keeps painting while the tool works; its buttons wait.
  setBusy(true);
  // The state check skips the loop for a start that has already failed. ExcludeUserInputEvents
  // keeps clicks and keys from being handled while painting goes on.
  if (tool.state() != QProcess::NotRunning)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  tool.waitForFinished(-1);
  setBusy(false);
  // Success needs both a normal exit and exit code 0; a crash or any non-zero code fails. The
  // error is the last non-empty line the tool wrote to standard error, or the fixed text when it
  // wrote none, as after a failed start.
  if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
    return true;
  const QStringList lines =
      QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  *error = lines.isEmpty() ? QStringLiteral("alat cadangan tidak dapat dijalankan") : lines.last();
  return false;
}

void TFRestore::btCadangkanClick() {
  // The suggested name is the database name, a dash, the current date and time in yyyyMMdd-HHmm
  // form, and .sql.gz.
  const QString suggested = DM()->server.settings().database + QLatin1Char('-') +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
                            QStringLiteral(".sql.gz");
  QString path = ui::askFilePath({ui::FileRequest::Save, QStringLiteral("Cadangkan"), suggested,
                                  QStringLiteral("Cadangan Tokoria (*.sql.gz)"), this});
  // An empty path means the dialog was cancelled, and nothing runs.
  if (path.isEmpty())
    return;
  // A chosen name not ending in .gz gets .sql.gz appended, so "data" becomes "data.sql.gz", while
  // "x.gz" stays as chosen.
  if (!path.endsWith(QLatin1String(".gz")))
    path += QStringLiteral(".sql.gz");
  // The bar restarts at 0 for each run. On success the label keeps the tool's last message; on
  // failure it is overwritten.
  ProgressBar1->setValue(0);
  QString error;
  if (!runTool(QStringLiteral("backup"), path, backupAccount, &error)) {
    lStatus->setText(QStringLiteral("Gagal"));
    ui::showError(QStringLiteral("Pencadangan gagal: ") + error);
    return;
  }
  ui::showMessage(QStringLiteral("Data tersimpan di ") + QDir::toNativeSeparators(path));
}

void TFRestore::btPulihkanClick() {
  // Returns before any dialog when askSettingCode reports false.
  if (!DM()->askSettingCode())
    return;
  const QString path =
      ui::askFilePath({ui::FileRequest::Open, QStringLiteral("Pulihkan"), QString(),
                       QStringLiteral("Cadangan Tokoria (*.gz)"), this});
  if (path.isEmpty())
    return;
  ProgressBar1->setValue(0);
  QString error;
  // The file is checked before the supervisor is asked to confirm.
  if (!runTool(QStringLiteral("check"), path, adminAccount, &error)) {
    ui::showError(QStringLiteral("Berkas tidak dapat dipulihkan: ") + error);
    return;
  }
  const QString database = DM()->server.settings().database;
  const std::optional<QString> typed =
      ui::inputText(QStringLiteral("Pulihkan"),
                    QStringLiteral("Seluruh data database %1 akan diganti dengan isi berkas %2.\n"
                                   "Ketik %3 untuk melanjutkan:")
                        .arg(database, QFileInfo(path).fileName(), confirmationWord()));
  // Cancelling the prompt (no value) ends silently.
  if (!typed)
    return;
  // An answer counts only if, after trimming surrounding whitespace, it equals confirmationWord
  // exactly, letter case included.
  if (typed->trimmed() != confirmationWord()) {
    ui::showMessage(QStringLiteral("Konfirmasi tidak sesuai, pemulihan dibatalkan"));
    return;
  }
  if (!runTool(QStringLiteral("restore"), path, adminAccount, &error)) {
    lStatus->setText(QStringLiteral("Gagal"));
    ui::showError(QStringLiteral("Pemulihan gagal: ") + error);
    return;
  }
  ui::showMessage(QStringLiteral("Database %1 berhasil dipulihkan dari %2.\n"
                                 "Jalankan ulang Tokoria di setiap komputer.")
                      .arg(database, QDir::toNativeSeparators(path)));
}

// Reuses a window found under the object name the constructor sets, else creates one; either way
// it goes to ui::attachTab.
void openRestoreDatabase() {
  QWidget *found = ui::findOpenWindow(QStringLiteral("TFRestore"), &TFRestore::staticMetaObject);
  ui::attachTab(found ? found : new TFRestore);
}

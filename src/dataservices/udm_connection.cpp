// The data module's connection: its status texts, the error rule and the one-time connect step.
#include "dataservices/udm.h"

#include "dataservices/operatorpasswords.h"
#include "db/sqltext.h"
#include "ui/prompts.h"
#include "ui/statusline.h"

#include <QLineEdit>

// Builds a new settings value on each call, so a caller can change any field without touching the
// next one.
db::ConnectionSettings TDM::builtInSettings() {
  db::ConnectionSettings s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = 3052;
  s.database = QStringLiteral("tokoria");
  s.user = QStringLiteral("tokoria");
  // No password: each installation has its own, in connection.ini (USER, PASSWORD).
  s.connectTimeoutSeconds = 360;
  return s;
}

// Ties status panel 0 and its picture to the connection's events; the connected state is set
// through oneTimeConnectStep, and a lost connection also starts Timer1.
void TDM::connectStatus() {
  server.beforeConnect.add([this] {
    setStatusPanel(0, QStringLiteral("Menyambukan..."));
    setStatusPicture(0, PictureConnecting);
  });
  server.afterConnect.add([this] { oneTimeConnectStep(); });
  server.beforeDisconnect.add([this] { setStatusPicture(0, PictureDisconnected); });
  server.afterDisconnect.add([this] {
    setStatusPanel(0, QStringLiteral("Terputus!"));
    setStatusPicture(0, PictureDisconnected);
  });
  server.connectionLost.add([this] {
    setStatusPanel(0, QStringLiteral("Menyambung kembali"));
    setStatusPicture(0, PictureDisconnected);
    Timer1.start();
  });
}

void TDM::oneTimeConnectStep() {
  // The server tag marks the first connect: the login list and the price names load only while it
  // is 0, while the status text and picture are set after every connect.
  if (server.tag() == 0) {
    if (!isDeveloper()) {
      DATALOGIN.close();
      // SP operators see every operator except DEVELOPER; anyone else sees only their own row,
      // with the user name quoted into the statement.
      DATALOGIN.setSql(
          isRoleSP() ? operators::select(QStringLiteral("where namauser not like 'DEVELOPER'"))
                     : operators::select(QStringLiteral("where namauser = ") +
                                         db::sql::quoted(currentUserName())));
      DATALOGIN.open();
    }
    if (!HARGA.isActive())
      HARGA.open();
    QLineEdit *names[] = {HJUAL1, HJUAL2, Hjual3, HJUAL4, HJUAL5};
    // Each of the five price boxes takes the NAMA of its HARGA row, so i = 0 looks up KODE
    // 'JUAL1'; a name that is not found leaves the box as it was.
    for (int i = 0; i < 5; ++i) {
      const QVariant name = HARGA.lookup(
          QStringLiteral("KODE"), {QStringLiteral("JUAL%1").arg(i + 1)}, QStringLiteral("NAMA"));
      if (name.isValid())
        names[i]->setText(name.toString());
    }
    server.setTag(1);
  }
  setStatusPanel(0, QStringLiteral("Tersambung"));
  setStatusPicture(0, PictureConnected);
}

db::Connection::ErrorAction TDM::serverError(const db::DbError &e) {
  using Action = db::Connection::ErrorAction;
  const QString &message = e.text();
  // These refusals are matched case-insensitively, and the first one found is shown as it is and
  // ends the statement.
  for (const char *refusal :
       {"Perubahan data tidak dizinkan", "tercatat ada retur", "Poin sudah terbayar"})
    if (message.contains(QLatin1String(refusal), Qt::CaseInsensitive)) {
      ui::showMessage(message);
      return Action::Abort;
    }
  // The server's "Server has gone away" does not say "Lost connection": the code tells.
  const bool lost = e.isConnectionLost() || message.contains(QLatin1String("Lost connection"));
  if (!lost) {
    ui::showInfo(QStringLiteral("SERVER says :") + u'\n' + message);
    return Action::Abort;
  }
  ui::Question q;
  q.text = QStringLiteral("Koneksi terputus,\r\nSambungkan kembali?");
  q.caption = QStringLiteral("Perhatian");
  q.buttons = ui::Buttons::YesNo;
  q.defaultAnswer = ui::Answer::No;
  q.icon = ui::Icon::Warning;
  if (ui::prompts().ask(q) == ui::Answer::Yes)
    return Action::Retry; // connects until connected, then sends the statement again
  // Answering No passes the error on to the caller.
  return Action::Raise;
}

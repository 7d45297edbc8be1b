// Status line, messages, roles and supervisor codes.
#include "dataservices/udm.h"

#include "db/sqltext.h"
#include "ui/prompts.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QMdiSubWindow>
#include <QSysInfo>

void TDM::setStatusPanel(int index, const QString &text) {
  ui::StatusLine::instance().setText(index, text);
}

void TDM::setStatusPicture(int index, int picture) {
  ui::StatusLine::instance().setPicture(index, picture);
}

void TDM::showStatus(const QString &text) {
  setStatusPanel(ui::StatusLine::MessagePanel, text);
}

void TDM::showInfo(const QString &text) {
  ui::showInfo(text);
}

QString TDM::currentUserName() const {
  return ui::StatusLine::instance().text(1);
}

// Only the exact, case-sensitive text "DEVELOPER" in status panel 2 counts as the developer.
bool TDM::isDeveloper() const {
  return ui::StatusLine::instance().text(2) == QLatin1String("DEVELOPER");
}

// Opens DOPERATOR on first use and reads the named column of its current row. A null or invalid
// value gives false, and so does any integer other than 1; for example, 2 is false.
bool TDM::roleFlag(const char *column) {
  if (!DOPERATOR.isActive())
    DOPERATOR.open();
  const db::Field &flag = DOPERATOR.field(QString::fromLatin1(column));
  return flag.value().isValid() && flag.asInt() == 1;
}

bool TDM::isRoleAD() {
  return roleFlag("AD");
}
bool TDM::isRoleMK() {
  return roleFlag("MK");
}
bool TDM::isRolePD() {
  return roleFlag("PD");
}
bool TDM::isRoleSP() {
  return roleFlag("SP");
}

// The server stamps the time and keeps the row: the client's account may add to the log, never
// change or remove it.
void TDM::recordCodeUse(const QString &id, bool accepted, const QString &where,
                        const QString &row) {
  // With no location given, the title of the tab host's front window is logged instead. If there
  // is no host or no front window, the location stays empty.
  QString window = where;
  if (window.isEmpty())
    if (ui::TabHost *host = ui::tabHost())
      if (QWidget *front = host->currentWindow())
        window = front->windowTitle();
  using db::sql::quoted;
  try {
    // Each value goes through db::sql::quoted. The host name is cut to 100 characters, and the
    // window title and row to 200 each.
    execSql(QStringLiteral("insert into log_kode_supervisor (kode, hasil, operator, kdpc, "
                           "komputer, jendela, baris) values (") +
            quoted(id) + u',' +
            quoted(accepted ? QStringLiteral("diterima") : QStringLiteral("ditolak")) + u',' +
            quoted(currentUserName()) + u',' + quoted(workstationCode()) + u',' +
            quoted(QSysInfo::machineHostName().left(100)) + u',' + quoted(window.left(200)) + u',' +
            quoted(row.left(200)) + u')');
  } catch (const db::Abort &) {
    // the connection's error rule has shown why; the code's answer stands
  }
}

// Asks for the code in a password field. Cancelling returns false and writes nothing to the log.
// Every code that is actually typed is checked and logged, whether it was accepted or not.
bool TDM::askCode(const QString &caption, const QString &id, const QString &unknownText,
                  CodeMessages how, const QString &where, const QString &row) {
  ui::InputRequest request;
  request.caption = caption;
  request.password = true;
  const std::optional<QString> typed = ui::prompts().input(request);
  if (!typed)
    return false;
  const bool accepted = checkCode(id, *typed, unknownText, how);
  recordCodeUse(id, accepted, where, row);
  return accepted;
}

// The server query oprkey is given the code's ID and the typed text and answers in column "hasil".
// A null answer means the ID is unknown and shows unknownText. An answer of 1 accepts the code.
// Any other answer shows "Kata kunci salah". Modal messages use showMessage, Alert messages use
// showInfo.
bool TDM::checkCode(const QString &id, const QString &typed, const QString &unknownText,
                    CodeMessages how) {
  const auto tell = [how](const QString &text) {
    how == CodeMessages::Modal ? ui::showMessage(text) : ui::showInfo(text);
  };
  oprkey.close();
  oprkey.setParam(QStringLiteral("ID"), id);
  oprkey.setParam(QStringLiteral("KATA"), typed);
  oprkey.open();
  const QVariant answer = oprkey.value(QStringLiteral("hasil"));
  oprkey.close(); // the typed code stays no longer than the check
  if (answer.isNull()) {
    tell(unknownText);
    return false;
  }
  if (answer.toInt() == 1)
    return true;
  tell(QStringLiteral("Kata kunci salah"));
  return false;
}

// The setting code reports failures modally, while the delete code further down reports them as an
// info message.
bool TDM::askSettingCode(const QString &where, const QString &row) {
  return askCode(QStringLiteral("Masukkan kode Setting"), QStringLiteral("setting"),
                 QStringLiteral("kode key tidak dikenal"), CodeMessages::Modal, where, row);
}

bool TDM::askDeleteCode(const QString &where, const QString &row) {
  return askCode(QStringLiteral("Masukkan kode penghapusan"), QStringLiteral("hapus"),
                 QStringLiteral("kode key tidah dikenal"), CodeMessages::Alert, where, row);
}

// A null child is ignored. An installed m_tabCaption callback takes over completely. Otherwise the
// title goes to the nearest QMdiSubWindow among the child and its parents, and nothing changes if
// there is none.
void TDM::setTabCaption(QWidget *child, const QString &text) {
  if (!child)
    return;
  if (m_tabCaption) {
    m_tabCaption(child, text);
    return;
  }
  // In the tabbed workspace a child's tab shows its sub-window's title.
  for (QWidget *w = child; w; w = w->parentWidget())
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
      sub->setWindowTitle(text);
      return;
    }
}

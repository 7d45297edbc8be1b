// Status line, messages, roles and supervisor codes.
#include "dataservices/udm.h"

#include "ui/prompts.h"
#include "ui/statusline.h"

#include <QMdiSubWindow>

void TDM::setStatusPanel(int index, const QString &text) {
  ui::StatusLine::instance().setText(index, text);
}

void TDM::setStatusPicture(int index, int picture) {
  ui::StatusLine::instance().setPicture(index, picture);
}

void TDM::showStatus(const QString &text) { setStatusPanel(ui::StatusLine::MessagePanel, text); }

void TDM::showInfo(const QString &text) { ui::showInfo(text); }

QString TDM::currentUserName() const { return ui::StatusLine::instance().text(1); }

bool TDM::isDeveloper() const {
  return ui::StatusLine::instance().text(2) == QLatin1String("DEVELOPER");
}

bool TDM::roleFlag(const char *column) {
  if (!DOPERATOR.isActive())
    DOPERATOR.open();
  const db::Field &flag = DOPERATOR.field(QString::fromLatin1(column));
  return flag.value().isValid() && flag.asInt() == 1;
}

bool TDM::isRoleAD() { return roleFlag("AD"); }
bool TDM::isRoleMK() { return roleFlag("MK"); }
bool TDM::isRolePD() { return roleFlag("PD"); }
bool TDM::isRoleSP() { return roleFlag("SP"); }

bool TDM::askCode(const QString &caption, const QString &id, const QString &unknownText,
                  CodeMessages how) {
  ui::InputRequest request;
  request.caption = caption;
  request.password = true;
  const std::optional<QString> typed = ui::prompts().input(request);
  if (!typed)
    return false;
  const auto tell = [how](const QString &text) {
    how == CodeMessages::Modal ? ui::showMessage(text) : ui::showInfo(text);
  };
  if (!oprkey.isActive())
    oprkey.open();
  int row = -1;
  const int idColumn = oprkey.field(QStringLiteral("id")).index();
  for (int r = 0; r < oprkey.rowCount() && row < 0; ++r)
    if (oprkey.valueAt(r, idColumn).toString() == id) // exact
      row = r;
  if (row < 0) {
    tell(unknownText);
    return false;
  }
  if (oprkey.valueAt(row, oprkey.field(QStringLiteral("pw")).index()).toString() == *typed)
    return true;
  tell(QStringLiteral("Kata kunci salah"));
  return false;
}

bool TDM::askSettingCode() {
  return askCode(QStringLiteral("Masukkan kode Setting"), QStringLiteral("setting"),
                 QStringLiteral("kode key tidak dikenal"), CodeMessages::Modal);
}

bool TDM::askDeleteCode() {
  return askCode(QStringLiteral("Masukkan kode penghapusan"), QStringLiteral("hapus"),
                 QStringLiteral("kode key tidah dikenal"), CodeMessages::Alert);
}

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

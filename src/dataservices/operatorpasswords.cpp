#include "dataservices/operatorpasswords.h"

#include "db/dataset.h"
#include "ui/prompts.h"

namespace operators {

namespace {

const QString PasswordField = QStringLiteral("KATAKUNCI");
const QString NoPassword = QStringLiteral("Kata Kunci Belum dibuat");

std::optional<QString> askTyped() {
  ui::InputRequest request;
  request.caption = QStringLiteral("Password");
  request.label = QStringLiteral("Masukkan Password");
  request.password = true;
  return ui::prompts().input(request);
}

bool hasPassword(const db::Dataset &ds) {
  const QVariant stored = ds.value(PasswordField);
  return !stored.isNull() && !stored.toByteArray().isEmpty();
}

} // namespace

QString unchangedHint() {
  return QStringLiteral("tidak diubah");
}

bool setTypedPassword(db::Dataset &ds, const QString &typed) {
  if (typed.isEmpty())
    return false;
  if (!ds.isEditing())
    ds.edit();
  ds.setValue(PasswordField, typed);
  return true;
}

bool askPassword(db::Dataset &ds) {
  if (!ds.isActive())
    return false;
  const std::optional<QString> typed = askTyped();
  if (!typed)
    return false;
  if (typed->trimmed().isEmpty()) {
    ui::showInfo(NoPassword);
    return false;
  }
  return setTypedPassword(ds, *typed);
}

void requirePassword(db::Dataset &ds) {
  if (hasPassword(ds))
    return;
  const std::optional<QString> typed = askTyped();
  if (!typed || typed->trimmed().isEmpty()) {
    ui::showMessage(NoPassword);
    throw db::Abort();
  }
  ds.setValue(PasswordField, *typed);
}

} // namespace operators

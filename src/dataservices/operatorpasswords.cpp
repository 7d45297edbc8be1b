/*
 * SQL text for the operator table, and the steps that ask an operator for a password and put it
 * into a dataset. select reads every column but puts a null in place of the password and adds
 * adasandi from operator_bersandi. useStatements writes katakunci back from its parameter.
 * hasPassword checks adasandi and any text typed in this session, so requirePassword prompts only
 * when neither shows a password.
 */
#include "dataservices/operatorpasswords.h"

#include "db/dataset.h"
#include "db/field.h"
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

// The table's columns besides the password, in the table's order.
const char *const Columns[] = {"id", "namauser", "tipe", "aktif", "edl", "settingdata",
                               "ad", "mk",       "pd",   "sp",    "ksr", "system"};

} // namespace

// With alias "o" each column reads o.`id` and so on. The stored password is never selected:
// katakunci is a null cast to char(100), and adasandi is operator_bersandi applied to the row's
// id.
QString columns(const QString &alias) {
  const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
  QStringList list;
  for (const char *c : Columns)
    list << prefix + u'`' + QLatin1String(c) + u'`';
  list << QStringLiteral("cast(null as char(100)) as katakunci")
       << QStringLiteral("operator_bersandi(%1`id`) as adasandi").arg(prefix);
  return list.join(QStringLiteral(", "));
}

// tail follows after a blank, so select("where aktif = 1") ends "from operator where aktif = 1";
// no alias is used.
QString select(const QString &tail) {
  QString text = QStringLiteral("select ") + columns() + QStringLiteral(" from operator");
  if (!tail.isEmpty())
    text += u' ' + tail;
  return text;
}

void useStatements(db::Dataset &ds) {
  QStringList names, values, sets;
  for (const char *c : Columns) {
    const QString name = QLatin1String(c);
    if (name == QLatin1String("id"))
      continue;
    names << u'`' + name + u'`';
    // The flags' own defaults where a new row leaves them empty.
    const QString value =
        name == QLatin1String("namauser") || name == QLatin1String("tipe")
            ? u':' + name
            : QStringLiteral("ifnull(:%1, %2)")
                  .arg(name,
                       name == QLatin1String("aktif") ? QStringLiteral("1") : QStringLiteral("0"));
    values << value;
    sets << u'`' + name + QStringLiteral("` = ") + value;
  }
  names << QStringLiteral("katakunci");
  values << QStringLiteral(":katakunci");
  sets << QStringLiteral("katakunci = :katakunci");
  ds.setStatement(db::Dataset::Statement::Insert,
                  QStringLiteral("insert into operator (") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(") values (") + values.join(QStringLiteral(", ")) + u')');
  // id is left out of the insert; update and delete find the row by :OLD_id.
  ds.setStatement(db::Dataset::Statement::Update, QStringLiteral("update operator set ") +
                                                      sets.join(QStringLiteral(", ")) +
                                                      QStringLiteral(" where id = :OLD_id"));
  ds.setStatement(db::Dataset::Statement::Delete,
                  QStringLiteral("delete from operator where id = :OLD_id"));
}

// adasandi reading 1 counts as a stored password. When that field is absent or reads otherwise, a
// non-empty katakunci value typed in this session counts instead.
bool hasPassword(const db::Dataset &ds) {
  if (const db::Field *stored = ds.findField(QStringLiteral("adasandi"));
      stored && stored->value().toInt() == 1)
    return true;
  const QVariant typed = ds.value(PasswordField);
  return !typed.isNull() && !typed.toByteArray().isEmpty();
}

QString unchangedHint() {
  return QStringLiteral("tidak diubah");
}

// An empty text changes nothing and gives false; otherwise the dataset is put into edit mode when
// needed before the text is stored.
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
  // A text of blanks only is refused with a notice; any other text is stored exactly as typed,
  // outer blanks included.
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
  // Cancelling or typing only blanks shows the notice and throws db::Abort. Unlike
  // setTypedPassword, this path stores the value without calling edit().
  if (!typed || typed->trimmed().isEmpty()) {
    ui::showMessage(NoPassword);
    throw db::Abort();
  }
  ds.setValue(PasswordField, *typed);
}

} // namespace operators

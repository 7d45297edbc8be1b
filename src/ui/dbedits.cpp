/*
 * Data-aware editors that show and write one field of a dataset through a FieldLink. The link
 * follows a data source, attaches to its current dataset's signals and hooks, and calls the edit's
 * refresh whenever the row, the state or the field changes; its update-record hook commits what
 * the edit holds before the dataset posts. DataEdit keeps the shared state: a pending-change flag,
 * a value for unbound use and a showing flag that keeps programmatic display from counting as
 * typing. startEditing puts the dataset into edit on the first keystroke, commit parses the
 * widget's pendingValue and writes it through the link, and refresh shows the stored value with
 * the widget's showValue. Each widget supplies those two methods and commits on Enter, on
 * focus-out or on a pick.
 */
#include "ui/dbedits.h"

#include "common/displayformat.h"
#include "db/dataset.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/textfit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCompleter>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace ui {

// ================================================================================================
// The link

FieldLink::FieldLink(DataEdit *edit, QObject *parent) : QObject(parent), m_edit(edit) {}

// Removes the dataset hooks, whose handlers capture this link, before it goes.
FieldLink::~FieldLink() {
  detach();
}

// The old source's datasetChanged connection goes first, so only the current source can reattach
// the link; when that source later switches datasets, the hooks move to the new dataset and the
// edit shows its value.
void FieldLink::bind(db::DataSource *source, const QString &fieldName) {
  if (m_source)
    disconnect(m_source, nullptr, this, nullptr);
  detach();
  m_source = source;
  m_fieldName = fieldName;
  if (source)
    connect(source, &db::DataSource::datasetChanged, this, [this] {
      detach();
      attach();
      m_edit->refresh(true);
    });
  attach();
  m_edit->refresh(true);
}

db::Dataset *FieldLink::dataset() const {
  return m_source ? m_source->dataset() : nullptr;
}

// Null when there is no dataset or it is not active; the field is looked up by name each time.
db::Field *FieldLink::field() const {
  db::Dataset *ds = dataset();
  return ds && ds->isActive() ? ds->findField(m_fieldName) : nullptr;
}

// An invalid QVariant stands for no field or no current row (currentRow below zero, as in an empty
// dataset).
QVariant FieldLink::value() const {
  db::Dataset *ds = dataset();
  const db::Field *f = field();
  if (!f || ds->currentRow() < 0)
    return QVariant();
  return f->value();
}

bool FieldLink::canModify() const {
  db::Dataset *ds = dataset();
  const db::Field *f = field();
  return f && !f->isReadOnly() && !ds->isReadOnly();
}

// Already editing counts as success; otherwise the result also checks isEditing, since the
// dataset's edit() may come back without the dataset in edit state.
bool FieldLink::edit() {
  db::Dataset *ds = dataset();
  if (!canModify())
    return false;
  if (ds->isEditing())
    return true;
  return guard([ds] { ds->edit(); }) && ds->isEditing();
}

// Fails when the dataset cannot enter edit, the field is gone, or the guarded setValue fails.
bool FieldLink::write(const QVariant &value) {
  if (!edit())
    return false;
  db::Field *f = field();
  return f && guard([f, &value] { f->setValue(value); });
}

// The dataset is remembered in m_dataset so detach removes the hooks from that same dataset even
// after the source has moved on.
void FieldLink::attach() {
  db::Dataset *ds = dataset();
  m_dataset = ds;
  if (!ds)
    return;
  auto refresh = [this] { m_edit->refresh(true); };
  m_connections << connect(ds, &db::Dataset::currentRowChanged, this, refresh);
  m_connections << connect(ds, &db::Dataset::wasReset, this, refresh);
  m_connections << connect(ds, &db::Dataset::stateChanged, this, [this] {
    // Going into edit keeps what the operator is typing; everything else shows the row again.
    if (m_dataset && m_dataset->state() != db::Dataset::State::Edit)
      m_edit->refresh(true);
  });
  // A change to the current row is shown only outside edit, so it does not overwrite what is being
  // typed.
  m_connections << connect(ds, &db::Dataset::rowChanged, this, [this](int row) {
    if (m_dataset && !m_dataset->isEditing() && row == m_dataset->currentRow())
      m_edit->refresh(true);
  });
  // Field names are compared without regard to case.
  m_fieldChangeId = ds->onFieldChange.add([this](db::Dataset &, db::Field &f) {
    if (f.name().compare(m_fieldName, Qt::CaseInsensitive) == 0)
      m_edit->refresh(true);
  });
  // Before the dataset updates the record, the edit's pending text is committed; a refused value
  // throws db::Abort out of the update.
  m_updateRecordId = ds->onUpdateRecord.add([this](db::Dataset &) {
    if (!m_edit->commit())
      throw db::Abort();
  });
}

// A second call finds no connections and no dataset, so it does nothing more.
void FieldLink::detach() {
  for (const auto &c : std::as_const(m_connections))
    disconnect(c);
  m_connections.clear();
  if (m_dataset) {
    m_dataset->onFieldChange.remove(m_fieldChangeId);
    m_dataset->onUpdateRecord.remove(m_updateRecordId);
  }
  m_dataset = nullptr;
}

// ================================================================================================
// What every edit shares

DataEdit::DataEdit() : m_link(new FieldLink(this, nullptr)) {}

// The shared flag outlives the edit: a commit that opened a message box checks it afterwards and
// touches no member once the edit is gone.
DataEdit::~DataEdit() {
  *m_alive = false;
  delete m_link;
}

// While modified, the typed value wins if it parses; for example "abc" typed in a number edit
// fails to parse and the field's value is returned.
QVariant DataEdit::editValue() const {
  if (m_modified) {
    bool ok = false;
    const QVariant v = pendingValue(&ok);
    if (ok)
      return v;
  }
  return m_link->isBound() ? m_link->value() : m_value;
}

// Writes without commit's parsing and message; a bound write that fails is not reported, and the
// following refresh then shows the field's value.
void DataEdit::setEditValue(const QVariant &value) {
  if (m_link->isBound()) {
    m_link->write(value);
  } else {
    m_value = value;
  }
  m_modified = false;
  refresh(true);
}

// m_showing is true only inside refresh, so text changes made by showValue never start an edit; a
// bound edit needs the dataset in edit, otherwise callers reshow the stored value.
bool DataEdit::startEditing() {
  if (m_showing)
    return true;
  if (m_link->isBound() && !m_link->edit())
    return false;
  setModified(true);
  return true;
}

void DataEdit::setModified(bool on) {
  m_modified = on;
}

QString DataEdit::badValueText() const {
  return QStringLiteral("Nilai tidak sah");
}

// Nothing pending means success. m_committing stops a second commit, for example the focus-out
// caused by the first commit's message box.
bool DataEdit::commit() {
  if (!m_modified)
    return true;
  if (m_committing)
    return false; // its message is open: the first commit decides
  const std::shared_ptr<bool> alive = m_alive;
  m_committing = true;
  // Clears m_committing on every return path, but only while the edit still exists; the local copy
  // of the flag keeps it readable after deletion.
  struct Done {
    DataEdit *edit;
    const std::shared_ptr<bool> &alive;
    ~Done() {
      if (*alive)
        edit->m_committing = false;
    }
  } done{this, alive};
  bool ok = false;
  const QVariant v = pendingValue(&ok);
  // Settled before anything is shown, so a message box taking the focus does not commit again.
  m_modified = false;
  // An unparsable value shows the message, then the stored value again, and puts the focus back
  // with the text selected.
  if (!ok) {
    showMessage(badValueText());
    if (!*alive)
      return false;
    refresh(true);
    takeFocusBack();
    return false;
  }
  // A refused write shows the stored value again; success shows the written value and then runs
  // valueCommitted.
  if (m_link->isBound()) {
    const bool written = m_link->write(v);
    if (!*alive)
      return false;
    if (!written) {
      refresh(true);
      return false;
    }
  } else {
    m_value = v;
  }
  refresh(true);
  valueCommitted();
  return true;
}

// After a refused value the operator corrects it where he typed it.
void DataEdit::takeFocusBack() {
  // DataEdit is not itself a QWidget, hence the cast; a widget with a focus proxy, such as the
  // date edit, selects the text in that proxy.
  auto *w = dynamic_cast<QWidget *>(this);
  if (!w || !w->isVisible() || !w->isEnabled())
    return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto *line = qobject_cast<QLineEdit *>(w->focusProxy() ? w->focusProxy() : w))
    line->selectAll();
}

// A non-forced refresh leaves pending typing alone; a forced one drops it.
void DataEdit::refresh(bool force) {
  if (!force && m_modified)
    return;
  m_modified = false;
  m_showing = true;
  showValue(m_link->isBound() ? m_link->value() : m_value);
  m_showing = false;
}

// ================================================================================================
// Text

DBEdit::DBEdit(const QString &name, QWidget *parent) : QLineEdit(parent) {
  setObjectName(name);
  // Each keystroke asks to start editing; a refusal undoes it by reshowing the stored value. Upper
  // case keeps the cursor where it was: "abc" with the cursor at 3 becomes "ABC" with the cursor
  // at 3.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!startEditing()) {
      refresh(true);
      return;
    }
    if (m_upper) {
      const int pos = cursorPosition();
      const QString up = text().toUpper();
      if (up != text()) {
        setText(up);
        setCursorPosition(pos);
      }
    }
  });
  connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

void DBEdit::setUpperCase(bool on) {
  m_upper = on;
}

// A max length is applied only when positive; an alignment gets vertical centring added.
void DBEdit::setProperties(EditProperties *properties) {
  if (auto *t = qobject_cast<TextProperties *>(properties)) {
    m_upper = t->upperCase();
    if (t->maxLength() > 0)
      setMaxLength(t->maxLength());
  }
  if (properties && properties->alignment())
    setAlignment(properties->alignment() | Qt::AlignVCenter);
  if (properties)
    setReadOnly(properties->isReadOnly());
}

// Text always parses; upper case is applied here as well, as the stored text may have come in
// lower case.
QVariant DBEdit::pendingValue(bool *ok) const {
  *ok = true;
  return m_upper ? text().toUpper() : text();
}

// A string field with a defined size limits the length to that size; size zero leaves the limit
// alone.
void DBEdit::showValue(const QVariant &value) {
  if (const db::Field *f = link().field();
      f && f->def().size > 0 && f->type() == db::FieldType::String)
    setMaxLength(f->def().size);
  setText(value.toString());
}

void DBEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  commit();
}

// ================================================================================================
// Numbers

DBNumberEdit::DBNumberEdit(const QString &name, const QString &displayFormat, QWidget *parent)
    : QLineEdit(parent), m_format(displayFormat) {
  setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Only starts the edit; the number is parsed on commit.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!startEditing())
      refresh(true);
  });
  connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

// A non-forced refresh, so a number being typed keeps its text under the new format.
void DBNumberEdit::setDisplayFormat(const QString &pattern) {
  m_format = pattern;
  refresh(false);
}

void DBNumberEdit::setProperties(NumberProperties *properties) {
  if (!properties)
    return;
  m_format = properties->displayFormat();
  setReadOnly(properties->isReadOnly());
  refresh(false);
}

// The editing text uses the fixed pattern 0.##########; an invalid value shows empty.
QString DBNumberEdit::editText(const QVariant &value) const {
  if (!value.isValid())
    return QString();
  return formatFloat(QStringLiteral("0.##########"), value.toDouble());
}

// Empty text is valid and means null. An integral field gets the number rounded with llround, so
// 2.5 becomes 3 and -2.5 becomes -3.
QVariant DBNumberEdit::pendingValue(bool *ok) const {
  const QString t = text().trimmed();
  if (t.isEmpty()) {
    *ok = true;
    return QVariant();
  }
  const double v = parseLocalNumber(t, ok);
  if (!*ok)
    return QVariant();
  const db::Field *f = link().field();
  if (f && db::isIntegral(f->type()))
    return qlonglong(std::llround(v));
  return v;
}

QString DBNumberEdit::badValueText() const {
  return QStringLiteral("'") + text().trimmed() + QStringLiteral("' bukan angka yang sah");
}

// Fit's destructor runs fitText after whichever branch returns. Focused, the plain editing text is
// shown; otherwise the edit's own format, else the field's display format, else formatValue.
void DBNumberEdit::showValue(const QVariant &value) {
  struct Fit {
    DBNumberEdit *e;
    ~Fit() { e->fitText(); }
  } fit{this};
  if (hasFocus()) {
    setText(editText(value));
    return;
  }
  QString pattern = m_format;
  if (pattern.isEmpty())
    if (const db::Field *f = link().field())
      pattern = f->displayFormat();
  if (!value.isValid())
    setText(QString());
  else if (pattern.isEmpty())
    setText(formatValue(value, QString()));
  else
    setText(formatFloat(pattern, value.toDouble()));
}

// The full font is taken once; unfocused, the font shrinks to fit the text into the contents width
// less 8 pixels, and focused, the full font returns. m_fitting keeps changeEvent from taking a
// shrunk font as the new full size.
void DBNumberEdit::fitText() {
  if (!m_hasFullFont) {
    m_fullFont = font();
    m_hasFullFont = true;
  }
  const QFont f = hasFocus()
                      ? m_fullFont
                      : fontToFit(m_fullFont, text(), contentsRect().width() - 8, nullptr, 0.5);
  if (f == font())
    return;
  m_fitting = true;
  setFont(f);
  m_fitting = false;
}

void DBNumberEdit::resizeEvent(QResizeEvent *event) {
  QLineEdit::resizeEvent(event);
  fitText();
}

void DBNumberEdit::changeEvent(QEvent *event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && !m_fitting) {
    m_fullFont = font(); // the window chose another font: that is the full size now
    m_hasFullFont = true;
  }
}

// Without a pending change the value is shown again, now focused, so in its editing form, and then
// selected.
void DBNumberEdit::focusInEvent(QFocusEvent *event) {
  QLineEdit::focusInEvent(event);
  if (!hasPendingChange())
    refresh(true);
  selectAll();
}

// After a successful commit the value goes back to its display format; a failed commit has already
// shown the stored value and taken the focus back.
void DBNumberEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  if (!commit())
    return;
  refresh(true);
}

// ================================================================================================
// Dates

void layOutDropDown(QWidget *owner, QLineEdit *edit, QToolButton *button) {
  // The button takes no focus and the owner's focus proxy is the text field, so focusing the owner
  // puts the cursor in the text.
  edit->setObjectName(owner->objectName() + QStringLiteral("Text"));
  auto *layout = new QHBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit);
  layout->addWidget(button);
  button->setArrowType(Qt::DownArrow);
  button->setFocusPolicy(Qt::NoFocus);
  owner->setFocusProxy(edit);
  owner->setFocusPolicy(Qt::StrongFocus);
}

// The editor owns its own DateProperties; the input mask comes from them, and the filter on the
// inner field handles the drop-down keys and the focus-out commit.
DBDateEdit::DBDateEdit(const QString &name, const QString &displayFormat, QWidget *parent)
    : QWidget(parent),
      m_props(new DateProperties(name + QStringLiteral("Properties"), displayFormat, this)),
      m_ownProps(true), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
  setObjectName(name);
  layOutDropDown(this, m_edit, m_button);
  m_edit->setInputMask(m_props->inputMask());
  m_edit->installEventFilter(this);
  connect(m_button, &QToolButton::clicked, this,
          [this] { isDroppedDown() ? closeUp() : dropDown(); });
  connect(m_edit, &QLineEdit::textEdited, this, [this] {
    if (!startEditing())
      refresh(true);
  });
  connect(m_edit, &QLineEdit::returnPressed, this, [this] { commit(); });
}

// The popup has no parent, so it is deleted here.
DBDateEdit::~DBDateEdit() {
  delete m_popup;
}

// The mask follows the format; a pending date keeps its text.
void DBDateEdit::setDisplayFormat(const QString &pattern) {
  m_props->setDisplayFormat(pattern);
  m_edit->setInputMask(m_props->inputMask());
  refresh(false);
}

QString DBDateEdit::displayFormat() const {
  return m_props->displayFormat();
}

void DBDateEdit::setProperties(DateProperties *properties) {
  if (properties)
    setDisplayFormat(properties->displayFormat());
}

QVariant DBDateEdit::pendingValue(bool *ok) const {
  return m_props->parse(m_edit->text(), ok);
}

QString DBDateEdit::badValueText() const {
  return QStringLiteral("'") + m_edit->text() + QStringLiteral("' bukan tanggal yang sah");
}

// Shown in the parse pattern, the one the mask fits; an invalid value shows empty.
void DBDateEdit::showValue(const QVariant &value) {
  const QDateTime dt = asDateTime(value);
  m_edit->setText(dt.isValid() ? dt.toString(m_props->parsePattern()) : QString());
}

// Date part of the pending or stored value, whether it is a date-time or a date.
QDate DBDateEdit::date() const {
  const QVariant v = editValue();
  return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool DBDateEdit::isDroppedDown() const {
  return m_popup && m_popup->isVisible();
}

// The popup is built once, on first use. It opens under the edit on the current date, or on today
// when there is none, with the calendar focused.
void DBDateEdit::dropDown() {
  if (isDroppedDown())
    return;
  if (!m_popup) {
    m_popup = new QFrame(nullptr, Qt::Popup);
    m_popup->setObjectName(objectName() + QStringLiteral("Popup"));
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setGridVisible(true);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) { picked(d); });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) { picked(d); });
  }
  const QDate current = date();
  m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
  m_popup->adjustSize();
  m_popup->move(mapToGlobal(QPoint(0, height())));
  m_popup->show();
  m_calendar->setFocus();
}

// The focus goes back to the text so a later focus-out commits.
void DBDateEdit::closeUp() {
  if (m_popup)
    m_popup->hide();
  m_edit->setFocus();
}

// The popup closes first; a dataset that refuses to edit leaves the stored value shown and nothing
// is written.
void DBDateEdit::picked(const QDate &date) {
  closeUp();
  if (!startEditing()) {
    refresh(true);
    return;
  }
  // A date-time keeps the time it had.
  QDateTime dt(date, QTime(0, 0));
  const QVariant old = editValue();
  if (m_props->withTime() && old.typeId() == QMetaType::QDateTime)
    dt.setTime(old.toDateTime().time());
  m_edit->setText(dt.toString(m_props->parsePattern()));
  setModified(true);
  commit();
}

// F4 or Alt+Down opens the calendar. A focus-out while the calendar is open does not commit, as
// the calendar has taken the focus; the pick commits instead.
bool DBDateEdit::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_edit) {
    if (event->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(event);
      if (k->key() == Qt::Key_F4 ||
          (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
        dropDown();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && !isDroppedDown()) {
      commit();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ================================================================================================
// Memo

DBMemo::DBMemo(const QString &name, QWidget *parent) : QPlainTextEdit(parent) {
  setObjectName(name);
  // Tab leaves the memo rather than entering a tab, so tabbing away commits through focusOutEvent.
  setTabChangesFocus(true);
  // textChanged also fires on setPlainText, hence the m_showing check; once a change is pending,
  // later keystrokes do not start the edit again.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (m_showing || hasPendingChange())
      return;
    if (!startEditing())
      refresh(true);
  });
}

QVariant DBMemo::pendingValue(bool *ok) const {
  *ok = true;
  return toPlainText();
}

void DBMemo::showValue(const QVariant &value) {
  setPlainText(value.toString());
}

void DBMemo::focusOutEvent(QFocusEvent *event) {
  QPlainTextEdit::focusOutEvent(event);
  commit();
}

// ================================================================================================
// Check box

DBCheckBox::DBCheckBox(const QString &name, const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent) {
  setObjectName(name);
}

// The stored texts for checked and unchecked; a non-forced refresh shows the current value with
// them.
void DBCheckBox::setValues(const QString &checked, const QString &unchecked) {
  m_checked = checked;
  m_unchecked = unchecked;
  refresh(false);
}

void DBCheckBox::setProperties(CheckProperties *properties) {
  if (properties)
    setValues(properties->checkedText(), properties->uncheckedText());
}

// A dataset that refuses to edit keeps the box unchanged; otherwise the toggle is committed at
// once.
void DBCheckBox::nextCheckState() {
  if (!startEditing()) {
    refresh(true);
    return;
  }
  QCheckBox::nextCheckState();
  commit();
}

// The value written is one of the two texts, not a bool.
QVariant DBCheckBox::pendingValue(bool *ok) const {
  *ok = true;
  return isChecked() ? m_checked : m_unchecked;
}

// A bool value is used as is; anything else is checked only when its key text equals the checked
// text in any case, so with "Y" as checked text "y" checks the box and "N" or null clears it.
void DBCheckBox::showValue(const QVariant &value) {
  const bool on = value.typeId() == QMetaType::Bool
                      ? value.toBool()
                      : keyText(value).compare(m_checked, Qt::CaseInsensitive) == 0;
  setChecked(on);
}

// ================================================================================================
// Image combo

DBImageComboBox::DBImageComboBox(const QString &name, ImageComboProperties *properties,
                                 QWidget *parent)
    : QComboBox(parent), m_props(properties) {
  setObjectName(name);
  fill();
  // A pick by the operator starts the edit and commits at once.
  connect(this, &QComboBox::activated, this, [this] {
    if (!startEditing()) {
      refresh(true);
      return;
    }
    commit();
  });
}

// Items come in the properties' order with their values as item data; an image index outside the
// list gives no icon, and the box starts with no selection.
void DBImageComboBox::fill() {
  m_showing = true;
  clear();
  if (m_props) {
    const QList<QIcon> images = m_props->images();
    for (const auto &item : m_props->items()) {
      const QIcon icon = item.imageIndex >= 0 && item.imageIndex < images.size()
                             ? images[item.imageIndex]
                             : QIcon();
      addItem(icon, item.text, item.value);
    }
  }
  setCurrentIndex(-1);
  m_showing = false;
}

QVariant DBImageComboBox::pendingValue(bool *ok) const {
  *ok = true;
  return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

// The items are filled again when their count has changed, then the value is selected by the
// properties' indexOf.
void DBImageComboBox::showValue(const QVariant &value) {
  if (m_props && count() != int(m_props->items().size()))
    fill();
  setCurrentIndex(m_props ? m_props->indexOf(value) : -1);
}

// ================================================================================================
// Combo with free text

DBComboBox::DBComboBox(const QString &name, ComboListProperties *properties, QWidget *parent)
    : QComboBox(parent) {
  setObjectName(name);
  setEditable(true);
  // NoInsert keeps typed text out of the list.
  setInsertPolicy(QComboBox::NoInsert);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (!startEditing())
      refresh(true);
  });
  // Ignored while reloadItems clears and refills the list.
  connect(this, &QComboBox::activated, this, [this] {
    if (m_showing)
      return;
    if (!startEditing()) {
      refresh(true);
      return;
    }
    commit();
  });
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { commit(); });
  setProperties(properties);
}

void DBComboBox::setProperties(ComboListProperties *properties) {
  m_props = properties;
  reloadItems();
}

// The typed text survives the clear; with filterWhileTyping a completer offers items containing
// the typed text, case-insensitively.
void DBComboBox::reloadItems() {
  m_showing = true;
  const QString text = currentText();
  clear();
  if (m_props) {
    addItems(m_props->items());
    if (m_props->filterWhileTyping()) {
      auto *c = new QCompleter(model(), this);
      c->setCaseSensitivity(Qt::CaseInsensitive);
      c->setFilterMode(Qt::MatchContains);
      c->setCompletionMode(QCompleter::PopupCompletion);
      setCompleter(c);
    }
  }
  setCurrentIndex(-1);
  setEditText(text);
  m_showing = false;
}

// Open when the list popup or the completer popup is showing.
bool DBComboBox::isDroppedDown() const {
  return m_popupOpen || (completer() && completer()->popup() && completer()->popup()->isVisible());
}

// The list takes the focus while open, so focusOutEvent needs this flag.
void DBComboBox::showPopup() {
  m_popupOpen = true;
  QComboBox::showPopup();
}

void DBComboBox::hidePopup() {
  m_popupOpen = false;
  QComboBox::hidePopup();
}

// Free text: whatever the field shows, whether or not it is in the list.
QVariant DBComboBox::pendingValue(bool *ok) const {
  *ok = true;
  return currentText();
}

// No item is selected, so a value missing from the list still shows as text.
void DBComboBox::showValue(const QVariant &value) {
  setCurrentIndex(-1);
  setEditText(value.toString());
}

// No commit while a popup holds the focus; a pick from the list commits through activated.
void DBComboBox::focusOutEvent(QFocusEvent *event) {
  QComboBox::focusOutEvent(event);
  if (!isDroppedDown())
    commit();
}

} // namespace ui

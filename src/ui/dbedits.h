// Edits bound to a dataset field by name. Each shows the field of the current row, puts the dataset
// into edit as soon as the operator changes something (a refusal keeps the control as it was),
// and writes its value when confirmed (Enter, leaving the control, or at once for boxes and
// lists); a post writes whatever is still pending first. Without a binding an edit keeps its own
// value (editValue), so the same controls serve as unbound fields and as grid cell editors.
//
//   auto *EKETERANGAN = new ui::DBEdit(QStringLiteral("EKETERANGAN"), this);
//   EKETERANGAN->bind(dsTransaksi, QStringLiteral("KETERANGAN"));
//   auto *EKODEKONTAK = new ui::DBEdit(QStringLiteral("EKODEKONTAK"), this);
//   EKODEKONTAK->setUpperCase(true);
//   auto *ETANGGAL = new ui::DBDateEdit(QStringLiteral("ETANGGAL"), QStringLiteral("dd/MM/yyyy
//   HH:mm"), this); auto *ePLAFON = new ui::DBNumberEdit(QStringLiteral("ePLAFON"),
//   QStringLiteral("#,.##"), this); auto *sDBCheckBox1 = new
//   ui::DBCheckBox(QStringLiteral("sDBCheckBox1"), QStringLiteral("Aktif"), this); auto
//   *cxDBImageComboBox1 = new ui::DBImageComboBox(QStringLiteral("cxDBImageComboBox1"),
//   ExTipeAlamat, this);
#pragma once
#include "db/datasource.h"
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class QCalendarWidget;
class QToolButton;

namespace ui {

class CheckProperties;
class ComboListProperties;
class DateProperties;
class DataEdit;
class EditProperties;
class ImageComboProperties;
class NumberProperties;

// The link of one control to one field: follows the dataset and asks the control to show the
// value again when the row, the state or that field changes.
class FieldLink : public QObject {
  Q_OBJECT
public:
  FieldLink(DataEdit *edit, QObject *parent);
  ~FieldLink() override;
  void bind(db::DataSource *source, const QString &fieldName);
  db::DataSource *dataSource() const { return m_source; }
  QString fieldName() const { return m_fieldName; }
  db::Dataset *dataset() const;
  db::Field *field() const; // nullptr when closed or missing
  bool isBound() const { return m_source != nullptr; }
  QVariant value() const; // the current row's value; null without one
  // The dataset can take a value for this field now or after edit().
  bool canModify() const;
  // Puts the dataset into edit when it is browsing (through the guard); false when refused.
  bool edit();
  // Writes a value (editing first); false when refused.
  bool write(const QVariant &value);

private:
  void attach();
  void detach();
  DataEdit *m_edit;
  QPointer<db::DataSource> m_source;
  QPointer<db::Dataset> m_dataset;
  QString m_fieldName;
  QList<QMetaObject::Connection> m_connections;
  int m_fieldChangeId = 0, m_updateRecordId = 0;
};

// What every bound edit shares.
class DataEdit {
public:
  DataEdit();
  virtual ~DataEdit();
  void bind(db::DataSource *source, const QString &fieldName) { m_link->bind(source, fieldName); }
  FieldLink &link() const { return *m_link; }
  // The value the edit holds (its own when unbound, else what it shows of the field).
  virtual QVariant editValue() const;
  // Shows a value; unbound edits keep it as theirs.
  virtual void setEditValue(const QVariant &value);
  bool hasPendingChange() const { return m_modified; }
  // Writes a pending change to the field now; false when the value was refused. A refused value
  // is told in a message and the edit keeps the focus. The edit may be gone when a message or a
  // window opened by the write returns: callers holding it look again (a QPointer) afterwards.
  bool commit();
  // A commit is under way: its message or a window it opened may hold the focus for a while.
  bool isCommitting() const { return m_committing; }
  // After a refused value the operator corrects it where he typed it: the focus comes back.
  void takeFocusBack();
  // Shows the field's value again, dropping a pending change when `force`.
  void refresh(bool force);

protected:
  friend class FieldLink;
  // The operator began to change the value: the dataset goes into edit. False when refused.
  bool startEditing();
  // The value in the control now; ok false when it cannot be read (a bad number or date).
  virtual QVariant pendingValue(bool *ok) const = 0;
  virtual void showValue(const QVariant &value) = 0;
  // The message for a value that cannot be read.
  virtual QString badValueText() const;
  void setModified(bool on);
  // Called when the value was written or, unbound, changed by the operator.
  virtual void valueCommitted() {}
  FieldLink *m_link;
  QVariant m_value; // an unbound edit's own value
  bool m_modified = false;
  bool m_showing = false; // showValue is running
  bool m_committing = false;
  // Cleared when the edit goes away, so a commit that outlived it (a cell editor closed while its
  // message was open) stops instead of touching a freed object.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class DBEdit : public QLineEdit, public DataEdit {
  Q_OBJECT
public:
  explicit DBEdit(const QString &name, QWidget *parent = nullptr);
  void setUpperCase(bool on);
  bool upperCase() const { return m_upper; }
  // Takes upper case, length and alignment from text properties (ExRataKanan and the like).
  void setProperties(EditProperties *properties);

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  void focusOutEvent(QFocusEvent *event) override;

private:
  bool m_upper = false;
};

// Numbers with Indonesian separators: the display pattern while the control is not focused, the
// plain number while typing.
class DBNumberEdit : public QLineEdit, public DataEdit {
  Q_OBJECT
public:
  DBNumberEdit(const QString &name, const QString &displayFormat = QString(),
               QWidget *parent = nullptr);
  QString displayFormat() const { return m_format; }
  void setDisplayFormat(const QString &pattern);
  void setProperties(NumberProperties *properties);

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  QString badValueText() const override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  QString editText(const QVariant &value) const;
  // An amount too wide for the field is shown whole in a smaller font, never cut.
  void fitText();
  QString m_format;
  QFont m_fullFont;
  bool m_hasFullFont = false;
  bool m_fitting = false;
};

// A text field with a button beside it that drops a list or a calendar down; the owner takes the
// focus for the field.
void layOutDropDown(QWidget *owner, QLineEdit *edit, QToolButton *button);

// A date, or a date and time, typed through a mask ("dd/MM/yyyy HH:mm" -> "99/99/9999 99:99")
// with a calendar to drop down (F4, Alt+Down or the button).
class DBDateEdit : public QWidget, public DataEdit {
  Q_OBJECT
public:
  DBDateEdit(const QString &name, const QString &displayFormat = QStringLiteral("dd/MM/yyyy"),
             QWidget *parent = nullptr);
  ~DBDateEdit() override;
  void setDisplayFormat(const QString &pattern);
  QString displayFormat() const;
  void setProperties(DateProperties *properties);
  QLineEdit *lineEdit() const { return m_edit; }
  bool isDroppedDown() const;
  void dropDown();
  void closeUp();
  QDate date() const; // of the edit value

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  QString badValueText() const override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void picked(const QDate &date);
  DateProperties *m_props;
  bool m_ownProps;
  QLineEdit *m_edit;
  QToolButton *m_button;
  QPointer<QWidget> m_popup;
  QCalendarWidget *m_calendar = nullptr;
};

class DBMemo : public QPlainTextEdit, public DataEdit {
  Q_OBJECT
public:
  explicit DBMemo(const QString &name, QWidget *parent = nullptr);

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void focusOutEvent(QFocusEvent *event) override;
};

// A check box over "1" / "0" (or the values of check properties); writes as it is clicked.
class DBCheckBox : public QCheckBox, public DataEdit {
  Q_OBJECT
public:
  DBCheckBox(const QString &name, const QString &caption, QWidget *parent = nullptr);
  void setValues(const QString &checked, const QString &unchecked);
  void setProperties(CheckProperties *properties);

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  void nextCheckState() override;

private:
  QString m_checked = QStringLiteral("1"), m_unchecked = QStringLiteral("0");
};

// A fixed list of values shown by text and picture (`ExTipeAlamat`); writes as it is chosen.
class DBImageComboBox : public QComboBox, public DataEdit {
  Q_OBJECT
public:
  DBImageComboBox(const QString &name, ImageComboProperties *properties, QWidget *parent = nullptr);
  ImageComboProperties *properties() const { return m_props; }

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }

private:
  void fill();
  QPointer<ImageComboProperties> m_props;
};

// Free text with a drop-down list of suggestions (the item attribute lists); typing narrows the
// list to the entries that contain the text when the properties ask for it.
class DBComboBox : public QComboBox, public DataEdit {
  Q_OBJECT
public:
  DBComboBox(const QString &name, ComboListProperties *properties = nullptr,
             QWidget *parent = nullptr);
  void setProperties(ComboListProperties *properties);
  ComboListProperties *properties() const { return m_props; }
  // Fills the list again from the properties (after the data module refilled them).
  void reloadItems();
  bool isDroppedDown() const;
  void showPopup() override;
  void hidePopup() override;

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  void focusOutEvent(QFocusEvent *event) override;

private:
  QPointer<ComboListProperties> m_props;
  bool m_popupOpen = false;
};

} // namespace ui

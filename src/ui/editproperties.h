// Editor kinds: how a value shows and is edited, shared by grid columns and bound edits. The data
// module keeps the shared ones (`ExCalc`, `ExCek`, `ExBarangKode`, ...) in an EditRepository, where
// the grid settings find them by name; a column or an edit may also own properties of its own.
//
//   auto *ExCalc = repo.add(new ui::NumberProperties(QStringLiteral("ExCalc"),
//   QStringLiteral("#,.##"))); auto *ExCek = repo.add(new
//   ui::CheckProperties(QStringLiteral("ExCek")));       // "1" / "0" auto *ExTipeAlamat =
//   repo.add(new ui::ImageComboProperties(QStringLiteral("ExTipeAlamat"),
//       {{1, QStringLiteral("Alamat Rumah")}, {2, QStringLiteral("Alamat Penagihan")}, {3,
//       QStringLiteral("Kantor")}}));
//   auto *ExLokasi = repo.add(new ui::LookupProperties(QStringLiteral("ExLokasi"), VLOKASI,
//       QStringLiteral("ID"), {QStringLiteral("KODE")}));
//   auto *ExBarangKode = repo.add(new ui::GridLookupProperties(QStringLiteral("ExBarangKode"),
//   GBarang,
//       QStringLiteral("id"), QStringLiteral("kode")));
//   ExBarangKode->setPopupSize(1000, 500);
//
// Lookups show the text of the list row whose key equals the value; the key-to-row index is built
// on first use and dropped whenever the list's rows change.
#pragma once
#include "db/datasource.h"
#include "db/event.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <vector>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace ui {

class GridView;
class LookupEditBase;

// A key value as text, so that 12, 12.0 and "12" find the same list row.
QString keyText(const QVariant &value);
// A date or date-time value as a date-time (a date at midnight); invalid for anything else.
QDateTime asDateTime(const QVariant &value);

class EditProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString kindName READ kindName)
  Q_PROPERTY(int alignment READ alignmentValue WRITE setAlignmentValue)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
  enum class Kind {
    Text,
    Number,
    Date,
    Memo,
    Check,
    ImageCombo,
    ComboList,
    Lookup,
    GridLookup,
    ButtonText
  };

  EditProperties(const QString &name, QObject *parent = nullptr);
  QString name() const { return objectName(); }
  virtual Kind kind() const = 0;
  QString kindName() const;

  // The text a cell or an edit without focus shows for a value; field may be null.
  virtual QString displayText(const QVariant &value, const db::Field *field) const;
  // Whether grids sort, group and search this kind by its display text rather than its value.
  virtual bool sortsByDisplayText() const { return false; }

  // Horizontal alignment of the value; 0 means by the value's type (numbers right, text left).
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment a) { m_alignment = a & Qt::AlignHorizontal_Mask; }
  bool isReadOnly() const { return m_readOnly; }
  void setReadOnly(bool on) { m_readOnly = on; }

private:
  int alignmentValue() const { return int(m_alignment); }
  void setAlignmentValue(int a) { setAlignment(Qt::Alignment(a)); }
  Qt::Alignment m_alignment;
  bool m_readOnly = false;
};

// Plain text; `ExRataKanan` is one with right alignment.
class TextProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase)
  Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
public:
  using EditProperties::EditProperties;
  Kind kind() const override { return Kind::Text; }
  bool upperCase() const { return m_upper; }
  void setUpperCase(bool on) { m_upper = on; }
  int maxLength() const { return m_maxLength; } // 0: the field's size
  void setMaxLength(int n) { m_maxLength = n; }

private:
  bool m_upper = false;
  int m_maxLength = 0;
};

// Numbers typed with Indonesian separators and shown by a display pattern ("#,.##").
class NumberProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
public:
  NumberProperties(const QString &name, const QString &displayFormat = QString(),
                   QObject *parent = nullptr);
  Kind kind() const override { return Kind::Number; }
  QString displayText(const QVariant &value, const db::Field *field) const override;
  // Empty: the field's own display pattern.
  QString displayFormat() const { return m_format; }
  void setDisplayFormat(const QString &pattern) { m_format = pattern; }

private:
  QString m_format;
};

// Dates, or dates with a time, typed through a mask made from the display pattern
// ("dd/MM/yy" -> "99/99/99"), with a calendar to drop down.
class DateProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
  Q_PROPERTY(bool withTime READ withTime)
public:
  DateProperties(const QString &name, const QString &displayFormat = QStringLiteral("dd/MM/yyyy"),
                 QObject *parent = nullptr);
  Kind kind() const override { return Kind::Date; }
  QString displayText(const QVariant &value, const db::Field *field) const override;
  QString displayFormat() const { return m_format; }
  void setDisplayFormat(const QString &pattern) { m_format = pattern; }
  bool withTime() const; // the pattern shows hours
  // The input mask for the pattern and the pattern a typed text is read with (QDateTime's).
  QString inputMask() const;
  QString parsePattern() const;
  // The typed text as a date (or date-time); invalid when it is not one. Blank means null.
  QVariant parse(const QString &text, bool *ok) const;

private:
  QString m_format;
};

class MemoProperties : public EditProperties {
  Q_OBJECT
public:
  using EditProperties::EditProperties;
  Kind kind() const override { return Kind::Memo; }
  QString displayText(const QVariant &value, const db::Field *field) const override;
};

// A check box over text values: checked "1", unchecked "0" unless set otherwise.
class CheckProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(QString checkedValue READ checkedText WRITE setCheckedText)
  Q_PROPERTY(QString uncheckedValue READ uncheckedText WRITE setUncheckedText)
  Q_PROPERTY(bool immediatePost READ immediatePost WRITE setImmediatePost)
public:
  CheckProperties(const QString &name, QObject *parent = nullptr);
  Kind kind() const override { return Kind::Check; }
  QString displayText(const QVariant &value, const db::Field *field) const override;
  bool isChecked(const QVariant &value) const;
  QVariant valueFor(bool checked) const;
  QString checkedText() const { return m_checked; }
  void setCheckedText(const QString &v) { m_checked = v; }
  QString uncheckedText() const { return m_unchecked; }
  void setUncheckedText(const QString &v) { m_unchecked = v; }
  // A grid posts the row as soon as the box is clicked.
  bool immediatePost() const { return m_immediatePost; }
  void setImmediatePost(bool on) { m_immediatePost = on; }

private:
  QString m_checked = QStringLiteral("1");
  QString m_unchecked = QStringLiteral("0");
  bool m_immediatePost = true;
};

// Text with ellipsis buttons at the cell's right ("..."): a click on one, or Ctrl+Enter for the
// first, asks the window to act for the focused row (a password set through a dialog, say). With
// the properties read-only the text is not typed: the buttons are the only way to change it.
class ButtonTextProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(int buttonCount READ buttonCount WRITE setButtonCount)
  Q_PROPERTY(bool buttonsAlwaysShown READ buttonsAlwaysShown WRITE setButtonsAlwaysShown)
public:
  using EditProperties::EditProperties;
  Kind kind() const override { return Kind::ButtonText; }
  int buttonCount() const { return m_buttons; }
  void setButtonCount(int n) { m_buttons = qBound(1, n, 4); }
  // Painted on every row rather than only on the focused cell.
  bool buttonsAlwaysShown() const { return m_alwaysShown; }
  void setButtonsAlwaysShown(bool on) { m_alwaysShown = on; }
  // Where button `index` of a cell with this rectangle sits.
  QRect buttonRect(const QRect &cell, int index) const;
  static constexpr int ButtonWidth = 18;

Q_SIGNALS:
  void buttonClicked(int index);

private:
  int m_buttons = 1;
  bool m_alwaysShown = true;
};

// A fixed list of values, each with a text and an optional picture.
class ImageComboProperties : public EditProperties {
  Q_OBJECT
public:
  struct Item {
    QVariant value;
    QString text;
    int imageIndex = -1; // into images()
  };
  ImageComboProperties(const QString &name, std::vector<Item> items = {},
                       QObject *parent = nullptr);
  Kind kind() const override { return Kind::ImageCombo; }
  QString displayText(const QVariant &value, const db::Field *field) const override;
  bool sortsByDisplayText() const override { return true; }
  const std::vector<Item> &items() const { return m_items; }
  void setItems(std::vector<Item> items) { m_items = std::move(items); }
  void addItem(const QVariant &value, const QString &text, int imageIndex = -1);
  int indexOf(const QVariant &value) const;
  QList<QIcon> images() const { return m_images; }
  void setImages(const QList<QIcon> &images) { m_images = images; }
  QIcon iconFor(const QVariant &value) const;

private:
  std::vector<Item> m_items;
  QList<QIcon> m_images;
};

// Free text with a list of suggestions (the item attribute lists `ExJenis`, `ExMerk2`, ...).
class ComboListProperties : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
  Q_PROPERTY(bool filterWhileTyping READ filterWhileTyping WRITE setFilterWhileTyping)
public:
  using EditProperties::EditProperties;
  Kind kind() const override { return Kind::ComboList; }
  QStringList items() const; // sorted when asked
  void setItems(const QStringList &items) { m_items = items; }
  void clearItems() { m_items.clear(); }
  void addItem(const QString &item) { m_items << item; }
  bool sorted() const { return m_sorted; }
  void setSorted(bool on) { m_sorted = on; }
  bool filterWhileTyping() const { return m_filter; }
  void setFilterWhileTyping(bool on) { m_filter = on; }

private:
  QStringList m_items;
  bool m_sorted = false;
  bool m_filter = false;
};

// What both kinds of lookup share: a list (a grid view over a dataset), the key field whose value
// is stored, the list field whose text shows, the size of the drop-down list, and the typing
// behaviour: while the list is open, the typed words filter it (the word filter of the search
// popup); opening and closing the list clear that filter again.
class LookupPropertiesBase : public EditProperties {
  Q_OBJECT
  Q_PROPERTY(QString keyField READ keyField WRITE setKeyField)
  Q_PROPERTY(QString listField READ listField WRITE setListField)
  Q_PROPERTY(int dropDownRows READ dropDownRows WRITE setDropDownRows)
  Q_PROPERTY(int popupWidth READ popupWidth WRITE setPopupWidth)
  Q_PROPERTY(int popupHeight READ popupHeight WRITE setPopupHeight)
  Q_PROPERTY(bool popupSizeable READ popupSizeable WRITE setPopupSizeable)
  Q_PROPERTY(bool wordFilterWhileTyping READ wordFilterWhileTyping WRITE setWordFilterWhileTyping)
  Q_PROPERTY(bool immediateDropDown READ immediateDropDown WRITE setImmediateDropDown)
public:
  LookupPropertiesBase(const QString &name, const QString &keyField, const QString &listField,
                       QObject *parent);
  QString displayText(const QVariant &value, const db::Field *field) const override;
  bool sortsByDisplayText() const override { return true; }

  // The list shown in the drop-down.
  virtual GridView *listView() const = 0;
  db::Dataset *listDataset() const;

  QString keyField() const { return m_keyField; }
  void setKeyField(const QString &name);
  QString listField() const { return m_listField; }
  void setListField(const QString &name) { m_listField = name; }

  // The list row (a row of the list dataset) holding the key; -1 when none.
  int rowForKey(const QVariant &key) const;
  QString textForKey(const QVariant &key) const;
  QVariant keyAt(int datasetRow) const;
  QString textAt(int datasetRow) const;
  // The first list row whose shown text equals the text (case-insensitive), else the first that
  // begins with it; -1 when none.
  int rowForText(const QString &text) const;

  int dropDownRows() const { return m_rows; }
  void setDropDownRows(int rows) { m_rows = rows; }
  int popupWidth() const { return m_width; } // 0: the edit's width
  void setPopupWidth(int w) { m_width = w; }
  int popupHeight() const { return m_height; } // 0: as many rows as dropDownRows
  void setPopupHeight(int h) { m_height = h; }
  void setPopupSize(int w, int h) {
    m_width = w;
    m_height = h;
  }
  bool popupSizeable() const { return m_sizeable; }
  void setPopupSizeable(bool on) { m_sizeable = on; }
  bool wordFilterWhileTyping() const { return m_wordFilter; }
  void setWordFilterWhileTyping(bool on) { m_wordFilter = on; }
  // Typing into the closed edit opens the list (on by default).
  bool immediateDropDown() const { return m_immediateDropDown; }
  void setImmediateDropDown(bool on) { m_immediateDropDown = on; }

  // Handlers of the edits that use these properties, after the typing behaviour above has run.
  db::Event<LookupEditBase &> onPopup, onCloseUp, onTextChanged;

protected:
  void watch(db::Dataset *dataset); // the index follows this dataset's rows

private:
  void ensureIndex() const;
  QString m_keyField, m_listField;
  int m_rows = 20, m_width = 0, m_height = 0;
  bool m_sizeable = true, m_wordFilter = true, m_immediateDropDown = true;
  QPointer<db::Dataset> m_watched;
  QList<QMetaObject::Connection> m_connections;
  mutable QHash<QString, int> m_index; // key text -> dataset row
  mutable bool m_indexValid = false;
};

// A plain lookup: a list of another dataset's rows showing one or more of its fields, no header;
// typing allowed, matched without regard to case.
class LookupProperties : public LookupPropertiesBase {
  Q_OBJECT
  Q_PROPERTY(QStringList listFields READ listFields)
  Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
public:
  LookupProperties(const QString &name, db::Dataset *list, const QString &keyField,
                   const QStringList &listFields, QObject *parent = nullptr);
  LookupProperties(const QString &name, db::DataSource *list, const QString &keyField,
                   const QStringList &listFields, QObject *parent = nullptr);
  Kind kind() const override { return Kind::Lookup; }
  GridView *listView() const override { return m_view; }
  db::DataSource *listSource() const { return m_source; }
  QStringList listFields() const { return m_listFields; }
  bool sorted() const { return m_sorted; }
  void setSorted(bool on);
  // Another list: the dataset, its key and the fields shown.
  void setList(db::Dataset *list, const QString &keyField, const QStringList &listFields);

private:
  void init(const QStringList &listFields);
  void addListColumns();
  db::DataSource *m_source;
  GridView *m_view;
  QStringList m_listFields;
  bool m_sorted = false;
};

// A lookup whose drop-down is a grid view with columns of its own (`GBarang`, `GCustomer`, ...).
class GridLookupProperties : public LookupPropertiesBase {
  Q_OBJECT
public:
  GridLookupProperties(const QString &name, GridView *view, const QString &keyField,
                       const QString &listField, QObject *parent = nullptr);
  Kind kind() const override { return Kind::GridLookup; }
  GridView *listView() const override;
  void setView(GridView *view);

private:
  QPointer<GridView> m_view;
};

// A named look for rows of a grid (group rows, headers, footer), found by name like the editor
// kinds.
class GridStyle : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(QColor textColor MEMBER textColor)
  Q_PROPERTY(bool bold MEMBER bold)
public:
  explicit GridStyle(const QString &name, QObject *parent = nullptr) : QObject(parent) {
    setObjectName(name);
  }
  QColor color;
  QColor textColor;
  bool bold = false;
};

// The shared editor kinds and styles, by name (the data module's edit repository).
class EditRepository : public QObject {
  Q_OBJECT
public:
  explicit EditRepository(QObject *parent = nullptr) : QObject(parent) {}
  // Takes ownership; returns the item for further settings.
  template <typename T> T *add(T *item) {
    item->setParent(this);
    return item;
  }
  EditProperties *find(const QString &name) const; // exact name, then any case
  QStringList names() const;                       // every editor kind, sorted
  GridStyle *findStyle(const QString &name) const;
  QStringList styleNames() const;
};

} // namespace ui

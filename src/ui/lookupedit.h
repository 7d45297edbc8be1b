// Lookup edits: the value is a key of another dataset's row, the edit shows that row's text, and a
// drop-down list (up to dropDownRows rows, sized and resizable as the properties say) offers the
// rows to pick from. The operator may type: while the list is open the typed words filter it (every
// word in some column of the list, any case); opening and closing the list clear that filter and
// set the edit's tag to 1 and 0 (the list-opened and list-closed marks). Enter or a click picks the
// focused row, Esc closes the list without a pick. Leaving the edit with typed text picks the
// first row whose text equals it, else the first that begins with it (any case); no match keeps
// the old value.
//
//   auto *eKONTAK = new ui::GridLookupEdit(QStringLiteral("eKONTAK"), ExCustnama, this); // shared
//   kind eKONTAK->bind(dsTransaksi, QStringLiteral("IDKONTAK")); auto *ELOKASI = new
//   ui::LookupEdit(QStringLiteral("ELOKASI"), ExLokasi, this);       // not bound connect(ELOKASI,
//   &ui::LookupEdit::editValueChanged, this, [this] { ... ELOKASI->editValue() ... }); auto
//   *eIDKABUPATEN = new ui::LookupEdit(QStringLiteral("eIDKABUPATEN"), ExKabupaten, this);
//   eIDKABUPATEN->narrowTo(QStringLiteral("IDPROVINSI"), eIDPROVINSI);   // only the province's
//   regencies
//
// An edit without shared properties gets its own (ownProperties()); the properties' events
// onPopup, onCloseUp and onTextChanged run after the typing behaviour above.
#pragma once
#include "ui/dbedits.h"

#include <QFrame>
#include <functional>

class QLineEdit;
class QToolButton;

namespace ui {

class DataGrid;
class GridLookupProperties;
class GridView;
class LookupProperties;
class LookupPropertiesBase;

class LookupEditBase : public QWidget, public DataEdit {
  Q_OBJECT
public:
  ~LookupEditBase() override;
  // The properties in use: the shared ones given, else the edit's own.
  LookupPropertiesBase *activeProperties() const;
  // Whether the edit uses shared properties (a repository item) rather than its own.
  bool usesSharedProperties() const { return m_shared != nullptr; }
  // Another shared list for the edit (a window offering the operator's own accounts or all of
  // them); an open list closes and the value shows again by the new list.
  void setSharedProperties(LookupPropertiesBase *shared);

  QLineEdit *lineEdit() const { return m_edit; }
  DataGrid *popupGrid() const; // the list while it exists
  bool isDroppedDown() const;
  void dropDown();
  // Closes the list; `accept` picks its focused row.
  void closeUp(bool accept);

  // The marker the typing behaviour sets (1 while the list is open); windows use it too.
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

  // Only the list rows whose `listField` equals the value now given by `parent` show.
  void narrowTo(const QString &listField, std::function<QVariant()> parentValue);
  void narrowTo(const QString &listField, LookupEditBase *parent);

  // Picks the list row (a row of the list dataset) as if the operator chose it.
  void pickRow(int datasetRow);

Q_SIGNALS:
  void editValueChanged();
  void popupOpened();
  void popupClosed();

protected:
  LookupEditBase(const QString &name, LookupPropertiesBase *shared, QWidget *parent);
  void setOwnProperties(LookupPropertiesBase *own);
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void typed();
  void createPopup();
  void placePopup();
  void moveInList(int key);
  LookupPropertiesBase *m_shared;
  LookupPropertiesBase *m_own = nullptr;
  QLineEdit *m_edit;
  QToolButton *m_button;
  QFrame *m_popup = nullptr;
  DataGrid *m_grid = nullptr;
  int m_tag = 0;
  QString m_narrowField;
  std::function<QVariant()> m_parentValue;
  QVariant m_picked; // the key the typed text or the list chose, until committed
  bool m_hasPick = false;
};

// A plain lookup: the list of another dataset's rows by one or more fields, no header.
class LookupEdit : public LookupEditBase {
  Q_OBJECT
public:
  // With shared properties (`ExLokasi`); nullptr gives the edit its own, to be set up through
  // ownProperties().
  LookupEdit(const QString &name, LookupProperties *shared = nullptr, QWidget *parent = nullptr);
  // Its own list: key and shown fields of a dataset.
  LookupEdit(const QString &name, db::Dataset *list, const QString &keyField,
             const QStringList &listFields, QWidget *parent = nullptr);
  LookupProperties *properties() const;
  LookupProperties *ownProperties() const;
};

// A lookup whose list is a grid view with its own columns (`ExBarangKode` over `GBarang`).
class GridLookupEdit : public LookupEditBase {
  Q_OBJECT
public:
  GridLookupEdit(const QString &name, GridLookupProperties *shared = nullptr,
                 QWidget *parent = nullptr);
  GridLookupEdit(const QString &name, GridView *view, const QString &keyField,
                 const QString &listField, QWidget *parent = nullptr);
  GridLookupProperties *properties() const;
  GridLookupProperties *ownProperties() const;
};

} // namespace ui

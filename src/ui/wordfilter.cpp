/*
 * Turns typed words into a filter tree on a grid view and keeps the typing marks of lookup edits.
 * filterViewByText and cxgfilter put the searched fields into g_fields before buildWordGroups
 * reads them, so the fields must be set first. Example: fields KODE and NAMA and the words "baut"
 * and "10" give (KODE LIKE '%baut%' OR NAMA LIKE '%baut%') AND (KODE LIKE '%10%' OR NAMA LIKE
 * '%10%'). g_view remembers the last view for currentSearchView and becomes null when that view is
 * destroyed.
 */
#include "ui/wordfilter.h"

#include "common/textutils.h"
#include "db/errors.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

#include <QPointer>

namespace ui {

namespace {

// Shared by the routines of the word filter: one search runs at a time.
QPointer<GridView> g_view;
QStringList g_fields;
QStringList g_words;

QString errorClass(const std::exception &e) {
  if (dynamic_cast<const db::DbError *>(&e))
    return QStringLiteral("DbError");
  return QStringLiteral("Exception");
}

void reportFilterError(const std::exception &e) {
  showMessage(errorClass(e) + QStringLiteral(":\r error raised, with message : \r") +
              QString::fromUtf8(e.what()));
}

// AND over the words, OR over the fields, `field LIKE '%word%'`.
void buildWordGroups(GridFilter &filter, const QString &text) {
  g_words = splitWords(text);
  FilterGroup &root = filter.root();
  root.setBoolOperator(BoolOperator::And);
  for (const QString &word : std::as_const(g_words)) {
    FilterGroup &group = root.addGroup(BoolOperator::Or);
    const QString like = u'%' + word + u'%';
    for (const QString &field : std::as_const(g_fields))
      group.addItem(field, FilterOperator::Like, like, like);
  }
}

} // namespace

GridView *currentSearchView() {
  return g_view;
}

void filterViewByText(GridView *view, const QString &text) {
  if (!view)
    return;
  g_view = view;
  GridFilter &filter = view->filter();
  // Spaces-only text clears the filter and returns before the fields are collected or any update
  // begins.
  if (removeSpaces(text).isEmpty()) {
    filter.clear();
    return;
  }
  g_fields.clear();
  // Only visible columns with tag 0 and a field that are not row numbers are searched, in the
  // order visibleColumns gives.
  for (const GridColumn *c : view->visibleColumns())
    if (c->tag() == 0 && !c->isRowNumber() && !c->fieldName().isEmpty())
      g_fields << c->fieldName();
  filter.setCaseInsensitive(true);
  filter.beginUpdate();
  try {
    filter.clear();
    if (!g_fields.isEmpty())
      buildWordGroups(filter, text);
  } catch (const std::exception &e) {
    reportFilterError(e);
  }
  filter.setActive(true);
  filter.endUpdate();
}

bool cxgfilter(LookupProperties *Grid, const QString &dicari) {
  if (!Grid || !Grid->listView())
    return false;
  GridFilter &filter = Grid->listView()->filter();
  try {
    filter.setCaseInsensitive(true);
    filter.beginUpdate();
    filter.clear();
    const bool any = !removeSpaces(dicari).isEmpty();
    if (any) {
      g_fields = Grid->listFields();
      buildWordGroups(filter, dicari);
    }
    // An empty text leaves the list filter cleared and inactive. The function returns false
    // whether or not it filtered.
    filter.setActive(any);
    filter.endUpdate();
  } catch (const std::exception &e) {
    filter.endUpdate();
    showMessage(
        errorClass(e) + QStringLiteral(":\r") +
        QStringLiteral("cxgfilter(Grid:TcxLookupComboBoxProperties; dicari:string):boolean : ") +
        u'\r' + QString::fromUtf8(e.what()));
  }
  return false;
}

bool filterViewByValue(GridView *view, const QString &fieldName, const QVariant &value,
                       FilterOperator op) {
  if (!view)
    return false;
  GridFilter &filter = view->filter();
  try {
    filter.beginUpdate();
    // Only the root is rebuilt; the case setting and the rest of the filter's state stay as they
    // were.
    filter.root().clear();
    filter.root().setBoolOperator(BoolOperator::And);
    FilterGroup &group = filter.root().addGroup(BoolOperator::Or);
    group.addItem(fieldName, op, value, value.toString());
    filter.setActive(true);
    filter.endUpdate();
    return true;
  } catch (const std::exception &e) {
    filter.endUpdate();
    reportFilterError(e);
    return false;
  }
}

namespace {

// The drop-down edit a widget is, or whose text field it is.
const QWidget *dropDownOf(const QWidget *w) {
  // The widget and its parent widget are checked, so the line edit inside a date edit, combo or
  // lookup counts as that edit.
  for (int depth = 0; w && depth < 2; ++depth, w = w->parentWidget())
    if (qobject_cast<const DBDateEdit *>(w) || qobject_cast<const DBComboBox *>(w) ||
        qobject_cast<const LookupEditBase *>(w))
      return w;
  return nullptr;
}

} // namespace

bool isDropDownEdit(const QWidget *edit) {
  return dropDownOf(edit) != nullptr;
}

bool isDroppedDown(const QWidget *edit) {
  const QWidget *w = dropDownOf(edit);
  if (auto *d = qobject_cast<const DBDateEdit *>(w))
    return d->isDroppedDown();
  if (auto *c = qobject_cast<const DBComboBox *>(w))
    return c->isDroppedDown();
  if (auto *l = qobject_cast<const LookupEditBase *>(w))
    return l->isDroppedDown();
  return false;
}

void lookupResetTag1(LookupEditBase &edit) {
  edit.setTag(1);
  clearLookupFilter(&edit);
}

void lookupResetTag0(LookupEditBase &edit) {
  edit.setTag(0);
  clearLookupFilter(&edit);
}

void lookupApplyTypedText(LookupEditBase &edit) {
  // Tag 1, set by lookupResetTag1, marks the list open; typing while the list is closed filters
  // nothing.
  if (edit.tag() != 1)
    return;
  LookupPropertiesBase *props = edit.activeProperties();
  const QString text = edit.lineEdit()->text();
  if (auto *plain = qobject_cast<LookupProperties *>(props)) {
    cxgfilter(plain, text);
  } else if (auto *grid = qobject_cast<GridLookupProperties *>(props)) {
    filterViewByText(grid->listView(), text);
  } else {
    showInfo(QString::fromLatin1(edit.metaObject()->className()));
  }
}

void clearLookupFilter(QWidget *edit) {
  auto *lookup = qobject_cast<LookupEditBase *>(edit);
  if (!lookup)
    return;
  LookupPropertiesBase *props = lookup->activeProperties();
  GridView *view = props ? props->listView() : nullptr;
  // A lookup without a list view is left alone; only grid lookups report it.
  if (!view) {
    if (qobject_cast<GridLookupEdit *>(lookup))
      showMessage(QStringLiteral("FAIL ") + lookup->objectName());
    return;
  }
  view->filter().clear();
}

} // namespace ui

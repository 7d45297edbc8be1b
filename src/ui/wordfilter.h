// The word filter of the search popup and of lookup lists: the operator types a few words and a
// list keeps only the rows in which every word occurs somewhere in the searched columns, in any
// letter case. The filter is a tree on the view: AND over one OR group per word, each with one
// item per searched column, `field LIKE '%word%'`. A text of spaces only counts as empty and
// clears the filter.
//
// The typing behaviour of lookups (the list-opened and list-closed marks) lives here too, so the
// data module and windows with lookups of their own share it.
#pragma once
#include "ui/gridfilter.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace ui {

class GridView;
class LookupEditBase;
class LookupProperties;

// Filters a view by the words of the text over its visible columns whose tag is 0, in display
// order; spaces only (or nothing) clears the view's filter.
void filterViewByText(GridView *view, const QString &text);
// The same over a plain lookup's list, searching all its list columns in list order. Always false.
bool cxgfilter(LookupProperties *Grid, const QString &dicari);
// Shows only the rows whose field compares with the value by the operator (the lines whose
// QTYNOTA is not 0: FilterOperator::NotEqual, 0). False, after a message, when it failed.
bool filterViewByValue(GridView *view, const QString &fieldName, const QVariant &value,
                       FilterOperator op);

// True for a date edit, a data-bound combo box and the lookups (plain or with a grid, bound or
// not); the text field inside one of them counts as that edit.
bool isDropDownEdit(const QWidget *edit);
// True when isDropDownEdit holds and its list is open.
bool isDroppedDown(const QWidget *edit);

// Lookup list opened: mark the edit open (tag 1) and clear its list filter.
void lookupResetTag1(LookupEditBase &edit);
// Lookup list closed: mark it closed (tag 0) and clear its list filter.
void lookupResetTag0(LookupEditBase &edit);
// Text typed: filters the list by it while the edit is marked open.
void lookupApplyTypedText(LookupEditBase &edit);
// Removes any filter from a lookup's list; other edits are left alone.
void clearLookupFilter(QWidget *edit);

// The view the word filter last worked on (one search at a time).
GridView *currentSearchView();

} // namespace ui

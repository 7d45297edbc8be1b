/*
 * Holds the pieces both account-access windows use. They get the statement of the accounts an
 * account type offers, collect account codes from a grid's selection or a whole dataset, add grant
 * rows for codes not yet granted, and remove grant rows. They also lay out the grants grid, the
 * four buttons and the accounts grid side by side. The grant functions only act on an open dataset
 * and post each row as they go.
 */
#include "access/accessgrants.h"

#include "db/dataset.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

namespace grants {

// The type is trimmed and compared without case, so " kas " counts as KAS. Any other type gets a
// "where 1 = 0" statement, which keeps the three columns but returns no rows.
QString accountsOfType(const QString &accountType) {
  static const QString columns = QStringLiteral("select KODE, AKUN, V from rekening ");
  if (accountType.trimmed().compare(QLatin1String("KAS"), Qt::CaseInsensitive) == 0)
    return columns + QStringLiteral("where NOSUBKLASIFIKASI >= 110 and NOSUBKLASIFIKASI < 130 "
                                    "order by KODE");
  return columns + QStringLiteral("where 1 = 0");
}

// The result is empty when the grid has no view, its dataset is closed, or codeField is not one of
// its fields.
QStringList chosenCodes(const ui::DataGrid &grid, const QString &codeField) {
  ui::GridView *view = grid.view();
  db::Dataset *accounts = view ? view->dataset() : nullptr;
  if (!accounts || !accounts->isActive())
    return {};
  const db::Field *code = accounts->findField(codeField);
  if (!code)
    return {};
  // A std::set drops rows selected twice and orders the records ascending, so the codes come back
  // in the dataset's order rather than the order of selection.
  std::set<int> records;
  if (QItemSelectionModel *selection = grid.table()->selectionModel())
    for (const QModelIndex &index : selection->selectedRows())
      if (const int record = view->recordAt(index.row()); record >= 0)
        records.insert(record);
  // With no row selected, the focused row is used; with neither, the list is empty.
  if (records.empty() && view->focusedRecord() >= 0)
    records.insert(view->focusedRecord());
  QStringList codes;
  for (int record : records)
    codes << accounts->valueAt(record, code->index()).toString();
  return codes;
}

// Returns an empty list when the dataset is closed or has no such field.
QStringList allCodes(const db::Dataset &accounts, const QString &codeField) {
  const db::Field *code = accounts.isActive() ? accounts.findField(codeField) : nullptr;
  QStringList codes;
  if (code)
    for (int row = 0; row < accounts.rowCount(); ++row)
      codes << accounts.valueAt(row, code->index()).toString();
  return codes;
}

// Returns 0 without change when the grants dataset is closed.
int grant(db::Dataset &grants, const QString &codeField, const QStringList &codes,
          const QVariantMap &values) {
  if (!grants.isActive())
    return 0;
  // A pending edit is posted first so that its code is counted among the granted ones.
  grants.post();
  const int codeColumn = grants.field(codeField).index();
  QStringList granted;
  for (int row = 0; row < grants.rowCount(); ++row)
    granted << grants.valueAt(row, codeColumn).toString().trimmed();
  int added = 0;
  for (const QString &code : codes) {
    if (granted.contains(code.trimmed(), Qt::CaseInsensitive))
      continue;
    grants.append();
    for (auto it = values.begin(); it != values.end(); ++it)
      grants.setValue(it.key(), it.value());
    grants.setValue(codeField, code);
    grants.post();
    // Each added code joins the list at once, so a code repeated in codes is granted only once.
    granted << code.trimmed();
    ++added;
  }
  return added;
}

// Does nothing on a closed dataset or when no row is current.
void removeCurrent(db::Dataset &grants) {
  if (grants.isActive() && grants.currentRow() >= 0)
    grants.remove();
}

void removeAll(db::Dataset &grants) {
  if (!grants.isActive())
    return;
  grants.post();
  // Always removes the first row, and stops after as many removals as there were rows at the
  // start.
  for (int n = grants.rowCount(); n > 0 && grants.rowCount() > 0; --n) {
    grants.first();
    grants.remove();
  }
}

QHBoxLayout *grantsBetween(QWidget *owner, QWidget *granted, int grantedStretch, QWidget *offered,
                           int offeredStretch, const std::array<std::function<void()>, 4> &clicks,
                           const std::array<QPushButton **, 4> &buttons) {
  // The four buttons are made in the order <, <<, >, >>. Each one is stored through buttons[i]
  // into the owner's field and runs clicks[i] inside ui::guarded.
  static const char *const names[] = {"bt1", "bt3", "bt2", "bt4"};
  static const char *const texts[] = {"<", "<<", ">", ">>"};
  auto *column = new QVBoxLayout;
  column->addStretch(1);
  for (size_t i = 0; i < 4; ++i) {
    auto *b = new QPushButton(QLatin1String(texts[i]), owner);
    b->setObjectName(QLatin1String(names[i]));
    b->setFixedWidth(56);
    QObject::connect(b, &QPushButton::clicked, owner, ui::guarded(clicks[i]));
    *buttons[i] = b;
    column->addWidget(b);
  }
  column->addStretch(1);
  auto *row = new QHBoxLayout;
  row->addWidget(granted, grantedStretch);
  row->addLayout(column);
  row->addWidget(offered, offeredStretch);
  return row;
}

} // namespace grants

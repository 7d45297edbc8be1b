// The data module's shared operations on statements and datasets.
#include "dataservices/udm.h"

#include "common/datasethelpers.h"

#include <QRegularExpression>

void TDM::execSql(const QString &sql) {
  uSQL.setSql(sql);
  uSQL.execute(); // pings first
}

namespace {
// Tells the status line while a dataset gets ready, and that it is ready even when it failed.
template <typename F> void preparing(TDM &dm, const QString &name, F open) {
  dm.showStatus(QStringLiteral("Menyiapkan data ") + name);
  try {
    open();
  } catch (...) {
    dm.showStatus(QStringLiteral("Data ") + name + QStringLiteral(" siap"));
    throw;
  }
  dm.showStatus(QStringLiteral("Data ") + name + QStringLiteral(" siap"));
}
} // namespace

void TDM::prepareDataset(db::Dataset &dataset) {
  // The long lists come in the background: the start page is ready with their first rows, and
  // whatever needs one of their other rows (a code typed, a locate) waits for them.
  const bool large = &dataset == BARANG || &dataset == stok || &dataset == KONTAK ||
                     &dataset == CUSTOMER || &dataset == SUPPLIER;
  preparing(*this, dataset.name(), [&] {
    if (dataset.isActive())
      return;
    if (large)
      dataset.openStreamed();
    else
      dataset.open();
  });
}

void TDM::prepareQuery(db::Dataset &query) {
  preparing(*this, query.name(), [&] { refreshOrOpen(query); });
}

bool TDM::openQuery(db::Dataset &q, const QString &sql, const QVariantList &values) {
  try {
    // Failures are the caller's to judge: nothing is shown.
    db::Connection::HookSuspension quiet(server);
    q.close();
    q.setSql(sql);
    for (int i = 0; i < q.paramCount() && i < values.size(); ++i)
      q.setParamAt(i, values[i]);
    q.open();
    return q.isActive();
  } catch (...) {
    return false;
  }
}

void TDM::refreshOrOpen(db::Dataset &q) {
  if (q.isActive())
    q.refresh();
  else
    q.open();
}

namespace {
qlonglong nextFrom(db::Dataset &query, const QString &sql) {
  query.close();
  query.setSql(sql);
  query.open();
  const QVariant max = query.isEmpty() ? QVariant() : query.valueAt(0, 0);
  return max.isValid() ? max.toLongLong() + 1 : 1;
}
} // namespace

qlonglong TDM::nextItemId() {
  return nextFrom(bantu, QStringLiteral("select max(id) from (select max(id) id from brg  union all "
                                        "select max(id) id from temp_barang) x"));
}

qlonglong TDM::nextContactId() {
  return nextFrom(bantu, QStringLiteral("select max(id) from (select max(id) id from ktk union all "
                                        "select max(id) id from temp_kontak) x"));
}

qlonglong TDM::nextId(const QString &table) {
  // The name becomes part of the statement: only a plain table name may.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(table).hasMatch())
    throw db::DbError(0, QStringLiteral("Nama tabel tidak sah: %1").arg(table));
  return nextFrom(bantu, QStringLiteral("Select Max(id) from ") + table.toLower());
}

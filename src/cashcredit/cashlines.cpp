/*
 * Allocates keys for new cash lines and looks up account names. The key comes from a scratch
 * dataset the caller has already set to LastCashLineSql, and the names come from the shared
 * REKENING dataset.
 */
#include "cashcredit/cashlines.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"

const QString LastCashLineSql = QStringLiteral("select max(id) id from (\n"
                                               "  select max(id) id from kas\n"
                                               "  union all\n"
                                               "  select max(id) id from tempkas\n"
                                               ") x");

qint64 nextCashLineKey(db::Dataset &scratch) {
  scratch.close();
  scratch.open();
  // An empty result counts as 0, so the first key is then 1.
  const qint64 last = scratch.isEmpty() ? 0 : scratch.valueAt(0, 0).toLongLong();
  scratch.close();
  return last + 1;
}

QString accountName(const QVariant &code) {
  db::Dataset *accounts = DM()->REKENING;
  if (!accounts || !accounts->isActive() || TicketWindowHelper::isBlank(code))
    return QString();
  return accounts
      ->lookup(QStringLiteral("kode"), {code.toString().trimmed()}, QStringLiteral("akun"))
      .toString();
}

// What the cash and settlement vouchers share about their lines in `tempkas`.
#pragma once
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

// The statement of a scratch query for line keys: the highest key of the posted and the working
// cash lines.
extern const QString LastCashLineSql;
// The key of a new cash line: one above the highest the scratch query finds.
qint64 nextCashLineKey(db::Dataset &scratch);
// The account's name in the chart of accounts (the shared REKENING), or empty.
QString accountName(const QVariant &code);

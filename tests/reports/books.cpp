/*
 * Writes test rows straight into tr, j, trbayar, trkredit and kas through testdb::admin, filling
 * SQL text with the values and every amount with two decimals. transaction and settles both take
 * ids from nextId, so headers and settlement lines share one rising sequence.
 */
#include "books.h"

namespace {
// A null variant becomes the bare word null; any other value is put in unquoted.
QString sqlValue(const QVariant &v) {
  return v.isNull() ? QStringLiteral("null") : v.toString();
}
} // namespace

// For example "KM" and 9100001 give "KM-9100001".
QString Books::number(const QString &code, qlonglong id) {
  return code + QLatin1Char('-') + QString::number(id);
}

qlonglong Books::transaction(const QString &code, const QDateTime &when, const QVariant &contact,
                             const QVariant &employee, double amount) {
  // Post-increment: this header gets the current id and the next call gets one more.
  const qlonglong id = nextId++;
  // %7 appears twice, so nilai and nilaitotal both get the amount; the five-argument arg fills %2
  // to %6.
  testdb::admin(
      params, QStringLiteral("insert into tr (id, notrans, kdtrans, tanggal, idkontak, "
                             "idpegawai, nilai, nilaitotal, operator) values (%1, '%2', '%3', "
                             "'%4', %5, %6, %7, %7, 'ADMIN')")
                  .arg(id)
                  .arg(number(code, id), code, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       sqlValue(contact), sqlValue(employee))
                  .arg(amount, 0, 'f', 2));
  return id;
}

void Books::journal(qlonglong id, const QString &account, double debit, double credit,
                    const QString &text) {
  testdb::admin(params, QStringLiteral("insert into j (idtrans, rek, uraian, debit, kredit) "
                                       "values (%1, '%2', '%3', %4, %5)")
                            .arg(id)
                            .arg(account, text)
                            .arg(debit, 0, 'f', 2)
                            .arg(credit, 0, 'f', 2));
}

void Books::paid(qlonglong id, double paid, double deducted) {
  // The cash account is always 110.01.
  testdb::admin(params, QStringLiteral("insert into trbayar (id, rek_kas, bayar, potong) values "
                                       "(%1, '110.01', %2, %3)")
                            .arg(id)
                            .arg(paid, 0, 'f', 2)
                            .arg(deducted, 0, 'f', 2));
}

void Books::credit(qlonglong id, const QString &account, double amount, double open,
                   const QDate &due) {
  // pembayaran is what was already paid and saldo what is open: an amount of 1000 with 400 open
  // writes 1000, 600, 400.
  testdb::admin(params, QStringLiteral("insert into trkredit (id, rek_kredit, kredit, pembayaran, "
                                       "saldo, tempo) values (%1, '%2', %3, %4, %5, '%6')")
                            .arg(id)
                            .arg(account)
                            .arg(amount, 0, 'f', 2)
                            .arg(amount - open, 0, 'f', 2)
                            .arg(open, 0, 'f', 2)
                            .arg(due.toString(Qt::ISODate)));
}

void Books::settles(qlonglong id, qlonglong settled, double amount) {
  // The kas row takes its own id from nextId, so a later transaction's id moves on by one. It is
  // written under `id`, refers to `settled`, and puts the amount in both nilai and debit.
  testdb::admin(params, QStringLiteral("insert into kas (id, idtrans, rek, rekkas, nilai, debit, "
                                       "refidtrans) values (%1, %2, '130.01', '110.01', %3, %3, "
                                       "%4)")
                            .arg(nextId++)
                            .arg(id)
                            .arg(amount, 0, 'f', 2)
                            .arg(settled));
}

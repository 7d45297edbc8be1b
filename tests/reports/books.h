// Posted transactions written straight into the books of a test database on fixed dates, long
// before the demo shop's own months, so a report over those dates sees only them.
#pragma once
#include "testdb.h"

#include <QDateTime>
#include <QVariant>

struct Books {
  testdb::Params params;
  qlonglong nextId = 9100000;

  // A posted header; its number is the code and its id ("PJ-9100000"). A null contact or
  // employee stays null.
  qlonglong transaction(const QString &code, const QDateTime &when, const QVariant &contact,
                        const QVariant &employee = QVariant(), double amount = 0);
  static QString number(const QString &code, qlonglong id);
  void journal(qlonglong id, const QString &account, double debit, double credit,
               const QString &text = QStringLiteral("uraian"));
  // What was paid at once (or paid back) and what a return deducted.
  void paid(qlonglong id, double paid, double deducted = 0);
  // The credit of the transaction on the account, with what is still open and its due date.
  void credit(qlonglong id, const QString &account, double amount, double open, const QDate &due);
  // A settlement line of `id` paying `amount` of the credit of `settled`.
  void settles(qlonglong id, qlonglong settled, double amount);
};

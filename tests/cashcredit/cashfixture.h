// The demo shop with an operator logged in, the cash and credit windows opened as the lists open
// them (shown without a modal loop), and vouchers posted straight through the server for the
// windows to reopen.
#pragma once
#include "loggedin.h"
#include "testdb.h"

#include <QVariant>
#include <memory>

class TDM;
class TFTKas;
class TFKHP;
class TFTHP;

struct CashFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;

  void start(const QString &operatorName = QStringLiteral("SITI"),
             const QString &type = QStringLiteral("Administrator"));
  // Another operator on the same module and database.
  void login(const QString &operatorName, const QString &type);
  void finish();
  // Closes every cash and credit window without asking.
  void closeWindows();

  TFTKas *voucher(const QString &code, const QVariant &number = QVariant());
  TFKHP *credit(const QString &code, const QVariant &number = QVariant());
  TFTHP *settlement(const QString &code, const QVariant &number = QVariant());

  QString value(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
  // A cash voucher posted by the server on another workstation, its working row gone: the
  // account of each line and its amount. Its number.
  // A direct payable (HU) or receivable (PI) of the contact posted the same way; its number.
  QString postedCredit(const QString &code, int contact, double amount, const QString &account);
  QString postedVoucher(const QString &code, const QString &cashAccount,
                        const QList<QPair<QString, double>> &lines);
};

// The documents of the cash and credit windows, half-page dot-matrix forms (208 x 140 mm): the cash
// voucher `Rep1` over the voucher's header (MASTER) and lines (DETAIL, and DK for the title, the
// first line's description), and the credit note `REP` over the credit entry's row (FR1).
#pragma once
#include "ui/report/report.h"

namespace db {
class Dataset;
}

class CashVoucherDocument {
public:
  CashVoucherDocument(const db::Dataset &header, const db::Dataset &lines);
  report::Report Rep1{QStringLiteral("Rep1")};
  // The letterhead and the totals' expressions, as printing sets them; `amountField` is the field
  // of the lines' amount column.
  void prepare(const QString &amountField);
};

class CreditNoteDocument {
public:
  explicit CreditNoteDocument(const db::Dataset &entry);
  report::Report REP{QStringLiteral("REP")};
  void prepare();
};

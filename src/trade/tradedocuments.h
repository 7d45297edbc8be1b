// The documents a purchase or sale prints from the ticket its window holds: the invoice `rep`,
// the delivery note `REPSJ` and the delivery order `Repdo`. All three are half-page dot-matrix
// forms (208 x 140 mm) filled from the window's header (`DSDATAT`), lines (`DSDATA`) and code
// row (`dk`); lines without a quantity never print. The templates belong to the window: what a
// print changes in them (the discount column of a customer invoice, the payment lines) stays for
// the window's later prints.
#pragma once
#include "ui/report/report.h"

class TFTtrans2;

class TradeDocuments {
public:
  explicit TradeDocuments(TFTtrans2 &window);

  report::Report rep{QStringLiteral("rep")};
  report::Report REPSJ{QStringLiteral("REPSJ")};
  report::Report Repdo{QStringLiteral("Repdo")};

  // The print step of the footer buttons, by the pressed button's tag: 1 and 4 the invoice (then
  // the question "Buat Surat Jalan?"), 5 the delivery note, 6 the delivery order.
  void print(int tag);

  // The invoice as the button of `tag` (1 or 4) prepares it, without showing it: the company's
  // letterhead, the totals column, the due date and the payment lines.
  void prepareInvoice(int tag);
  // The shop's name, field and address into the template's objects of those names, and its town
  // into the heads.

private:
  void declareInvoice();
  void declareDeliveryNote();
  void declareDeliveryOrder();
  bool preview(report::Report &report, const QString &filter);

  TFTtrans2 &m_window;
};

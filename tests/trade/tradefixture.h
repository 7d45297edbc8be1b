// A data module over a fresh copy of the demo shop, prepared as the master-data step prepares it,
// with a tab host for the windows, and the ways tests drive the purchase and sales window: keys
// into its controls and its lines grid.
#pragma once
#include "dataservices/udm.h"
#include "loggedin.h"
#include "testdb.h"
#include "ui/tabhost.h"

#include <QVariant>
#include <memory>

class TFTtrans2;

struct TradeFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;
  std::unique_ptr<ui::TabHost> host;

  // The demo shop with the operator logged in at workstation K01.
  void start(const QString &operatorName = QStringLiteral("SITI"),
             const QString &type = QStringLiteral("Administrator"));
  // Closes every window without asking and drops the module.
  void finish();
  // Closes every window without asking.
  void closeWindows();

  // Opens a ticket as the lists and the start page do; the window now current, or nullptr.
  TFTtrans2 *open(const QString &code, const QVariant &number = QVariant());
  int windowCount() const;

  QString admin(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
  // One value from the database (as the administrator sees it).
  QString value(const QString &sql) const { return admin(sql); }
  double stock(int location, int item) const;
};

// The header of a sale or purchase filled as an operator fills it (contact, salesperson,
// location, price level, invoice type) straight into its row.
void fillHeader(TFTtrans2 &w, int contact, int employee, int location,
                const QString &priceLevel = QString(), const QVariant &invoiceType = QVariant());
// A line typed into the lines grid by keys: the code, Enter, the quantity, then Down to the next
// line (the line is saved as it is left).
void typeLine(TFTtrans2 &w, const QString &code, const QString &quantity);
// The focus moved to the lines grid's cell of the field.
void focusLineCell(TFTtrans2 &w, const QString &field);

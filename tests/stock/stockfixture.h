// A data module over a fresh copy of the demo shop with a tab host, the stock windows registered,
// and what the stock tests ask of the database: stock per location, set and read.
#pragma once
#include "dataservices/udm.h"
#include "testdb.h"
#include "ui/tabhost.h"

#include <QVariant>
#include <memory>

class StockTicketWindow;

// The demo shop's locations.
enum Location { TOKO = 1, GUDANG = 2, CABANG = 3 };

struct StockFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;
  std::unique_ptr<ui::TabHost> host;

  // The demo shop with the operator logged in at workstation K01.
  void start(const QString &operatorName = QStringLiteral("SITI"),
             const QString &type = QStringLiteral("Administrator"));
  void finish();
  // Closes every window without asking.
  void closeWindows();
  // The window of the tab host now current.
  QWidget *current() const { return host ? host->currentWindow() : nullptr; }

  QString value(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
  double stock(int location, const QString &code) const;
  // The stock of the item at the location, as if its movements had brought it there.
  void setStock(const QString &code, int location, double quantity) const;
  int itemId(const QString &code) const;
};

// Keys into the focused widget.
void type(const QString &text);
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The focus in the lines grid's cell of the field.
void focusLineCell(StockTicketWindow &w, const QString &field);
// A line typed by keys: the code, Enter, the quantity in the cell of `quantityField`, then Down
// (the line is saved as it is left).
void typeLine(StockTicketWindow &w, const QString &code, const QString &quantity,
              const QString &quantityField = QStringLiteral("QTYNOTA"));

// The item lines of a ticket window: a line is found by its item code (or picked from the item
// search list), takes its unit and the price of the ticket's price level, a chained discount and,
// in a sale, points; it may show the stock of the ticket's location in its own unit (the
// ticket's earlier movement counted back) and split an ordered quantity into what is invoiced
// and what must still be ordered. Every change of a line settles the values that depend on it at
// once; the rules before a line is saved and the server's refusals are told in the lines' words.
//
// The window owns its datasets, its grid and its layouts, and configures the lines in a few
// lines; the lines ask the ticket's header what they need through LinesHeader:
//
//   m_lines = new ItemLines(*m_ticket, *this, *Detail, *SATUAN, *detasli, *stok, this);
//   ItemLines::Options o;
//   o.stock = o.priceLevelRequired = o.points = saleMode;
//   o.costPerUnit = !saleMode;
//   o.orderView = GD;                 // the layout with sales orders, if any
//   m_lines->setOptions(o);
//   m_lines->setGrid(cxGrid1);        // its layouts' keys go through m_lines->keyDown
#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
class TicketWindowHelper;
namespace db {
class Dataset;
class Field;
} // namespace db
namespace ui {
class DataGrid;
class GridView;
struct GridKey;
} // namespace ui

// What the lines ask of the ticket's header.
class LinesHeader {
public:
  virtual ~LinesHeader() = default;
  virtual QVariant lineLocation() const = 0;  // where the goods are (IDLOKASI)
  virtual QVariant lineContact() const = 0;   // customer or supplier (IDKONTAK)
  virtual QString linePriceLevel() const = 0; // the unit's price column (JHARGA), or empty
  virtual QVariant lineTicketId() const = 0;  // the header's ID
  virtual QVariant lineTicket() const = 0;    // the ticket number (NOTRANS)
  // A column of the transaction code's row (HPPBELI, BARANGDEBIT).
  virtual QVariant lineCodeValue(const QString &column) const = 0;
  // The sale's invoice type (points follow the unit for types 1 to 3); null when none.
  virtual QVariant lineInvoiceType() const { return QVariant(); }
  // The controls a refusal sends the operator to, and the location as he reads it.
  virtual QWidget *locationControl() const = 0;
  virtual QWidget *contactControl() const = 0;
  virtual QString contactCaption() const = 0;
  virtual QWidget *priceLevelControl() const { return nullptr; }
  virtual QString locationText() const = 0;
  // Refuses a line (TicketWindowHelper::refuse) while the header lacks what a line needs; by
  // default the location and the contact.
  virtual void checkLineHeader() const;
};

class ItemLines : public QObject {
  Q_OBJECT
public:
  struct Options {
    bool stock = false;                // the stock of the location and the sales-order split
    bool orderSplit = true;            // with stock: the ordered quantity splits (sales)
    bool askStockRefresh = true;       // with stock: an item never stocked here asks to refresh
    bool priceLevelRequired = false;   // a line needs the header's price level
    bool points = false;               // points from the item and its units
    bool costPerUnit = false;          // HPP := TOTAL / QTY; a line needs a quantity
    ui::GridView *orderView = nullptr; // the layout whose order column (PROSES) splits
  };

  ItemLines(TicketWindowHelper &ticket, LinesHeader &header, db::Dataset &lines, db::Dataset &units,
            db::Dataset &postedMoves, db::Dataset &locationStock, QObject *parent = nullptr);

  void setOptions(const Options &options) { m_options = options; }
  const Options &options() const { return m_options; }
  // The grid showing the lines; its layouts' key handlers call keyDown. Entering the grid while
  // it shows no line starts the first one.
  void setGrid(ui::DataGrid *grid);
  // The item search list over the data module's items (codes, names, brands, the five prices,
  // the stock here and everywhere, the unit).
  ui::GridView *searchList() const { return m_search; }
  // Runs whenever a line was filled from an item (the header follows its lines' total again).
  std::function<void()> onItemTaken;

  // The look-up of the current line's item, as when its code was typed (F5).
  void lookupItem();
  // The current line's stock at its location read again (the stock option), as when its item,
  // unit or location changes.
  void refreshStock();
  // Fills the current line from the current row of the data module's items.
  void fillLineFromItem();
  // Keys of the lines grid (the layouts' onKeyDown).
  void keyDown(ui::GridKey &key);
  // An error elsewhere interrupted a fill: the code may be looked up again.
  void clearItemMarker() { m_kodeMarker = false; }
  // Moves the grid's focus to the field's column in the layout shown.
  void focusColumn(const char *field);

  // A refusal of a line that the connection's rule passed on, told in the lines' words: short of
  // stock ("CEKSTOK") or the item already in the ticket ("UNIQUE KEY"); `focus` gets the column
  // to correct and the save ends quietly (db::Abort). Any other message returns.
  static void tellRefusedLine(const QString &message,
                              const std::function<void(const char *field)> &focus);

private:
  void beforeInsert();
  void newRecord();
  void beforeEdit();
  void beforePost();
  void postError(const QString &message);
  void changed(db::Field &field);
  void checkHeader();
  void unitStep();
  void stockStep();
  void splitStep(const QString &changed);
  void refuseOversized();
  double ownMovement(const QVariant &item, const QVariant &location) const;
  bool locateStock(db::Dataset &stock, const QVariant &location, const QVariant &item) const;
  void reopenUnits();
  void searchItem(const QString &initialText);
  void createSearchList();
  void stockAtLocationChanged();
  double number(const char *field) const;

  TicketWindowHelper &m_ticket;
  LinesHeader &m_header;
  db::Dataset &m_lines, &m_units, &m_posted, &m_locationStock;
  ui::DataGrid *m_grid = nullptr;
  ui::GridView *m_search = nullptr;
  Options m_options;
  bool m_kodeMarker = false;                  // KODE is being written by fillLineFromItem
  bool m_filling = false;                     // fillLineFromItem runs
  QString m_freshStock;                       // the stock row read during this fill
  QHash<qlonglong, double> m_stockAtLocation; // item id -> stock of the ticket's location
  bool m_stockAtLocationValid = false;
};

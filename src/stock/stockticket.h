// What the transfer and the stock count windows share: one ticket in the server's working rows
// (`Transaksi` in temptrans, `Detail` in tempdet), the code row, the ticket's posted movements and
// the stock of its location, the item lines of the ticket kit, opening a ticket as a tab of its
// own, telling a failed step in the window's words, and the documents re-read after posting.
//
//   auto *w = new TFMutasi;                          // a StockTicketWindow
//   showStockTicket(w, QStringLiteral("PL"), number, QStringLiteral("mymutasi"), false);
#pragma once
#include "db/datasource.h"
#include "tickets/itemlines.h"

#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class TicketWindowHelper;
namespace ui {
class DataGrid;
class GridColumn;
class GridView;
} // namespace ui

class StockTicketWindow : public QWidget, public LinesHeader {
  Q_OBJECT
public:
  // `linesKey` names the lines' parameter ("NOTRANS" or "IDTRANS"), `headerKey` the header's
  // column it takes ("NOTRANS" or "ID").
  StockTicketWindow(const QString &code, const QString &linesSql, const QString &linesKey,
                    const QString &headerKey, QWidget *parent = nullptr);
  ~StockTicketWindow() override;

  QString ticket() const;
  TicketWindowHelper &ticketHelper() const { return *m_ticket; }
  ItemLines &lines() const { return *m_lines; }

  db::Dataset *Transaksi; // the working header row (temptrans)
  db::Dataset *Datakode;  // the code row
  db::Dataset *Detail;    // the working lines (tempdet)
  db::Dataset *detasli;   // the ticket's posted stock movements
  db::Dataset *stok;      // stock of the ticket's location
  db::Dataset *SATUAN;    // units of the current line's item
  db::DataSource *dsTransaksi, *dsDetail;
  ui::DataGrid *GD = nullptr; // the lines
  ui::GridView *GDView = nullptr;

  // Takes the ticket: the code row, the header (its lines follow) and the header in edit. False
  // when the server has no working row for it.
  bool openTicket(const QString &ticket);

  // Saves a line being typed (an untouched new line is dropped) and the header being edited.
  void saveEditing();
  // Lines saved in the working table (a new line being typed does not count).
  int savedLineCount() const;
  // The header and the lines as the server booked them.
  void refreshAfterPosting();
  // Runs a step; a failure is told in a plain box as `prefix`, a line break and the server's
  // text, and the action stops (db::Abort).
  static void runOrRefuse(const QString &prefix, const std::function<void()> &step);

  // What the lines ask of the header.
  QVariant lineLocation() const override;
  QVariant lineContact() const override { return QVariant(); }
  QString linePriceLevel() const override { return QString(); }
  QVariant lineTicketId() const override;
  QVariant lineTicket() const override;
  QVariant lineCodeValue(const QString &column) const override;
  QWidget *contactControl() const override { return nullptr; }
  QString contactCaption() const override { return QString(); }
  QString locationText() const override;

protected:
  // The lines of the kit with their grid; the window adds its columns to GDView first.
  void createLines(const ItemLines::Options &options);
  // A column of the lines.
  ui::GridColumn *addLineColumn(const QString &field, const QString &caption, int flags = 0,
                                int width = 0);
  // Runs after the header opened and its lines, movements and stock were read.
  virtual void headerOpened() {}
  // A new ticket in the same window after posting; false when the server gave none.
  bool takeNextTicket();

  TicketWindowHelper *m_ticket;
  ItemLines *m_lines = nullptr;
  QString m_code;

private:
  void headerAfterOpen();
  QString m_linesKey, m_headerKey;
};

// Opens `window` on a ticket of `code` (a new one when `number` is null, else the posted
// transaction of that number) as a tab; a ticket that already has a window brings that one
// forward and drops `window`. With no ticket from the server the window does not open, and
// `tellMissingTicket` shows "Tiket Gagal". Returns the window shown, or nullptr.
QWidget *showStockTicket(StockTicketWindow *window, const QString &code, const QVariant &number,
                         const QString &keyPrefix, bool tellMissingTicket);

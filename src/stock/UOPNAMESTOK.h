// The stock count window TFSTOKOPNAME: the goods counted at one location under one ticket (code
// OS). Each line shows the book stock at the location in the line's unit, the quantity counted
// in that unit and their difference; posting makes the counted quantity the stock, the
// difference booked against the stock-adjustment account. The count sheet prints the lines, and
// for supervisors and the developer their value.
//
//   openStockOpname(QStringLiteral("OS"), QVariant()); // a new count, as a tab
#pragma once
#include "stock/stockticket.h"
#include "ui/report/report.h"

class QPushButton;
namespace ui {
class DBDateEdit;
class DBEdit;
class DBMemo;
class GridBand;
class GridLookupEdit;
class LookupEdit;
} // namespace ui

void openStockOpname(const QString &code, const QVariant &number);

class TFSTOKOPNAME : public StockTicketWindow {
  Q_OBJECT
public:
  explicit TFSTOKOPNAME(QWidget *parent = nullptr);

  QLabel *L1, *LLOKASI, *LKETERANGAN, *LTIKET;
  ui::LookupEdit *ELOKASI; // not bound: it moves the count and its lines
  ui::DBEdit *NOBUKTI;
  ui::DBDateEdit *ETANGGAL, *ETGLDIBUKUKAN;
  ui::GridLookupEdit *ePEGAWAI;
  ui::DBMemo *MCATATAN;
  ui::GridBand *bandNilai = nullptr; // the value of the lines: supervisors and the developer
  QPushButton *btproses, *Resync, *BtCetak;

  // The count sheet.
  report::Report REP1{QStringLiteral("REP1")};

  void btprosesClick();
  void ELOKASIChange();
  void printCount();
  // Whether the operator sees the value of the count (supervisors and the developer).
  static bool seesValue();

  void checkLineHeader() const override;
  QWidget *locationControl() const override;

private:
  void createHeader();
  void createLineColumns();
  void layOut();
  void declareSheet();
  void headerOpened() override;
  void checkHeader();
  void lineChanged(db::Field &field);
  void lineBeforePost();
  void showLocation();

  bool m_showingLocation = false; // ELOKASI follows the header: no change of the count
  bool m_movingLocation = false;  // the header is saved for the location alone: no checks
};

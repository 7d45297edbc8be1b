// The transfer window TFMutasi: goods moved from one location (IDLOKASI) to another (IDLOKASI2)
// under one ticket (code PL). Each line shows the stock the source has for it, the ticket's own
// posted movement counted back; the server refuses a line the source cannot give. F9 posts the
// transfer, offers its transfer note and the next transfer in the same window.
//
//   openStockTransfer(QStringLiteral("PL"), QVariant());              // a new transfer, as a tab
//   openStockTransfer(QStringLiteral("PL"), QStringLiteral("PL-2408-00003")); // reopened
#pragma once
#include "stock/stockticket.h"
#include "ui/report/report.h"

class QPushButton;
namespace ui {
class DBDateEdit;
class DBEdit;
class GridLookupEdit;
class LookupEdit;
} // namespace ui

void openStockTransfer(const QString &code, const QVariant &number);

class TFMutasi : public StockTicketWindow {
  Q_OBJECT
public:
  explicit TFMutasi(QWidget *parent = nullptr);

  ui::DBEdit *NOBUKTI, *EKETERANGAN;
  ui::DBDateEdit *Tanggal, *TGTGLDIBUKUKAN;
  ui::LookupEdit *ELOKASI1, *ELOKASI2;
  ui::GridLookupEdit *eKONTAK, *CBAdmin;
  QLabel *LKETERANGAN, *LTIKET;
  QPushButton *btSimpan, *btCancel;

  // The transfer note.
  report::Report REP1{QStringLiteral("REP1")};

  void btSimpanClick();
  // The locations change only while the transfer has no lines.
  void updateLocationLock();

  void checkLineHeader() const override;
  QWidget *locationControl() const override;

private:
  void createHeader();
  void createLineColumns();
  void layOut();
  void declareNote();
  void headerOpened() override;
  void headerChanged(db::Field &field);
  void checkHeader();
  void lineBeforePost();
  void lineAfterPost();
  void printNote();
};

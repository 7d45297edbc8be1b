// The sales points payment window TFPOIN (GP): the server gathers a salesperson's unpaid points
// of a location into the working point lines, the operator adds a bonus or a deduction, the total
// is raised to a step of 100, and the server posts the payment.
//
//   openPointsPayment(QStringLiteral("GP"), QVariant());   // a new payment, modal
//
// The point lines belong to the salesperson, location and date they were gathered for: changing
// any of them drops the lines, and a payment whose lines are not the salesperson's is refused.
// F9 posts and closes, F10 posts, prints the voucher of what the server booked and closes, Esc
// cancels.
#pragma once
#include "ui/report/report.h"

#include <QDialog>
#include <QVariant>

class QPushButton;
class TicketWindowHelper;
namespace db {
class Dataset;
class DataSource;
class Field;
} // namespace db
namespace ui {
class DataGrid;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class GridLookupEdit;
class GridView;
class LookupEdit;
} // namespace ui

class TFPOIN;
// Opens the window of code GP modally on a new payment (`number` null) or a posted one; without a
// ticket from the server nothing opens. The window's modal result.
int openPointsPayment(const QString &code, const QVariant &number);
// The window on its ticket, ready to be shown (tests show it without a modal loop); nullptr when
// the server gave no ticket.
TFPOIN *preparePointsPayment(const QString &code, const QVariant &number,
                             QWidget *parent = nullptr);
// Registers the window for GP: the GP list opens it.
void registerPointsWindows(class TDM &dm);

class TFPOIN : public QDialog {
  Q_OBJECT
public:
  explicit TFPOIN(QWidget *parent = nullptr);
  ~TFPOIN() override;

  TicketWindowHelper &ticketHelper() const { return *m_ticket; }
  QString ticket() const;
  void openTicket(const QString &ticket);

  db::Dataset *Transaksi, *POIN;
  db::DataSource *dsTransaksi, *dsPOIN;

  ui::DBEdit *sDBEdit1;
  ui::DBDateEdit *Tanggal, *TGTGLDIBUKUKAN;
  ui::LookupEdit *ELOKASI;
  ui::GridLookupEdit *CBKONTAK, *cbPEGAWAI, *eREKKAS;
  ui::DBCheckBox *CEKNOTASALES;
  ui::DBNumberEdit *ENILAI, *EBIAYA, *EDISKON, *EPEMBULATAN, *ENILAITOTAL, *EBAYAR;
  ui::DBMemo *MCATATAN;
  ui::GridView *GPView;
  ui::DataGrid *GP;
  QPushButton *btSimpan, *BtCetak, *btbatal, *btProses;

  // The payment voucher over the point lines (DSDATA) and the header (DSDATAT).
  report::Report rep{QStringLiteral("rep")};

  // "Perhitungan": the header saved, the salesperson's points gathered by the server.
  void btProsesClick();
  // The footer buttons by tag: 1 posts, 2 posts and prints the voucher; both close.
  void save(int tag);
  void cancel();

protected:
  void closeEvent(QCloseEvent *event) override;
  void reject() override;

private:
  void createDatasets();
  void createControls();
  void layOut();
  void createVoucher();
  void headerChanged(db::Field &field);
  void linesOpened();
  void dropLines();
  bool linesMatchHeader() const;
  void reopenLines();

  TicketWindowHelper *m_ticket;
  bool m_loading = false;
};

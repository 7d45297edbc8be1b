// The returns window TFTRetur: goods a customer brings back (sales return RJ) or the shop sends
// back to a supplier (purchase return RB), one ticket in the server's working rows.
//
//   openReturnEntry(QStringLiteral("RJ"), QVariant());                     // a new sales return
//   openReturnEntry(QStringLiteral("RB"), QStringLiteral("RB-2408-00003")); // a posted one again
//
// Every line is taken from a line of an earlier sale (RJ) or purchase (RB) of the ticket's
// contact, picked from the contact's past lines: the item, its unit and content, price, discount
// and points come from there, the operator types the quantity. Per line he decides whether its
// value is deducted from what the earlier invoice still owes ("PN") or paid back; the header sums
// both. F9 has the server post the ticket, F10 also prints the return note; then the next ticket
// in the same window or the window closes.
//
// Files: UTRetur.cpp (screen, opening, mode, keys, header), UTRetur_lines.cpp (the lines and the
// past lines they come from), UTRetur_saving.cpp (footer buttons, posting, the next ticket, the
// return note).
#pragma once
#include "db/datasource.h"
#include "ui/report/report.h"

#include <QDialog>
#include <QVariant>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class TDM;
class TK;
class TicketWindowHelper;
namespace ui {
class DataGrid;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class GridLookupEdit;
class GridView;
class LookupEdit;
struct GridKey;
} // namespace ui

// Opens the returns window of `code` ("RB" or "RJ") modally: a new ticket when `number` is null,
// else the posted return of that number. Returns the window's modal result; a code the data
// module does not know opens nothing (QDialog::Rejected).
int openReturnEntry(const QString &code, const QVariant &number);
// The window on its ticket, ready to be shown; nullptr when the code is unknown or the server gave
// no ticket (told as "Tiket Gagal"). openReturnEntry shows it modally.
class TFTRetur;
TFTRetur *createReturnEntry(const QString &code, const QVariant &number);

// Registers the window for RB and RJ with the data module: their transaction lists open it.
void registerReturnWindows(TDM &dm);

class TFTRetur : public QDialog {
  Q_OBJECT
public:
  explicit TFTRetur(const QString &code, QWidget *parent = nullptr);
  ~TFTRetur() override;

  // A purchase return (RB) rather than a sales return (RJ).
  bool purchaseReturn() const { return m_code == QLatin1String("RB"); }
  QString ticket() const;
  TicketWindowHelper &ticketHelper() const { return *m_ticket; }

  // --- datasets -------------------------------------------------------------------------------
  db::Dataset *Transaksi;  // the working header row (temptrans)
  db::Dataset *Datakode;   // the code row
  db::Dataset *Detail;     // the working lines (tempdet)
  db::Dataset *DETAILJUAL; // the contact's past lines of the code returned
  db::Dataset *thplama;    // the contact's old balance
  db::DataSource *dsTransaksi, *dsDetail;

  // --- header ---------------------------------------------------------------------------------
  QLabel *LKETERANGAN, *sDBText4;
  ui::DBDateEdit *Tanggal, *ETGLDIBUKUKAN, *tempo;
  ui::DBEdit *ENobukti, *EKETERANGAN;
  ui::LookupEdit *ELOKASI;
  ui::GridLookupEdit *ePEGAWAI, *eKONTAK, *eREK_KAS;
  ui::DBMemo *EALAMAT_KIRIM, *ECATATAN;
  QLabel *lpegawai, *Lkontak, *lllokasi;

  // --- money ----------------------------------------------------------------------------------
  ui::DBNumberEdit *ENILAI, *EDISKON, *ENILAITOTAL, *EBAYAR, *sDBEdit2;
  QTabWidget *PageControl;
  TK *hplama, *lKREDIT, *saldohp;
  QLabel *lhplama, *lhpnota, *lhpsaldo;

  // --- lines ----------------------------------------------------------------------------------
  ui::DataGrid *cxGrid1;
  ui::GridView *GD;  // the lines
  ui::GridView *GDJ; // the past lines to pick from

  // --- footer ---------------------------------------------------------------------------------
  QPushButton *btbatal, *BTCetak, *btSimpan;

  // --- the return note ------------------------------------------------------------------------
  report::Report REP{QStringLiteral("REP")};

  // --- handlers -------------------------------------------------------------------------------
  void modeSetup();
  void btSimpanClick(int tag);
  void TransaksiAfterOpen();
  void dsTransaksiDataChange(const QString &column);
  void hitunghp(); // the balances
  void ELOKASIChange();
  void startNewTicket();
  void printNote();

  // Takes the ticket: the code row, the header and with it the lines, the set-up, the header in
  // edit. The header stays empty when the server has no working row for it.
  void openTicket(const QString &ticket);

  // What the ticket pays back in money: the lines not deducted and what deducted lines exceed
  // of their invoices' remainders (the server pays that back as well).
  double paidBack() const;

protected:
  // Esc closes the window through btbatal on the header and footer; an Esc the lines leave
  // unused does not end the dialog behind the closing rules' back.
  void keyPressEvent(QKeyEvent *event) override;

private:
  // UTRetur.cpp
  void createDatasets();
  void createHeader();
  void createFooter();
  void layOut();
  void createKeys();
  void headerChanged(db::Field &field);
  void contactChanged();
  void amountsChanged();
  void showBalances();
  void followPaidBack();

  // UTRetur_lines.cpp
  void createLines();
  void linesKeyDown(ui::GridKey &key);
  void checkHeader();
  void lineNew();
  void lineChanged(db::Field &field);
  void codeStep(const QString &typed);
  void takeEarlierLine();
  void stockStep();
  void settleLine();
  void lineBeforePost();
  void focusLineColumn(const char *field);
  void reopenPastLines();

  // UTRetur_saving.cpp
  void declareNote();
  void postTicket();
  void deleteEmptyTicket();
  void rereadAfterPosting();

  TicketWindowHelper *m_ticket;
  QString m_code;
  bool m_quiet = false;      // the header's reactions wait (a new ticket is loading)
  bool m_kodeMarker = false; // KODE is being written from a picked line
  double m_hplama = 0;
};

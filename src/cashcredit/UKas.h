// The cash and bank voucher window TFTKas: money received (KM) or paid out (KK) through one cash or
// bank account, split over lines of ledger accounts, kept in the server's working rows under a
// ticket and posted by the server.
//
//   openCashEntry(QStringLiteral("KK"), QVariant());                // a new payment, modal
//   openCashEntry(QStringLiteral("KM"), QStringLiteral("KM-2412-00003")); // reopened
//
// The header row lives in `transaksi` (temptrans) and stays in edit while the window works; each
// line is written to `detail` (tempkas) as the operator leaves it and read back. F9 posts the
// voucher and offers the next one in the same window, F10 also prints it, Esc cancels.
#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

class QLabel;
class QPushButton;
class TDM;
class TK;
class TicketWindowHelper;
class LinesGrid;
class CashVoucherDocument;
namespace db {
class Dataset;
class DataSource;
class Field;
} // namespace db
namespace ui {
class DataGrid;
class DBDateEdit;
class DBEdit;
class GridLookupEdit;
class GridView;
} // namespace ui

// Opens the voucher window of code KM or KK modally: a new voucher when `number` is null, else the
// posted voucher of that number. Without a ticket from the server it says "Transaksi tidak di
// kenal" and opens nothing.
void openCashEntry(const QString &code, const QVariant &number);
// The window on its ticket, ready to be shown (tests show it without a modal loop); nullptr when
// the server gave no ticket (told as above).
class TFTKas;
TFTKas *prepareCashEntry(const QString &code, const QVariant &number, QWidget *parent = nullptr);

// Registers the window for KM and KK: the transaction lists and the start page open it.
void registerCashWindows();

class TFTKas : public QDialog {
  Q_OBJECT
public:
  explicit TFTKas(const QString &code, QWidget *parent = nullptr);
  ~TFTKas() override;

  TicketWindowHelper &ticketHelper() const { return *m_ticket; }
  QString ticket() const;
  // The working header row of the ticket is there.
  bool hasWorkingRow() const;

  db::Dataset *transaksi, *Datakode, *detail, *tnomor, *saldo;
  db::DataSource *dstransaksi, *dsdetail;

  QLabel *LKETERANGAN, *lID;
  ui::DBEdit *ENOTRANS, *ENOBUKTI, *EKETERANGAN;
  ui::GridLookupEdit *eREKKAS, *eKONTAK, *ePEGAWAI;
  ui::DBDateEdit *ETANGGAL, *ETGLDIBUKUKAN;
  TK *lSaldo;
  ui::GridView *TVKas;
  ui::DataGrid *GKas;
  QPushButton *btSimpan, *btCetak, *Btbatal;

  // Takes the ticket: the code row, the header in edit (its lines and the balance follow), the
  // account list for the operator.
  void openTicket(const QString &ticket);
  // The cash account list the operator may use here (the hidden set-up of the window): his own
  // cash accounts for an empty account or one granted to him, else every account, which only
  // the developer may change.
  void btsettingClick();
  // The footer buttons by tag: 1 saves and posts, 2 also prints.
  void save(int tag);
  void cancel();
  CashVoucherDocument &document() const { return *m_document; }

protected:
  void closeEvent(QCloseEvent *event) override;
  void reject() override;

private:
  void createDatasets();
  void createControls();
  void layOut();
  void createKeys();
  void headerOpened();
  void headerChanged(db::Field &field);
  void lineChanged(db::Field &field);
  void lineBeforePost();
  void refreshBalance();
  bool hasAmounts() const;
  bool isPosted() const;
  void deleteEmptyVoucher();
  void startNewVoucher();
  void setCaptionForTicket();

  QString m_code;
  TicketWindowHelper *m_ticket;
  LinesGrid *m_linesGrid = nullptr;
  std::unique_ptr<CashVoucherDocument> m_document;
};

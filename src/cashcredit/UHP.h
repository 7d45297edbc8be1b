// The settlement window TFTHP ("Pelunasan dan Saldo Awal"): money received from a customer
// against his open receivables (PP) or paid to a supplier against open payables (PH), and the
// opening balances of payables (OH) and receivables (OP). Each line of a settlement pays one open
// credit transaction of the contact; each line of an opening balance is an amount owed. Kept in
// the server's working rows under a ticket and posted by the server.
//
//   openSettlementEntry(QStringLiteral("PP"), QVariant());   // a new settlement, modal
#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TK;
class TicketWindowHelper;
class LinesGrid;
namespace db {
class Dataset;
class DataSource;
class Field;
} // namespace db
namespace ui {
class DataGrid;
class DBDateEdit;
class DBEdit;
class DBMemo;
class GridLookupEdit;
class GridView;
struct GridKey;
} // namespace ui
namespace report {
class Report;
}

class TFTHP;
// Opens the window of PP, PH, OH or OP modally: a new voucher when `number` is null, else the
// posted voucher of that number. Without a ticket: "Pengambilan Tiket ke server gagal".
void openSettlementEntry(const QString &code, const QVariant &number);
TFTHP *prepareSettlementEntry(const QString &code, const QVariant &number,
                              QWidget *parent = nullptr);
// Registers the window for PP, PH, OH and OP.
void registerSettlementWindows();

class TFTHP : public QDialog {
  Q_OBJECT
public:
  explicit TFTHP(const QString &code, QWidget *parent = nullptr);
  ~TFTHP() override;

  TicketWindowHelper &ticketHelper() const { return *m_ticket; }
  QString ticket() const;
  // The working header row of the ticket is there.
  bool hasWorkingRow() const;
  void openTicket(const QString &ticket);

  // The payable side (OH, PH), else the receivable side.
  bool payableSide() const { return m_payable; }
  // Opening balances (the code's KLAS is "SALDO AWAL"), else settlement.
  bool openingBalance() const { return m_opening; }

  db::Dataset *TRANSAKSI, *KAS, *datakode, *SALDO, *REFHP, *refhpall, *CETAK, *tnomor;
  db::DataSource *dsTRANSAKSI, *dsKAS, *dsrefhpall, *dsREFHP;

  QLabel *LKETERANGAN, *lNOTRANS, *lNILAIcaption, *lKontak, *lRekKas;
  TK *NHPAwal, *lNILAI, *NHPAkhir;
  ui::GridLookupEdit *eKONTAK, *ePEGAWAI, *eREK_KAS;
  ui::DBMemo *eALAMAT_KIRIM;
  ui::DBDateEdit *Tanggal, *ETGLDIBUKUKAN;
  ui::DBEdit *ENobukti;
  QTabWidget *pmain;
  QWidget *TABHPAWAL, *TABPHP;
  ui::GridView *TVKAS, *TVAWAL, *TVBantu, *GREFHP;
  ui::DataGrid *GKAS, *GAWAL, *GBantu;
  QPushButton *BTSimpan, *btcetak, *BtHpBatal, *BTHpTutup;

  // The balance before the voucher and after it.
  void computeBalances();
  // Adds a line paying the credit transaction of the reference grid's focused row.
  void addLineFromReference();
  // Tag 1 saves and posts (then offers the next voucher), 2 also prints and stays.
  void save(int tag);
  report::Report &document() const { return *m_document; }

protected:
  void closeEvent(class QCloseEvent *event) override;
  void reject() override;

private:
  void createDatasets();
  void createControls();
  void createLines();
  void layOut();
  void setUpMode();
  void headerChanged(db::Field &field);
  void headerBeforePost();
  void lineChanged(db::Field &field);
  void lineBeforePost();
  void linesKey(ui::GridKey &key);
  void chooseReference(const QString &typed);
  void fillLineFrom(int referenceRow);
  void afterPosting(int tag);
  void startNewVoucher();
  void declareDocument();
  void print();
  ui::DataGrid *linesGrid() const;
  QString windowCaption() const;

  QString m_code;
  bool m_payable = false;
  bool m_opening = false;
  bool m_filling = false; // a line is being filled from its credit transaction
  TicketWindowHelper *m_ticket;
  LinesGrid *m_linesGrid = nullptr, *m_openingGrid = nullptr;
  std::unique_ptr<report::Report> m_document;
};

// The purchase and sales window TFTtrans2: one ticket (a purchase PB or a sale PJ) in the server's
// working rows, its header, its item lines, the money side, posting and printing.
//
//   openTradeEntry(QStringLiteral("PJ"), QVariant(), FMAIN()); // a new sale, as a tab
//   openTradeEntry(QStringLiteral("PB"), QStringLiteral("PB-2408-00017"), FMAIN()); // reopened
//
// The header row lives in `Transaksi` (temptrans) and stays in edit while the window works; each
// line is written to `Detail` (tempdet) as the operator leaves it, and the server refuses a line
// whose stock is short or whose item is already in the ticket. F9 checks the money, has the
// server post the ticket and offers the next ticket in the same window; F10 to F12 also print.
//
// Files: Utrans2.cpp (screen, opening, mode, keys), Utrans2_header.cpp (header reactions, checks,
// location, totals), Utrans2_lines.cpp (lines), Utrans2_saving.cpp (footer buttons, posting, the
// next ticket, credit history); the documents are in tradedocuments.h.
#pragma once
#include "db/datasource.h"
#include "tickets/itemlines.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class QLabel;
class TDM;
class QPushButton;
class QTabWidget;
class TK;
class TicketWindowHelper;
class TradeDocuments;
namespace ui {
class DataGrid;
class DBDateEdit;
class DBEdit;
class DBImageComboBox;
class DBMemo;
class DBNumberEdit;
class GridLookupEdit;
class GridView;
class ImageComboProperties;
class LookupEdit;
struct GridKey;
} // namespace ui

// Opens the window of a purchase ("PB") or sale ("PJ"): a new ticket when `number` is null, else
// the posted transaction of that number. A ticket that already has a window brings that window
// forward. `mainWindow` hosts the window as a tab (nullptr: the program's tab host, if any).
void openTradeEntry(const QString &code, const QVariant &number, QWidget *mainWindow);

// Registers the window for PB and PJ with the data module: the transaction lists and the start
// page open purchases and sales through it.
void registerTradeWindows(TDM &dm);

class TFTtrans2 : public QWidget, public LinesHeader {
  Q_OBJECT
public:
  TFTtrans2(const QString &code, QWidget *parent = nullptr);
  ~TFTtrans2() override;

  // The window's mode: a sale (PJ) rather than a purchase (PB).
  bool saleMode() const { return m_saleMode; }
  QString ticket() const;
  TicketWindowHelper &ticketHelper() const { return *m_ticket; }

  // --- datasets -------------------------------------------------------------------------------
  db::Dataset *Transaksi; // the working header row (temptrans)
  db::Dataset *Datakode;  // the code row
  db::Dataset *Detail;    // the working lines (tempdet)
  db::Dataset *detasli;   // the ticket's posted stock movements
  db::Dataset *stok;      // stock of the ticket's location
  db::Dataset *SATUAN;    // units of the current line's item
  db::Dataset *rkredit;   // the contact's credit history
  db::DataSource *dsTransaksi, *dsDetail, *dsrkredit;

  // --- header ---------------------------------------------------------------------------------
  QLabel *LKETERANGAN, *sDBText4, *lID;
  ui::DBDateEdit *ETANGGAL, *ETEMPO, *EPENGIRIMANTGL, *EPOINTEMPO, *ETGLDIBUKUKAN;
  ui::DBEdit *ENobukti;
  ui::GridLookupEdit *ePEGAWAI, *eKONTAK, *ePENGIRIM, *eREKKAS;
  ui::LookupEdit *ELOKASI, *EJHARGA;
  ui::DBImageComboBox *ENOTASALES;
  ui::DBMemo *eALAMAT_KIRIM, *ECATATAN;
  ui::DBEdit *EKETERANGAN;
  QLabel *Lsales, *lllokasi, *LNOTASALES, *LHarga, *Lkontak, *LPengirim, *lalamat, *ltglkirim,
      *LPointempo;

  // --- money ----------------------------------------------------------------------------------
  ui::DBNumberEdit *EDISKON, *EBAYAR, *eNILAI, *eNILAITOTAL;
  QTabWidget *PageControl;
  QWidget *TabKredit, *TabCatatan;
  TK *sDBText1, *hplama, *saldohp;
  QLabel *lhpnota, *lhplama, *lhpsaldo;
  ui::GridView *GKreditView;
  ui::DataGrid *GKredit;

  // --- lines ----------------------------------------------------------------------------------
  ui::DataGrid *cxGrid1;
  ui::GridView *GD, *GF, *GR;
  ui::GridView *GSTOK; // the item search list

  // --- footer ---------------------------------------------------------------------------------
  QPushButton *BTCetak, *btSimpan, *btbatal, *BtCetaknotasales, *btSJ, *btDO, *btsetting;

  // --- handlers (named as the window's developers name them) -----------------------------------
  void btsettingClick(); // the mode set-up
  void btbatalClick(int tag);
  void TransaksiAfterOpen();
  void TransaksiBeforePost();
  void dsTransaksiDataChange(const QString &column);
  void ELOKASIChange();
  // The item lines of the ticket kit, configured for a purchase or a sale.
  ItemLines &lines() const { return *m_lines; }
  void showLayout(ui::GridView *layout); // F2, F3, F4
  void chooseLayoutByInvoiceType();
  void postTicket();
  void deleteEmptyTicket();
  void startNewTicket();
  void openCreditHistory(); // a double click on GKredit
  double oldBalance() const { return m_hplama; }

  // Takes the ticket: the code row, the header and with it the lines; the set-up, the caption,
  // the header in edit. The header stays empty when the server has no working row for it. A new
  // ticket takes the location and price level this workstation used last.
  void openTicket(const QString &ticket, bool isNew);

  // The ticket's documents: the invoice, the delivery note and the delivery order.
  TradeDocuments &documents() const { return *m_documents; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Utrans2.cpp
  struct HeaderDefaults {
    QVariant location;
    QString priceLevel;
  };
  HeaderDefaults lastTicketDefaults() const;
  void takeHeaderDefaults(const HeaderDefaults &defaults);
  void createDatasets();
  void createHeader();
  void createLines();
  void createFooter();
  void layOut();
  void createKeys();
  void setCaptionForTicket();

  // Utrans2_header.cpp
  void headerChanged(db::Field &field);
  void contactChanged();
  void amountsChanged();
  void updateInvoiceButton();
  void refreshOldBalance();
  void watchLocationFocus();

  // Utrans2_lines.cpp: what the lines ask of the header
  QVariant lineLocation() const override;
  QVariant lineContact() const override;
  QString linePriceLevel() const override;
  QVariant lineTicketId() const override;
  QVariant lineTicket() const override;
  QVariant lineCodeValue(const QString &column) const override;
  QVariant lineInvoiceType() const override;
  QWidget *locationControl() const override;
  QWidget *contactControl() const override;
  QString contactCaption() const override;
  QWidget *priceLevelControl() const override;
  QString locationText() const override;

  // Utrans2_saving.cpp
  void printDocuments(int tag);
  void refreshAfterPosting();

  TicketWindowHelper *m_ticket;
  ItemLines *m_lines = nullptr;
  std::unique_ptr<TradeDocuments> m_documents;
  ui::ImageComboProperties *m_invoiceTypes;
  QString m_code;
  bool m_saleMode = false;
  bool m_quiet = false;       // the header's reactions wait (a new ticket is loading)
  bool m_idMarker = false;    // the header checks wait (the location change saves it)
  bool m_nilaiMarker = false; // the lines' footer total goes into NILAI
  double m_hplama = 0;
};

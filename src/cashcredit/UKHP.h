// The direct payable and receivable window TFKHP: one amount owed to a supplier (HU) or by a
// customer (PI) on a credit account, with its due date, entered as one record in the server's
// working header under a ticket and posted by the server.
#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

class QPushButton;
class TicketWindowHelper;
class CreditNoteDocument;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class DBDateEdit;
class DBEdit;
class DBNumberEdit;
class GridLookupEdit;
class LookupEdit;
} // namespace ui

class TFKHP;
// Opens the credit window of code HU or PI modally: a new entry when `number` is null, else the
// posted entry of that number. Without a ticket it says "Transaksi tidak di kenal".
void openCreditEntry(const QString &code, const QVariant &number);
// The window on its ticket, ready to be shown; nullptr when the server gave no ticket.
TFKHP *prepareCreditEntry(const QString &code, const QVariant &number, QWidget *parent = nullptr);
// Registers the window for HU and PI with the transaction lists.
void registerCreditWindows();

class TFKHP : public QDialog {
  Q_OBJECT
public:
  explicit TFKHP(const QString &code, QWidget *parent = nullptr);
  ~TFKHP() override;

  TicketWindowHelper &ticketHelper() const { return *m_ticket; }
  QString ticket() const;
  // The working header row of the ticket is there.
  bool hasWorkingRow() const;
  void openTicket(const QString &ticket);

  db::Dataset *TRANSAKSI, *datakode;
  db::DataSource *dsTRANSAKSI;
  ui::GridLookupEdit *eidkontak, *eNOREK, *ePEGAWAI;
  ui::LookupEdit *eREK_KREDIT;
  ui::DBEdit *NOBUKTI, *eketerangan;
  ui::DBDateEdit *ETanggal, *ETEMPO, *ETGTGLDIBUKUKAN;
  ui::DBNumberEdit *ekredit;
  QPushButton *BTSimpan, *btcetak, *BtHpBatal;

  // Tag 1 saves and posts, 2 also prints; the window closes after a posting.
  void save(int tag);
  CreditNoteDocument &document() const { return *m_document; }

protected:
  void closeEvent(class QCloseEvent *event) override;
  void reject() override;

private:
  void createControls();
  void layOut();
  QString m_code;
  TicketWindowHelper *m_ticket;
  std::unique_ptr<CreditNoteDocument> m_document;
};

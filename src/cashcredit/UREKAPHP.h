// The receivables recap TFREKAPHP ("REKAP PIUTANG"), a tab of its own: the contacts who still owe
// something and, for the contact chosen, the credit transactions still open, with the collection
// statement "TAGIHAN PIUTANG" for that contact. Read-only. One per program (FREKAPHP).
#pragma once
#include <QWidget>
#include <memory>

class QPushButton;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
class GridView;
} // namespace ui
namespace report {
class Report;
}

// Shows the recap, made on first use.
QWidget *openReceivablesRecap();
// Registers it as the window TFREKAPHP (the start page's "Tagihan Piutang").
void registerReceivablesRecap();

class TFREKAPHP : public QWidget {
  Q_OBJECT
public:
  explicit TFREKAPHP(QWidget *parent = nullptr);
  ~TFREKAPHP() override;

  db::Dataset *KONTAK, *HUTANGPIUTANG;
  db::DataSource *dsKONTAK, *dsHUTANGPIUTANG;
  ui::GridView *TVK, *TVHP;
  ui::DataGrid *GK, *GHP;
  QPushButton *btCetak;
  // 1: receivables (the account classification of the credit listed).
  int classification() const { return 1; }

  // The statement of the chosen contact, previewed.
  void print();
  report::Report &statement() const { return *m_statement; }

private:
  void declareStatement();
  std::unique_ptr<report::Report> m_statement;
};

// The daily cash report TFLHarian ("Laporan  Buku Kas "), a tab of its own named FLAPKASHARIAN:
// the cash book of one cash or bank account for a period, with its opening balance and running
// balance, the cash receipts and payments of the period and the movements per salesperson or
// division, previewed inside the window; and the deposit voucher of one salesperson or division
// ("Bukti Setoran Sales / Devisi"), full or on the right or left half of the form.
#pragma once
#include <QDate>
#include <QWidget>
#include <memory>

class QPushButton;
class QToolButton;
namespace db {
class Dataset;
}
namespace report {
class PreviewWidget;
class Report;
} // namespace report
namespace ui {
class DBDateEdit;
class GridLookupEdit;
} // namespace ui

// Finds or makes the window, shows it as a tab and runs the report.
QWidget *openDailyCashReport();
// Registers it as the window TFLHarian (the command "Laporan Kas Kecil Harian").
void registerDailyCashReport();

class TFLHarian : public QWidget {
  Q_OBJECT
public:
  explicit TFLHarian(QWidget *parent = nullptr);
  ~TFLHarian() override;

  ui::GridLookupEdit *eKas, *ePegawai;
  ui::DBDateEdit *TG1, *TG2;
  QPushButton *btRefresh;
  QToolButton *BTPENUH;
  // The cash book (FRKAS), the cash receipts and payments (FRKASKECIL), the movements by
  // division (FRKASDEVISI) and those of one division (FRKASPERDEVISI).
  db::Dataset *Q1, *KASKECIL, *KASDEVISI, *KASPERDEV;
  report::PreviewWidget *Rep1Preview;

  // The day both dates start on: today, or Saturday when today is a Sunday.
  static QDate startDay(const QDate &today);
  // "Periode : dd/MM/yy s/d dd/MM/yy", or for one day "Periode : <weekday>, dd/MM/yyyy".
  static QString periodText(const QDate &first, const QDate &last);

  // "Refresh" (tag 1): the three queries of the account and period, previewed in the window.
  void btRefreshClick(int tag = 1);
  // A deposit voucher by tag: 2 full, 3 right half, 4 left half; other tags print nothing.
  // The voucher's preview is shown (modally, through the program's runner).
  void CetakBuktiPenuh1Click(int tag);

  report::Report &Rep1() const { return *m_rep1; }
  report::Report &REPPERDEV() const { return *m_full; }
  report::Report &REPkanan() const { return *m_right; }
  report::Report &REPKiri() const { return *m_left; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void declareCashBook();
  void declareVoucher(report::Report &r, double x, double width);
  void setPeriodParams(db::Dataset &q) const;
  QString accountText() const;
  std::unique_ptr<report::Report> m_rep1, m_full, m_right, m_left;
};

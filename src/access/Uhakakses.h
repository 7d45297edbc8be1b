// The access-rights window TFHakAkses ("Pengaturan Data Operator dan Hak Akses"): the menu and
// report templates of each operator type (menutemplate, laporantemplate) filled from the menu and
// report catalogues, and the operators with their types. Every change stays in the window's
// caches until Simpan writes all of them in one transaction; closing otherwise writes nothing.
//
// The template shown is the one named in CBMTemplate, for the page shown ("Akses Menu" or "Akses
// Laporan"). Showing another (another name or page) first settles the changes of the one shown:
// the operator is asked whether to save them, else they are dropped. A name typed for the first
// time joins the name list as soon as it has a row.
//
//   openAccessRights();
#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
class GridView;
} // namespace ui

void openAccessRights();

class TFHakAkses : public QDialog {
  Q_OBJECT
public:
  explicit TFHakAkses(QWidget *parent = nullptr);
  ~TFHakAkses() override;

  QComboBox *CBMTemplate, *CBSERVER;
  QTabWidget *PAGE1;
  QWidget *tabmenu, *tabLaporan, *TabTemplate;
  QWidget *PNAV;
  QPushButton *btTAMBAH1, *btTAMBAH2; // "<" (tag 1) and "<<" (tag 2)
  QPushButton *bt1;                   // Simpan
  db::Dataset *MENU, *MTemplate, *LAPORAN, *LTemplate, *DOPERATOR;
  db::DataSource *dsOperator;
  ui::GridView *GTempate, *GMenu, *GLTemplate, *GLap, *Gopr;
  ui::DataGrid *cxTemplate, *cxMenu, *cxLTemplate, *cxLap, *cxOperator;

  void CBMTemplateChange();
  void PAGE1Change();
  void btTAMBAHClick(int tag);
  void bt1Click();
  // The operator dialog on the operator list's current row.
  void openOperator();
  // The template names of the list, in order.
  QStringList templateNames() const;

private:
  void fillTemplateNames();
  void addTemplateName(const QString &name);
  QString templateName() const;
  // The template dataset of the page shown; nullptr on the operators' page.
  db::Dataset *shownTemplate() const;
  void loadTemplate(db::Dataset &tpl);
  // Asks what to do with the changes of a template about to be read again; false: keep it.
  bool settleChanges(db::Dataset &tpl);
  void addMenuEntries(bool all);
  void addReports(bool all);
  void fillMenuRow(int menuRow);
  void fillReportRow(int reportRow);
  void commitGrids();

  QWidget *m_menuNav = nullptr, *m_reportNav = nullptr; // where PNAV stands on each page
  bool m_filling = false; // the fill marker: while the names are filled, no template is read
};

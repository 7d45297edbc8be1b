// Export of a grid view as the operator sees it, to an Excel workbook (XLSX) or a CSV file: the
// visible columns in their order with their captions (and the band captions above them), the
// rows as filtered and sorted (grouped rows in their groups' order), and the footer summaries.
// In the workbook numbers and dates are cells of their kind, formatted by the columns' display
// patterns; texts the lists show in place of a value (look-ups, image combos) go as shown.
//
// CSV follows the program's regional settings, as a spreadsheet set to Indonesian reads it:
// ";" between fields, decimal comma without grouping, dates dd/MM/yyyy, UTF-8 with a byte-order
// mark, CRLF between rows; a field holding ";", a quote or a line break is quoted.
//
//   ui::GridExport exp(*grid->view());
//   exp.onProgress = [&](int done, int total) { bar.setValue(done); return !cancelled; };
//   if (!exp.writeXlsx(path, &error)) ...
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

class DataGrid;
class GridView;

class GridExport {
public:
  enum Format { Xlsx, Csv };

  // A list still coming from the server (opened streamed) is read to its end first.
  explicit GridExport(const GridView &view);

  // Called every few hundred rows and at the end; returning false stops the export, which then
  // leaves no file behind.
  std::function<bool(int done, int total)> onProgress;
  // The list's name: the workbook's sheet is called so.
  QString name;

  bool write(Format format, const QString &path, QString *error = nullptr);
  bool writeXlsx(const QString &path, QString *error = nullptr);
  bool writeCsv(const QString &path, QString *error = nullptr);

  int rowCount() const; // data rows exported

private:
  const GridView &m_view;
};

// An Excel number format for a display pattern of the program ("#0,.##" -> "#,##0.##"); `whole`
// gives the form for a value without decimals where the pattern's decimals are optional ("#0,.##"
// -> "#,##0"), since a spreadsheet would show a lone decimal sign there.
QString excelNumberFormat(const QString &pattern, bool whole = false);
// An Excel date format for a date-time display pattern ("dd/MM/yyyy HH:mm" -> "dd/mm/yyyy hh:mm").
QString excelDateFormat(const QString &pattern);

// What the grid's menu and the print preview run: asks for the file, exports with a progress
// bar for long lists, and tells the operator the outcome.
void exportGridAsked(const GridView &view, GridExport::Format format, const QString &name,
                     QWidget *parent);
// The same for the view a grid shows, named after its window; what a list's print preview is
// given (report::OutputOptions::exportList) to export the printed list.
void exportGridAsked(DataGrid &grid, GridExport::Format format, QWidget *parent);
std::function<void(bool excel, QWidget *parent)> gridExporter(DataGrid &grid);

} // namespace ui

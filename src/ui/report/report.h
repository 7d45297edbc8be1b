// A banded report as a window holds it: the design (pages, bands, named objects), the datasets
// bound to it by name, and where it goes (printer, PDF, dot-matrix text, preview).
//
//   report::Report rep("rep");
//   auto &page = rep.page();
//   page.setup() = report::PageSetup::halfPageForm();
//   page.pageHeader(30).addText("PERUSAHAAN", {0, 0, 90, 5}, "").setBold();
//   auto &rows = page.addData("MasterData1", "DSDATA", 4.2);
//   rows.header(5).addText({0, 0, 8, 5}, "No.");
//   rows.addText({0, 0, 8, 4.2}, "[Line#] ").alignRight();
//   rep.bind("DSDATA", lines);                // the window's dataset
//   rep.setText("PERUSAHAAN", companyName);   // only when the template has the object
//   report::showPreview(rep, this);           // or rep.print(), rep.savePdf(path), rep.printText()
#pragma once
#include "ui/report/reportdata.h"
#include "ui/report/reportexpression.h"
#include "ui/report/reportmodel.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpages.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QVariant>

namespace db {
class Dataset;
}

namespace report {

class Report {
public:
  explicit Report(const QString &name = QString());
  Report(const Report &) = delete;
  Report &operator=(const Report &) = delete;

  const QString &name() const { return m_name; }

  // The first design page is made on first use.
  Page &page(int index = 0);
  Page &addPage();
  int designPageCount() const { return int(m_pages.size()); }
  const std::vector<std::unique_ptr<Page>> &pages() const { return m_pages; }

  // Objects without a font of their own use this one.
  const QFont &font() const { return m_font; }
  void setFont(const QFont &font) { m_font = font; }

  // Datasets by the names the texts use (case-insensitive). The first form does not take
  // ownership: the window's dataset outlives its report.
  void bind(const QString &name, const DataSource *source);
  void bind(const QString &name, std::shared_ptr<const DataSource> source);
  // A window's dataset, read as it shows its rows (filter, current row, the row being edited).
  void bind(const QString &name, const db::Dataset &dataset);
  const DataSource *source(const QString &name) const;

  // Values for <Name> in texts, beside Page#, TotalPages#, Line#, Date, Time.
  void setVariable(const QString &name, const QVariant &value);
  QVariant variable(const QString &name) const;
  bool hasVariable(const QString &name) const;

  // Found by name, case-insensitive, across all pages; null when the report has none.
  Object *findObject(const QString &name) const;
  Text *findText(const QString &name) const;
  Band *findBand(const QString &name) const;
  // Sets the text of the named text object when the report has one; false otherwise.
  bool setText(const QString &objectName, const QString &text);

  // [Date], [Time] and the print stamp; the moment of preparing unless fixed here.
  void setPrintTime(const QDateTime &time) { m_printTime = time; }
  QDateTime printTime() const { return m_printTime; }

  OutputOptions &output() { return m_output; }
  const OutputOptions &output() const { return m_output; }

  // One layout pass over the bound data; throws ReportError for a broken template.
  PreparedReport prepare() const;
  // The same for callers that must not throw (slots): false with the reason instead.
  bool prepare(PreparedReport &pages, QString *error) const;

  // Prepare and send. Each returns false with a message for the operator on failure.
  bool savePdf(const QString &path, QString *error = nullptr) const;
  bool print(QString *error = nullptr) const;
  bool saveText(const QString &path, QString *error = nullptr) const;
  bool printText(QString *error = nullptr) const;

private:
  QString m_name;
  std::vector<std::unique_ptr<Page>> m_pages;
  QFont m_font;
  QHash<QString, const DataSource *> m_sources;
  QHash<QString, std::shared_ptr<const DataSource>> m_owned;
  QHash<QString, QVariant> m_variables;
  QDateTime m_printTime;
  OutputOptions m_output;
};

} // namespace report

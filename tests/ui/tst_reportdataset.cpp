// A window's own datasets bound to its report: the rows they show, their current row, the row
// being edited.
#include "db/dataset.h"
#include "ui/report/report.h"

#include <QLocale>
#include <QTest>

using namespace report;
using db::Dataset;
using db::FieldType;

namespace {

void addLine(Dataset &ds, const QString &kode, double qty, double total) {
  ds.append();
  ds.setValue("KODE", kode);
  ds.setValue("QTYNOTA", qty);
  ds.setValue("TOTAL", total);
  ds.post();
}

} // namespace

class ReportDatasetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }

  void reportReadsTheDatasetsAsTheWindowShowsThem() {
    Dataset header(nullptr, "DSDATAT");
    header.addField("NOBUKTI", FieldType::String, 20);
    header.open();
    for (const char *n : {"PJ.0001", "PJ.0002", "PJ.0003"}) {
      header.append();
      header.setValue("NOBUKTI", QString::fromLatin1(n));
      header.post();
    }
    header.moveTo(1);

    Dataset lines(nullptr, "DSDATA");
    lines.addField("KODE", FieldType::String, 20);
    lines.addField("QTYNOTA", FieldType::Float);
    lines.addField("TOTAL", FieldType::Decimal, 18, 2);
    lines.open();
    addLine(lines, "A1", 2, 1000);
    addLine(lines, "B2", 0, 500);
    addLine(lines, "C3", 1, 250.5);

    Report rep("rep");
    Page &page = rep.page();
    page.setSize(208, 140).setMargins(6, 5, 5, 5);
    page.pageHeader(6).addText({0, 0, 100, 6}, "NO. FAKTUR : [DSDATAT.\"NOBUKTI\"]");
    DataBand &rows = page.addData("MasterData1", "DSDATA", 5);
    rows.addText({0, 0, 100, 5}, "[Line#] [DSDATA.\"KODE\"] [DSDATA.\"TOTAL\"]").setDisplayFormat("#0,.#");
    page.pageFooter(5).addText({0, 0, 100, 5}, "TOTAL [SUM(<DSDATA.\"TOTAL\">,MasterData1)]")
        .setDisplayFormat("#0,.#");
    rep.bind("DSDATAT", header);
    rep.bind("dsdata", lines);

    // The lines' filter of the print: a line of quantity 0 does not print.
    lines.setFilterText("QTYNOTA <> 0 and QTYNOTA is not null");
    lines.setFiltered(true);
    QCOMPARE(rep.prepare().pageTexts(0),
             QStringList({"NO. FAKTUR : PJ.0002", "1 A1 1.000", "2 C3 250,5", "TOTAL 1.250,5"}));

    // A line being edited prints with its edited value; the filter switched off shows all.
    lines.setFiltered(false);
    lines.moveTo(1);
    lines.edit();
    lines.setValue("TOTAL", 600.0);
    QCOMPARE(rep.prepare().pageTexts(0),
             QStringList({"NO. FAKTUR : PJ.0002", "1 A1 1.000", "2 B2 600", "3 C3 250,5",
                          "TOTAL 1.850,5"}));
    lines.cancel();

    // A closed dataset prints no rows.
    lines.close();
    QCOMPARE(rep.prepare().pageTexts(0), QStringList({"NO. FAKTUR : PJ.0002", "TOTAL 0"}));
  }
};

QTEST_MAIN(ReportDatasetTest)
#include "tst_reportdataset.moc"

// The stored reports: the module's LAPORAN and the developer's report editor page "Editor
// Laporan". The report menu itself belongs to the main window (reportMenuStep).
#include "dataservices/udm.h"

#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void TDM::createReportEditor() {
  LAPORAN =
      sharedDataset(QStringLiteral("LAPORAN"), QStringLiteral("select * from laporan") + u'\n' +
                                                   QStringLiteral("order by tipe, subtipe, urut"));
  // Edits are held in the dataset's cache and written to the laporan table only when applyUpdates
  // runs, which the handlers below do after each post and delete.
  LAPORAN->setUpdateTable(QStringLiteral("laporan"));
  LAPORAN->setCachedUpdates(true);
  LAPORAN->setFilterCaseInsensitive(true);
  bindCommonRules(*LAPORAN);
  // Every change reaches the server at once: the menus of other workstations read it.
  LAPORAN->afterPost.add([](db::Dataset &d) { d.applyUpdates(); });
  // Deleting first asks for the supervisor code through DATAbdelete; a refusal throws Abort and
  // the row stays.
  LAPORAN->beforeDelete.add([this](db::Dataset &d) { DATAbdelete(d); });
  LAPORAN->afterDelete.add([](db::Dataset &d) { d.applyUpdates(); });
  LAPORAN->onNewRecord.add([this](db::Dataset &d) {
    // A new row's ID is the highest id in laporan plus one, or 1 when the table has none: with 17
    // as the highest, the new row gets 18. nextId lowercases the name before building the
    // statement.
    d.setValue(QStringLiteral("ID"), nextId(QStringLiteral("LAPORAN")));
  });

  TABLAP = new QWidget;
  TABLAP->setObjectName(QStringLiteral("TABLAP"));
  auto *dsLaporan = new db::DataSource(QStringLiteral("dsLaporan"), LAPORAN, TABLAP);
  GLap = new ui::GridView(QStringLiteral("GLap"), dsLaporan, TABLAP);
  GLap->setBanded(true);
  GLap->setAlwaysExpandGroups(true);
  GLap->setNavigatorVisible(true);
  GLap->setAppendingAllowed(true);
  GLap->addBand(QStringLiteral("Laporan"));
  // TIPE and SUBTIPE are hidden because the grid groups by them further down, so they show as
  // group rows instead.
  GLap->addColumn(QStringLiteral("TIPE"), QStringLiteral("Tipe"), ui::Hidden);
  GLap->addColumn(QStringLiteral("SUBTIPE"), QStringLiteral("Sub Tipe"), ui::Hidden);
  GLap->addColumn(QStringLiteral("ID"), QStringLiteral("#"))->setWidth(40);
  GLap->addColumn(QStringLiteral("JUDUL"), QStringLiteral("Judul"))->setWidth(240);
  ui::GridColumn *isi = GLap->addColumn(QStringLiteral("ISI"), QStringLiteral("Query"));
  isi->setWidth(420);
  isi->setProperties(ExMemo);
  GLap->addColumn(QStringLiteral("PARAM"), QStringLiteral("Parameter"))->setWidth(200);
  GLap->addBand(QStringLiteral("Hak Akses"));
  // Each pair is a field name and its caption; every one becomes a checkbox column in the "Hak
  // Akses" band.
  const std::pair<const char *, const char *> roles[] = {{"PD", "Produksi"},
                                                         {"MK", "Marketing"},
                                                         {"AD", "Administrasi"},
                                                         {"SP", "Supervisor"},
                                                         {"KSR", "Kasir"}};
  for (const auto &[field, caption] : roles) {
    ui::GridColumn *c =
        GLap->addColumn(QString::fromLatin1(field), QString::fromLatin1(caption),
                        field == std::string_view("PD") ? ui::Hidden : ui::ColumnFlags());
    c->setProperties(ExCek);
    c->setWidth(88);
  }
  // TIPE is the outer grouping level and SUBTIPE the inner one, the same order the statement sorts
  // by.
  GLap->groupBy(GLap->columnByFieldName(QStringLiteral("TIPE")), 0);
  GLap->groupBy(GLap->columnByFieldName(QStringLiteral("SUBTIPE")), 1);
  cxGridLap = new ui::DataGrid(QStringLiteral("cxGridLap"), GLap, TABLAP);

  sSpeedButton2 = new QPushButton(QStringLiteral("Refresh menu"), TABLAP);
  sSpeedButton2->setObjectName(QStringLiteral("sSpeedButton2"));
  sSpeedButton2->setAutoDefault(false);
  connect(sSpeedButton2, &QPushButton::clicked, this, ui::guarded([this] {
            // The row still being typed is saved first: rebuilding the menu reopens the reports.
            cxGridLap->commitEditor();
            if (LAPORAN->isEditing())
              LAPORAN->post();
            // The menu step is set from outside; when it is empty, the click only saves the row.
            if (reportMenuStep)
              reportMenuStep();
          }));

  auto *top = new QHBoxLayout;
  top->addWidget(sSpeedButton2);
  top->addStretch(1);
  auto *layout = new QVBoxLayout(TABLAP);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addWidget(cxGridLap, 1);
}

// The master data editor's workstation page: the rows of `klien` (workstation code and computer
// name) and the choice of this computer's row.
#include "masterdata/UEDATA.h"

#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/guard.h"
#include "ui/statusline.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

// Both edits and the grid share dsklien, so moving to a row in the grid is what the two edits show
// and change. The page is handed to addPage together with its prepare hook and its dataset name.
void TFEDATA::createWorkstationPage() {
  tabPC = new QWidget;
  tabPC->setObjectName(QStringLiteral("tabPC"));
  dsklien = new db::DataSource(QStringLiteral("dsklien"), nullptr, this);

  EKLIEN = new ui::DBEdit(QStringLiteral("EKLIEN"), tabPC);
  EKLIEN->bind(dsklien, QStringLiteral("KLIEN"));
  ENAMAPC = new ui::DBEdit(QStringLiteral("ENAMAPC"), tabPC);
  ENAMAPC->bind(dsklien, QStringLiteral("NAMA"));
  auto *form = new QFormLayout;
  for (const auto &[edit, caption] :
       {std::pair{EKLIEN, "&Kode :"}, std::pair{ENAMAPC, "&Nama PC :"}}) {
    auto *label = new QLabel(QString::fromUtf8(caption), tabPC);
    label->setBuddy(edit);
    form->addRow(label, edit);
  }

  GPC = new ui::GridView(QStringLiteral("GPC"), dsklien, tabPC);
  // Rows cannot be changed inside the grid. The code and the name are changed in the two edits
  // above it, and the name is also set by a double-click.
  GPC->setEditingAllowed(false);
  GPC->addColumn(QStringLiteral("ID"), QStringLiteral("ID"), ui::ReadOnly)->setWidth(40);
  GPC->addColumn(QStringLiteral("KLIEN"), QStringLiteral("KODE"), ui::ReadOnly)->setWidth(70);
  GPC->addColumn(QStringLiteral("NAMA"), QStringLiteral("NAMA"), ui::ReadOnly)->setWidth(180);
  cxGridPC = new ui::DataGrid(QStringLiteral("cxGridPC"), GPC, tabPC);
  // ui::guarded wraps the handler, so the double-click goes through the same wrapper as the other
  // signal handlers here.
  connect(cxGridPC, &ui::DataGrid::cellDoubleClicked, this,
          ui::guarded([this] { GPCCellDblClick(); }));

  auto *layout = new QVBoxLayout(tabPC);
  layout->addLayout(form);
  layout->addWidget(cxGridPC, 1);

  Page page;
  page.widget = tabPC;
  page.caption = QStringLiteral("tabPC");
  page.size = QSize(345, 511);
  // The page names the KLIEN dataset and hands over dsklien as its source, together with the
  // caption and the 345×511 size.
  page.datasets = {QStringLiteral("KLIEN")};
  page.source = dsklien;
  // The code may always be typed here: a workstation's code is what it is known by.
  page.prepare = [this] { EKLIEN->setEnabled(true); };
  addPage(std::move(page));
}

// A double-click writes the text of status-line panel 3 into the current row's Nama, posts the row
// and closes the editor as accepted. With no dataset or no rows, nothing is written and the dialog
// stays open.
void TFEDATA::GPCCellDblClick() {
  db::Dataset *workstations = dsklien->dataset();
  if (!workstations || workstations->isEmpty())
    return;
  workstations->edit();
  workstations->setValue(QStringLiteral("Nama"), ui::StatusLine::instance().text(3));
  workstations->post();
  // The dialog is closed only after post returns, so the row is written before done hands Accepted
  // back.
  done(QDialog::Accepted);
}

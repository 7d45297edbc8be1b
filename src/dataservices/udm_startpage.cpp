// The start page's three preparation steps, run by start-up after login: the setting step, the
// dashboard step and the master-data step.
#include "dataservices/udm.h"

#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/statusline.h"

#include <QCoreApplication>

void TDM::settingStep() {
  // Fills the item attribute lists of the item editor; they join here with the shared lookups.
}

void TDM::dashboardStep() {
  showStatus(QStringLiteral("Menyiapkan Data Dashboard"));
  // The dashboard's queries, in this order, as far as the module has them; their date is TGLLAP.
  for (const char *name : {"AA", "CC", "A_PIUTANG", "DATAPIUTANG", "DATAHUTANG", "DANAKAS"})
    if (db::Dataset *query = dataset(QString::fromLatin1(name)))
      prepareQuery(*query);
  showStatus(QStringLiteral("Dashboard Siap"));
}

void TDM::masterDataStep() {
  // The region tables load from their files first, once the region data is part of the module.
  server.connectUntilConnected();
  if (menuStep)
    ui::guard(menuStep); // whatever happens to the menus, the step goes on
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  showStatus(QStringLiteral("Menyiapkan Master Data"));
  for (const char *name :
       {"MPROVINSI", "MKABUPATEN", "MKECAMATAN", "MDESA", "MDESAALL", "DATAKODE", "GOLBARANG",
        "barangsatuan", "SATUAN", "BARANG", "stok", "LOKASI", "VLOKASI", "REKENING", "REKKAS",
        "REKKASOPR", "REKHUTANG", "REKPIUTANG", "KONTAK", "PEGAWAI", "SUPPLIER", "CUSTOMER"})
    if (db::Dataset *ds = dataset(QString::fromLatin1(name)))
      prepareDataset(*ds);
  if (!oprkey.isActive())
    oprkey.open();

  // The workstation: found by the computer name in status panel 3.
  const QString computer = ui::StatusLine::instance().text(3);
  db::Dataset *klien = dataset(QStringLiteral("KLIEN"));
  std::unique_ptr<db::Dataset> ownList; // until the module keeps the shared list itself
  if (!klien) {
    ownList = std::make_unique<db::Dataset>(&server, QStringLiteral("KLIEN"),
                                            QStringLiteral("Select * from klien"));
    klien = ownList.get();
  }
  prepareDataset(*klien);
  if (klien->locate(QStringLiteral("NAMA"), computer))
    EPC = klien->value(QStringLiteral("KLIEN")).toString();
  // An unknown computer gets the workstation page of the master data editor here, once the
  // editor has it; until then the workstation keeps the code of its settings.

  PC.close();
  PC.setParam(QStringLiteral("KLIEN"), isDeveloper() ? QStringLiteral("K00") : EPC);
  prepareDataset(PC);
  if (PC.isEmpty()) {
    ui::showMessage(QStringLiteral("Klien PC tidak di kenali server"));
    if (QWidget *main = window(); main != this)
      main->close(); // the program ends
    return;
  }
  EPC = PC.value(QStringLiteral("Klien")).toString();

  showStatus(QStringLiteral("Selesai"));
  if (auto *toolbar = findChild<QWidget *>(QStringLiteral("tbutama")))
    toolbar->setEnabled(true);
  if (QWidget *main = window(); main != this)
    main->setEnabled(true);
}

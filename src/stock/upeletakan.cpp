/*
 * Builds the rack placement window as three grids side by side: locations lead racks, and racks
 * lead the items placed on them, each linked through a master field. Locations belong to the data
 * module and can only be browsed, while racks and placements are edited in place. Before a rack
 * posts, its ID is rebuilt from the current location and its trimmed name. A placement takes its
 * rack's ID when it posts, so the rack must already be saved. Only one such window is open at a
 * time, and a second call brings the open one forward.
 */
#include "stock/upeletakan.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("FORMRAK");

// Renaming a rack moves its placements in the same statement, so neither goes without the other.
const QString RackUpdate =
    QStringLiteral("update RAK r left join PELETAKAN p on p.ID = r.ID\n"
                   "set p.ID = :ID, r.ID = :ID, r.LOKASI = :LOKASI, r.KODE = :KODE\n"
                   "where r.ID = :OLD_ID");
// The left join lets a rack with no placements still be deleted. Any placements that share its ID
// go in the same statement.
const QString RackDelete = QStringLiteral(
    "delete r, p from RAK r left join PELETAKAN p on p.ID = r.ID where r.ID = :OLD_ID");

QLabel *caption(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  QFont bold = l->font();
  bold.setBold(true);
  l->setFont(bold);
  return l;
}

} // namespace

QWidget *openRackPlacement() {
  // The window is found by its object name and type. An open one is handed to the tab host again
  // instead of building a second one.
  if (QWidget *open = ui::findOpenWindow(WindowName, &TFRAK::staticMetaObject)) {
    ui::attachTab(open);
    return open;
  }
  auto *w = new TFRAK;
  w->setObjectName(WindowName);
  // Closing the tab deletes the window, along with the datasets and grids parented to it.
  w->setAttribute(Qt::WA_DeleteOnClose);
  ui::attachTab(w);
  return w;
}

TFRAK::TFRAK(QWidget *parent) : QWidget(parent) {
  TDM *dm = DM();
  setWindowTitle(QStringLiteral("Penempatan Rak"));
  db::Dataset *locations = dm->LOKASI;
  // The locations and items belong to the data module and are prepared before the grids read them.
  // BARANG may be absent, and it is skipped then.
  dm->prepareDataset(*locations);
  if (dm->BARANG)
    dm->prepareDataset(*dm->BARANG);

  // The :KODE parameter is filled from the current location's KODE by the master link set below.
  RAK = new db::Dataset(&dm->server, QStringLiteral("RAK"),
                        QStringLiteral("Select * from RAK where LOKASI=:KODE order by KODE"), this);
  RAK->setUpdateTable(QStringLiteral("rak"), {QStringLiteral("ID")});
  // The update and delete find the row by :OLD_ID, the key before the edit, because a rename
  // changes ID itself.
  RAK->setStatement(db::Dataset::Statement::Update, RackUpdate);
  RAK->setStatement(db::Dataset::Statement::Delete, RackDelete);
  RAK->setMaster(locations, {{QStringLiteral("KODE"), QStringLiteral("KODE")}});
  PELETAKAN = new db::Dataset(&dm->server, QStringLiteral("PELETAKAN"),
                              QStringLiteral("Select * from PELETAKAN where ID=:ID"), this);
  // Placements are written by rack ID and item code together.
  PELETAKAN->setUpdateTable(QStringLiteral("peletakan"),
                            {QStringLiteral("ID"), QStringLiteral("KODE")});
  // Shows only the placements whose ID equals the current rack's ID.
  PELETAKAN->setMaster(RAK, {{QStringLiteral("ID"), QStringLiteral("ID")}});
  // The racks read again for another location close the items of the rack left: they open again
  // on the racks' current one.
  RAK->afterOpen.add([this](db::Dataset &) {
    if (!PELETAKAN->isActive())
      PELETAKAN->open();
  });
  RAK->beforePost.add([this](db::Dataset &) { rackBeforePost(); });
  RAK->beforeDelete.add([this](db::Dataset &) { rackBeforeDelete(); });
  PELETAKAN->beforePost.add([this](db::Dataset &) { placementBeforePost(); });

  auto *dsLokasi = new db::DataSource(QStringLiteral("dsLokasi"), locations, this);
  GLokasiView = new ui::GridView(QStringLiteral("GLokasiView"), dsLokasi, this);
  GLokasiView->setEditingAllowed(false);
  GLokasiView->addColumn(QStringLiteral("KODE"), QStringLiteral("Lokasi"))->setWidth(120);
  GLokasiView->addColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif"))
      ->setProperties(dm->ExCek);
  GLokasi = new ui::DataGrid(QStringLiteral("GLokasi"), GLokasiView, this);

  GRakView = new ui::GridView(QStringLiteral("GRakView"),
                              new db::DataSource(QStringLiteral("dsRak"), RAK, this), this);
  GRakView->setAppendingAllowed(true);
  GRakView->setNavigatorVisible(true);
  GRakView->setProperty("deletingConfirmation", false); // the rack's own question
  // ID and LOKASI stay hidden because rackBeforePost fills both from the typed name and the
  // current location.
  GRakView->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  GRakView->addColumn(QStringLiteral("LOKASI"), QString(), ui::Hidden);
  GRakView->addColumn(QStringLiteral("KODE"), QStringLiteral("Rak"))->setWidth(120);
  GRak = new ui::DataGrid(QStringLiteral("GRak"), GRakView, this);

  // Items are placed by their code, as the table keeps them.
  m_items = new ui::LookupProperties(QStringLiteral("ExBarangKodeRak"), dm->BARANG,
                                     QStringLiteral("KODE"),
                                     {QStringLiteral("KODE"), QStringLiteral("NAMA")}, this);
  GDView =
      new ui::GridView(QStringLiteral("GDView"),
                       new db::DataSource(QStringLiteral("dsPeletakan"), PELETAKAN, this), this);
  GDView->setAppendingAllowed(true);
  GDView->setNavigatorVisible(true);
  GDView->setProperty("deletingConfirmation", true);
  GDView->addColumn(QStringLiteral("ID"), QStringLiteral("Id"), ui::Hidden);
  GDView->addColumn(QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(120);
  ui::GridColumn *name =
      GDView->addColumn(QStringLiteral("NAMA"), QStringLiteral("Nama"), ui::ReadOnly);
  name->setWidth(300);
  // The name is not a column of PELETAKAN: each row's code is looked up in the items. The value is
  // empty while the items are not open or the code column is missing.
  name->setValueProvider([this](int record) -> QVariant {
    db::Dataset *items = DM()->BARANG;
    const db::Field *code = PELETAKAN->findField(QStringLiteral("KODE"));
    if (!items || !items->isActive() || !code)
      return QVariant();
    return items->lookup(QStringLiteral("KODE"), {PELETAKAN->valueAt(record, code->index())},
                         QStringLiteral("NAMA"));
  });
  GD = new ui::DataGrid(QStringLiteral("GD"), GDView, this);
  GDView->columnByFieldName(QStringLiteral("KODE"))->setProperties(m_items);

  auto *root = new QHBoxLayout(this);
  // Each column is a bold caption over its grid. The items get a stretch of 3 against 1 for each
  // of the other two.
  auto column = [this, root](const QString &title, QWidget *grid, int stretch) {
    auto *box = new QVBoxLayout;
    box->addWidget(caption(title, this));
    box->addWidget(grid, 1);
    root->addLayout(box, stretch);
  };
  column(QStringLiteral("Lokasi"), GLokasi, 1);
  column(QStringLiteral("Rak"), GRak, 1);
  column(QStringLiteral("Barang"), GD, 3);

  ui::guard([this] {
    // The racks open first so their location parameter is set, and the placements then follow the
    // current rack.
    RAK->open();
    PELETAKAN->open();
  });
}

TFRAK::~TFRAK() {
  // The locations are the data module's: they stop leading the racks.
  RAK->setMaster(nullptr);
}

void TFRAK::rackBeforePost() {
  // A name that is empty after trimming is refused at the rack grid.
  const QString name = RAK->value(QStringLiteral("KODE")).toString().trimmed();
  if (name.isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Nama rak belum diisi!"), GRak);
  const QString location = DM()->LOKASI->value(QStringLiteral("KODE")).toString();
  RAK->setValue(QStringLiteral("KODE"), name);
  RAK->setValue(QStringLiteral("LOKASI"), location);
  // Rack A1 at location GD gets the ID GD.A1, so renaming a rack changes its ID, and the update
  // statement carries that ID to its placements.
  RAK->setValue(QStringLiteral("ID"), QString(location + u'.' + name));
}

void TFRAK::rackBeforeDelete() {
  // Counts only the placements read for the current rack, or zero when they are not open, and it
  // only shapes the question. For example, rack A1 with 3 items asks "Hapus rak A1 beserta 3
  // barang yang diletakkan di sana?".
  const int placed = PELETAKAN->isActive() ? PELETAKAN->rowCount() : 0;
  QString question = QStringLiteral("Hapus rak ") + RAK->value(QStringLiteral("KODE")).toString();
  if (placed > 0)
    question += QStringLiteral(" beserta %1 barang yang diletakkan di sana").arg(placed);
  // Declining throws db::Abort, which stops the delete. The rack grid's own confirmation is off,
  // so this is the only question asked.
  if (!ui::confirm(question + QStringLiteral("?")))
    throw db::Abort();
}

void TFRAK::placementBeforePost() {
  // A placement needs a saved rack. The post is refused when no rack is current, when the rack is
  // still being edited and its ID not yet rebuilt, or when its ID is blank.
  if (!RAK->isActive() || RAK->currentRow() < 0 || RAK->isEditing() ||
      TicketWindowHelper::isBlank(RAK->value(QStringLiteral("ID"))))
    TicketWindowHelper::refuse(QStringLiteral("Rak belum dipilih!"), GRak);
  if (TicketWindowHelper::isBlank(PELETAKAN->value(QStringLiteral("KODE"))))
    TicketWindowHelper::refuse(QStringLiteral("Kode barang belum diisi!"), GD);
  // Overwrites whatever ID the placement held, so it joins the rack it is shown under.
  PELETAKAN->setValue(QStringLiteral("ID"), RAK->value(QStringLiteral("ID")));
}

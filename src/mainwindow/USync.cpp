/*
 * Shows the state of each database node that cluster::nodeStates reports for the data module's
 * server, in a read-only grid over an in-memory dataset, with a summary line above it. refresh
 * asks the nodes, rebuilds the rows and rewrites the summary. The reload button calls it, and so
 * does openDatabaseSync on every opening.
 */
#include "mainwindow/USync.h"

#include "dataservices/clusterstatus.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFSync::TFSync(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TFSync"));
  setWindowTitle(QStringLiteral("Database Sync"));
  auto *layout = new QVBoxLayout(this);
  lRingkasan = new QLabel(this);
  lRingkasan->setObjectName(QStringLiteral("lRingkasan"));
  lRingkasan->setWordWrap(true);
  layout->addWidget(lRingkasan);

  // An in-memory dataset with four fields, opened and then made read-only so the grid cannot edit
  // it. refresh lifts the read-only flag only while it rebuilds the rows.
  NODES = new db::Dataset(nullptr, QStringLiteral("NODES"), QString(), this);
  NODES->addField(QStringLiteral("NODE"), db::FieldType::String, 120);
  NODES->addField(QStringLiteral("STATUS"), db::FieldType::String, 200);
  NODES->addField(QStringLiteral("UKURAN"), db::FieldType::Integer);
  NODES->addField(QStringLiteral("DIPAKAI"), db::FieldType::String, 40);
  NODES->open();
  NODES->setReadOnly(true);
  dsNodes = new db::DataSource(QStringLiteral("dsNodes"), NODES, this);
  TVNodes = new ui::GridView(QStringLiteral("TVNodes"), dsNodes, this);
  TVNodes->setGroupByBox(false);
  TVNodes->setFindPanelVisible(false);
  TVNodes->addColumn(QStringLiteral("NODE"), QStringLiteral("Node"))->setWidth(200);
  TVNodes->addColumn(QStringLiteral("STATUS"), QStringLiteral("Status"))->setWidth(320);
  TVNodes->addColumn(QStringLiteral("UKURAN"), QStringLiteral("Jumlah Node"))->setWidth(100);
  TVNodes->addColumn(QStringLiteral("DIPAKAI"), QStringLiteral("Komputer Ini"))->setWidth(140);
  GNodes = new ui::DataGrid(QStringLiteral("GNodes"), TVNodes, this);
  layout->addWidget(GNodes, 1);

  auto *buttons = new QHBoxLayout;
  btMuatUlang = new QPushButton(QStringLiteral("Muat Ulang"), this);
  btMuatUlang->setObjectName(QStringLiteral("btMuatUlang"));
  buttons->addWidget(btMuatUlang);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btMuatUlang, &QPushButton::clicked, this, ui::guarded([this] { refresh(); }));
}

void TFSync::refresh() {
  // The wait cursor is restored on both paths; the catch restores it before rethrowing, so a
  // failed query leaves the old rows and summary untouched.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<cluster::NodeState> nodes;
  try {
    nodes = cluster::nodeStates(DM()->server);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  NODES->setReadOnly(false);
  NODES->clearRows();
  int size = 0;
  QString inUse;
  bool clustered = false;
  // Each node gets one row, and UKURAN stays empty for a node that does not answer. The summary
  // takes the largest cluster size among answering nodes, the address of the last node in use, and
  // "clustered" if any node is. For example, answers with sizes 3 and 2 plus one silent node give
  // 3.
  for (const cluster::NodeState &n : nodes) {
    NODES->append();
    NODES->setValue(QStringLiteral("NODE"), n.address);
    NODES->setValue(QStringLiteral("STATUS"), cluster::describe(n));
    if (n.answers)
      NODES->setValue(QStringLiteral("UKURAN"), n.clusterSize);
    NODES->setValue(QStringLiteral("DIPAKAI"),
                    n.inUse ? QStringLiteral("Tersambung di sini") : QString());
    NODES->post();
    if (n.inUse)
      inUse = n.address;
    if (n.answers && n.clusterSize > size)
      size = n.clusterSize;
    clustered = clustered || n.clustered;
  }
  NODES->setReadOnly(true);
  NODES->first();
  QString text;
  if (!clustered)
    text = QStringLiteral("Database tidak berjalan di cluster.");
  else
    text = QStringLiteral("Cluster: %1 node tersambung.").arg(size);
  // Without clustering the node count is left out. The second sentence names the node in use, or
  // says there is none.
  text += u' ';
  text += inUse.isEmpty() ? QStringLiteral("Komputer ini belum tersambung ke server.")
                          : QStringLiteral("Komputer ini memakai %1.").arg(inUse);
  lRingkasan->setText(text);
}

// Asks the nodes at each opening, for a window that was already open as well as a new one.
void openDatabaseSync() {
  QWidget *found = ui::findOpenWindow(QStringLiteral("TFSync"), &TFSync::staticMetaObject);
  auto *window = qobject_cast<TFSync *>(found ? found : new TFSync);
  ui::attachTab(window);
  window->refresh();
}

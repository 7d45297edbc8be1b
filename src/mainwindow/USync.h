// Utility > "Database Sync": the servers this workstation may use for the shop's database (the
// nodes of a cluster, as connection.ini lists them), each with its state, the size of the
// cluster, and the node this workstation is on. "Muat Ulang" asks them again.
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
class GridView;
} // namespace ui

class TFSync : public QWidget {
  Q_OBJECT
public:
  explicit TFSync(QWidget *parent = nullptr);

  void refresh();

  db::Dataset *NODES; // memory: NODE, STATUS, UKURAN, DIPAKAI
  db::DataSource *dsNodes;
  ui::GridView *TVNodes;
  ui::DataGrid *GNodes;
  QLabel *lRingkasan;
  QPushButton *btMuatUlang;
};

// Finds or creates the window as a tab, asking the nodes at once.
void openDatabaseSync();

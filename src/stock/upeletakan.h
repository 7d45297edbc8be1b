// The rack window TFRAK: the racks of each location (RAK, its ID the location's code, "." and
// the rack's name) and the items placed on each (PELETAKAN, by item code). A rack renamed takes
// its placements along, a rack deleted takes them with it.
//
//   openRackPlacement();
#pragma once
#include "db/datasource.h"

#include <QWidget>

namespace ui {
class DataGrid;
class GridView;
class LookupProperties;
} // namespace ui

QWidget *openRackPlacement();

class TFRAK : public QWidget {
  Q_OBJECT
public:
  explicit TFRAK(QWidget *parent = nullptr);
  ~TFRAK() override;

  db::Dataset *RAK, *PELETAKAN;
  ui::GridView *GLokasiView, *GRakView, *GDView;
  ui::DataGrid *GLokasi, *GRak, *GD;

private:
  void rackBeforePost();
  void rackBeforeDelete();
  void placementBeforePost();
  ui::LookupProperties *m_items;
};

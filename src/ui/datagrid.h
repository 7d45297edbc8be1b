// The grid widget: shows one grid view at a time (a window may switch between layouts of the same
// lines) with its band captions, column headers, filter row, rows, footer, find panel, group-by
// box and navigator.
//
//   auto *G1 = new ui::GridView(QStringLiteral("G1"), dsTransaksi, this);
//   G1->setBanded(true);
//   G1->setFindPanelVisible(true);
//   G1->setFindPanelHint(QStringLiteral("Pencarian cepat masuk sini..."));
//   G1->setFilterRowVisible(true);
//   G1->setFilterRowHint(QStringLiteral("Filter data masuk sini..."));
//   G1->setNavigatorVisible(true);
//   auto *cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), G1, this);
//   const int settingButton = cxGrid1->navigator()->addButton(QStringLiteral("Setting"));
//   cxGrid1->navigator()->onButtonClick = [this, settingButton](int button, bool &handled) {
//     if (button == settingButton) { ActSettingExecute(); handled = true; }
//   };
//   G1->onKeyDown = [this](ui::GridKey &k) { if (k.key == Qt::Key_F2) { ...; k.handled = true; } };
//
// Printing: a DataGrid is a report::PrintableGrid, so a list prints it as shown (bands, columns
// at their widths, every group open, group footers, footer, filter text):
//   report::printGrid(*GD, options);
//
// Focus and the dataset follow each other: moving to a row moves the dataset there (posting the
// row left, as the dataset's rules say; a refusal keeps the focus where it was), and a move of
// the dataset moves the focus. Enter (when the view asks) and Tab go from cell to cell over the
// focusable columns, and past the last cell append a row where appending is allowed.
#pragma once
#include "ui/gridview.h"
#include "ui/report/gridprint.h"

#include <QIcon>
#include <QTableView>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ui {

class DataGrid;
class GridHeader;

// The record navigator under a grid: the standard buttons of GridView::NavigatorButton and
// buttons a window adds; an info panel tells the focused row and the number of rows.
class GridNavigator : public QWidget {
  Q_OBJECT
public:
  explicit GridNavigator(DataGrid *grid);
  // A button after the standard ones; returns its number for onButtonClick.
  int addButton(const QString &hint, const QIcon &icon = QIcon(), const QString &text = QString());
  QToolButton *button(int number) const;
  // Presses a button: the window's handler first, then (unless handled) the standard action.
  void click(int number);
  // Runs before a button's own action; setting `handled` skips that action.
  std::function<void(int button, bool &handled)> onButtonClick;
  QString infoText() const;
  void update();

private:
  QToolButton *newButton(const QString &hint);
  void standardAction(int number);
  DataGrid *m_grid;
  QList<QToolButton *> m_buttons;
  QLabel *m_info;
};

class DataGrid : public QWidget, public report::PrintableGrid {
  Q_OBJECT
public:
  DataGrid(const QString &name, GridView *view = nullptr, QWidget *parent = nullptr);
  ~DataGrid() override;

  GridView *view() const { return m_view; }
  // Shows another view (another layout); nullptr shows nothing.
  void setView(GridView *view);

  QTableView *table() const;
  GridNavigator *navigator() const { return m_navigator; }
  QLineEdit *findEdit() const { return m_findEdit; }
  QLineEdit *filterRowEditor(const GridColumn *column) const;
  // The menu of the cells. popupMenuRequested comes before it shows, so a window may add its
  // entries the first time; an empty menu does not show.
  QMenu *popupMenu() const { return m_popupMenu; }

  // Whether the focus moves the dataset and follows it (on by default; lookups and the search
  // popup show lists without moving their datasets).
  bool syncWithDataset() const { return m_sync; }
  void setSyncWithDataset(bool on);

  GridColumn *focusedColumn() const;
  void setFocusedColumn(GridColumn *column);
  // Focuses a cell (row of the view).
  void focusCell(int row, GridColumn *column);
  // The next (or previous) focusable cell; past the last one a new row where appending is allowed.
  void moveToNextCell(bool backwards = false);
  // Opens the editor of the focused cell; false when it cannot be edited.
  bool editFocusedCell();
  // Writes what an open cell editor holds.
  void commitEditor();
  // The column under a point of the table's viewport, or nullptr.
  GridColumn *columnAt(const QPoint &viewportPos) const;
  // Width of the columns to fit their texts (bounded by their best-fit maximum).
  void bestFit(GridColumn *column);
  // Every visible column nobody has given a width takes the width its caption and texts need,
  // at most maxWidth; a list shown in a drop-down or a search window reads whole that way.
  void fitUnsizedColumns(int maxWidth);
  // The width the grid needs to show every visible column whole.
  int neededWidth() const;

  // The band row and filter row need these from the header.
  int sectionPosition(int visibleIndex) const;
  int sectionWidth(int visibleIndex) const;

  // --- printing ----------------------------------------------------------------------------------
  QStringList bandCaptions() const override;
  std::vector<Column> columns() const override;
  int rowCount() const override;
  Row row(int index) const override;
  QStringList footerTexts() const override;
  QString filterText() const override;

Q_SIGNALS:
  void cellDoubleClicked(ui::GridColumn *column);
  void popupMenuRequested(QMenu *menu);

protected:
  void showEvent(QShowEvent *event) override;

private:
  friend class GridTable;
  friend class GridNavigator;
  friend class GridDelegate;
  void bindView();
  void applyLayout();
  void applyOptions();
  void syncCurrentFromView();
  void viewRowFocused(int row);
  void datasetMoved(int record);
  void keyPressed(QKeyEvent *event);
  bool handleKey(GridKey &key);
  bool appendRow();
  void headerMenu(const QPoint &pos);
  void updateFooter();
  void updateGroupBox();
  bool headerShown() const;
  void prepareFindPanel();

  class GridTable *m_table;
  GridHeader *m_header;
  QWidget *m_footer;
  QLabel *m_groupBox;
  QLineEdit *m_findEdit;
  GridNavigator *m_navigator;
  QMenu *m_popupMenu;
  QPointer<GridView> m_view;
  QList<QMetaObject::Connection> m_viewConnections;
  QList<QMetaObject::Connection> m_dataConnections;
  QPointer<db::Dataset> m_dataset;
  int m_updateRecordId = 0;
  bool m_sync = true;
  bool m_syncing = false;
  bool m_applying = false;
  bool m_viewBound = false;
  int m_modelChanging = 0;
  int m_focusColumn = 0;
  mutable std::vector<GridView::PrintedRow> m_printed; // until the rows change
  mutable bool m_printedValid = false;
};

} // namespace ui

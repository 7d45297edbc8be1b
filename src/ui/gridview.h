// A grid view: the columns, bands, summaries, filter, sorting and grouping of one table of rows,
// over a dataset reached through a data source. It is no widget: a DataGrid (or the drop-down of
// a lookup, or the search popup) shows it, and several may show it in turn. The view reads the
// dataset's rows in place; filtering, sorting and grouping keep only an index of row numbers.
//
// Declaring one (a banded view with a footer, a lookup column and a check-box column):
//
//   auto *GD = new ui::GridView(QStringLiteral("GD"), dsdetail, this);
//   GD->setBanded(true);
//   GD->addBand(QStringLiteral("Informasi Barang"));
//   GD->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
//   GD->addColumn(QStringLiteral("KODE"), QStringLiteral("Kode"));
//   GD->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"), ui::ReadOnly);
//   GD->addBand(QStringLiteral("Qty"));                      // later columns join this band
//   GD->addColumn(QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"))->setProperties(ExSatuan);
//   GD->addColumn(QStringLiteral("CEK"), QStringLiteral("Cek"))->setProperties(ExCek);
//   GD->columnByFieldName(QStringLiteral("TOTAL"))->setFooterSummary(ui::SummaryKind::Sum,
//   QStringLiteral("#,.##")); GD->setFooterVisible(true);
//
// Rows: data rows (dataset rows that pass the filter, in sorted order), and while grouped, group
// rows and group footer rows between them. Record numbers are the dataset's row numbers.
#pragma once
#include "ui/editproperties.h"
#include "ui/gridfilter.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

namespace ui {

class EditProperties;
class GridStyle;
class GridView;

enum class SummaryKind { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };

struct Summary {
  SummaryKind kind = SummaryKind::None;
  QString format; // display pattern of the value ("#,.##"); empty: the column's own
};

enum ColumnFlag {
  Hidden = 1,       // not shown
  ReadOnly = 2,     // shown and focusable, never edited
  NotFocusable = 4, // the focus skips it
  NotSearched = 8,  // tag 1: the word filter never searches it
};
Q_DECLARE_FLAGS(ColumnFlags, ColumnFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ColumnFlags)

class GridBand : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
  Q_PROPERTY(bool fixedLeft READ fixedLeft WRITE setFixedLeft)
public:
  GridBand(GridView *view, const QString &caption);
  GridView *view() const;
  int index() const; // its place among the view's bands (left to right)
  QString caption() const { return m_caption; }
  void setCaption(const QString &caption);
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible);
  // Kept at the left while the rest scrolls (the first band of a list of stock, for example).
  bool fixedLeft() const { return m_fixedLeft; }
  void setFixedLeft(bool on);

private:
  QString m_caption;
  bool m_visible = true;
  bool m_fixedLeft = false;
};

class GridColumn : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName)
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(QString hint READ hint WRITE setHint)
  Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
  Q_PROPERTY(int width READ width WRITE setWidth)
  Q_PROPERTY(int minWidth READ minWidth WRITE setMinWidth)
  Q_PROPERTY(int bestFitMaxWidth READ bestFitMaxWidth WRITE setBestFitMaxWidth)
  Q_PROPERTY(bool autoWidthSizable READ autoWidthSizable WRITE setAutoWidthSizable)
  Q_PROPERTY(int headerAlignment READ headerAlignment WRITE setHeaderAlignment)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(bool focusable READ isFocusable WRITE setFocusable)
  Q_PROPERTY(int tag READ tag WRITE setTag)
  Q_PROPERTY(
      bool filteringWithFindPanel READ filteringWithFindPanel WRITE setFilteringWithFindPanel)
  Q_PROPERTY(int filterRowOperator READ filterRowOperatorCode WRITE setFilterRowOperatorCode)
  Q_PROPERTY(int bandIndex READ bandIndex WRITE setBandIndex)
  Q_PROPERTY(int colIndex READ colIndex WRITE setColIndex)
  Q_PROPERTY(int rowIndex READ rowIndex WRITE setRowIndex)
  Q_PROPERTY(int lineCount READ lineCount WRITE setLineCount)
  Q_PROPERTY(int sortIndex READ sortIndex WRITE setSortIndex)
  Q_PROPERTY(int sortOrder READ sortOrderCode WRITE setSortOrderCode)
  Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex)
  Q_PROPERTY(int dateTimeGrouping READ dateTimeGrouping WRITE setDateTimeGrouping)
  Q_PROPERTY(bool grouping READ groupingAllowed WRITE setGroupingAllowed)
  Q_PROPERTY(bool sorting READ sortingAllowed WRITE setSortingAllowed)
  Q_PROPERTY(bool moving READ movingAllowed WRITE setMovingAllowed)
  Q_PROPERTY(bool cellMerging READ cellMerging WRITE setCellMerging)
  Q_PROPERTY(bool groupFooters READ groupFooters WRITE setGroupFooters)
  Q_PROPERTY(int footerKind READ footerKindCode WRITE setFooterKindCode)
  Q_PROPERTY(QString footerFormat READ footerFormat WRITE setFooterFormat)
  Q_PROPERTY(int groupFooterKind READ groupFooterKindCode WRITE setGroupFooterKindCode)
  Q_PROPERTY(QString groupFooterFormat READ groupFooterFormat WRITE setGroupFooterFormat)
  Q_PROPERTY(int groupKind READ groupKindCode WRITE setGroupKindCode)
  Q_PROPERTY(QString groupFormat READ groupFormat WRITE setGroupFormat)
  Q_PROPERTY(bool sortByGroupFooterSummary MEMBER m_sortByGroupFooterSummary)
  Q_PROPERTY(bool sortByGroupSummary MEMBER m_sortByGroupSummary)
public:
  enum HeaderAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
  enum SortOrder { NoSort = 0, Ascending = 1, Descending = 2 };
  // Date grouping codes of the layout file: 0 as shown, 1 by date, 2 by month, 3 by year.
  enum DateGrouping { GroupAsShown = 0, GroupByDate = 1, GroupByMonth = 2, GroupByYear = 3 };

  GridColumn(GridView *view, const QString &name, const QString &fieldName);
  GridView *view() const;
  QString name() const { return objectName(); }
  int index() const; // its place in the view's column list

  QString fieldName() const { return m_fieldName; }
  void setFieldName(const QString &name);
  db::Field *field() const; // nullptr when the dataset is closed or lacks the field
  int fieldIndex() const;   // -1 likewise

  // Columns without a field (or computing their own) take their value from here.
  using ValueProvider = std::function<QVariant(int record)>;
  void setValueProvider(ValueProvider provider);
  bool isUnbound() const { return bool(m_provider); }
  bool isRowNumber() const { return m_rowNumber; }

  QString caption() const; // the field's display label when none is set
  void setCaption(const QString &caption);
  QString hint() const { return m_hint; }
  void setHint(const QString &hint) { m_hint = hint; }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible);
  int width() const { return m_width; }
  void setWidth(int width);
  int minWidth() const { return m_minWidth; }
  void setMinWidth(int width);
  int bestFitMaxWidth() const { return m_bestFitMaxWidth; }
  void setBestFitMaxWidth(int width) { m_bestFitMaxWidth = width; }
  bool autoWidthSizable() const { return m_autoWidthSizable; }
  void setAutoWidthSizable(bool on) { m_autoWidthSizable = on; }
  int headerAlignment() const { return m_headerAlign; }
  void setHeaderAlignment(int align);
  Qt::Alignment headerTextAlignment() const; // headerAlignment() as Qt's horizontal alignment
  Qt::Alignment cellAlignment() const; // by the editor kind, else by the field's type

  bool isReadOnly() const { return m_readOnly; }
  void setReadOnly(bool on);
  bool isFocusable() const { return m_focusable; }
  void setFocusable(bool on) { m_focusable = on; }
  bool isEditable() const; // not read-only, bound to a writable field, the view allows editing

  // Any tag but 0 keeps the word filter out of this column.
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  bool filteringWithFindPanel() const { return m_findPanel; }
  void setFilteringWithFindPanel(bool on);
  FilterOperator filterRowOperator() const { return m_filterRowOp; }
  void setFilterRowOperator(FilterOperator op);
  QString filterRowText() const { return m_filterRowText; }
  void setFilterRowText(const QString &text); // applies at once

  // The editor kind; nullptr: by the field's type.
  EditProperties *properties() const { return m_properties; }
  void setProperties(EditProperties *properties);
  // The name of a shared editor kind it uses (empty for its own or none).
  QString repositoryItemName() const;

  // Place in a banded view.
  int bandIndex() const { return m_band; }
  void setBandIndex(int band);
  int colIndex() const { return m_col; }
  void setColIndex(int col);
  int rowIndex() const { return m_row; }
  void setRowIndex(int row) { m_row = row; }
  int lineCount() const { return m_lineCount; }
  void setLineCount(int n) { m_lineCount = std::max(1, n); }

  int sortIndex() const { return m_sortIndex; }
  void setSortIndex(int index);
  SortOrder sortOrder() const { return m_sortOrder; }
  void setSortOrder(SortOrder order);
  int groupIndex() const { return m_groupIndex; }
  void setGroupIndex(int index);
  int dateTimeGrouping() const { return m_dateGrouping; }
  void setDateTimeGrouping(int code);
  bool groupingAllowed() const { return m_grouping; }
  void setGroupingAllowed(bool on) { m_grouping = on; }
  bool sortingAllowed() const { return m_sorting; }
  void setSortingAllowed(bool on) { m_sorting = on; }
  bool movingAllowed() const { return m_moving; }
  void setMovingAllowed(bool on) { m_moving = on; }
  bool cellMerging() const { return m_cellMerging; }
  void setCellMerging(bool on) { m_cellMerging = on; }
  bool groupFooters() const { return m_groupFooters; }
  void setGroupFooters(bool on) { m_groupFooters = on; }

  // The footer, group footer and group row summaries of this column.
  Summary footerSummary() const { return m_footer; }
  void setFooterSummary(SummaryKind kind, const QString &format = QString());
  Summary groupFooterSummary() const { return m_groupFooter; }
  void setGroupFooterSummary(SummaryKind kind, const QString &format = QString());
  Summary groupSummary() const { return m_groupSummary; }
  void setGroupSummary(SummaryKind kind, const QString &format = QString());
  bool sortByGroupFooterSummary() const { return m_sortByGroupFooterSummary; }
  bool sortByGroupSummary() const { return m_sortByGroupSummary; }
  void setSortBySummaries(bool groupFooter, bool group);

  // The layout file's codes for the properties above.
  int sortOrderCode() const { return int(m_sortOrder); }
  void setSortOrderCode(int code) { setSortOrder(SortOrder(std::clamp(code, 0, 2))); }
  int filterRowOperatorCode() const { return int(m_filterRowOp); }
  void setFilterRowOperatorCode(int code);
  int footerKindCode() const { return int(m_footer.kind); }
  void setFooterKindCode(int code) { setFooterSummary(summaryKind(code), m_footer.format); }
  QString footerFormat() const { return m_footer.format; }
  void setFooterFormat(const QString &f) { setFooterSummary(m_footer.kind, f); }
  int groupFooterKindCode() const { return int(m_groupFooter.kind); }
  void setGroupFooterKindCode(int code) {
    setGroupFooterSummary(summaryKind(code), m_groupFooter.format);
  }
  QString groupFooterFormat() const { return m_groupFooter.format; }
  void setGroupFooterFormat(const QString &f) { setGroupFooterSummary(m_groupFooter.kind, f); }
  int groupKindCode() const { return int(m_groupSummary.kind); }
  void setGroupKindCode(int code) { setGroupSummary(summaryKind(code), m_groupSummary.format); }
  QString groupFormat() const { return m_groupSummary.format; }
  void setGroupFormat(const QString &f) { setGroupSummary(m_groupSummary.kind, f); }
  static SummaryKind summaryKind(int code); // None for an unknown code

private:
  friend class GridView;
  void changed(bool rows = false);
  QString m_fieldName;
  QString m_caption;
  QString m_hint;
  ValueProvider m_provider;
  bool m_rowNumber = false;
  bool m_visible = true;
  int m_width = 60, m_minWidth = 20, m_bestFitMaxWidth = 0;
  bool m_autoWidthSizable = true;
  int m_headerAlign = AlignCenter;
  bool m_readOnly = false, m_focusable = true;
  int m_tag = 0;
  bool m_findPanel = true;
  FilterOperator m_filterRowOp = FilterOperator::Contains;
  QString m_filterRowText;
  QPointer<EditProperties> m_properties;
  int m_band = 0, m_col = 0, m_row = 0, m_lineCount = 1;
  int m_sortIndex = -1;
  SortOrder m_sortOrder = NoSort;
  int m_groupIndex = -1;
  int m_dateGrouping = GroupAsShown;
  bool m_grouping = true, m_sorting = true, m_moving = true;
  bool m_cellMerging = false, m_groupFooters = true;
  Summary m_footer, m_groupFooter, m_groupSummary;
  bool m_sortByGroupFooterSummary = false, m_sortByGroupSummary = false;
  mutable int m_fieldIndex = -1;
  mutable quint64 m_fieldStamp = 0;
};

// A key press in a grid showing the view; a handler that sets `handled` stops the grid's own
// handling of the key.
struct GridKey {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool handled = false;
  bool editing = false; // a cell editor was open
};

class GridView : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool banded READ isBanded WRITE setBanded)
  Q_PROPERTY(bool headerVisible READ headerVisible WRITE setHeaderVisible)
  Q_PROPERTY(bool footer READ footerVisible WRITE setFooterVisible)
  Q_PROPERTY(bool groupByBox READ groupByBox WRITE setGroupByBox)
  Q_PROPERTY(bool findPanelVisible READ findPanelVisible WRITE setFindPanelVisible)
  Q_PROPERTY(QString findPanelHint READ findPanelHint WRITE setFindPanelHint)
  Q_PROPERTY(bool filterRowVisible READ filterRowVisible WRITE setFilterRowVisible)
  Q_PROPERTY(QString filterRowHint READ filterRowHint WRITE setFilterRowHint)
  Q_PROPERTY(bool navigatorVisible READ navigatorVisible WRITE setNavigatorVisible)
  Q_PROPERTY(bool navigatorInfoPanel READ navigatorInfoPanel WRITE setNavigatorInfoPanel)
  Q_PROPERTY(int navigatorButtons READ navigatorButtons WRITE setNavigatorButtons)
  Q_PROPERTY(bool editing READ editingAllowed WRITE setEditingAllowed)
  Q_PROPERTY(bool appending READ appendingAllowed WRITE setAppendingAllowed)
  Q_PROPERTY(bool inserting READ insertingAllowed WRITE setInsertingAllowed)
  Q_PROPERTY(bool deleting READ deletingAllowed WRITE setDeletingAllowed)
  Q_PROPERTY(bool deletingConfirmation MEMBER m_deletingConfirmation)
  Q_PROPERTY(bool sorting READ sortingAllowed WRITE setSortingAllowed)
  Q_PROPERTY(bool columnMoving READ columnMovingAllowed WRITE setColumnMovingAllowed)
  Q_PROPERTY(bool columnHiding READ columnHidingAllowed WRITE setColumnHidingAllowed)
  Q_PROPERTY(bool bandMoving READ bandMovingAllowed WRITE setBandMovingAllowed)
  Q_PROPERTY(bool bandHiding READ bandHidingAllowed WRITE setBandHidingAllowed)
  Q_PROPERTY(bool alwaysExpandGroups READ alwaysExpandGroups WRITE setAlwaysExpandGroups)
  Q_PROPERTY(bool enterMovesToNextCell MEMBER m_enterNext)
  Q_PROPERTY(bool tabMovesToNextCell MEMBER m_tabNext)
  Q_PROPERTY(bool gridLines READ gridLines WRITE setGridLines)
  Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
  Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText)
public:
  enum class RowKind { Data, Group, GroupFooter };
  // Standard navigator buttons (bits of navigatorButtons()).
  enum NavigatorButton {
    NavFirst = 0,
    NavPriorPage,
    NavPrior,
    NavNext,
    NavNextPage,
    NavLast,
    NavInsert,
    NavAppend,
    NavDelete,
    NavEdit,
    NavPost,
    NavCancel,
    NavRefresh,
    NavButtonCount
  };

  GridView(const QString &name, db::DataSource *source = nullptr, QObject *parent = nullptr);
  ~GridView() override;
  QString name() const { return objectName(); }

  // --- data ----------------------------------------------------------------------------------
  db::DataSource *dataSource() const;
  void setDataSource(db::DataSource *source);
  // Binds the view to a dataset through a data source of its own.
  void setDataset(db::Dataset *dataset);
  db::Dataset *dataset() const;
  // The model grids show (one column per visible column, in display order).
  QAbstractItemModel *model() const;

  // --- columns -------------------------------------------------------------------------------
  GridColumn *addColumn(const QString &fieldName, const QString &caption = QString(),
                        ColumnFlags flags = {});
  // A column of the rows' positions (1, 2, ...), first in band 0: caption "No", width 40,
  // centred header, not focusable, not editable, not movable.
  GridColumn *addRowNumberColumn(const QString &name = QStringLiteral("IDURUT"));
  int columnCount() const { return int(m_columns.size()); }
  GridColumn *column(int index) const { return m_columns[size_t(index)]; }
  QList<GridColumn *> columns() const;
  GridColumn *findColumn(const QString &name) const;         // by component name
  GridColumn *columnByFieldName(const QString &field) const; // any case
  void removeColumn(GridColumn *column);
  void clearColumns();
  // One column per field of the dataset, in field order, named view name + field name.
  void createColumnsFromFields();
  void moveColumn(GridColumn *column, int index); // in the column list
  // Visible columns in display order (by band, then row and column position in a banded view).
  QList<GridColumn *> visibleColumns() const;
  // The column at `visibleIndex` moves before the visible column now at `target` (or to the end);
  // in a banded view it joins that column's band. What header dragging does.
  void moveVisibleColumn(int visibleIndex, int target);

  // --- bands ---------------------------------------------------------------------------------
  bool isBanded() const { return m_banded; }
  void setBanded(bool on);
  // A new band at the right; columns added after it join it.
  GridBand *addBand(const QString &caption = QString());
  int bandCount() const { return int(m_bands.size()); }
  GridBand *band(int index) const;
  int bandIndexOf(const GridBand *band) const;
  void moveBand(int from, int to);
  void clearBands();

  // --- rows ----------------------------------------------------------------------------------
  int rowCount() const;          // every row shown: data, group and group footer rows
  int recordCount() const;       // data rows that pass the filter
  int record(int ordinal) const; // the dataset row of the ordinal-th data row
  RowKind rowKind(int row) const;
  int recordAt(int row) const;       // dataset row of a data row, else -1
  int ordinalAt(int row) const;      // position among the data rows, else -1
  int rowOfRecord(int record) const; // -1 when not shown (filtered out or collapsed)
  int groupLevel(int row) const;     // of a group or group footer row; -1 for data rows
  QString groupText(int row) const;  // "Caption : value" and the group summaries
  bool isGroupExpanded(int row) const;
  void setGroupExpanded(int row, bool expanded);
  void expandAllGroups(bool expanded);
  bool isGrouped() const { return !m_groupColumns.empty(); }
  QList<GridColumn *> groupedColumns() const; // by group index

  // Every row as it shows with all groups open (printing): its kind, group level and texts, one per
  // visible column (a group row has its text alone).
  struct PrintedRow {
    RowKind kind;
    int level;
    QStringList texts;
  };
  std::vector<PrintedRow> printedRows() const;

  QVariant value(int record, const GridColumn *column) const;
  QString displayText(int record, const GridColumn *column) const;
  // The value or text of a shown row (empty for group rows).
  QString cellText(int row, const GridColumn *column) const;

  // --- the focused row -------------------------------------------------------------------------
  int focusedRow() const { return m_focusedRow; }
  void setFocusedRow(int row);
  int focusedRecord() const; // -1 when the focused row is no data row
  void setFocusedRecord(int record);
  // The focused row's value in the column (or field) of that name; null without a data row.
  QVariant focusedValue(const QString &fieldName) const;

  // --- filtering -------------------------------------------------------------------------------
  GridFilter &filter() { return m_filter; }
  const GridFilter &filter() const { return m_filter; }
  // The find panel's text: every word in some searched column (visible, tag 0, searched by the
  // find panel).
  QString findText() const { return m_findText; }
  void setFindText(const QString &text);
  // Rows whose field equals a value (a lookup narrowed to its parent's value); kept apart from the
  // filter, which lookups clear as their list opens and closes. An invalid value clears it.
  void setNarrowing(const QString &fieldName, const QVariant &value);
  // Clears the filter, the filter row and the find panel.
  void clearAllFilters();
  bool isFiltered() const;
  // The words the shown rows were searched for, lower-cased (for highlighting).
  QStringList highlightWords() const { return m_highlight; }
  // The filter in effect as the filter bar shows it; empty when not filtered.
  QString filterDisplayText() const;
  // Builds now the lower-cased texts that the word filter and the find panel search in (else the
  // first search after a change of the rows builds them). Lists call it when they open.
  void prepareSearch();

  // --- sorting and grouping --------------------------------------------------------------------
  // Sorts by one column alone (NoSort clears the sorting); Ctrl+click on a header adds a column.
  void sortBy(GridColumn *column, GridColumn::SortOrder order, bool add = false);
  void clearSorting();
  void groupBy(GridColumn *column, int level); // -1 ungroups
  void clearGrouping();

  // --- summaries -------------------------------------------------------------------------------
  QVariant footerValue(const GridColumn *column) const;
  QString footerText(const GridColumn *column) const;
  // Of the group a group or group footer row belongs to.
  QVariant groupFooterValue(int row, const GridColumn *column) const;
  QString groupFooterText(int row, const GridColumn *column) const;
  // The value of a summary over some records, as text by the summary's pattern.
  QVariant summarize(SummaryKind kind, const GridColumn *column,
                     const std::vector<int> &ordinals) const;
  QString summaryText(const Summary &summary, const GridColumn *column,
                      const QVariant &value) const;

  // --- options -------------------------------------------------------------------------------
  bool headerVisible() const { return m_header; }
  void setHeaderVisible(bool on) {
    m_header = on;
    optionsChanged();
  }
  bool footerVisible() const { return m_footerVisible; }
  void setFooterVisible(bool on) {
    m_footerVisible = on;
    optionsChanged();
  }
  bool groupByBox() const { return m_groupByBox; }
  void setGroupByBox(bool on) {
    m_groupByBox = on;
    optionsChanged();
  }
  bool findPanelVisible() const { return m_findPanel; }
  void setFindPanelVisible(bool on) {
    m_findPanel = on;
    optionsChanged();
  }
  QString findPanelHint() const { return m_findHint; }
  void setFindPanelHint(const QString &hint) {
    m_findHint = hint;
    optionsChanged();
  }
  bool filterRowVisible() const { return m_filterRow; }
  void setFilterRowVisible(bool on) {
    m_filterRow = on;
    optionsChanged();
  }
  QString filterRowHint() const { return m_filterRowHint; }
  void setFilterRowHint(const QString &hint) {
    m_filterRowHint = hint;
    optionsChanged();
  }
  bool navigatorVisible() const { return m_navigator; }
  void setNavigatorVisible(bool on) {
    m_navigator = on;
    optionsChanged();
  }
  bool navigatorInfoPanel() const { return m_infoPanel; }
  void setNavigatorInfoPanel(bool on) {
    m_infoPanel = on;
    optionsChanged();
  }
  int navigatorButtons() const { return m_navButtons; }
  void setNavigatorButtons(int mask) {
    m_navButtons = mask;
    optionsChanged();
  }
  bool editingAllowed() const { return m_editing; }
  void setEditingAllowed(bool on) {
    m_editing = on;
    optionsChanged();
  }
  bool appendingAllowed() const { return m_appending; }
  void setAppendingAllowed(bool on) {
    m_appending = on;
    optionsChanged();
  }
  bool insertingAllowed() const { return m_inserting; }
  void setInsertingAllowed(bool on) {
    m_inserting = on;
    optionsChanged();
  }
  bool deletingAllowed() const { return m_deleting; }
  void setDeletingAllowed(bool on) {
    m_deleting = on;
    optionsChanged();
  }
  bool deletingConfirmation() const { return m_deletingConfirmation; }
  bool sortingAllowed() const { return m_sorting; }
  void setSortingAllowed(bool on) {
    m_sorting = on;
    optionsChanged();
  }
  bool columnMovingAllowed() const { return m_columnMoving; }
  void setColumnMovingAllowed(bool on) {
    m_columnMoving = on;
    optionsChanged();
  }
  bool columnHidingAllowed() const { return m_columnHiding; }
  void setColumnHidingAllowed(bool on) {
    m_columnHiding = on;
    optionsChanged();
  }
  bool bandMovingAllowed() const { return m_bandMoving; }
  void setBandMovingAllowed(bool on) {
    m_bandMoving = on;
    optionsChanged();
  }
  bool bandHidingAllowed() const { return m_bandHiding; }
  void setBandHidingAllowed(bool on) {
    m_bandHiding = on;
    optionsChanged();
  }
  bool alwaysExpandGroups() const { return m_alwaysExpand; }
  void setAlwaysExpandGroups(bool on);
  bool enterMovesToNextCell() const { return m_enterNext; }
  void setEnterMovesToNextCell(bool on) { m_enterNext = on; }
  bool tabMovesToNextCell() const { return m_tabNext; }
  void setTabMovesToNextCell(bool on) { m_tabNext = on; }
  bool gridLines() const { return m_gridLines; }
  void setGridLines(bool on) {
    m_gridLines = on;
    optionsChanged();
  }
  int rowHeight() const { return m_rowHeight; } // 0: by the font
  void setRowHeight(int h) {
    m_rowHeight = h;
    optionsChanged();
  }
  QString emptyText() const { return m_emptyText; }
  void setEmptyText(const QString &text) {
    m_emptyText = text;
    optionsChanged();
  }

  // Styles of group rows, the header and the footer (only their names are stored).
  GridStyle *groupStyle() const { return m_styles[0]; }
  GridStyle *headerStyle() const { return m_styles[1]; }
  GridStyle *footerStyle() const { return m_styles[2]; }
  void setGroupStyle(GridStyle *s) {
    m_styles[0] = s;
    optionsChanged();
  }
  void setHeaderStyle(GridStyle *s) {
    m_styles[1] = s;
    optionsChanged();
  }
  void setFooterStyle(GridStyle *s) {
    m_styles[2] = s;
    optionsChanged();
  }

  // --- events (one handler each; assigning replaces the previous one) ---------------------------
  std::function<void(GridKey &)> onKeyDown;
  std::function<void(GridColumn *)> onCellDblClick;

  // --- batch changes -------------------------------------------------------------------------
  // Column and band changes between these are shown once, at the end.
  void beginUpdate();
  void endUpdate();

  // Everything a grid needs to tell the view apart from another with the same dataset.
  quint64 dataStamp() const { return m_dataStamp; }

Q_SIGNALS:
  void layoutChanged(); // columns or bands were added, removed, moved, shown or hidden
  void columnChanged(ui::GridColumn *column); // a width, caption or other look of one column
  void optionsChanged();                      // an option above
  void rowsReset();        // the rows were rebuilt (filter, sort, grouping, dataset)
  void summariesChanged(); // footer or group values may have changed
  void focusedRowChanged(int row);
  void filterChanged();  // the filter, the filter row or the find panel changed
  void datasetChanged(); // the data source points at another dataset (or none)

private:
  friend class GridColumn;
  friend class GridBand;
  friend class GridViewModel;
  struct Data;
  struct Filterer; // builds the row tests of the filters
  struct Sorter;   // orders and groups the rows
  std::unique_ptr<Data> d;

  std::vector<GridColumn *> m_columns;
  std::vector<GridBand *> m_bands;
  std::vector<GridColumn *> m_groupColumns;
  GridFilter m_filter;
  QString m_findText;
  QStringList m_highlight;
  int m_focusedRow = -1;
  quint64 m_dataStamp = 1;
  int m_updating = 0;
  bool m_layoutPending = false;

  bool m_banded = false, m_header = true, m_footerVisible = false, m_groupByBox = false;
  bool m_findPanel = false, m_filterRow = false, m_navigator = false, m_infoPanel = true;
  QString m_findHint, m_filterRowHint, m_emptyText;
  int m_navButtons;
  bool m_editing = true, m_appending = true, m_inserting = true, m_deleting = true;
  bool m_deletingConfirmation = true;
  bool m_sorting = true, m_columnMoving = true, m_columnHiding = true;
  bool m_bandMoving = true, m_bandHiding = true, m_alwaysExpand = false;
  bool m_enterNext = false, m_tabNext = true, m_gridLines = true;
  int m_rowHeight = 0;
  QPointer<GridStyle> m_styles[3];

  void bindDataset();
  void layoutChangedNow();
  void columnLookChanged(GridColumn *column);
  void groupingChanged();
  void rebuild(); // filter, sort, group, rows
  void rebuildRows();
  void applyFilters();
  void dataChanged(bool structure);
  void onRowInserted(int record);
  void onRowRemoved(int record);
  void onRowChanged(int record);
  bool passes(int record) const;
  void normalizeBandPositions();
};

} // namespace ui

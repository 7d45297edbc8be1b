/*
 * Keeps the bands, columns and row index of a grid over a dataset reached through a data source.
 * Bands and columns are QObjects created with the view as parent. Their setters store state and
 * then call back into the view (layoutChangedNow, columnLookChanged, groupingChanged, dataChanged,
 * applyFilters), which refreshes its GridViewModel and emits its signals. Rows are held only as
 * record numbers: an identity mapping (row n is record n), a records vector, and, while grouped, a
 * built list of group, data and footer rows. Dataset signals patch that index in place where they
 * can and rebuild it when grouped. beginUpdate/endUpdate nest and defer layout work until the
 * outermost end.
 */
#include "ui/gridview.h"

#include "common/displayformat.h"
#include "db/datasetmodel.h"
#include "db/datasource.h"
#include "ui/editproperties.h"
#include "ui/gridview_p.h"
#include "ui/gridviewmodel.h"

#include <algorithm>

namespace ui {

namespace {

// All standard navigator button bits set: NavButtonCount is 13, so (1 << 13) - 1 sets bits 0 to
// 12, one for each of NavFirst through NavRefresh.
constexpr int DefaultNavigatorButtons = (1 << GridView::NavButtonCount) - 1;

} // namespace

// ================================================================================================
// Bands

GridBand::GridBand(GridView *view, const QString &caption) : QObject(view), m_caption(caption) {}

GridView *GridBand::view() const {
  return static_cast<GridView *>(parent());
}
// A linear search of the view's band list; -1 once the band is no longer listed.
int GridBand::index() const {
  return view()->bandIndexOf(this);
}

// Emits optionsChanged rather than a layout change, and does so even when the caption is
// unchanged.
void GridBand::setCaption(const QString &caption) {
  m_caption = caption;
  Q_EMIT view()->optionsChanged();
}

void GridBand::setVisible(bool visible) {
  if (m_visible == visible)
    return;
  m_visible = visible;
  // In a banded view this changes which columns visibleColumns returns, so the model's columns are
  // reset, or deferred inside beginUpdate.
  view()->layoutChangedNow();
}

void GridBand::setFixedLeft(bool on) {
  m_fixedLeft = on;
  Q_EMIT view()->optionsChanged();
}

// ================================================================================================
// Columns

GridColumn::GridColumn(GridView *view, const QString &name, const QString &fieldName)
    : QObject(view), m_fieldName(fieldName) {
  setObjectName(name);
}

GridView *GridColumn::view() const {
  return static_cast<GridView *>(parent());
}

int GridColumn::index() const {
  const auto &cols = view()->m_columns;
  const auto it = std::find(cols.begin(), cols.end(), this);
  return it == cols.end() ? -1 : int(it - cols.begin());
}

void GridColumn::setFieldName(const QString &name) {
  m_fieldName = name;
  // Zeroing the stamp forces fieldIndex to look the field up again: the view's data stamp starts
  // at 1 and only grows, so 0 never matches it.
  m_fieldStamp = 0;
  // true: the cell values change too, so the summaries are forgotten as well as the look
  // refreshed.
  changed(true);
}

int GridColumn::fieldIndex() const {
  db::Dataset *ds = view()->dataset();
  // Row number columns have no field even if a field name is set; without a dataset every column
  // reports -1.
  if (!ds || m_rowNumber)
    return -1;
  // The index is cached against the view's data stamp, which dataChanged and the row handlers
  // raise, so the next use after a reset looks the field up again. A missing field caches -1 until
  // the stamp moves.
  if (m_fieldStamp != view()->m_dataStamp) {
    const db::Field *f = ds->findField(m_fieldName);
    m_fieldIndex = f ? f->index() : -1;
    m_fieldStamp = view()->m_dataStamp;
  }
  return m_fieldIndex;
}

db::Field *GridColumn::field() const {
  const int i = fieldIndex();
  return i < 0 ? nullptr : &view()->dataset()->field(i);
}

void GridColumn::setValueProvider(ValueProvider provider) {
  m_provider = std::move(provider);
  changed(true);
}

// An explicit caption comes first, then the field's display label, then the raw field name.
QString GridColumn::caption() const {
  if (!m_caption.isEmpty())
    return m_caption;
  if (const db::Field *f = field())
    return f->displayLabel();
  return m_fieldName;
}

void GridColumn::setCaption(const QString &caption) {
  m_caption = caption;
  changed();
}

void GridColumn::setVisible(bool visible) {
  if (m_visible == visible)
    return;
  m_visible = visible;
  view()->layoutChangedNow();
}

void GridColumn::setWidth(int width) {
  // Given by its owner, a layout or the operator: a list never fits it to its texts.
  setProperty("widthGiven", true);
  // Never narrower than the minimum: setWidth(10) with the default minimum of 20 stores 20. The
  // widthGiven property is set even when the width stays unchanged.
  width = std::max(width, m_minWidth);
  if (m_width == width)
    return;
  m_width = width;
  changed();
}

void GridColumn::setMinWidth(int width) {
  // A negative minimum becomes 0, and raising it above the current width widens the column: a
  // minimum of 80 on a 60-wide column makes it 80.
  m_minWidth = std::max(0, width);
  if (m_width < m_minWidth)
    m_width = m_minWidth;
  changed();
}

void GridColumn::setHeaderAlignment(int align) {
  // Codes outside 0..2 are clamped: 5 becomes AlignCenter (2) and -1 becomes AlignLeft (0).
  m_headerAlign = std::clamp(align, 0, 2);
  changed();
}

Qt::Alignment GridColumn::headerTextAlignment() const {
  return m_headerAlign == AlignLeft    ? Qt::AlignLeft
         : m_headerAlign == AlignRight ? Qt::AlignRight
                                       : Qt::AlignHCenter;
}

// The first match wins. An explicit alignment from the editor kind comes first, then check boxes
// centred, number editors right, display-text-sorted editors left, row numbers right, and last the
// field type. A column without properties or a field is left-aligned.
Qt::Alignment GridColumn::cellAlignment() const {
  if (m_properties && m_properties->alignment())
    return m_properties->alignment();
  if (m_properties && m_properties->kind() == EditProperties::Kind::Check)
    return Qt::AlignHCenter;
  if (m_properties && (m_properties->kind() == EditProperties::Kind::Number))
    return Qt::AlignRight;
  if (m_properties && m_properties->sortsByDisplayText())
    return Qt::AlignLeft;
  if (m_rowNumber)
    return Qt::AlignRight;
  if (const db::Field *f = field())
    return db::isNumeric(f->type()) ? Qt::AlignRight : Qt::AlignLeft;
  return Qt::AlignLeft;
}

void GridColumn::setReadOnly(bool on) {
  m_readOnly = on;
  changed();
}

bool GridColumn::isEditable() const {
  // A value provider marks the column as computed, so it is never edited even if it names a field;
  // the view-wide editing option overrides every column.
  if (m_readOnly || m_rowNumber || m_provider || !view()->editingAllowed())
    return false;
  if (m_properties && m_properties->isReadOnly())
    return false;
  const db::Field *f = field();
  // The field and the dataset must both be writable; a column whose field the dataset lacks is not
  // editable.
  return f && !f->isReadOnly() && !view()->dataset()->isReadOnly();
}

void GridColumn::setFilteringWithFindPanel(bool on) {
  if (m_findPanel == on)
    return;
  m_findPanel = on;
  // The filters run again only when find text is in effect, since otherwise this flag changes no
  // row.
  if (!view()->m_findText.isEmpty())
    view()->applyFilters();
}

void GridColumn::setFilterRowOperator(FilterOperator op) {
  m_filterRowOp = op;
  // An operator change matters only when the column has filter-row text.
  if (!m_filterRowText.isEmpty())
    view()->applyFilters();
}

void GridColumn::setFilterRowOperatorCode(int code) {
  // Layout codes that are not known operators fall back to Contains rather than being cast as they
  // are.
  setFilterRowOperator(isKnownFilterOperator(code) ? FilterOperator(code)
                                                   : FilterOperator::Contains);
}

void GridColumn::setFilterRowText(const QString &text) {
  if (m_filterRowText == text)
    return;
  m_filterRowText = text;
  // Filters are applied before filterChanged is emitted, so handlers of the signal already see the
  // new rows.
  view()->applyFilters();
  Q_EMIT view()->filterChanged();
}

void GridColumn::setProperties(EditProperties *properties) {
  // Held in a QPointer, so if the properties object is deleted the column falls back to its field
  // type.
  m_properties = properties;
  changed(true);
}

QString GridColumn::repositoryItemName() const {
  // Shared kinds belong to a repository; a column's own properties belong to the column.
  if (!m_properties || m_properties->parent() == this)
    return QString();
  return m_properties->name();
}

void GridColumn::setBandIndex(int band) {
  if (m_band == band)
    return;
  // A negative band index is stored as 0.
  m_band = std::max(0, band);
  view()->layoutChangedNow();
}

void GridColumn::setColIndex(int col) {
  if (m_col == col)
    return;
  m_col = col;
  view()->layoutChangedNow();
}

void GridColumn::setSortIndex(int index) {
  if (m_sortIndex == index)
    return;
  m_sortIndex = index;
  // Sorting is part of building the rows, so sort changes go through groupingChanged like grouping
  // changes.
  view()->groupingChanged();
}

void GridColumn::setSortOrder(SortOrder order) {
  if (m_sortOrder == order)
    return;
  m_sortOrder = order;
  view()->groupingChanged();
}

void GridColumn::setGroupIndex(int index) {
  if (m_groupIndex == index)
    return;
  // Any negative index is stored as -1, meaning not grouped.
  m_groupIndex = index < 0 ? -1 : index;
  view()->groupingChanged();
}

void GridColumn::setDateTimeGrouping(int code) {
  // Codes outside 0..3 clamp to the nearest DateGrouping; rows are rebuilt only while this column
  // is grouped.
  m_dateGrouping = std::clamp(code, 0, 3);
  if (m_groupIndex >= 0)
    view()->groupingChanged();
}

SummaryKind GridColumn::summaryKind(int code) {
  // Codes 0 to 5 match the enumerators None to Average one for one; 6 or -1 gives None.
  return code >= 0 && code <= 5 ? SummaryKind(code) : SummaryKind::None;
}

void GridColumn::setFooterSummary(SummaryKind kind, const QString &format) {
  m_footer = {kind, format};
  // A footer summary changes no rows, only values: dataChanged(false) forgets the cached summaries
  // and emits summariesChanged.
  view()->dataChanged(false);
}

void GridColumn::setGroupFooterSummary(SummaryKind kind, const QString &format) {
  // rowsChange is true only when the kind moves between None and another kind. While grouped, None
  // to Sum rebuilds the rows through groupingChanged, while Sum to Count only refreshes the
  // values.
  const bool rowsChange = (m_groupFooter.kind == SummaryKind::None) != (kind == SummaryKind::None);
  m_groupFooter = {kind, format};
  if (rowsChange && view()->isGrouped())
    view()->groupingChanged();
  else
    view()->dataChanged(false);
}

void GridColumn::setGroupSummary(SummaryKind kind, const QString &format) {
  m_groupSummary = {kind, format};
  view()->dataChanged(false);
}

void GridColumn::setSortBySummaries(bool groupFooter, bool group) {
  m_sortByGroupFooterSummary = groupFooter;
  m_sortByGroupSummary = group;
}

// The shared tail of the column setters. With rows set, the values and summaries are refreshed
// first through dataChanged(false); then columnLookChanged repaints this column's header and
// cells.
void GridColumn::changed(bool rows) {
  if (rows)
    view()->dataChanged(false);
  view()->columnLookChanged(this);
}

GridView::GridView(const QString &name, db::DataSource *source, QObject *parent)
    : QObject(parent), d(std::make_unique<Data>()), m_navButtons(DefaultNavigatorButtons) {
  setObjectName(name);
  d->model = new GridViewModel(this);
  // Any change to the filter object reapplies the filters before telling listeners, the same order
  // as setFilterRowText.
  m_filter.setChangedHandler([this] {
    applyFilters();
    Q_EMIT filterChanged();
  });
  // Binding comes last, so the model and the filter handler exist when bindDataset triggers
  // dataChanged.
  if (source)
    setDataSource(source);
}

GridView::~GridView() {
  // The dataset connections are dropped before the members, d among them, are destroyed.
  for (const auto &c : std::as_const(d->connections))
    disconnect(c);
}

QAbstractItemModel *GridView::model() const {
  return d->model;
}
db::DataSource *GridView::dataSource() const {
  return d->source;
}
db::Dataset *GridView::dataset() const {
  return d->dataset;
}

void GridView::setDataSource(db::DataSource *source) {
  if (d->source == source)
    return;
  // The view's own source stays connected; any other previous source is disconnected from every
  // slot of the view.
  if (d->source && d->source != d->ownSource)
    disconnect(d->source, nullptr, this, nullptr);
  d->source = source;
  if (source)
    connect(source, &db::DataSource::datasetChanged, this, [this] { bindDataset(); });
  bindDataset();
}

void GridView::setDataset(db::Dataset *dataset) {
  // The own source is created on first use and reused by later calls.
  if (!d->ownSource)
    d->ownSource = new db::DataSource(objectName() + QStringLiteral("Source"), nullptr, this);
  d->ownSource->setDataset(dataset);
  if (d->source != d->ownSource)
    setDataSource(d->ownSource);
}

void GridView::bindDataset() {
  db::Dataset *ds = d->source ? d->source->dataset() : nullptr;
  // Returns early only for the same dataset with its connections in place. With no connections, as
  // before the first bind or while unbound, it runs through and still emits datasetChanged.
  if (ds == d->dataset && !d->connections.isEmpty())
    return;
  for (const auto &c : std::as_const(d->connections))
    disconnect(c);
  d->connections.clear();
  d->dataset = ds;
  d->datasetModel.reset(ds ? new db::DatasetModel(ds) : nullptr);
  if (ds) {
    // A reset dataset counts as a structural change, so the filters are applied anew.
    d->connections << connect(ds, &db::Dataset::wasReset, this, [this] { dataChanged(true); });
    d->connections << connect(ds, &db::Dataset::rowInserted, this,
                              [this](int row) { onRowInserted(row); });
    // Taken out once the dataset has removed the row, so the view never reads a row in between.
    d->connections << connect(ds, &db::Dataset::rowRemoved, this,
                              [this](int row) { onRowRemoved(row); });
    d->connections << connect(ds, &db::Dataset::rowChanged, this,
                              [this](int row) { onRowChanged(row); });
    // A destroyed dataset is forgotten at once, together with its DatasetModel, so no later call
    // reads the dead pointer.
    d->connections << connect(ds, &db::Dataset::destroyed, this, [this] {
      d->dataset = nullptr;
      d->datasetModel.reset();
      dataChanged(true);
    });
  }
  Q_EMIT datasetChanged();
  dataChanged(true);
}

// --- columns -------------------------------------------------------------------------------------

GridColumn *GridView::addColumn(const QString &fieldName, const QString &caption,
                                ColumnFlags flags) {
  // The object name is the view name followed by the field name, so two columns on one field share
  // a name and findColumn returns the first.
  QString name = objectName() + fieldName;
  auto *c = new GridColumn(this, name, fieldName);
  // Members are set directly, bypassing the setters, so nothing is signalled before
  // layoutChangedNow below.
  c->m_caption = caption;
  c->m_visible = !(flags & Hidden);
  c->m_readOnly = bool(flags & ReadOnly);
  c->m_focusable = !(flags & NotFocusable);
  // NotSearched is stored as tag 1, and like any nonzero tag it keeps the word filter out of the
  // column.
  c->m_tag = (flags & NotSearched) ? 1 : 0;
  // After addBand the column joins the latest band at its next free position: with that band's
  // columns at 0 and 2, it gets 3. Without a current band it stays at band 0, position 0.
  if (d->currentBand) {
    c->m_band = bandIndexOf(d->currentBand);
    int col = 0;
    for (const GridColumn *o : m_columns)
      if (o->m_band == c->m_band)
        col = std::max(col, o->m_col + 1);
    c->m_col = col;
  }
  m_columns.push_back(c);
  layoutChangedNow();
  return c;
}

GridColumn *GridView::addRowNumberColumn(const QString &name) {
  auto *c = new GridColumn(this, name, QString());
  c->m_rowNumber = true;
  c->m_caption = QStringLiteral("No");
  c->m_width = 40;
  c->m_headerAlign = GridColumn::AlignCenter;
  c->m_focusable = false;
  c->m_readOnly = true;
  c->m_moving = false;
  c->m_sorting = false;
  c->m_grouping = false;
  c->m_band = 0;
  // Position -1 sorts before every other column of band 0; normalizeBandPositions then renumbers
  // each band row from 0.
  c->m_col = -1; // first in band 0
  // Also first in the list, so it leads in the unbanded display order too.
  m_columns.insert(m_columns.begin(), c);
  normalizeBandPositions();
  layoutChangedNow();
  return c;
}

QList<GridColumn *> GridView::columns() const {
  return QList<GridColumn *>(m_columns.begin(), m_columns.end());
}

GridColumn *GridView::findColumn(const QString &name) const {
  for (GridColumn *c : m_columns)
    if (c->objectName() == name)
      return c;
  return nullptr;
}

GridColumn *GridView::columnByFieldName(const QString &field) const {
  // Row number columns never match, even with an empty field name, and the comparison ignores
  // case.
  for (GridColumn *c : m_columns)
    if (!c->m_rowNumber && c->m_fieldName.compare(field, Qt::CaseInsensitive) == 0)
      return c;
  return nullptr;
}

void GridView::removeColumn(GridColumn *column) {
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  if (it == m_columns.end())
    return;
  m_columns.erase(it);
  // A removed column can no longer be a group column.
  std::erase(m_groupColumns, column);
  // The model lets go of the column before it goes, even in the middle of an update.
  if (d->model->columnOf(column) >= 0)
    d->model->resetColumns();
  delete column;
  layoutChangedNow();
  groupingChanged();
}

void GridView::clearColumns() {
  beginUpdate();
  // Copied so the columns are deleted only after the view and the model have stopped listing them.
  const auto cols = m_columns;
  m_columns.clear();
  m_groupColumns.clear();
  d->model->resetColumns(); // never showing a column that is gone, even in an update
  qDeleteAll(cols);
  layoutChangedNow();
  groupingChanged();
  endUpdate();
}

void GridView::createColumnsFromFields() {
  beginUpdate();
  // clearColumns nests its own update pair inside this one, so its layout change waits for the
  // outer endUpdate.
  clearColumns();
  GridBand *band = d->currentBand;
  // Setting the current band aside leaves every generated column in band 0 at position i, not
  // appended to that band; it is restored afterwards.
  d->currentBand = nullptr;
  if (db::Dataset *ds = dataset()) {
    for (int i = 0; i < ds->fieldCount(); ++i) {
      const db::Field &f = ds->field(i);
      GridColumn *c = addColumn(f.name());
      c->m_visible = f.isVisible();
      c->m_col = i;
    }
  }
  d->currentBand = band;
  endUpdate();
}

void GridView::moveColumn(GridColumn *column, int index) {
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  if (it == m_columns.end())
    return;
  m_columns.erase(it);
  // The index counts positions after removal: 0 makes the column first, and any large index makes
  // it last.
  index = std::clamp(index, 0, int(m_columns.size()));
  m_columns.insert(m_columns.begin() + index, column);
  layoutChangedNow();
}

QList<GridColumn *> GridView::visibleColumns() const {
  QList<GridColumn *> out;
  if (!m_banded) {
    for (GridColumn *c : m_columns)
      if (c->m_visible)
        out << c;
    return out;
  }
  std::vector<std::pair<GridColumn *, int>> shown; // column, its list position
  for (size_t i = 0; i < m_columns.size(); ++i) {
    GridColumn *c = m_columns[i];
    const GridBand *b = band(c->m_band);
    // A column whose band index is out of range is still shown; only a hidden band hides its
    // columns.
    if (c->m_visible && (!b || b->isVisible()))
      shown.push_back({c, int(i)});
  }
  // Ties on band, row and position keep list order.
  std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
    const GridColumn *x = a.first, *y = b.first;
    if (x->m_band != y->m_band)
      return x->m_band < y->m_band;
    if (x->m_row != y->m_row)
      return x->m_row < y->m_row;
    if (x->m_col != y->m_col)
      return x->m_col < y->m_col;
    return a.second < b.second;
  });
  for (const auto &p : shown)
    out << p.first;
  return out;
}

void GridView::moveVisibleColumn(int visibleIndex, int target) {
  const QList<GridColumn *> shown = visibleColumns();
  if (visibleIndex < 0 || visibleIndex >= shown.size() || visibleIndex == target)
    return;
  GridColumn *moving = shown[visibleIndex];
  QList<GridColumn *> order = shown;
  order.removeAt(visibleIndex);
  // target counts positions before the removal. Moving shown column 1 to target 4 of 5 lands it at
  // index 3, just before the column that was at 4, and any target past the end appends it.
  const int at = std::clamp(target > visibleIndex ? target - 1 : target, 0, int(order.size()));
  order.insert(at, moving);
  beginUpdate();
  if (m_banded) {
    // It joins the band of the column it now stands beside (the one before it, else after it).
    const GridColumn *neighbour = at > 0 ? order[at - 1] : (order.size() > 1 ? order[1] : nullptr);
    if (neighbour)
      moving->m_band = neighbour->m_band;
    // Only the moving column's band is renumbered, in the new display order; the other bands keep
    // their positions and no row index changes.
    int col = 0;
    for (GridColumn *c : order)
      if (c->m_band == moving->m_band)
        c->m_col = col++;
  } else {
    // Hidden columns keep their places relative to the shown ones before them.
    std::vector<GridColumn *> rebuilt(order.begin(), order.end());
    for (GridColumn *c : m_columns)
      if (!c->m_visible)
        rebuilt.push_back(c);
    m_columns = rebuilt;
  }
  layoutChangedNow();
  endUpdate();
}

void GridView::normalizeBandPositions() {
  // Positions are renumbered 0, 1, 2 and so on within each band and row, in their current order:
  // positions -1, 0 and 3 in band 0, row 0 become 0, 1 and 2.
  std::vector<GridColumn *> sorted(m_columns.begin(), m_columns.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn *a, const GridColumn *b) {
    if (a->m_band != b->m_band)
      return a->m_band < b->m_band;
    if (a->m_row != b->m_row)
      return a->m_row < b->m_row;
    return a->m_col < b->m_col;
  });
  int band = -1, row = -1, col = 0;
  for (GridColumn *c : sorted) {
    if (c->m_band != band || c->m_row != row) {
      band = c->m_band;
      row = c->m_row;
      col = 0;
    }
    c->m_col = col++;
  }
}

// --- bands ---------------------------------------------------------------------------------------

void GridView::setBanded(bool on) {
  if (m_banded == on)
    return;
  m_banded = on;
  layoutChangedNow();
}

GridBand *GridView::addBand(const QString &caption) {
  auto *b = new GridBand(this, caption);
  m_bands.push_back(b);
  // The new band becomes the current one, so columns added next join it.
  d->currentBand = b;
  layoutChangedNow();
  return b;
}

GridBand *GridView::band(int index) const {
  return index >= 0 && index < int(m_bands.size()) ? m_bands[size_t(index)] : nullptr;
}

int GridView::bandIndexOf(const GridBand *b) const {
  const auto it = std::find(m_bands.begin(), m_bands.end(), b);
  return it == m_bands.end() ? -1 : int(it - m_bands.begin());
}

void GridView::moveBand(int from, int to) {
  const int n = int(m_bands.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to)
    return;
  GridBand *b = m_bands[size_t(from)];
  m_bands.erase(m_bands.begin() + from);
  m_bands.insert(m_bands.begin() + to, b);
  // Columns follow their band to its new index.
  for (GridColumn *c : m_columns) {
    // Bands between the two slots shift one place toward the old slot. Moving band 0 to 2 takes
    // band 0's columns to 2 and those of bands 1 and 2 to 0 and 1.
    int i = c->m_band;
    if (i == from)
      i = to;
    else if (from < to && i > from && i <= to)
      --i;
    else if (from > to && i >= to && i < from)
      ++i;
    c->m_band = i;
  }
  layoutChangedNow();
}

void GridView::clearBands() {
  // Columns keep their band indexes, which now name no band.
  qDeleteAll(m_bands);
  m_bands.clear();
  d->currentBand = nullptr;
  layoutChangedNow();
}

// --- batch changes -------------------------------------------------------------------------------

void GridView::beginUpdate() {
  // Calls nest: each beginUpdate needs a matching endUpdate.
  ++m_updating;
}

void GridView::endUpdate() {
  // An unmatched endUpdate is ignored; only the outermost one flushes, and only if something was
  // deferred.
  if (m_updating > 0 && --m_updating == 0 && m_layoutPending) {
    m_layoutPending = false;
    layoutChangedNow();
    groupingChanged(); // takes the group columns again and rebuilds the rows
  }
}

void GridView::layoutChangedNow() {
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  // The model rebuilds its columns before layoutChanged reaches listeners.
  d->model->resetColumns();
  Q_EMIT layoutChanged();
}

void GridView::columnLookChanged(GridColumn *column) {
  // A look change inside an update becomes a full layout change at endUpdate.
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  const int c = d->model->columnOf(column);
  if (c >= 0) {
    Q_EMIT d->model->headerDataChanged(Qt::Horizontal, c, c);
    // The cell range is signalled only when there are rows, since index(-1, c) would be invalid on
    // an empty model.
    if (d->model->rowCount() > 0)
      Q_EMIT d->model->dataChanged(d->model->index(0, c),
                                   d->model->index(d->model->rowCount() - 1, c));
  }
  Q_EMIT columnChanged(column);
}

// --- rows ----------------------------------------------------------------------------------------

int GridView::rowCount() const {
  // Grouped, this is the built row list including group and footer rows; otherwise only the data
  // rows.
  return isGrouped() ? int(d->rows.size()) : d->ordinalCount();
}
int GridView::recordCount() const {
  return d->ordinalCount();
}

int GridView::record(int ordinal) const {
  return ordinal >= 0 && ordinal < d->ordinalCount() ? d->recordOf(ordinal) : -1;
}

GridView::RowKind GridView::rowKind(int row) const {
  if (!isGrouped() || row < 0 || row >= int(d->rows.size()))
    return RowKind::Data;
  return d->rows[size_t(row)].kind;
}

int GridView::ordinalAt(int row) const {
  if (row < 0 || row >= rowCount())
    return -1;
  if (!isGrouped())
    return row;
  const Data::Row &r = d->rows[size_t(row)];
  // Group and group footer rows have no ordinal.
  return r.kind == RowKind::Data ? r.index : -1;
}

int GridView::recordAt(int row) const {
  const int o = ordinalAt(row);
  return o < 0 ? -1 : d->recordOf(o);
}

int GridView::rowOfRecord(int record) const {
  if (record < 0)
    return -1;
  // In identity mode row and record numbers coincide, up to the identity count.
  if (d->identity && !isGrouped())
    return record < d->identityCount ? record : -1;
  // A few look-ups after a new filter cost less than an index of every row; the index pays once
  // the same rows are asked again.
  if (!d->displayOfValid && !isGrouped() && d->lookupsSinceRebuild++ < 4) {
    const auto at = std::find(d->records.begin(), d->records.end(), record);
    return at == d->records.end() ? -1 : int(at - d->records.begin());
  }
  if (!d->displayOfValid) {
    // displayOf maps each dataset row to its shown row, or -1 when filtered out or inside a
    // collapsed group, sized by the current row count.
    const int n = d->dataset ? d->dataset->rowCount() : 0;
    d->displayOf.assign(size_t(std::max(n, 0)), -1);
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
      const int rec = recordAt(r);
      if (rec >= 0 && rec < n)
        d->displayOf[size_t(rec)] = r;
    }
    d->displayOfValid = true;
  }
  return record < int(d->displayOf.size()) ? d->displayOf[size_t(record)] : -1;
}

int GridView::groupLevel(int row) const {
  if (!isGrouped() || row < 0 || row >= int(d->rows.size()))
    return -1;
  const Data::Row &r = d->rows[size_t(row)];
  return r.kind == RowKind::Data ? -1 : d->groups[size_t(r.index)].level;
}

bool GridView::isGroupExpanded(int row) const {
  if (rowKind(row) != RowKind::Group)
    return false;
  // Unknown keys read as false, so groups start collapsed unless alwaysExpandGroups is on.
  return m_alwaysExpand || d->expanded.value(d->groups[size_t(d->rows[size_t(row)].index)].key);
}

void GridView::setGroupExpanded(int row, bool expanded) {
  // With alwaysExpandGroups every group shows open and cannot be collapsed.
  if (rowKind(row) != RowKind::Group || m_alwaysExpand)
    return;
  const QString key = d->groups[size_t(d->rows[size_t(row)].index)].key;
  if (d->expanded.value(key) == expanded)
    return;
  d->expanded[key] = expanded;
  // The focused record is kept across the rebuild. If it is hidden afterwards, the focus keeps the
  // same row number, clamped to the last row.
  const int focused = focusedRecord();
  d->model->beginResetModel();
  rebuildRows();
  d->model->endResetModel();
  const int again = focused >= 0 ? rowOfRecord(focused) : -1;
  m_focusedRow = again >= 0 ? again : std::min(row, rowCount() - 1);
  Q_EMIT rowsReset();
  Q_EMIT focusedRowChanged(m_focusedRow);
}

void GridView::expandAllGroups(bool expanded) {
  // Collapsing clears the map rather than storing false for each key, since an absent key already
  // reads as collapsed.
  for (const Data::Group &g : d->groups)
    d->expanded[g.key] = expanded;
  if (!expanded)
    d->expanded.clear();
  rebuild();
}

void GridView::setAlwaysExpandGroups(bool on) {
  if (m_alwaysExpand == on)
    return;
  m_alwaysExpand = on;
  optionsChanged();
  if (isGrouped())
    rebuild();
}

QList<GridColumn *> GridView::groupedColumns() const {
  return QList<GridColumn *>(m_groupColumns.begin(), m_groupColumns.end());
}

QVariant GridView::value(int record, const GridColumn *column) const {
  if (!column || record < 0)
    return QVariant();
  // A row number is the record's position among the shown data rows plus one, so a filtered-out or
  // collapsed record has none.
  if (column->m_rowNumber) {
    const int row = rowOfRecord(record);
    const int o = ordinalAt(row);
    return o < 0 ? QVariant() : QVariant(o + 1);
  }
  // A provider takes precedence over the field even when a field name is set.
  if (column->m_provider)
    return column->m_provider(record);
  const int f = column->fieldIndex();
  // Records past the dataset's row count give a null value.
  if (f < 0 || !d->dataset || record >= d->dataset->rowCount())
    return QVariant();
  return d->dataset->valueAt(record, f);
}

QString GridView::displayText(int record, const GridColumn *column) const {
  if (!column || record < 0)
    return QString();
  const QVariant v = value(record, column);
  // Editor properties format the value first, receiving the field (null for row numbers); then the
  // field's own display format; then a generic format.
  const db::Field *f = column->m_rowNumber ? nullptr : column->field();
  if (column->m_properties)
    return column->m_properties->displayText(v, f);
  if (f)
    return db::displayText(v, f->type(), f->displayFormat());
  return formatValue(v, QString());
}

QString GridView::cellText(int row, const GridColumn *column) const {
  switch (rowKind(row)) {
  case RowKind::Data:
    // Row numbers come straight from the row's ordinal, without going through rowOfRecord.
    if (column && column->m_rowNumber)
      return QString::number(ordinalAt(row) + 1);
    return displayText(recordAt(row), column);
  case RowKind::Group:
    return QString();
  case RowKind::GroupFooter:
    return groupFooterText(row, column);
  }
  return QString();
}

// --- focus ---------------------------------------------------------------------------------------

void GridView::setFocusedRow(int row) {
  // Clamped into range: -5 focuses row 0, and 1000 on a 10-row view focuses row 9. An empty view
  // can only hold -1.
  row = rowCount() == 0 ? -1 : std::clamp(row, 0, rowCount() - 1);
  if (m_focusedRow == row)
    return;
  m_focusedRow = row;
  Q_EMIT focusedRowChanged(row);
}

void GridView::clearFocusedRow() {
  if (m_focusedRow == -1)
    return;
  m_focusedRow = -1;
  Q_EMIT focusedRowChanged(-1);
}

int GridView::focusedRecord() const {
  // -1 when nothing is focused or the focus is on a group or footer row.
  return recordAt(m_focusedRow);
}

void GridView::setFocusedRecord(int record) {
  // The focus stays where it is when the record is not shown.
  const int row = rowOfRecord(record);
  if (row >= 0)
    setFocusedRow(row);
}

QVariant GridView::focusedValue(const QString &fieldName) const {
  const int rec = focusedRecord();
  if (rec < 0)
    return QVariant();
  // A column of that field name answers first, so one with a value provider gives its computed
  // value; a field without a column is read from the dataset.
  if (const GridColumn *c = columnByFieldName(fieldName))
    return value(rec, c);
  if (d->dataset)
    if (const db::Field *f = d->dataset->findField(fieldName))
      return d->dataset->valueAt(rec, f->index());
  return QVariant();
}

// --- data changes --------------------------------------------------------------------------------

// Something about the rows changed: `structure` when rows came, went or were read again.
void GridView::dataChanged(bool structure) {
  // Every data change bumps the stamp, which invalidates each column's cached field index.
  ++m_dataStamp;
  d->forgetSummaries();
  if (structure) {
    // The rows were read again (their fields may be others): the filters are made anew.
    ++d->structureStamp;
    d->dirtyRows.clear();
    applyFilters();
  } else {
    // Value-only changes keep the rows and only announce new summaries.
    Q_EMIT summariesChanged();
  }
}

void GridView::onRowInserted(int record) {
  // An insert shifts the record numbers, so the stamps, dirty marks, summaries and the displayOf
  // index all go stale.
  ++m_dataStamp;
  ++d->structureStamp;
  d->dirtyRows.clear();
  d->forgetSummaries();
  d->displayOfValid = false;
  if (isGrouped()) {
    rebuild();
    return;
  }
  if (d->identity) {
    // The view stays in identity mode: the new record becomes row `record` and every later row
    // moves down by one.
    d->model->beginInsertRows(QModelIndex(), record, record);
    ++d->identityCount;
    d->model->m_rows = d->identityCount;
    d->model->endInsertRows();
  } else {
    // A new row shows at once, filter or not, beside its neighbour in the dataset.
    for (int &r : d->records)
      if (r >= record)
        ++r;
    // The new record goes before the row holding record + 1, else after record - 1, else at the
    // end. With records {2, 5, 6} and 5 inserted, they renumber to {2, 6, 7}, and it is placed
    // before 6, giving {2, 5, 6, 7}.
    auto at = std::find(d->records.begin(), d->records.end(), record + 1);
    if (at == d->records.end()) {
      at = std::find(d->records.begin(), d->records.end(), record - 1);
      if (at != d->records.end())
        ++at;
    }
    const int pos = int(at - d->records.begin());
    d->model->beginInsertRows(QModelIndex(), pos, pos);
    d->records.insert(d->records.begin() + pos, record);
    d->model->m_rows = int(d->records.size());
    d->model->endInsertRows();
  }
  if (m_focusedRow >= rowOfRecord(record) && m_focusedRow >= 0)
    ++m_focusedRow;
  Q_EMIT summariesChanged();
}

void GridView::onRowRemoved(int record) {
  ++m_dataStamp;
  ++d->structureStamp;
  d->dirtyRows.clear();
  d->forgetSummaries();
  if (isGrouped()) {
    rebuild();
    return;
  }
  // The row is found before renumbering, while the vector still holds the removed record's number.
  int row = -1;
  if (d->identity) {
    row = record < d->identityCount ? record : -1;
  } else {
    const auto at = std::find(d->records.begin(), d->records.end(), record);
    row = at == d->records.end() ? -1 : int(at - d->records.begin());
  }
  // An unshown record signals no removal, but the later records are still renumbered.
  if (row >= 0)
    d->model->beginRemoveRows(QModelIndex(), row, row);
  if (d->identity) {
    d->identityCount = std::max(0, d->identityCount - 1);
  } else {
    if (row >= 0)
      d->records.erase(d->records.begin() + row);
    // Later records move up by one to match the dataset's new numbering.
    for (int &r : d->records)
      if (r > record)
        --r;
  }
  d->displayOfValid = false;
  d->model->m_rows = rowCount();
  if (row >= 0)
    d->model->endRemoveRows();
  // The focus follows its record up and is clamped to the last row; an empty view ends at -1.
  if (row >= 0 && m_focusedRow > row)
    --m_focusedRow;
  if (m_focusedRow >= rowCount())
    m_focusedRow = rowCount() - 1;
  Q_EMIT summariesChanged();
}

void GridView::onRowChanged(int record) {
  ++m_dataStamp;
  d->dirtyRows.insert(record);
  d->forgetSummaries();
  const int row = rowOfRecord(record);
  // A row that was written and no longer passes the filter leaves the view (one being edited
  // stays until it is written).
  const bool editingIt =
      d->dataset && d->dataset->isEditing() && d->dataset->currentRow() == record;
  // Only a filtered view drops rows here; with no conditions every row passes.
  if (row >= 0 && !editingIt && !d->conditions.empty() && !passes(record)) {
    if (isGrouped()) {
      rebuild();
      return;
    }
    d->model->beginRemoveRows(QModelIndex(), row, row);
    if (d->identity) {
      // Leave identity: every other row stays.
      d->records.clear();
      for (int r = 0; r < d->identityCount; ++r)
        if (r != record)
          d->records.push_back(r);
      d->identity = false;
    } else {
      d->records.erase(d->records.begin() + row);
    }
    d->model->m_rows = int(d->records.size());
    d->displayOfValid = false;
    d->model->endRemoveRows();
    if (m_focusedRow > row)
      --m_focusedRow;
    if (m_focusedRow >= rowCount())
      m_focusedRow = rowCount() - 1;
    Q_EMIT summariesChanged();
    return;
  }
  if (row >= 0 && d->model->columnCount() > 0)
    Q_EMIT d->model->dataChanged(d->model->index(row, 0),
                                 d->model->index(row, d->model->columnCount() - 1));
  // While grouped, column 0 of every row is refreshed so group texts that show summaries pick up
  // the new value.
  if (isGrouped() && !d->groups.empty())
    Q_EMIT d->model->dataChanged(d->model->index(0, 0),
                                 d->model->index(d->model->rowCount() - 1, 0), {Qt::DisplayRole});
  Q_EMIT summariesChanged();
}

// --- filtering -----------------------------------------------------------------------------------

} // namespace ui

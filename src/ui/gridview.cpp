#include "ui/gridview.h"

#include "common/displayformat.h"
#include "common/textutils.h"
#include "db/datasetmodel.h"
#include "db/datasource.h"
#include "ui/editproperties.h"
#include "ui/gridviewmodel.h"
#include "ui/guard.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ui {

namespace {

constexpr int DefaultNavigatorButtons = (1 << GridView::NavButtonCount) - 1;

// Lower-cased UTF-8 of a text; ASCII without a detour through QString.
void appendLowered(std::string &out, const QByteArray &utf8) {
  const char *p = utf8.constData();
  const qsizetype n = utf8.size();
  bool ascii = true;
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii) {
    out += QString::fromUtf8(utf8).toLower().toStdString();
    return;
  }
  const size_t start = out.size();
  out.append(p, size_t(n));
  for (size_t i = start; i < out.size(); ++i) {
    char &c = out[i];
    if (c >= 'A' && c <= 'Z')
      c = char(c + ('a' - 'A'));
  }
}

// The same from a QString, without an intermediate byte array for ASCII text.
void appendLowered(std::string &out, const QString &text) {
  const QChar *p = text.constData();
  const qsizetype n = text.size();
  const size_t start = out.size();
  out.resize(start + size_t(n));
  char *dst = out.data() + start;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c >= 0x80) {
      out.resize(start);
      out += text.toLower().toStdString();
      return;
    }
    dst[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
}

std::string lowered(const QString &text) {
  std::string s;
  appendLowered(s, text);
  return s;
}

bool isDateType(db::FieldType t) {
  return t == db::FieldType::Date || t == db::FieldType::DateTime;
}

double dateKey(const QVariant &v) {
  if (v.typeId() == QMetaType::QDate)
    return double(v.toDate().toJulianDay()) * 86400000.0;
  if (v.typeId() == QMetaType::QDateTime)
    return double(v.toDateTime().toMSecsSinceEpoch()) + 2440588.0 * 86400000.0;
  return -std::numeric_limits<double>::infinity();
}

} // namespace

// ================================================================================================
// Bands

GridBand::GridBand(GridView *view, const QString &caption) : QObject(view), m_caption(caption) {}

GridView *GridBand::view() const {
  return static_cast<GridView *>(parent());
}
int GridBand::index() const {
  return view()->bandIndexOf(this);
}

void GridBand::setCaption(const QString &caption) {
  m_caption = caption;
  Q_EMIT view()->optionsChanged();
}

void GridBand::setVisible(bool visible) {
  if (m_visible == visible)
    return;
  m_visible = visible;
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
  m_fieldStamp = 0;
  changed(true);
}

int GridColumn::fieldIndex() const {
  db::Dataset *ds = view()->dataset();
  if (!ds || m_rowNumber)
    return -1;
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
  width = std::max(width, m_minWidth);
  if (m_width == width)
    return;
  m_width = width;
  changed();
}

void GridColumn::setMinWidth(int width) {
  m_minWidth = std::max(0, width);
  if (m_width < m_minWidth)
    m_width = m_minWidth;
  changed();
}

void GridColumn::setHeaderAlignment(int align) {
  m_headerAlign = std::clamp(align, 0, 2);
  changed();
}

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
  if (m_readOnly || m_rowNumber || m_provider || !view()->editingAllowed())
    return false;
  if (m_properties && m_properties->isReadOnly())
    return false;
  const db::Field *f = field();
  return f && !f->isReadOnly() && !view()->dataset()->isReadOnly();
}

void GridColumn::setFilteringWithFindPanel(bool on) {
  if (m_findPanel == on)
    return;
  m_findPanel = on;
  if (!view()->m_findText.isEmpty())
    view()->applyFilters(true);
}

void GridColumn::setFilterRowOperator(FilterOperator op) {
  m_filterRowOp = op;
  if (!m_filterRowText.isEmpty())
    view()->applyFilters(true);
}

void GridColumn::setFilterRowOperatorCode(int code) {
  setFilterRowOperator(isKnownFilterOperator(code) ? FilterOperator(code)
                                                   : FilterOperator::Contains);
}

void GridColumn::setFilterRowText(const QString &text) {
  if (m_filterRowText == text)
    return;
  m_filterRowText = text;
  view()->applyFilters(true);
  Q_EMIT view()->filterChanged();
}

void GridColumn::setProperties(EditProperties *properties) {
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
  m_groupIndex = index < 0 ? -1 : index;
  view()->groupingChanged();
}

void GridColumn::setDateTimeGrouping(int code) {
  m_dateGrouping = std::clamp(code, 0, 3);
  if (m_groupIndex >= 0)
    view()->groupingChanged();
}

SummaryKind GridColumn::summaryKind(int code) {
  return code >= 0 && code <= 5 ? SummaryKind(code) : SummaryKind::None;
}

void GridColumn::setFooterSummary(SummaryKind kind, const QString &format) {
  m_footer = {kind, format};
  view()->dataChanged(false);
}

void GridColumn::setGroupFooterSummary(SummaryKind kind, const QString &format) {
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

void GridColumn::changed(bool rows) {
  if (rows)
    view()->dataChanged(false);
  view()->columnLookChanged(this);
}

// ================================================================================================
// The view's rows

struct GridView::Data {
  QPointer<db::DataSource> source;
  db::DataSource *ownSource = nullptr;
  QPointer<db::Dataset> dataset;
  std::unique_ptr<db::DatasetModel> datasetModel; // writes cells the way every grid does
  QList<QMetaObject::Connection> connections;
  GridViewModel *model = nullptr;
  GridBand *currentBand = nullptr; // the band new columns join

  // Data rows: the dataset's rows that pass the filter, in sorted order.
  bool identity = true;  // every dataset row in dataset order: records is not used
  int identityCount = 0; // the dataset's rows as the model last saw them
  std::vector<int> records;

  // Display rows while grouped.
  struct Row {
    RowKind kind;
    int index; // Data: ordinal; Group and GroupFooter: group
  };
  struct Group {
    int level = 0;
    int parent = -1;
    int first = 0, last = -1; // ordinals
    QString key;              // the path of group texts, for the expanded state
    QString text;             // the shown value
    GridColumn *column = nullptr;
  };
  std::vector<Row> rows;
  std::vector<Group> groups;
  QHash<QString, bool> expanded; // by group key, kept across rebuilds

  // Dataset row -> display row, built when asked.
  mutable std::vector<int> displayOf;
  mutable bool displayOfValid = false;

  // Lower-cased cell texts for filtering, per column or field, over all dataset rows.
  struct TextColumn {
    std::string blob;
    std::vector<quint32> offsets; // row r: [offsets[r], offsets[r+1])
    quint64 stamp = 0;
  };
  mutable QHash<QString, std::shared_ptr<TextColumn>> texts;
  quint64 structureStamp = 1;  // rows were added, removed or read again
  mutable QSet<int> dirtyRows; // rows changed since the texts were built

  // Summaries, kept until the data or the filter changes.
  mutable QHash<const GridColumn *, QVariant> footer;
  mutable QHash<QPair<int, const GridColumn *>, QVariant> groupFooter;

  QString narrowField;
  QVariant narrowValue;

  using Pred = std::function<bool(int)>;
  std::vector<Pred> conditions;

  int ordinalCount() const { return identity ? identityCount : int(records.size()); }
  int recordOf(int ordinal) const { return identity ? ordinal : records[size_t(ordinal)]; }
};

GridView::GridView(const QString &name, db::DataSource *source, QObject *parent)
    : QObject(parent), d(std::make_unique<Data>()), m_navButtons(DefaultNavigatorButtons) {
  setObjectName(name);
  d->model = new GridViewModel(this);
  m_filter.setChangedHandler([this] {
    applyFilters(true);
    Q_EMIT filterChanged();
  });
  if (source)
    setDataSource(source);
}

GridView::~GridView() {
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
  if (d->source && d->source != d->ownSource)
    disconnect(d->source, nullptr, this, nullptr);
  d->source = source;
  if (source)
    connect(source, &db::DataSource::datasetChanged, this, [this] { bindDataset(); });
  bindDataset();
}

void GridView::setDataset(db::Dataset *dataset) {
  if (!d->ownSource)
    d->ownSource = new db::DataSource(objectName() + QStringLiteral("Source"), nullptr, this);
  d->ownSource->setDataset(dataset);
  if (d->source != d->ownSource)
    setDataSource(d->ownSource);
}

void GridView::bindDataset() {
  db::Dataset *ds = d->source ? d->source->dataset() : nullptr;
  if (ds == d->dataset && !d->connections.isEmpty())
    return;
  for (const auto &c : std::as_const(d->connections))
    disconnect(c);
  d->connections.clear();
  d->dataset = ds;
  d->datasetModel.reset(ds ? new db::DatasetModel(ds) : nullptr);
  if (ds) {
    d->connections << connect(ds, &db::Dataset::wasReset, this, [this] { dataChanged(true); });
    d->connections << connect(ds, &db::Dataset::rowInserted, this,
                              [this](int row) { onRowInserted(row); });
    d->connections << connect(ds, &db::Dataset::rowAboutToBeRemoved, this,
                              [this](int row) { onRowRemoved(row); });
    d->connections << connect(ds, &db::Dataset::rowRemoved, this, [this](int) {
      // The rows were taken out at rowAboutToBeRemoved; the dataset now agrees.
    });
    d->connections << connect(ds, &db::Dataset::rowChanged, this,
                              [this](int row) { onRowChanged(row); });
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
  QString name = objectName() + fieldName;
  auto *c = new GridColumn(this, name, fieldName);
  c->m_caption = caption;
  c->m_visible = !(flags & Hidden);
  c->m_readOnly = bool(flags & ReadOnly);
  c->m_focusable = !(flags & NotFocusable);
  c->m_tag = (flags & NotSearched) ? 1 : 0;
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
  c->m_col = -1; // first in band 0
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
  std::erase(m_groupColumns, column);
  delete column;
  layoutChangedNow();
  groupingChanged();
}

void GridView::clearColumns() {
  beginUpdate();
  const auto cols = m_columns;
  m_columns.clear();
  m_groupColumns.clear();
  qDeleteAll(cols);
  layoutChangedNow();
  groupingChanged();
  endUpdate();
}

void GridView::createColumnsFromFields() {
  beginUpdate();
  clearColumns();
  GridBand *band = d->currentBand;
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
    if (c->m_visible && (!b || b->isVisible()))
      shown.push_back({c, int(i)});
  }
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
  const int at = std::clamp(target > visibleIndex ? target - 1 : target, 0, int(order.size()));
  order.insert(at, moving);
  beginUpdate();
  if (m_banded) {
    // It joins the band of the column it now stands beside (the one before it, else after it).
    const GridColumn *neighbour = at > 0 ? order[at - 1] : (order.size() > 1 ? order[1] : nullptr);
    if (neighbour && !(at == 0 && neighbour->m_band != moving->m_band && false))
      moving->m_band = neighbour->m_band;
    int col = 0;
    for (GridColumn *c : order)
      if (c->m_band == moving->m_band)
        c->m_col = col++;
  } else {
    // Hidden columns keep their places relative to the shown ones before them.
    std::vector<GridColumn *> rebuilt;
    for (GridColumn *c : order)
      rebuilt.push_back(c);
    for (GridColumn *c : m_columns)
      if (!c->m_visible)
        rebuilt.push_back(c);
    m_columns = rebuilt;
  }
  layoutChangedNow();
  endUpdate();
}

void GridView::normalizeBandPositions() {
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
  qDeleteAll(m_bands);
  m_bands.clear();
  d->currentBand = nullptr;
  layoutChangedNow();
}

// --- batch changes -------------------------------------------------------------------------------

void GridView::beginUpdate() {
  ++m_updating;
}

void GridView::endUpdate() {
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
  d->model->resetColumns();
  Q_EMIT layoutChanged();
}

void GridView::columnLookChanged(GridColumn *column) {
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  const int c = d->model->columnOf(column);
  if (c >= 0) {
    Q_EMIT d->model->headerDataChanged(Qt::Horizontal, c, c);
    if (d->model->rowCount() > 0)
      Q_EMIT d->model->dataChanged(d->model->index(0, c),
                                   d->model->index(d->model->rowCount() - 1, c));
  }
  Q_EMIT columnChanged(column);
}

// --- rows ----------------------------------------------------------------------------------------

int GridView::rowCount() const {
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
  return r.kind == RowKind::Data ? r.index : -1;
}

int GridView::recordAt(int row) const {
  const int o = ordinalAt(row);
  return o < 0 ? -1 : d->recordOf(o);
}

int GridView::rowOfRecord(int record) const {
  if (record < 0)
    return -1;
  if (d->identity && !isGrouped())
    return record < d->identityCount ? record : -1;
  if (!d->displayOfValid) {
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
  return m_alwaysExpand || d->expanded.value(d->groups[size_t(d->rows[size_t(row)].index)].key);
}

void GridView::setGroupExpanded(int row, bool expanded) {
  if (rowKind(row) != RowKind::Group || m_alwaysExpand)
    return;
  const QString key = d->groups[size_t(d->rows[size_t(row)].index)].key;
  if (d->expanded.value(key) == expanded)
    return;
  d->expanded[key] = expanded;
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
  if (column->m_rowNumber) {
    const int row = rowOfRecord(record);
    const int o = ordinalAt(row);
    return o < 0 ? QVariant() : QVariant(o + 1);
  }
  if (column->m_provider)
    return column->m_provider(record);
  const int f = column->fieldIndex();
  if (f < 0 || !d->dataset || record >= d->dataset->rowCount())
    return QVariant();
  return d->dataset->valueAt(record, f);
}

QString GridView::displayText(int record, const GridColumn *column) const {
  if (!column || record < 0)
    return QString();
  const QVariant v = value(record, column);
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
  row = rowCount() == 0 ? -1 : std::clamp(row, 0, rowCount() - 1);
  if (m_focusedRow == row)
    return;
  m_focusedRow = row;
  Q_EMIT focusedRowChanged(row);
}

int GridView::focusedRecord() const {
  return recordAt(m_focusedRow);
}

void GridView::setFocusedRecord(int record) {
  const int row = rowOfRecord(record);
  if (row >= 0)
    setFocusedRow(row);
}

QVariant GridView::focusedValue(const QString &fieldName) const {
  const int rec = focusedRecord();
  if (rec < 0)
    return QVariant();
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
  ++m_dataStamp;
  d->footer.clear();
  d->groupFooter.clear();
  if (structure) {
    ++d->structureStamp;
    d->dirtyRows.clear();
    rebuild();
  } else {
    Q_EMIT summariesChanged();
  }
}

void GridView::onRowInserted(int record) {
  ++m_dataStamp;
  ++d->structureStamp;
  d->dirtyRows.clear();
  d->footer.clear();
  d->groupFooter.clear();
  d->displayOfValid = false;
  if (isGrouped()) {
    rebuild();
    return;
  }
  if (d->identity) {
    d->model->beginInsertRows(QModelIndex(), record, record);
    ++d->identityCount;
    d->model->m_rows = d->identityCount;
    d->model->endInsertRows();
  } else {
    // A new row shows at once, filter or not, beside its neighbour in the dataset.
    for (int &r : d->records)
      if (r >= record)
        ++r;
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
  d->footer.clear();
  d->groupFooter.clear();
  if (isGrouped()) {
    // The dataset still holds the row: rebuild once it is gone.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    return;
  }
  const int row = rowOfRecord(record);
  d->displayOfValid = false;
  if (d->identity) {
    d->model->beginRemoveRows(QModelIndex(), record, record);
    --d->identityCount;
    d->model->m_rows = d->identityCount;
    d->model->endRemoveRows();
  } else {
    if (row >= 0) {
      d->model->beginRemoveRows(QModelIndex(), row, row);
      d->records.erase(d->records.begin() + row);
    }
    for (int &r : d->records)
      if (r > record)
        --r;
    if (row >= 0) {
      d->model->m_rows = int(d->records.size());
      d->model->endRemoveRows();
    }
  }
  if (row >= 0 && m_focusedRow > row)
    --m_focusedRow;
  if (m_focusedRow >= rowCount())
    m_focusedRow = rowCount() - 1;
  Q_EMIT summariesChanged();
}

void GridView::onRowChanged(int record) {
  ++m_dataStamp;
  d->dirtyRows.insert(record);
  d->footer.clear();
  d->groupFooter.clear();
  const int row = rowOfRecord(record);
  // A row that was written and no longer passes the filter leaves the view (one being edited
  // stays until it is written).
  const bool editingIt =
      d->dataset && d->dataset->isEditing() && d->dataset->currentRow() == record;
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
  if (isGrouped() && !d->groups.empty())
    Q_EMIT d->model->dataChanged(d->model->index(0, 0),
                                 d->model->index(d->model->rowCount() - 1, 0), {Qt::DisplayRole});
  Q_EMIT summariesChanged();
}

// --- filtering -----------------------------------------------------------------------------------

void GridView::setFindText(const QString &text) {
  if (m_findText == text)
    return;
  m_findText = text;
  applyFilters(true);
  Q_EMIT filterChanged();
}

void GridView::setNarrowing(const QString &fieldName, const QVariant &value) {
  const bool was = !d->narrowField.isEmpty();
  d->narrowField = value.isValid() ? fieldName : QString();
  d->narrowValue = value;
  if (was || value.isValid())
    applyFilters(true);
}

void GridView::clearAllFilters() {
  m_filter.beginUpdate();
  m_filter.clear();
  for (GridColumn *c : m_columns)
    c->m_filterRowText.clear();
  m_findText.clear();
  m_filter.endUpdate();
  applyFilters(true);
  Q_EMIT filterChanged();
}

bool GridView::isFiltered() const {
  return !d->conditions.empty();
}

QString GridView::filterDisplayText() const {
  QStringList parts;
  if (m_filter.isEffective())
    parts << m_filter.root().text();
  for (const GridColumn *c : m_columns)
    if (!c->m_filterRowText.isEmpty())
      parts << c->caption() + u' ' + filterOperatorText(c->m_filterRowOp) + QStringLiteral(" '") +
                   c->m_filterRowText + u'\'';
  if (!m_findText.trimmed().isEmpty())
    parts << QStringLiteral("Cari '") + m_findText.trimmed() + u'\'';
  return parts.join(QStringLiteral(" AND "));
}

bool GridView::passes(int record) const {
  for (const auto &p : d->conditions)
    if (!p(record))
      return false;
  return true;
}

// ================================================================================================
// Row tests of the filters

struct GridView::Filterer {
  const GridView &v;
  Data &d;
  using Pred = Data::Pred;

  struct Src {
    const GridColumn *column = nullptr;
    int field = -1;
    db::FieldType type = db::FieldType::String;
    bool numeric = false, date = false, fastText = false;
    QString key;
    bool valid() const { return column || field >= 0; }
  };

  Src fromColumn(const GridColumn *c) const {
    Src s;
    s.column = c;
    s.field = c->fieldIndex();
    s.key = QStringLiteral("c") + QString::number(quintptr(c));
    finish(s);
    return s;
  }
  Src fromField(const QString &name) const {
    if (const GridColumn *c = v.columnByFieldName(name))
      return fromColumn(c);
    Src s;
    if (d.dataset)
      if (const db::Field *f = d.dataset->findField(name)) {
        s.field = f->index();
        s.key = QStringLiteral("f") + QString::number(s.field);
      }
    finish(s);
    return s;
  }
  void finish(Src &s) const {
    if (s.field < 0 || !d.dataset)
      return;
    s.type = d.dataset->field(s.field).type();
    const EditProperties *p = s.column ? s.column->properties() : nullptr;
    const bool computed = s.column && (s.column->isUnbound() || s.column->isRowNumber());
    const bool byText = p && p->sortsByDisplayText();
    s.numeric = !computed && !byText && db::isNumeric(s.type);
    s.date = !computed && !byText && isDateType(s.type);
    s.fastText = !computed && (s.type == db::FieldType::String || s.type == db::FieldType::Memo) &&
                 (!p || p->kind() == EditProperties::Kind::Text);
  }

  // The tests built here outlive this object: they keep the view and its data, never it.
  static QString textOf(const GridView &v, const Data &d, const Src &s, int record) {
    if (s.column)
      return v.displayText(record, s.column);
    const db::Field &f = d.dataset->field(s.field);
    return db::displayText(d.dataset->valueAt(record, s.field), f.type(), f.displayFormat());
  }
  QString text(const Src &s, int record) const { return textOf(v, d, s, record); }

  // Lower-cased texts of every dataset row for one source, kept until the rows change.
  std::shared_ptr<Data::TextColumn> texts(const Src &s) const {
    auto &slot = d.texts[s.key];
    if (slot && slot->stamp == d.structureStamp)
      return slot;
    auto t = std::make_shared<Data::TextColumn>();
    const int n = d.dataset && d.dataset->isActive() ? d.dataset->rowCount() : 0;
    t->offsets.reserve(size_t(n) + 1);
    t->offsets.push_back(0);
    t->blob.reserve(size_t(n) * 24);
    // Rows read from the server are texts already; rows in memory are values.
    const bool raw = s.fastText && !d.dataset->isMemory();
    for (int r = 0; r < n; ++r) {
      if (raw && !(d.dataset->isEditing() && d.dataset->currentRow() == r))
        appendLowered(t->blob, d.dataset->utf8At(r, s.field));
      else if (s.fastText)
        appendLowered(t->blob, d.dataset->valueAt(r, s.field).toString());
      else
        appendLowered(t->blob, text(s, r));
      t->offsets.push_back(quint32(t->blob.size()));
    }
    t->stamp = d.structureStamp;
    slot = t;
    // Rows changed before are part of these texts now.
    return t;
  }

  // A source's lower-cased text of one row: from the kept texts unless the row changed since.
  struct Reader {
    const GridView *v;
    Data *d;
    Src src;
    std::shared_ptr<Data::TextColumn> t;
    mutable std::string scratch;
    std::string_view operator()(int record) const {
      if (!d->dirtyRows.isEmpty() && d->dirtyRows.contains(record)) {
        scratch = lowered(textOf(*v, *d, src, record));
        return scratch;
      }
      if (record < 0 || size_t(record) + 1 >= t->offsets.size())
        return {};
      const quint32 a = t->offsets[size_t(record)], b = t->offsets[size_t(record) + 1];
      return std::string_view(t->blob.data() + a, b - a);
    }
  };
  std::shared_ptr<Reader> reader(const Src &s) const {
    auto r = std::make_shared<Reader>();
    r->v = &v;
    r->d = &d;
    r->src = s;
    r->t = texts(s);
    return r;
  }

  // Text tests. A LIKE pattern without inner wildcards becomes a plain contains / begins / ends.
  enum class Mode { Contains, Begins, Ends, Equal, Like };
  static Mode analyse(std::string &pattern) {
    const bool lead = !pattern.empty() && pattern.front() == '%';
    const bool trail = pattern.size() > 1 && pattern.back() == '%';
    std::string inner = pattern.substr(lead ? 1 : 0);
    if (trail && !inner.empty())
      inner.pop_back();
    if (inner.find_first_of("%_") != std::string::npos)
      return Mode::Like;
    pattern = inner;
    if (lead && trail)
      return Mode::Contains;
    if (lead)
      return Mode::Ends;
    if (trail)
      return Mode::Begins;
    return Mode::Equal;
  }
  static bool test(Mode m, std::string_view text, const std::string &p) {
    switch (m) {
    case Mode::Contains:
      return p.empty() || memmem(text.data(), text.size(), p.data(), p.size()) != nullptr;
    case Mode::Begins:
      return text.substr(0, p.size()) == p;
    case Mode::Ends:
      return text.size() >= p.size() && text.substr(text.size() - p.size()) == p;
    case Mode::Equal:
      return text == p;
    case Mode::Like:
      return likeMatch(text, p);
    }
    return false;
  }

  Pred textPred(const Src &s, FilterOperator op, const QString &value, bool ci) const {
    std::string pattern = ci ? lowered(value) : value.toStdString();
    Mode mode;
    bool negate = false;
    switch (op) {
    case FilterOperator::Like:
    case FilterOperator::NotLike:
      mode = analyse(pattern);
      negate = op == FilterOperator::NotLike;
      break;
    case FilterOperator::BeginsWith:
      mode = Mode::Begins;
      break;
    case FilterOperator::EndsWith:
      mode = Mode::Ends;
      break;
    case FilterOperator::NotContains:
      negate = true;
      mode = Mode::Contains;
      break;
    default:
      mode = Mode::Contains;
      break;
    }
    if (!ci) {
      const GridView *view = &v;
      const Data *data = &d;
      return [view, data, s, mode, pattern, negate](int r) {
        const std::string t = textOf(*view, *data, s, r).toStdString();
        return test(mode, t, pattern) != negate;
      };
    }
    auto read = reader(s);
    return
        [read, mode, pattern, negate](int r) { return test(mode, (*read)(r), pattern) != negate; };
  }

  static bool compare(FilterOperator op, int c) {
    switch (op) {
    case FilterOperator::Equal:
      return c == 0;
    case FilterOperator::NotEqual:
      return c != 0;
    case FilterOperator::Less:
      return c < 0;
    case FilterOperator::LessEqual:
      return c <= 0;
    case FilterOperator::Greater:
      return c > 0;
    case FilterOperator::GreaterEqual:
      return c >= 0;
    default:
      return false;
    }
  }

  Pred comparePred(const Src &s, FilterOperator op, const QVariant &value, bool ci) const {
    db::Dataset *ds = d.dataset;
    const int field = s.field;
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
      // Against null: only equal and not equal mean something.
      const GridView *view = &v;
      const GridColumn *col = s.column;
      return [ds, field, op, view, col](int r) {
        const bool isNull = field >= 0 ? ds->isNullAt(r, field) : !view->value(r, col).isValid();
        return op == FilterOperator::Equal      ? isNull
               : op == FilterOperator::NotEqual ? !isNull
                                                : false;
      };
    }
    if (s.numeric) {
      bool ok = true;
      double target = 0;
      if (value.typeId() == QMetaType::QString)
        target = parseLocalNumber(value.toString(), &ok);
      else
        target = value.toDouble(&ok);
      if (ok)
        return [ds, field, op, target](int r) {
          if (ds->isNullAt(r, field))
            return op == FilterOperator::NotEqual;
          const double x = ds->doubleAt(r, field);
          return compare(op, x < target ? -1 : x > target ? 1 : 0);
        };
    }
    if (s.date) {
      QVariant t = value;
      if (t.typeId() == QMetaType::QString) {
        const QString txt = t.toString().trimmed();
        QDateTime dt = QDateTime::fromString(txt, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!dt.isValid())
          dt = QDateTime(QDate::fromString(txt, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        t = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
      }
      if ((t.typeId() == QMetaType::QDate && t.toDate().isValid()) ||
          (t.typeId() == QMetaType::QDateTime && t.toDateTime().isValid())) {
        const bool dateOnly = t.typeId() == QMetaType::QDate;
        const double target = dateKey(t);
        return [ds, field, op, target, dateOnly](int r) {
          const QVariant c = ds->valueAt(r, field);
          if (!c.isValid())
            return op == FilterOperator::NotEqual;
          const double x = dateOnly ? dateKey(c.typeId() == QMetaType::QDateTime
                                                  ? QVariant(c.toDateTime().date())
                                                  : c)
                                    : dateKey(c);
          return compare(op, x < target ? -1 : x > target ? 1 : 0);
        };
      }
    }
    const QString target = ci ? value.toString().toLower() : value.toString();
    const GridView *view = &v;
    const Data *data = &d;
    return [view, data, s, op, target, ci](int r) {
      const QString t = ci ? textOf(*view, *data, s, r).toLower() : textOf(*view, *data, s, r);
      return compare(op, t.compare(target));
    };
  }

  Pred item(const Src &s, FilterOperator op, const QVariant &value, bool ci) const {
    if (!s.valid())
      return [](int) { return false; };
    switch (op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
      return comparePred(s, op, value, ci);
    default:
      return textPred(s, op, value.toString(), ci);
    }
  }

  Pred group(const FilterGroup &g, bool ci) const {
    std::vector<Pred> parts;
    for (int i = 0; i < g.count(); ++i) {
      if (const FilterItem *it = g.itemAt(i))
        parts.push_back(item(fromField(it->fieldName), it->op, it->value, ci));
      else if (const FilterGroup *sub = g.groupAt(i); sub && !sub->isEmpty())
        parts.push_back(group(*sub, ci));
    }
    if (parts.empty())
      return nullptr;
    if (parts.size() == 1)
      return parts.front();
    if (g.boolOperator() == BoolOperator::And)
      return [parts](int r) {
        for (const Pred &p : parts)
          if (!p(r))
            return false;
        return true;
      };
    return [parts](int r) {
      for (const Pred &p : parts)
        if (p(r))
          return true;
      return false;
    };
  }

  // Every word in one of the searched columns.
  Pred words(const QStringList &list, const std::vector<const GridColumn *> &columns) const {
    std::vector<std::string> ws;
    for (const QString &w : list)
      ws.push_back(lowered(w));
    std::vector<std::shared_ptr<Reader>> readers;
    for (const GridColumn *c : columns) {
      const Src s = fromColumn(c);
      if (s.valid())
        readers.push_back(reader(s));
    }
    if (readers.empty())
      return [](int) { return false; };
    return [ws, readers](int r) {
      for (const std::string &w : ws) {
        bool found = false;
        for (const auto &read : readers) {
          const std::string_view t = (*read)(r);
          if (memmem(t.data(), t.size(), w.data(), w.size())) {
            found = true;
            break;
          }
        }
        if (!found)
          return false;
      }
      return true;
    };
  }

  void collectLikeWords(const FilterGroup &g, QStringList &out) const {
    for (int i = 0; i < g.count(); ++i) {
      if (const FilterItem *it = g.itemAt(i)) {
        if (it->op == FilterOperator::Like || it->op == FilterOperator::Contains) {
          QString w = it->value.toString();
          w.remove(u'%');
          if (!w.isEmpty() && !out.contains(w.toLower()))
            out << w.toLower();
        }
      } else if (const FilterGroup *sub = g.groupAt(i)) {
        collectLikeWords(*sub, out);
      }
    }
  }
};

void GridView::prepareSearch() {
  Filterer f{*this, *d};
  for (const GridColumn *c : visibleColumns())
    if (c->m_tag == 0 && !c->m_rowNumber && !c->m_fieldName.isEmpty())
      if (const Filterer::Src s = f.fromColumn(c); s.valid())
        f.texts(s);
}

void GridView::applyFilters(bool keepFocus) {
  Q_UNUSED(keepFocus);
  Filterer f{*this, *d};
  d->conditions.clear();
  m_highlight.clear();
  if (!d->narrowField.isEmpty()) {
    const Filterer::Src s = f.fromField(d->narrowField);
    const QString want = keyText(d->narrowValue);
    if (s.valid()) {
      const GridView *view = this;
      db::Dataset *ds = d->dataset;
      d->conditions.push_back([view, s, want, ds](int r) {
        const QVariant v = s.column ? view->value(r, s.column) : ds->valueAt(r, s.field);
        return keyText(v) == want;
      });
    }
  }
  if (m_filter.isEffective())
    if (auto p = f.group(m_filter.root(), m_filter.caseInsensitive())) {
      d->conditions.push_back(p);
      f.collectLikeWords(m_filter.root(), m_highlight);
    }
  for (const GridColumn *c : m_columns)
    if (!c->m_filterRowText.isEmpty() && !c->m_rowNumber)
      d->conditions.push_back(f.item(f.fromColumn(c), c->m_filterRowOp,
                                     c->m_filterRowOp == FilterOperator::Like
                                         ? QVariant(c->m_filterRowText)
                                         : QVariant(c->m_filterRowText),
                                     true));
  const QStringList words = splitWords(m_findText);
  if (!words.isEmpty()) {
    std::vector<const GridColumn *> searched;
    for (const GridColumn *c : visibleColumns())
      if (c->m_tag == 0 && c->m_findPanel && !c->m_rowNumber)
        searched.push_back(c);
    d->conditions.push_back(f.words(words, searched));
    for (const QString &w : words)
      if (!m_highlight.contains(w.toLower()))
        m_highlight << w.toLower();
  }
  rebuild();
}

// ================================================================================================
// Order and groups

struct GridView::Sorter {
  const GridView &v;
  Data &d;

  struct Key {
    bool numeric = false;
    bool descending = false;
    std::vector<double> num;
    std::vector<std::string> text;
  };

  // The value a group of this column is made of, as shown in its group row.
  static QString groupValueText(const GridView &v, const GridColumn *c, int record) {
    if (c->dateTimeGrouping() != GridColumn::GroupAsShown) {
      const QVariant val = v.value(record, c);
      QDate date = val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
      if (date.isValid()) {
        switch (c->dateTimeGrouping()) {
        case GridColumn::GroupByDate:
          return formatDateTime(QStringLiteral("dd/MM/yyyy"), QDateTime(date, QTime(0, 0)));
        case GridColumn::GroupByMonth:
          return formatDateTime(QStringLiteral("mmmm yyyy"), QDateTime(date, QTime(0, 0)));
        case GridColumn::GroupByYear:
          return QString::number(date.year());
        default:
          break;
        }
      }
    }
    return v.displayText(record, c);
  }

  Key key(const GridColumn *c, bool grouping, const std::vector<int> &records) const {
    Key k;
    k.descending = c->sortOrder() == GridColumn::Descending;
    const Filterer f{v, d};
    const Filterer::Src s = f.fromColumn(c);
    const size_t n = records.size();
    if (s.numeric || s.date) {
      k.numeric = true;
      k.num.resize(n);
      for (size_t i = 0; i < n; ++i) {
        const int r = records[i];
        if (s.numeric) {
          k.num[i] = d.dataset->isNullAt(r, s.field) ? -std::numeric_limits<double>::infinity()
                                                     : d.dataset->doubleAt(r, s.field);
        } else {
          QVariant val = d.dataset->valueAt(r, s.field);
          if (grouping && c->dateTimeGrouping() != GridColumn::GroupAsShown && val.isValid()) {
            const QDate dt =
                val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
            switch (c->dateTimeGrouping()) {
            case GridColumn::GroupByDate:
              val = dt;
              break;
            case GridColumn::GroupByMonth:
              val = QDate(dt.year(), dt.month(), 1);
              break;
            default:
              val = QDate(dt.year(), 1, 1);
              break;
            }
          }
          k.num[i] = dateKey(val);
        }
      }
    } else {
      k.text.resize(n);
      for (size_t i = 0; i < n; ++i)
        k.text[i] =
            lowered(grouping ? groupValueText(v, c, records[i]) : v.displayText(records[i], c));
    }
    return k;
  }

  void sort(std::vector<int> &records) const {
    std::vector<Key> keys;
    for (const GridColumn *c : v.m_groupColumns) {
      keys.push_back(key(c, true, records));
      if (c->sortOrder() == GridColumn::NoSort)
        keys.back().descending = false;
    }
    std::vector<const GridColumn *> sortColumns;
    for (const GridColumn *c : v.m_columns)
      if (c->sortIndex() >= 0 && c->sortOrder() != GridColumn::NoSort && c->groupIndex() < 0)
        sortColumns.push_back(c);
    std::stable_sort(
        sortColumns.begin(), sortColumns.end(),
        [](const GridColumn *a, const GridColumn *b) { return a->sortIndex() < b->sortIndex(); });
    for (const GridColumn *c : sortColumns)
      keys.push_back(key(c, false, records));
    if (keys.empty())
      return;
    std::vector<int> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
      for (const Key &k : keys) {
        int c;
        if (k.numeric) {
          const double x = k.num[size_t(a)], y = k.num[size_t(b)];
          c = x < y ? -1 : x > y ? 1 : 0;
        } else {
          c = k.text[size_t(a)].compare(k.text[size_t(b)]);
        }
        if (c != 0)
          return k.descending ? c > 0 : c < 0;
      }
      return false;
    });
    std::vector<int> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
      sorted[i] = records[size_t(order[i])];
    records.swap(sorted);
  }

  void buildLevel(int level, int first, int last, int parent, const QString &prefix) {
    buildLevel(level, first, last, parent, prefix, d.rows, d.groups, false);
  }
  // The rows and groups of one level; `all` opens every group (printing).
  void buildLevel(int level, int first, int last, int parent, const QString &prefix,
                  std::vector<Data::Row> &rows, std::vector<Data::Group> &groups, bool all) const {
    const GridColumn *c = v.m_groupColumns[size_t(level)];
    const bool footers = hasGroupFooters();
    int o = first;
    while (o <= last) {
      const QString text = groupValueText(v, c, d.recordOf(o));
      int end = o;
      while (end + 1 <= last && groupValueText(v, c, d.recordOf(end + 1)) == text)
        ++end;
      Data::Group g;
      g.level = level;
      g.parent = parent;
      g.first = o;
      g.last = end;
      g.key = prefix + QChar(0x1f) + text;
      g.text = text;
      g.column = const_cast<GridColumn *>(c);
      const int index = int(groups.size());
      groups.push_back(g);
      rows.push_back({RowKind::Group, index});
      if (all || v.m_alwaysExpand || d.expanded.value(g.key)) {
        if (level + 1 < int(v.m_groupColumns.size()))
          buildLevel(level + 1, o, end, index, g.key, rows, groups, all);
        else
          for (int i = o; i <= end; ++i)
            rows.push_back({RowKind::Data, i});
        if (footers)
          rows.push_back({RowKind::GroupFooter, index});
      }
      o = end + 1;
    }
  }

  // "Caption : value" and the group row's summaries.
  static QString groupText(const GridView &v, const Data::Group &g) {
    QString text = g.column->caption() + QStringLiteral(" : ") + g.text;
    QStringList sums;
    std::vector<int> ordinals;
    for (GridColumn *c : v.visibleColumns()) {
      const Summary s = c->groupSummary();
      if (s.kind == SummaryKind::None)
        continue;
      if (ordinals.empty())
        for (int o = g.first; o <= g.last; ++o)
          ordinals.push_back(o);
      const QVariant value = v.summarize(s.kind, c, ordinals);
      if (!s.format.isEmpty()) {
        sums << v.summaryText(s, c, value);
      } else {
        static const char *const labels[] = {"", "Total", "Min", "Maks", "Jumlah", "Rata-rata"};
        sums << c->caption() + u' ' + QLatin1String(labels[int(s.kind)]) + QStringLiteral(" = ") +
                    v.summaryText(s, c, value);
      }
    }
    if (!sums.isEmpty())
      text += QStringLiteral("  (") + sums.join(QStringLiteral(", ")) + u')';
    return text;
  }

  bool hasGroupFooters() const {
    for (const GridColumn *c : v.m_columns)
      if (c->m_visible && c->m_groupFooters && c->groupFooterSummary().kind != SummaryKind::None)
        return true;
    return false;
  }
};

QString GridView::groupText(int row) const {
  if (rowKind(row) != RowKind::Group)
    return QString();
  return Sorter::groupText(*this, d->groups[size_t(d->rows[size_t(row)].index)]);
}

void GridView::groupingChanged() {
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  std::vector<GridColumn *> grouped;
  for (GridColumn *c : m_columns)
    if (c->m_groupIndex >= 0)
      grouped.push_back(c);
  std::stable_sort(grouped.begin(), grouped.end(), [](const GridColumn *a, const GridColumn *b) {
    return a->m_groupIndex < b->m_groupIndex;
  });
  for (size_t i = 0; i < grouped.size(); ++i)
    grouped[i]->m_groupIndex = int(i);
  m_groupColumns = grouped;
  rebuild();
}

void GridView::sortBy(GridColumn *column, GridColumn::SortOrder order, bool add) {
  beginUpdate();
  if (!add)
    for (GridColumn *c : m_columns)
      if (c != column && c->m_groupIndex < 0) {
        c->m_sortIndex = -1;
        c->m_sortOrder = GridColumn::NoSort;
      }
  if (column) {
    if (order == GridColumn::NoSort) {
      column->m_sortIndex = -1;
    } else if (column->m_sortIndex < 0) {
      int next = 0;
      for (const GridColumn *c : m_columns)
        next = std::max(next, c->m_sortIndex + 1);
      column->m_sortIndex = next;
    }
    column->m_sortOrder = order;
  }
  // Sort indexes stay 0, 1, 2, ...
  std::vector<GridColumn *> sorted;
  for (GridColumn *c : m_columns)
    if (c->m_sortIndex >= 0)
      sorted.push_back(c);
  std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn *a, const GridColumn *b) {
    return a->m_sortIndex < b->m_sortIndex;
  });
  for (size_t i = 0; i < sorted.size(); ++i)
    sorted[i]->m_sortIndex = int(i);
  m_layoutPending = true;
  endUpdate();
}

void GridView::clearSorting() {
  sortBy(nullptr, GridColumn::NoSort, false);
}

void GridView::groupBy(GridColumn *column, int level) {
  if (!column)
    return;
  if (level < 0) {
    column->setGroupIndex(-1);
    return;
  }
  // Inserted at that level: the columns from there on move one level down.
  for (GridColumn *c : m_columns)
    if (c != column && c->m_groupIndex >= level)
      ++c->m_groupIndex;
  if (column->m_sortOrder == GridColumn::NoSort)
    column->m_sortOrder = GridColumn::Ascending;
  column->m_groupIndex = level;
  groupingChanged();
}

void GridView::clearGrouping() {
  for (GridColumn *c : m_columns)
    c->m_groupIndex = -1;
  groupingChanged();
}

void GridView::rebuild() {
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  const int focusRec = focusedRecord();
  const int oldFocus = m_focusedRow;
  d->model->beginResetModel();
  db::Dataset *ds = d->dataset;
  const int n = ds && ds->isActive() ? ds->rowCount() : 0;
  bool sorting = !m_groupColumns.empty();
  for (const GridColumn *c : m_columns)
    sorting = sorting || (c->m_sortIndex >= 0 && c->m_sortOrder != GridColumn::NoSort);
  d->records.clear();
  if (d->conditions.empty() && !sorting) {
    d->identity = true;
    d->identityCount = n;
  } else {
    d->identity = false;
    d->records.reserve(size_t(n));
    if (d->conditions.empty()) {
      for (int r = 0; r < n; ++r)
        d->records.push_back(r);
    } else {
      for (int r = 0; r < n; ++r)
        if (passes(r))
          d->records.push_back(r);
    }
    if (sorting)
      Sorter{*this, *d}.sort(d->records);
  }
  rebuildRows();
  d->footer.clear();
  d->groupFooter.clear();
  d->model->m_rows = rowCount();
  d->model->endResetModel();
  const int again = focusRec >= 0 ? rowOfRecord(focusRec) : -1;
  m_focusedRow = again >= 0 ? again : (rowCount() > 0 ? 0 : -1);
  Q_EMIT rowsReset();
  Q_EMIT summariesChanged();
  if (m_focusedRow != oldFocus || again < 0)
    Q_EMIT focusedRowChanged(m_focusedRow);
}

void GridView::rebuildRows() {
  d->rows.clear();
  d->groups.clear();
  d->displayOfValid = false;
  if (!m_groupColumns.empty() && d->ordinalCount() > 0)
    Sorter{*this, *d}.buildLevel(0, 0, d->ordinalCount() - 1, -1, QString());
}

std::vector<GridView::PrintedRow> GridView::printedRows() const {
  std::vector<PrintedRow> out;
  const QList<GridColumn *> shown = visibleColumns();
  auto dataTexts = [this, &shown](int ordinal) {
    QStringList texts;
    const int record = d->recordOf(ordinal);
    for (const GridColumn *c : shown)
      texts << (c->m_rowNumber ? QString::number(ordinal + 1) : displayText(record, c));
    return texts;
  };
  if (!isGrouped()) {
    out.reserve(size_t(d->ordinalCount()));
    for (int o = 0; o < d->ordinalCount(); ++o)
      out.push_back({RowKind::Data, 0, dataTexts(o)});
    return out;
  }
  std::vector<Data::Row> rows;
  std::vector<Data::Group> groups;
  if (d->ordinalCount() > 0)
    Sorter{*this, *d}.buildLevel(0, 0, d->ordinalCount() - 1, -1, QString(), rows, groups, true);
  for (const Data::Row &r : rows) {
    if (r.kind == RowKind::Data) {
      out.push_back({RowKind::Data, 0, dataTexts(r.index)});
      continue;
    }
    const Data::Group &g = groups[size_t(r.index)];
    if (r.kind == RowKind::Group) {
      out.push_back({RowKind::Group, g.level, {Sorter::groupText(*this, g)}});
      continue;
    }
    std::vector<int> ordinals;
    for (int o = g.first; o <= g.last; ++o)
      ordinals.push_back(o);
    QStringList texts;
    for (const GridColumn *c : shown)
      texts << (c->m_groupFooters ? summaryText(c->m_groupFooter, c,
                                                summarize(c->m_groupFooter.kind, c, ordinals))
                                  : QString());
    out.push_back({RowKind::GroupFooter, g.level, texts});
  }
  return out;
}

// ================================================================================================
// Summaries

QVariant GridView::summarize(SummaryKind kind, const GridColumn *column,
                             const std::vector<int> &ordinals) const {
  if (kind == SummaryKind::None || !column)
    return QVariant();
  if (kind == SummaryKind::Count)
    return qlonglong(ordinals.size());
  const Filterer f{*this, *d};
  const Filterer::Src s = f.fromColumn(column);
  db::Dataset *ds = d->dataset;
  if (kind == SummaryKind::Sum || kind == SummaryKind::Average || s.numeric) {
    double sum = 0, best = 0;
    qlonglong count = 0;
    for (const int o : ordinals) {
      const int r = d->recordOf(o);
      double x;
      if (s.numeric) {
        if (ds->isNullAt(r, s.field))
          continue;
        x = ds->doubleAt(r, s.field);
      } else {
        const QVariant val = value(r, column);
        if (!val.isValid())
          continue;
        bool ok = false;
        x = val.toDouble(&ok);
        if (!ok)
          continue;
      }
      if (count == 0 || (kind == SummaryKind::Min && x < best) ||
          (kind == SummaryKind::Max && x > best))
        best = x;
      sum += x;
      ++count;
    }
    switch (kind) {
    case SummaryKind::Sum:
      return sum;
    case SummaryKind::Average:
      return count ? QVariant(sum / double(count)) : QVariant();
    default:
      return count ? QVariant(best) : QVariant();
    }
  }
  // Minimum and maximum of dates and texts.
  QVariant best;
  double bestKey = 0;
  QString bestText;
  for (const int o : ordinals) {
    const int r = d->recordOf(o);
    const QVariant val = value(r, column);
    if (!val.isValid())
      continue;
    if (s.date) {
      const double k = dateKey(val);
      if (!best.isValid() || (kind == SummaryKind::Min ? k < bestKey : k > bestKey)) {
        best = val;
        bestKey = k;
      }
    } else {
      const QString t = displayText(r, column);
      const int c = best.isValid() ? t.compare(bestText, Qt::CaseInsensitive) : 0;
      if (!best.isValid() || (kind == SummaryKind::Min ? c < 0 : c > 0)) {
        best = val;
        bestText = t;
      }
    }
  }
  return best;
}

QString GridView::summaryText(const Summary &summary, const GridColumn *column,
                              const QVariant &value) const {
  if (!value.isValid())
    return QString();
  QString pattern = summary.format;
  const db::Field *f = column ? column->field() : nullptr;
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
    if (pattern.isEmpty())
      pattern =
          f && !f->displayFormat().isEmpty() ? f->displayFormat() : QStringLiteral("dd/MM/yyyy");
    const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                            : value.toDateTime();
    return formatDateTime(pattern, dt);
  }
  if (value.typeId() == QMetaType::QString)
    return value.toString();
  if (pattern.isEmpty()) {
    if (summary.kind == SummaryKind::Count)
      pattern = QStringLiteral("#,0");
    else if (auto *np = column ? qobject_cast<NumberProperties *>(column->properties()) : nullptr;
             np && !np->displayFormat().isEmpty())
      pattern = np->displayFormat();
    else if (f && !f->displayFormat().isEmpty())
      pattern = f->displayFormat();
    else
      pattern = QStringLiteral("#,0.##");
  }
  if (value.typeId() == QMetaType::LongLong)
    return formatInteger(pattern, value.toLongLong());
  return formatFloat(pattern, value.toDouble());
}

QVariant GridView::footerValue(const GridColumn *column) const {
  if (!column || column->m_footer.kind == SummaryKind::None)
    return QVariant();
  auto it = d->footer.constFind(column);
  if (it != d->footer.constEnd())
    return *it;
  std::vector<int> all(size_t(d->ordinalCount()));
  for (size_t i = 0; i < all.size(); ++i)
    all[i] = int(i);
  const QVariant v = summarize(column->m_footer.kind, column, all);
  d->footer.insert(column, v);
  return v;
}

QString GridView::footerText(const GridColumn *column) const {
  return column ? summaryText(column->m_footer, column, footerValue(column)) : QString();
}

QVariant GridView::groupFooterValue(int row, const GridColumn *column) const {
  const RowKind k = rowKind(row);
  if (!column || k == RowKind::Data || column->m_groupFooter.kind == SummaryKind::None)
    return QVariant();
  const int g = d->rows[size_t(row)].index;
  const auto key = qMakePair(g, column);
  auto it = d->groupFooter.constFind(key);
  if (it != d->groupFooter.constEnd())
    return *it;
  const Data::Group &grp = d->groups[size_t(g)];
  std::vector<int> ordinals;
  for (int o = grp.first; o <= grp.last; ++o)
    ordinals.push_back(o);
  const QVariant v = summarize(column->m_groupFooter.kind, column, ordinals);
  d->groupFooter.insert(key, v);
  return v;
}

QString GridView::groupFooterText(int row, const GridColumn *column) const {
  if (!column || !column->m_groupFooters)
    return QString();
  return summaryText(column->m_groupFooter, column, groupFooterValue(row, column));
}

// ================================================================================================
// The model

GridViewModel::GridViewModel(GridView *view) : QAbstractTableModel(view), m_view(view) {}

GridColumn *GridViewModel::columnAt(int column) const {
  return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int GridViewModel::columnOf(const GridColumn *column) const {
  return int(m_columns.indexOf(const_cast<GridColumn *>(column)));
}

void GridViewModel::resetColumns() {
  beginResetModel();
  m_columns = m_view->visibleColumns();
  m_rows = m_view->rowCount();
  endResetModel();
}

int GridViewModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int GridViewModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridViewModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_rows)
    return QVariant();
  const GridColumn *c = columnAt(index.column());
  const int row = index.row();
  const GridView::RowKind kind = m_view->rowKind(row);
  switch (role) {
  case RowKindRole:
    return int(kind);
  case ColumnRole:
    return QVariant::fromValue(static_cast<QObject *>(const_cast<GridColumn *>(c)));
  case GroupLevelRole:
    return m_view->groupLevel(row);
  case GroupExpandedRole:
    return m_view->isGroupExpanded(row);
  case RecordRole:
    return m_view->recordAt(row);
  default:
    break;
  }
  if (!c)
    return QVariant();
  if (kind == GridView::RowKind::Group) {
    if (role == Qt::DisplayRole && index.column() == 0)
      return m_view->groupText(row);
    return QVariant();
  }
  const auto *check = qobject_cast<const CheckProperties *>(c->properties());
  switch (role) {
  case Qt::DisplayRole:
    if (check && kind == GridView::RowKind::Data)
      return QVariant();
    return m_view->cellText(row, c);
  case Qt::EditRole:
    return kind == GridView::RowKind::Data ? m_view->value(m_view->recordAt(row), c) : QVariant();
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(c->cellAlignment() | Qt::AlignVCenter);
  case Qt::CheckStateRole:
    if (check && kind == GridView::RowKind::Data)
      return check->isChecked(m_view->value(m_view->recordAt(row), c)) ? Qt::Checked
                                                                       : Qt::Unchecked;
    return QVariant();
  case Qt::DecorationRole:
    if (auto *combo = qobject_cast<const ImageComboProperties *>(c->properties());
        combo && kind == GridView::RowKind::Data) {
      const QIcon icon = combo->iconFor(m_view->value(m_view->recordAt(row), c));
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return QVariant();
  default:
    return QVariant();
  }
}

QVariant GridViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  const GridColumn *c = columnAt(section);
  if (!c)
    return QVariant();
  switch (role) {
  case Qt::DisplayRole:
    return c->caption();
  case Qt::ToolTipRole:
    return c->hint().isEmpty() ? QVariant() : QVariant(c->hint());
  case Qt::TextAlignmentRole: {
    const Qt::Alignment h = c->headerAlignment() == GridColumn::AlignLeft    ? Qt::AlignLeft
                            : c->headerAlignment() == GridColumn::AlignRight ? Qt::AlignRight
                                                                             : Qt::AlignHCenter;
    return QVariant::fromValue(h | Qt::AlignVCenter);
  }
  case ColumnRole:
    return QVariant::fromValue(static_cast<QObject *>(const_cast<GridColumn *>(c)));
  default:
    return QVariant();
  }
}

Qt::ItemFlags GridViewModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridColumn *c = columnAt(index.column());
  if (m_view->rowKind(index.row()) != GridView::RowKind::Data || !c)
    return f;
  if (c->isEditable()) {
    f |= Qt::ItemIsEditable;
    if (qobject_cast<const CheckProperties *>(c->properties()))
      f |= Qt::ItemIsUserCheckable;
  }
  return f;
}

bool GridViewModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  GridColumn *c = columnAt(index.column());
  const int record = m_view->recordAt(index.row());
  db::DatasetModel *dm = m_view->d->datasetModel.get();
  if (!c || record < 0 || !dm || !(flags(index) & Qt::ItemIsEditable))
    return false;
  const int field = c->fieldIndex();
  if (field < 0)
    return false;
  if (role == Qt::CheckStateRole) {
    const auto *check = qobject_cast<const CheckProperties *>(c->properties());
    if (!check)
      return false;
    const bool on = value.toInt() == Qt::Checked;
    if (!dm->setData(dm->index(record, field), check->valueFor(on), Qt::EditRole))
      return false;
    if (check->immediatePost())
      guard([this] { m_view->dataset()->post(); });
    return true;
  }
  if (role != Qt::EditRole)
    return false;
  return dm->setData(dm->index(record, field), value, Qt::EditRole);
}

} // namespace ui

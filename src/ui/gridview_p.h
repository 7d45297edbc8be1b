// The data a grid view keeps about its rows; shared by the files of the view only.
#pragma once
#include "db/datasetmodel.h"
#include "db/datasource.h"
#include "ui/gridview.h"
#include "ui/gridviewmodel.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace ui {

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
    std::vector<int> ordinals() const {
      std::vector<int> out(size_t(std::max(0, last - first + 1)));
      std::iota(out.begin(), out.end(), first);
      return out;
    }
  };
  std::vector<Row> rows;
  std::vector<Group> groups;
  QHash<QString, bool> expanded; // by group key, kept across rebuilds

  // Dataset row -> display row, built when asked.
  mutable std::vector<int> displayOf;
  mutable bool displayOfValid = false;
  mutable int lookupsSinceRebuild = 0;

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
  void forgetSummaries() {
    footer.clear();
    groupFooter.clear();
  }

  QString narrowField;
  QVariant narrowValue;

  using Pred = std::function<bool(int)>;
  std::vector<Pred> conditions;

  int ordinalCount() const { return identity ? identityCount : int(records.size()); }
  int recordOf(int ordinal) const { return identity ? ordinal : records[size_t(ordinal)]; }
};

} // namespace ui

// The link between a dataset and the controls that show it (the windows' `ds...` objects). A
// grid or an edit binds to a source; the window may point the source at another dataset, or at
// none, and every bound control follows.
#pragma once
#include "db/dataset.h"

#include <QObject>
#include <QPointer>

namespace db {

class DataSource : public QObject {
  Q_OBJECT
public:
  explicit DataSource(const QString &name, Dataset *dataset = nullptr, QObject *parent = nullptr)
      : QObject(parent), m_dataset(dataset) {
    setObjectName(name);
  }

  Dataset *dataset() const { return m_dataset; }
  void setDataset(Dataset *dataset) {
    if (m_dataset == dataset)
      return;
    m_dataset = dataset;
    Q_EMIT datasetChanged(dataset);
  }
  // The state of the linked dataset; Inactive without one.
  Dataset::State state() const { return m_dataset ? m_dataset->state() : Dataset::State::Inactive; }

Q_SIGNALS:
  void datasetChanged(db::Dataset *dataset);

private:
  QPointer<Dataset> m_dataset;
};

} // namespace db

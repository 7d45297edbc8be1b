// The property inspector "Object Inspector": one window per inspector name that lists and edits
// the properties of one object (a grid view, a column, a band). It stays on top beside the grid
// settings dialog and frees itself when closed.
//
//   ui::showInspector(GD, QStringLiteral("cxsetdrid"));          // opens or reuses "AOIcxsetdrid"
//   ui::retargetInspector(column, QStringLiteral("cxsetdrid"));  // only when it is open
#pragma once
#include <QPointer>
#include <QWidget>

class QTableWidget;

namespace ui {

class TFOI : public QWidget {
  Q_OBJECT
public:
  explicit TFOI(const QString &name, QWidget *parent = nullptr);
  void inspect(QObject *object);
  QObject *inspected() const { return m_object; }
  QTableWidget *inspector() const { return m_table; }
  // Shows the values again (after the object changed elsewhere).
  void reload();
  // Sets a property as the editor of its row does.
  bool setValue(const QString &property, const QVariant &value);

private:
  QTableWidget *m_table;
  QPointer<QObject> m_object;
};

// The window's name for an inspector name: "AOI" + the name without symbols.
QString inspectorWindowName(const QString &name);
TFOI *findInspector(const QString &name);
// Opens the inspector of that name on the object (creating it when needed), not modal.
TFOI *showInspector(QObject *object, const QString &name);
// Moves an open inspector of that name to another object; nothing when none is open.
void retargetInspector(QObject *object, const QString &name);

} // namespace ui

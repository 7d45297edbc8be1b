// The lines grid of a ticket window, as the operator moves in it by keyboard: entering the grid
// while it shows no line starts the first one, Down from the last line starts the next (a new
// line not yet typed in is not doubled), and F5 to F12 act as on the header, the cell being typed
// written first. A new line starts in the column of `firstField`.
//
//   m_linesGrid = new LinesGrid(*m_ticket, *GKas, *detail, QStringLiteral("REFERENSI"), this);
//   view->onKeyDown = [this](ui::GridKey &k) { m_linesGrid->keyDown(k); };
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class TicketWindowHelper;
namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
struct GridKey;
} // namespace ui

class LinesGrid : public QObject {
  Q_OBJECT
public:
  LinesGrid(TicketWindowHelper &ticket, ui::DataGrid &grid, db::Dataset &lines,
            const QString &firstField, QObject *parent = nullptr);

  // The keys of the grid's layouts; sets k.handled when it acted.
  void keyDown(ui::GridKey &key);
  // Moves the grid's focus to the column of the field in the layout shown.
  void focusColumn(const QString &field);
  const QString &firstField() const { return m_firstField; }

private:
  TicketWindowHelper &m_ticket;
  QPointer<ui::DataGrid> m_grid;
  db::Dataset &m_lines;
  QString m_firstField;
};

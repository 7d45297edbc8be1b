#include "tickets/linesgrid.h"

#include "db/dataset.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"

#include <QEvent>
#include <QTableView>
#include <QTimer>

LinesGrid::LinesGrid(TicketWindowHelper &ticket, ui::DataGrid &grid, db::Dataset &lines,
                     const QString &firstField, QObject *parent)
    : QObject(parent), m_ticket(ticket), m_grid(&grid), m_lines(lines), m_firstField(firstField) {
  grid.table()->installEventFilter(this);
}

void LinesGrid::focusColumn(const QString &field) {
  if (!m_grid || !m_grid->view())
    return;
  if (ui::GridColumn *c = m_grid->view()->columnByFieldName(field))
    m_grid->setFocusedColumn(c);
}

bool LinesGrid::eventFilter(QObject *watched, QEvent *event) {
  if (m_grid && watched == m_grid->table() && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, this, [this] {
      if (m_grid && m_grid->table()->hasFocus() && m_grid->view() &&
          m_grid->view()->dataset() == &m_lines && m_lines.isActive() && m_lines.rowCount() == 0 &&
          !m_lines.isEditing())
        ui::guard([this] {
          m_lines.append();
          focusColumn(m_firstField);
        });
    });
  return QObject::eventFilter(watched, event);
}

void LinesGrid::keyDown(ui::GridKey &k) {
  // F5 to F12 act in the lines as on the header: a line being typed is written first.
  if (k.key >= Qt::Key_F5 && k.key <= Qt::Key_F12 &&
      !(k.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (k.editing && m_grid)
      m_grid->commitEditor();
    k.handled = m_ticket.linesKey(k.key, k.modifiers);
    return;
  }
  // Down from the last line starts the next one.
  if (k.key == Qt::Key_Down && !k.modifiers && m_grid && m_lines.isActive() &&
      m_lines.rowCount() > 0 && m_lines.currentRow() == m_lines.rowCount() - 1 &&
      m_grid->view()->appendingAllowed()) {
    if (k.editing)
      m_grid->commitEditor();
    k.handled = true;
    ui::guard([this] {
      if (m_lines.state() == db::Dataset::State::Insert && !m_lines.isModified())
        return; // the new line is there already
      m_lines.append();
      focusColumn(m_firstField);
    });
  }
}

/*
 * Wires a lines grid to its ticket window. The constructor starts the first line when the operator
 * enters an empty grid. keyDown hands F5 to F12 to the window's keys before Down may append a
 * line. A new line starts at the column of m_firstField.
 */
#include "tickets/linesgrid.h"

#include "db/dataset.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"

LinesGrid::LinesGrid(TicketWindowHelper &ticket, ui::DataGrid &grid, db::Dataset &lines,
                     const QString &firstField, QObject *parent)
    : QObject(parent), m_ticket(ticket), m_grid(&grid), m_lines(lines), m_firstField(firstField) {
  TicketWindowHelper::startFirstLineOnEntry(&grid, lines, [this] { focusColumn(m_firstField); });
}

void LinesGrid::focusColumn(const QString &field) {
  // A destroyed grid, or one showing no layout, leaves the focus where it is.
  if (!m_grid || !m_grid->view())
    return;
  if (ui::GridColumn *c = m_grid->view()->columnByFieldName(field))
    m_grid->setFocusedColumn(c);
}

void LinesGrid::keyDown(ui::GridKey &k) {
  // linesFunctionKey returns true for every F5 to F12 without Ctrl or Alt, even when no action is
  // set, so such keys never reach appendOnDown.
  if (m_ticket.linesFunctionKey(m_grid, k))
    return;
  TicketWindowHelper::appendOnDown(m_grid, m_lines, k, [this] { focusColumn(m_firstField); });
}

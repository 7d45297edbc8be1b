#include "tickets/itemlines.h"

#include "common/datasethelpers.h"
#include "common/displayformat.h"
#include "common/numberutils.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/ucxcari.h"
#include "ui/wordfilter.h"

#include <QTableView>

namespace {

using ui::GridColumn;
using ui::GridView;

bool is(const QString &column, const char *name) {
  return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Runs one reaction; its error ends it (shown), the reactions after it still follow.
void step(const std::function<void()> &body) {
  TicketWindowHelper::tellFailure(QString(), body);
}

// Sets the flag for the life of the object.
struct Flag {
  bool &flag;
  explicit Flag(bool &f) : flag(f) { flag = true; }
  ~Flag() { flag = false; }
};

} // namespace

ItemLines::ItemLines(TicketWindowHelper &ticket, LinesHeader &header, db::Dataset &lines,
                     db::Dataset &units, db::Dataset &postedMoves, db::Dataset &locationStock,
                     QObject *parent)
    : QObject(parent), m_ticket(ticket), m_header(header), m_lines(lines), m_units(units),
      m_posted(postedMoves), m_locationStock(locationStock) {
  using db::Dataset;
  lines.beforeInsert.add([this](Dataset &) { beforeInsert(); });
  lines.onNewRecord.add([this](Dataset &) { newRecord(); });
  lines.beforeEdit.add([this](Dataset &) { beforeEdit(); });
  lines.beforePost.add([this](Dataset &) { beforePost(); });
  lines.onFieldChange.add([this](Dataset &, db::Field &f) { changed(f); });
  lines.onPostError.add([this](Dataset &, const db::DbError &e) { postError(e.text()); });
  // Amounts and quantities read with thousands separators, as the footers do.
  lines.afterOpen.add([](Dataset &ds) {
    for (const char *name : {"HARGA", "JUMLAH", "DISKON", "TOTAL", "POIN", "TOTALPOIN", "QTYNOTA",
                             "PROSES", "STOK", "PESAN"})
      if (db::Field *f = ds.findField(QLatin1String(name)))
        f->setDisplayFormat(QStringLiteral("#,.##"));
  });
  locationStock.afterOpen.add([this](Dataset &) { m_stockAtLocationValid = false; });
  locationStock.afterClose.add([this](Dataset &) { m_stockAtLocationValid = false; });
  createSearchList();
}

void ItemLines::setGrid(ui::DataGrid *grid) {
  m_grid = grid;
  if (grid)
    TicketWindowHelper::startFirstLineOnEntry(grid, m_lines, [this] { focusColumn("KODE"); });
}

double ItemLines::number(const char *field) const {
  return m_lines.value(QString::fromLatin1(field)).toDouble();
}

void ItemLines::focusColumn(const char *field) {
  if (!m_grid)
    return;
  if (GridColumn *c =
          m_grid->view() ? m_grid->view()->columnByFieldName(QString::fromLatin1(field)) : nullptr)
    m_grid->setFocusedColumn(c);
}

// ================================================================================================
// The item search list

void ItemLines::createSearchList() {
  TDM *dm = DM();
  m_search = new GridView(QStringLiteral("GSTOK"), nullptr, this);
  m_search->setEditingAllowed(false);
  if (dm->BARANG)
    m_search->setDataset(dm->BARANG);
  auto item = [this](const QString &name, const QString &field, const QString &caption,
                     ui::ColumnFlags flags = {}) {
    GridColumn *c = m_search->addColumn(field, caption, flags);
    c->setObjectName(name);
    if (flags & ui::NotSearched)
      c->setTag(1);
    return c;
  };
  item(QStringLiteral("GSTOKKODE"), QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(110);
  item(QStringLiteral("GSTOKNAMA"), QStringLiteral("NAMA"), QStringLiteral("Nama"))->setWidth(260);
  item(QStringLiteral("GSTOKMERK"), QStringLiteral("merk"), QStringLiteral("Merk"))->setWidth(100);
  // The price columns carry the names of the five price levels.
  for (int i = 1; i <= 5; ++i)
    item(QStringLiteral("GSTOKJUAL%1").arg(i), QStringLiteral("JUAL%1").arg(i),
         dm->priceLevelName(i), ui::NotSearched)
        ->setWidth(80);
  item(QStringLiteral("GSTOKSTOK"), QStringLiteral("STOKLOKASI"), QStringLiteral("Stok"),
       ui::NotSearched)
      ->setValueProvider([this](int record) -> QVariant {
        db::Dataset *items = DM()->BARANG;
        const db::Field *id = items ? items->findField(QStringLiteral("ID")) : nullptr;
        if (!id)
          return QVariant();
        stockAtLocationChanged();
        return m_stockAtLocation.value(items->valueAt(record, id->index()).toLongLong(), 0.0);
      });
  item(QStringLiteral("GSTOKColumn1"), QStringLiteral("stok"), QStringLiteral("Semua"),
       ui::NotSearched);
  item(QStringLiteral("GSTOKSATUAN"), QStringLiteral("defsatuan"), QStringLiteral("Satuan"),
       ui::NotSearched)
      ->setProperties(dm->ExSatuan);
  item(QStringLiteral("GSTOKID"), QStringLiteral("ID"), QString(), ui::Hidden);
  item(QStringLiteral("GSTOKHARGA"), QStringLiteral("BELI"), QString(), ui::Hidden);
}

// The search list's stock column: the stock of the ticket's location by item, kept until that
// stock is read again.
void ItemLines::stockAtLocationChanged() {
  if (m_stockAtLocationValid)
    return;
  m_stockAtLocation.clear();
  if (m_locationStock.isActive()) {
    const db::Field *item = m_locationStock.findField(QStringLiteral("idbarang"));
    const db::Field *quantity = m_locationStock.findField(QStringLiteral("STOK"));
    if (item && quantity)
      for (int r = 0; r < m_locationStock.rowCount(); ++r)
        m_stockAtLocation.insert(m_locationStock.valueAt(r, item->index()).toLongLong(),
                                 m_locationStock.doubleAt(r, quantity->index()));
  }
  m_stockAtLocationValid = true;
}

// ================================================================================================
// Keys

void ItemLines::keyDown(ui::GridKey &k) {
  // F5 to F12 act in the lines as on the header.
  if (m_ticket.linesFunctionKey(m_grid, k))
    return;
  const GridColumn *focused = m_grid ? m_grid->focusedColumn() : nullptr;
  const QString field = focused ? focused->fieldName() : QString();
  // The discount takes only what a chained percentage is written with.
  if (is(field, "DISKON2") && !k.text.isEmpty() && k.text.at(0).isPrint()) {
    const QChar c = k.text.at(0);
    const bool allowed = (c >= u'*' && c <= u':') || c == u'X' || c == u'x';
    if (!allowed) {
      k.handled = true;
      return;
    }
  }
  // Enter in an empty code cell opens the search list.
  if ((k.key == Qt::Key_Return || k.key == Qt::Key_Enter) && is(field, "KODE")) {
    const QString typed = TicketWindowHelper::cellText(k, m_lines, QStringLiteral("KODE"));
    if (removeSpaces(typed).isEmpty()) {
      k.handled = true;
      ui::guard([this] { searchItem(QString()); });
      return;
    }
  }
  // Down from the last line starts the next one.
  TicketWindowHelper::appendOnDown(m_grid, m_lines, k, [this] { focusColumn("KODE"); });
}

// The search list over the items, with the typed text (or none); a pick fills the line.
void ItemLines::searchItem(const QString &initialText) {
  QVariant code;
  if (!ui::showSearchPopup(m_search, QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"),
                           initialText, code))
    return;
  m_kodeMarker = false;
  if (!m_lines.isEditing())
    m_lines.edit();
  m_lines.setValue(QStringLiteral("KODE"), code); // the look-up runs
}

// ================================================================================================
// Finding the item

void ItemLines::lookupItem() {
  if (!m_lines.isActive() || (m_lines.rowCount() == 0 && !m_lines.isEditing()))
    return;
  TicketWindowHelper::tellFailure(QString(), [this] {
    db::Dataset *items = DM()->BARANG;
    const QString typed = m_lines.value(QStringLiteral("KODE")).toString();
    if (!typed.trimmed().isEmpty() &&
        items->locate(QStringLiteral("KODE"), typed, db::Dataset::CaseInsensitive)) {
      fillLineFromItem();
      return;
    }
    QVariant code;
    if (ui::showSearchPopup(m_search, QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"),
                            typed, code) &&
        items->locate(QStringLiteral("KODE"), code, db::Dataset::CaseInsensitive))
      fillLineFromItem();
  });
}

void ItemLines::refreshStock() {
  if (!m_options.stock || !m_lines.isActive() || !m_lines.isEditing() ||
      TicketWindowHelper::isBlank(m_lines.value(QStringLiteral("idbarang"))))
    return;
  step([this] { stockStep(); });
}

void ItemLines::fillLineFromItem() {
  struct Done {
    ItemLines *lines;
    ~Done() {
      lines->m_kodeMarker = false;
      lines->m_filling = false;
    }
  } done{this};
  TicketWindowHelper::tellFailure(QStringLiteral("Getbarang:"), [this] {
    db::Dataset &item = *DM()->BARANG;
    if (onItemTaken)
      onItemTaken();
    m_kodeMarker = true;
    m_filling = true;
    m_freshStock.clear();
    if (!m_lines.isEditing())
      m_lines.edit();
    m_lines.setValue(QStringLiteral("KODE"), item.value(QStringLiteral("KODE")));
    m_lines.setValue(QStringLiteral("IDBARANG"), item.value(QStringLiteral("ID")));
    m_lines.setValue(QStringLiteral("NAMA"), item.value(QStringLiteral("NAMA")));
    m_lines.setValue(QStringLiteral("MERK"), item.value(QStringLiteral("MERK")));
    m_lines.setValue(QStringLiteral("RAK"), item.value(QStringLiteral("RAK")));
    reopenUnits();
    m_lines.setValue(QStringLiteral("idsatuan"), item.value(QStringLiteral("defsatuan")));
    if (m_options.points)
      m_lines.setValue(QStringLiteral("POIN2"), item.value(QStringLiteral("POIN")));
  });
}

void ItemLines::reopenUnits() {
  const QVariant item = m_lines.value(QStringLiteral("idbarang"));
  m_units.close();
  m_units.setParam(QStringLiteral("idbarang"), item);
  m_units.open();
}

// ================================================================================================
// Reactions of a line

void ItemLines::changed(db::Field &field) {
  const QString c = field.name();
  if (is(c, "KODE")) {
    if (!m_kodeMarker)
      lookupItem();
    return;
  }
  // The unit: how many pieces, its name, its points and its price at the ticket's level.
  if (is(c, "idsatuan"))
    step([this] { unitStep(); });
  // The stock of the location, in the line's unit.
  if (m_options.stock && (is(c, "isi") || is(c, "idlokasi") || is(c, "idbarang"))) {
    if (TicketWindowHelper::isBlank(m_lines.value(QStringLiteral("idbarang"))))
      return;
    step([this] { stockStep(); });
  }
  // What stock can deliver of an order now, and what must still be ordered.
  if (m_options.stock && m_options.orderSplit)
    step([this, c] { splitStep(c.toLower()); });
  // The amounts that follow.
  if (is(c, "diskon2") || is(c, "jumlah"))
    m_lines.setValue(
        QStringLiteral("DISKON"),
        evalExpression(m_lines.value(QStringLiteral("DISKON2")).toString(), number("JUMLAH")));
  if (is(c, "POIN2"))
    m_lines.setValue(
        QStringLiteral("POIN"),
        evalExpression(m_lines.value(QStringLiteral("POIN2")).toString(), number("TOTAL")));
  if (is(c, "QTYNOTA") || is(c, "ISI"))
    m_lines.setValue(QStringLiteral("qty"), number("QTYNOTA") * number("ISI"));
  if (is(c, "QTYNOTA") || is(c, "HARGA"))
    m_lines.setValue(QStringLiteral("Jumlah"), number("QTYNOTA") * number("HARGA"));
  if (is(c, "JUMLAH") || is(c, "DISKON"))
    m_lines.setValue(QStringLiteral("TOTAL"), number("JUMLAH") - number("DISKON"));
}

void ItemLines::unitStep() {
  const QVariant unit = m_lines.value(QStringLiteral("idsatuan"));
  if (unit.isValid() && m_units.isActive() && m_units.locate(QStringLiteral("IDSATUAN"), unit)) {
    m_lines.setValue(QStringLiteral("isi"), m_units.value(QStringLiteral("isi")));
    // The unit's name comes with the item's units.
    m_lines.setValue(QStringLiteral("satuan"), m_units.value(QStringLiteral("satuan")));
    const QVariant invoiceType = m_header.lineInvoiceType();
    const int type = invoiceType.toInt();
    if (m_options.points && invoiceType.isValid() && !invoiceType.isNull() && type >= 1 &&
        type <= 3)
      m_lines.setValue(QStringLiteral("POIN2"), m_units.value(QStringLiteral("POIN")));
    const QString level = m_header.linePriceLevel().trimmed();
    if (!level.isEmpty())
      if (const db::Field *price = m_units.findField(level))
        m_lines.setValue(QStringLiteral("harga"), price->value());
  } else {
    // A unit the item does not have: price and points stay.
    m_lines.setValue(QStringLiteral("isi"), 1);
  }
}

// What this ticket already took from (or brought to) the item's stock at the location when it
// was posted before; an edited sale may sell that again.
double ItemLines::ownMovement(const QVariant &item, const QVariant &location) const {
  if (!m_posted.isActive())
    return 0;
  const db::Field *itemField = m_posted.findField(QStringLiteral("idbarang"));
  const db::Field *locationField = m_posted.findField(QStringLiteral("idlokasi"));
  const db::Field *moved = m_posted.findField(QStringLiteral("mutasi"));
  if (!itemField || !moved)
    return 0;
  const QString itemKey = ui::keyText(item), locationKey = ui::keyText(location);
  double sum = 0;
  for (int r = 0; r < m_posted.rowCount(); ++r) {
    if (ui::keyText(m_posted.valueAt(r, itemField->index())) != itemKey)
      continue;
    if (locationField && ui::keyText(m_posted.valueAt(r, locationField->index())) != locationKey)
      continue;
    sum += m_posted.doubleAt(r, moved->index());
  }
  return sum;
}

// The stock list's row of the location and item. The list is searched only when its current row
// is another: the unit's change that follows an item's finds the row just read still current.
bool ItemLines::locateStock(db::Dataset &stock, const QVariant &location,
                            const QVariant &item) const {
  if (stock.currentRow() >= 0 &&
      ui::keyText(stock.value(QStringLiteral("idlokasi"))) == ui::keyText(location) &&
      ui::keyText(stock.value(QStringLiteral("idbarang"))) == ui::keyText(item))
    return true;
  return stock.locate(QStringLiteral("idlokasi;idbarang"), {location, item});
}

void ItemLines::stockStep() {
  db::Dataset *all = DM()->stok;
  if (!all)
    return;
  if (!all->isActive())
    DM()->prepareDataset(*all);
  // The one stock row is read again from the server (the whole list only on request).
  if (!all->canRefreshRecord())
    all->setStatement(
        db::Dataset::Statement::Refresh,
        QStringLiteral("select * from stok where idlokasi = :idlokasi and idbarang = :idbarang"));
  const QVariant location = m_lines.value(QStringLiteral("idlokasi"));
  const QVariant item = m_lines.value(QStringLiteral("idbarang"));
  // What the line may take: the stock less this ticket's own earlier movement, in the line's
  // unit.
  auto available = [this, all, &location, &item] {
    double isi = m_lines.value(QStringLiteral("ISI")).toDouble();
    if (isi == 0)
      isi = 1;
    return (all->value(QStringLiteral("STOK")).toDouble() - ownMovement(item, location)) / isi;
  };
  // Within one fill the row is read (or asked about) once: the unit's change comes right after.
  const QString fresh = ui::keyText(location) + u'/' + ui::keyText(item);
  const bool seen = m_filling && m_freshStock == fresh;
  if (m_filling)
    m_freshStock = fresh;
  if (locateStock(*all, location, item)) {
    if (!seen)
      all->refreshRecord();
    m_lines.setValue(QStringLiteral("stok"), available());
    return;
  }
  if (seen || !m_options.askStockRefresh) {
    m_lines.setValue(QStringLiteral("STOK"), 0);
    return;
  }
  ui::Question q;
  q.text = QStringLiteral("Lokasi ") + m_header.locationText() +
           QStringLiteral(" tidak pernah memiliki stok") + u'\r' +
           QStringLiteral("Cancel jika benar...") + u'\r' +
           QStringLiteral("Oke jika akan mencoba refresh stok baru");
  q.buttons = ui::Buttons::OkCancel;
  q.defaultAnswer = ui::Answer::Ok;
  if (ui::prompts().ask(q) == ui::Answer::Ok) {
    all->refresh();
    // Found now, it counts as on the other path: in the line's unit, the own movement back.
    if (all->locate(QStringLiteral("idlokasi;idbarang"), {location, item}))
      m_lines.setValue(QStringLiteral("stok"), available());
    else
      m_lines.setValue(QStringLiteral("stok"), 0);
  } else {
    m_lines.setValue(QStringLiteral("STOK"), 0);
  }
}

void ItemLines::splitStep(const QString &changed) {
  if (!m_grid || !m_grid->view() || m_grid->view()->dataset() != &m_lines)
    return;
  const bool order = m_grid->view() == m_options.orderView;
  const bool runs =
      (order && (changed == QLatin1String("stok") || changed == QLatin1String("proses"))) ||
      (!order && (changed == QLatin1String("stok") || changed == QLatin1String("qtynota") ||
                  changed == QLatin1String("isi")));
  if (!runs)
    return;
  const double stock = number("STOK");
  const double ordered = number("PROSES");
  const bool orderChanged = changed == QLatin1String("proses");
  if (stock >= ordered) {
    if (orderChanged)
      m_lines.setValue(QStringLiteral("QTYNOTA"), ordered);
    m_lines.setValue(QStringLiteral("PESAN"), 0);
  } else {
    if (orderChanged)
      m_lines.setValue(QStringLiteral("QTYNOTA"), stock);
    m_lines.setValue(QStringLiteral("PESAN"), ordered - number("QTYNOTA"));
  }
  if (number("QTYNOTA") < 0)
    m_lines.setValue(QStringLiteral("QTYNOTA"), 0);
  m_lines.setValue(QStringLiteral("qty"), number("QTYNOTA") * number("ISI"));
}

// ================================================================================================
// Adding, editing and saving a line

// A line needs the ticket's location and contact.
void LinesHeader::checkLineHeader() const {
  using H = TicketWindowHelper;
  if (H::isBlank(lineLocation()))
    H::refuse(QStringLiteral("Lokasi Barang belum ditentukan..."), locationControl());
  if (H::isBlank(lineContact()))
    H::refuse(withoutAccelerators(contactCaption()) + QStringLiteral(" belum ditentukan..."),
              contactControl());
}

void ItemLines::checkHeader() {
  m_header.checkLineHeader();
}

void ItemLines::beforeInsert() {
  checkHeader();
  // A new line of a sale is priced at the ticket's level: it must have one.
  if (m_options.priceLevelRequired && m_header.linePriceLevel().trimmed().isEmpty())
    TicketWindowHelper::refuse(QStringLiteral("Harga penjualan belum ditentukan..."),
                               m_header.priceLevelControl());
}

void ItemLines::newRecord() {
  m_lines.setValue(QStringLiteral("NOTRANS"), m_header.lineTicket());
  m_lines.setValue(QStringLiteral("IDTRANS"), m_header.lineTicketId());
  m_lines.setValue(QStringLiteral("IDLOKASI"), m_header.lineLocation());
  m_lines.setValue(QStringLiteral("HPPBELI"), m_header.lineCodeValue(QStringLiteral("HPPBELI")));
  m_lines.setValue(QStringLiteral("DEBIT"), m_header.lineCodeValue(QStringLiteral("BARANGDEBIT")));
  m_lines.setValue(QStringLiteral("tipe"), QStringLiteral("DETAIL"));
}

void ItemLines::beforeEdit() {
  checkHeader();
  if (m_units.isActive() && ui::keyText(m_units.param(QStringLiteral("idbarang"))) ==
                                ui::keyText(m_lines.value(QStringLiteral("idbarang"))))
    m_units.refresh();
  else
    reopenUnits();
}

void ItemLines::beforePost() {
  auto refuseAt = [this](const QString &message, const char *field) {
    ui::showMessage(message);
    focusColumn(field);
    if (m_grid)
      m_grid->setFocus(Qt::OtherFocusReason);
    throw db::Abort();
  };
  // A line without its item would reach the books as an unknown item.
  if (TicketWindowHelper::isBlank(m_lines.value(QStringLiteral("IDBARANG"))))
    refuseAt(QStringLiteral("Barang belum ditentukan..."), "KODE");
  m_lines.setValue(QStringLiteral("NOTRANS"), m_header.lineTicket());
  m_lines.setValue(QStringLiteral("IDTRANS"), m_header.lineTicketId());
  m_lines.setValue(QStringLiteral("ID"),
                   QString(m_lines.value(QStringLiteral("idtrans")).toString() + u'.' +
                           m_lines.value(QStringLiteral("IDBARANG")).toString()));
  m_lines.setValue(QStringLiteral("QTY"), number("QTYNOTA") * number("ISI"));
  if (m_options.costPerUnit) {
    // The cost of a base unit needs a quantity to divide by.
    if (number("QTY") == 0)
      refuseAt(QStringLiteral("Qty pembelian tidak boleh 0, Silahkan Periksa Qty barang"),
               "QTYNOTA");
    m_lines.setValue(QStringLiteral("HPP"), number("TOTAL") / number("QTY"));
  } else {
    m_lines.setValue(
        QStringLiteral("POIN"),
        evalExpression(m_lines.value(QStringLiteral("POIN2")).toString(), number("TOTAL")));
  }
  const bool intoStock = m_header.lineCodeValue(QStringLiteral("barangdebit")).toInt() == 1;
  m_lines.setValue(QStringLiteral("mutasi"), intoStock ? number("QTY") : -number("QTY"));
  refuseOversized();
}

// A quantity or amount the books cannot hold is refused before the server sees it, naming the
// line and the column, so nothing is cut or rounded away.
void ItemLines::refuseOversized() {
  static const QStringList amounts{
      QStringLiteral("QTYNOTA"), QStringLiteral("PROSES"), QStringLiteral("HARGA"),
      QStringLiteral("QTY"),     QStringLiteral("JUMLAH"), QStringLiteral("DISKON"),
      QStringLiteral("TOTAL"),   QStringLiteral("POIN"),   QStringLiteral("HPP")};
  db::Field *f = firstOversizedField(m_lines, amounts);
  if (!f)
    return;
  // Told by what the operator typed: the quantity for the quantities, else the column shown.
  QString shown = f->name().toUpper();
  if (shown == QLatin1String("QTY"))
    shown = QStringLiteral("QTYNOTA");
  const GridColumn *c =
      m_grid && m_grid->view() ? m_grid->view()->columnByFieldName(shown) : nullptr;
  const QString caption = c && !c->caption().isEmpty() ? c->caption() : f->name();
  ui::showMessage(QStringLiteral("Baris %1 (%2): %3 terlalu besar, paling besar %4")
                      .arg(m_lines.currentRow() + 1)
                      .arg(m_lines.value(QStringLiteral("KODE")).toString(), caption,
                           formatFloat(QStringLiteral("#,.##"), largestAmount(*f) - 0.01)));
  focusColumn(c && c->isFocusable() ? shown.toLatin1().constData() : "QTYNOTA");
  if (m_grid)
    m_grid->setFocus(Qt::OtherFocusReason);
  throw db::Abort();
}

// A refusal the connection's rule passed on (the operator declined to reconnect).
void ItemLines::postError(const QString &message) {
  tellRefusedLine(message, [this](const char *field) { focusColumn(field); });
}

void ItemLines::tellRefusedLine(const QString &message,
                                const std::function<void(const char *field)> &focus) {
  if (message.contains(QLatin1String("CEKSTOK"), Qt::CaseInsensitive)) {
    ui::showMessage(QStringLiteral("Stok Barang tidak Mencukupi"));
    focus("QTYNOTA");
    throw db::Abort();
  }
  if (message.contains(QLatin1String("UNIQUE KEY"))) {
    ui::showMessage(QStringLiteral("Barang Sudah ada dalam nota"));
    focus("KODE");
    throw db::Abort();
  }
}

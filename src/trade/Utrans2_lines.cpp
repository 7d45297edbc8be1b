// The item lines: their three layouts, the item look-up by code or through the search list, the
// reactions that keep a line's amounts consistent, the stock of the ticket's location and the
// sales-order split, and the rules of saving a line.
#include "trade/Utrans2.h"

#include "common/datasethelpers.h"
#include "common/displayformat.h"
#include "common/numberutils.h"
#include "common/textutils.h"
#include "tickets/ticketwindow.h"
#include "dataservices/udm.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/ucxcari.h"
#include "ui/wordfilter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

using ui::ColumnFlags;
using ui::GridColumn;
using ui::GridView;

bool is(const QString &column, const char *name) {
  return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Shown but never typed into, and skipped as Enter moves along the line.
const ColumnFlags Shown = ui::ReadOnly | ui::NotFocusable;

GridColumn *column(GridView *view, const QString &field, const QString &caption,
                   ColumnFlags flags = {}, const QString &hint = QString()) {
  GridColumn *c = view->addColumn(field, caption, flags);
  c->setObjectName(view->name() + field);
  c->setSortingAllowed(false);
  if (!hint.isEmpty())
    c->setHint(hint);
  return c;
}

void lineOptions(GridView *view) {
  view->setBanded(true);
  view->setEnterMovesToNextCell(true);
  view->setTabMovesToNextCell(true);
  view->setAppendingAllowed(true);
  view->setSortingAllowed(false);
  view->setColumnHidingAllowed(true);
  view->setBandHidingAllowed(true);
}

} // namespace

// ================================================================================================
// The layouts

void TFTtrans2::createLines() {
  TDM *dm = DM();
  // GD: sales with sales orders.
  GD = new GridView(QStringLiteral("GD"), dsDetail, this);
  lineOptions(GD);
  GD->addBand(QStringLiteral("Informasi Barang"));
  column(GD, QStringLiteral("ID"), QString(), ui::Hidden);
  column(GD, QStringLiteral("urut"), QStringLiteral("No."), Shown)->setWidth(34);
  column(GD, QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(84);
  column(GD, QStringLiteral("nama"), QStringLiteral("Nama"), Shown)->setWidth(190);
  column(GD, QStringLiteral("merk"), QStringLiteral("Merk"), Shown)->setWidth(80);
  GD->addBand(QStringLiteral("Qty"));
  column(GD, QStringLiteral("IDLOKASI"), QString(), ui::Hidden);
  column(GD, QStringLiteral("PROSES"), QStringLiteral("SO"), {},
         QStringLiteral("Sales Order (Permintaan)"))
      ->setWidth(48);
  column(GD, QStringLiteral("STOK"), QStringLiteral("Stok"), Shown,
         QStringLiteral("Persediaan Tersedia berdasar  LOKASI"))
      ->setWidth(48);
  column(GD, QStringLiteral("QTYNOTA"), QStringLiteral("Faktur"), Shown,
         QStringLiteral("Qty Faktur Penjualan "))
      ->setWidth(52);
  column(GD, QStringLiteral("PESAN"), QStringLiteral("ROP"), Shown,
         QStringLiteral("Referensi Order Pembelian"))
      ->setWidth(48);
  column(GD, QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"), Shown)
      ->setProperties(dm->ExSatuan);
  column(GD, QStringLiteral("ISI"), QString(), ui::Hidden);
  GD->addBand(QStringLiteral("Jumlah"));
  column(GD, QStringLiteral("HARGA"), QStringLiteral("Harga"))->setWidth(76);
  column(GD, QStringLiteral("JUMLAH"), QStringLiteral("Jumlah"), Shown)->setWidth(84);
  column(GD, QStringLiteral("DISKON2"), QStringLiteral("Diskon"))->setWidth(56);
  column(GD, QStringLiteral("DISKON"), QStringLiteral("Diskon (Rp)"), ui::Hidden);
  column(GD, QStringLiteral("TOTAL"), QStringLiteral("Total"), Shown)->setWidth(84);
  column(GD, QStringLiteral("HPP"), QString(), ui::Hidden);
  GD->addBand(QStringLiteral("Poin"));
  column(GD, QStringLiteral("POIN2"), QStringLiteral("%"), Shown)->setWidth(48);
  column(GD, QStringLiteral("POIN"), QStringLiteral("Rp."))->setWidth(60);
  column(GD, QStringLiteral("TOTALPOIN"), QString(), ui::Hidden)
      ->setValueProvider([this](int record) -> QVariant {
        const db::Field *total = Detail->findField(QStringLiteral("TOTAL"));
        const db::Field *points = Detail->findField(QStringLiteral("POIN"));
        if (!total || !points)
          return QVariant();
        return Detail->doubleAt(record, total->index()) - Detail->doubleAt(record, points->index());
      });
  GD->addBand(QString());
  column(GD, QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"))->setWidth(110);
  GD->columnByFieldName(QStringLiteral("TOTAL"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GD->columnByFieldName(QStringLiteral("POIN"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GD->setFooterVisible(true);

  // GF: purchases and direct sales.
  GF = new GridView(QStringLiteral("GF"), dsDetail, this);
  lineOptions(GF);
  GF->addBand(QStringLiteral("Informasi Barang"));
  column(GF, QStringLiteral("ID"), QString(), ui::Hidden);
  column(GF, QStringLiteral("urut"), QStringLiteral("No."), Shown)->setWidth(34);
  column(GF, QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(84);
  column(GF, QStringLiteral("NAMA"), QStringLiteral("Nama"), Shown)->setWidth(230);
  column(GF, QStringLiteral("Merk"), QStringLiteral("Merk"), Shown)->setWidth(84);
  GF->addBand(QStringLiteral("Penjualan"));
  column(GF, QStringLiteral("QTY"), QString(), ui::Hidden);
  column(GF, QStringLiteral("QTYNOTA"), QStringLiteral("Qty"), {}, QStringLiteral("Qty Nota"))
      ->setWidth(52);
  column(GF, QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"))->setProperties(dm->ExSatuan);
  column(GF, QStringLiteral("ISI"), QString(), ui::Hidden);
  GF->addBand(QStringLiteral("Jumlah"));
  column(GF, QStringLiteral("HARGA"), QStringLiteral("Harga"))->setWidth(80);
  column(GF, QStringLiteral("JUMLAH"), QStringLiteral("Jumlah"), Shown)->setWidth(90);
  column(GF, QStringLiteral("DISKON2"), QStringLiteral("Diskon"))->setWidth(60);
  column(GF, QStringLiteral("DISKON"), QString(), ui::Hidden);
  column(GF, QStringLiteral("BIAYA"), QString(), ui::Hidden);
  column(GF, QStringLiteral("TOTAL"), QStringLiteral("Total"), Shown)->setWidth(90);
  GF->addBand(QStringLiteral("Poin"));
  column(GF, QStringLiteral("POIN2"), QStringLiteral("%"))->setWidth(52);
  column(GF, QStringLiteral("POIN"), QStringLiteral("Rp."))->setWidth(64);
  GF->addBand(QString());
  column(GF, QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"))->setWidth(120);
  for (const char *hidden : {"HPP", "IDLOKASI", "MUTASI", "HPPBELI"})
    column(GF, QString::fromLatin1(hidden), QString(), ui::Hidden);
  GF->columnByFieldName(QStringLiteral("TOTAL"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,."));
  GF->columnByFieldName(QStringLiteral("JUMLAH"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,."));
  GF->setFooterVisible(true);

  // GR: references, bound to nothing here.
  GR = new GridView(QStringLiteral("GR"), nullptr, this);
  lineOptions(GR);
  GR->addBand(QStringLiteral("Items"));
  column(GR, QStringLiteral("urut"), QStringLiteral("No."));
  column(GR, QStringLiteral("kode"), QStringLiteral("Kode"));
  column(GR, QStringLiteral("nama"), QStringLiteral("Nama Barang"));
  column(GR, QStringLiteral("merk"), QStringLiteral("Merk"));
  GR->addBand(QStringLiteral("Referensi"));
  column(GR, QStringLiteral("sisa"), QStringLiteral("Qty"));
  column(GR, QStringLiteral("satuan"), QStringLiteral("Satuan"));
  column(GR, QStringLiteral("keterangan"), QStringLiteral("Keterangan"));

  for (GridView *view : {GD, GF})
    view->onKeyDown = [this](ui::GridKey &k) { linesKeyDown(k); };
  cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), m_saleMode ? GD : GF, this);
  cxGrid1->table()->installEventFilter(this);

  // The subtotal follows the lines' footer total of the layout shown.
  for (GridView *view : {GD, GF})
    m_ticket->followFooterSum(
        view, QStringLiteral("TOTAL"),
        [this](double sum) {
          if (!Transaksi->isActive() || Transaksi->isEmpty())
            return;
          const QVariant now = Transaksi->value(QStringLiteral("NILAI"));
          if (now.isValid() && now.toDouble() == sum)
            return;
          if (!Transaksi->isEditing())
            Transaksi->edit();
          Transaksi->setValue(QStringLiteral("NILAI"), sum);
        },
        [this, view] { return m_nilaiMarker && cxGrid1->view() == view; });

  // The item search list over the data module's items.
  GSTOK = new GridView(QStringLiteral("GSTOK"), nullptr, this);
  GSTOK->setEditingAllowed(false);
  if (dm->BARANG)
    GSTOK->setDataset(dm->BARANG);
  auto item = [this](const QString &name, const QString &field, const QString &caption,
                     ColumnFlags flags = {}) {
    GridColumn *c = GSTOK->addColumn(field, caption, flags);
    c->setObjectName(name);
    if (flags & ui::NotSearched)
      c->setTag(1);
    return c;
  };
  item(QStringLiteral("GSTOKKODE"), QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(110);
  item(QStringLiteral("GSTOKNAMA"), QStringLiteral("NAMA"), QStringLiteral("Nama"))->setWidth(260);
  item(QStringLiteral("GSTOKMERK"), QStringLiteral("merk"), QStringLiteral("Merk"))->setWidth(100);
  for (int i = 1; i <= 5; ++i)
    item(QStringLiteral("GSTOKJUAL%1").arg(i), QStringLiteral("JUAL%1").arg(i),
         QStringLiteral("Harga %1").arg(i), ui::NotSearched)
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

// The item search list's stock column: the stock of the ticket's location by item, kept until
// that stock is read again.
void TFTtrans2::stockAtLocationChanged() {
  if (m_stockAtLocationValid)
    return;
  m_stockAtLocation.clear();
  if (stok->isActive()) {
    const db::Field *item = stok->findField(QStringLiteral("idbarang"));
    const db::Field *quantity = stok->findField(QStringLiteral("STOK"));
    if (item && quantity)
      for (int r = 0; r < stok->rowCount(); ++r)
        m_stockAtLocation.insert(stok->valueAt(r, item->index()).toLongLong(),
                                 stok->doubleAt(r, quantity->index()));
  }
  m_stockAtLocationValid = true;
}

void TFTtrans2::showLayout(GridView *layout) {
  if (cxGrid1->view() != layout)
    cxGrid1->setView(layout);
}

void TFTtrans2::chooseLayoutByInvoiceType() {
  if (!m_saleMode)
    return;
  QVariant type;
  if (Transaksi->isActive() && !Transaksi->isEmpty())
    type = Transaksi->value(QStringLiteral("NOTASALES"));
  const int t = type.isValid() && !type.isNull() ? type.toInt() : -1;
  if (t == 1 || t == 2) {
    showLayout(GD);
    return;
  }
  GF->band(4)->setVisible(true);
  GF->band(1)->setCaption(QStringLiteral("Penjualan"));
  ui::filterViewByValue(GF, QStringLiteral("QTYNOTA"), 0, ui::FilterOperator::NotEqual);
  showLayout(GF);
}

// ================================================================================================
// Keys of the lines

void TFTtrans2::linesKeyDown(ui::GridKey &k) {
  // F5 to F12 act in the lines as on the header: a line being typed is written first.
  if (k.key >= Qt::Key_F5 && k.key <= Qt::Key_F12 &&
      !(k.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (k.editing)
      cxGrid1->commitEditor();
    k.handled = m_ticket->linesKey(k.key, k.modifiers);
    return;
  }
  const GridColumn *focused = cxGrid1->focusedColumn();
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
    QString typed;
    if (k.editing) {
      if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        typed = edit->text();
    } else if (Detail->isActive() && Detail->currentRow() >= 0) {
      typed = Detail->value(QStringLiteral("KODE")).toString();
    }
    if (removeSpaces(typed).isEmpty()) {
      k.handled = true;
      ui::guard([this] { searchItem(QString()); });
      return;
    }
  }
  // Down from the last line starts the next one.
  if (k.key == Qt::Key_Down && !k.modifiers && Detail->isActive() && Detail->rowCount() > 0 &&
      Detail->currentRow() == Detail->rowCount() - 1 && cxGrid1->view()->appendingAllowed()) {
    if (k.editing)
      cxGrid1->commitEditor();
    k.handled = true;
    ui::guard([this] {
      if (Detail->state() == db::Dataset::State::Insert && !Detail->isModified())
        return; // the new line is there already
      Detail->append();
      cxGrid1->setFocusedColumn(cxGrid1->view()->columnByFieldName(QStringLiteral("KODE")));
    });
  }
}

// The search list over the items, with the typed text (or none); a pick fills the line.
void TFTtrans2::searchItem(const QString &initialText) {
  QVariant code;
  if (!ui::showSearchPopup(GSTOK, QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"),
                           initialText, code))
    return;
  m_kodeMarker = false;
  if (!Detail->isEditing())
    Detail->edit();
  Detail->setValue(QStringLiteral("KODE"), code); // the look-up runs
}

// ================================================================================================
// Finding the item

void TFTtrans2::lookupItem() {
  if (!Detail->isActive() || (Detail->rowCount() == 0 && !Detail->isEditing()))
    return;
  try {
    db::Dataset *items = DM()->BARANG;
    const QString typed = Detail->value(QStringLiteral("KODE")).toString();
    if (!typed.trimmed().isEmpty() &&
        items->locate(QStringLiteral("KODE"), typed, db::Dataset::CaseInsensitive)) {
      fillLineFromItem();
      return;
    }
    QVariant code;
    if (ui::showSearchPopup(GSTOK, QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"), typed,
                            code) &&
        items->locate(QStringLiteral("KODE"), code, db::Dataset::CaseInsensitive))
      fillLineFromItem();
  } catch (const db::Abort &) {
  } catch (const db::DbError &e) {
    DM()->showInfo(e.text());
  }
}

void TFTtrans2::fillLineFromItem() {
  struct Done {
    TFTtrans2 *w;
    ~Done() {
      w->m_kodeMarker = false;
      w->m_filling = false;
    }
  } done{this};
  try {
    db::Dataset &item = *DM()->BARANG;
    m_nilaiMarker = true;
    m_kodeMarker = true;
    m_filling = true;
    m_freshStock.clear();
    if (!Detail->isEditing())
      Detail->edit();
    Detail->setValue(QStringLiteral("KODE"), item.value(QStringLiteral("KODE")));
    Detail->setValue(QStringLiteral("IDBARANG"), item.value(QStringLiteral("ID")));
    Detail->setValue(QStringLiteral("NAMA"), item.value(QStringLiteral("NAMA")));
    Detail->setValue(QStringLiteral("MERK"), item.value(QStringLiteral("MERK")));
    Detail->setValue(QStringLiteral("RAK"), item.value(QStringLiteral("RAK")));
    reopenUnits();
    Detail->setValue(QStringLiteral("idsatuan"), item.value(QStringLiteral("defsatuan")));
    if (m_saleMode)
      Detail->setValue(QStringLiteral("POIN2"), item.value(QStringLiteral("POIN")));
  } catch (const db::Abort &) {
  } catch (const db::DbError &e) {
    DM()->showInfo(QStringLiteral("Getbarang:") + u'\r' + e.text());
  }
}

void TFTtrans2::reopenUnits() {
  const QVariant item = Detail->value(QStringLiteral("idbarang"));
  SATUAN->close();
  SATUAN->setParam(QStringLiteral("idbarang"), item);
  SATUAN->open();
}

// ================================================================================================
// Reactions of a line

void TFTtrans2::lineChanged(db::Field &field) {
  const QString c = field.name();
  if (is(c, "KODE")) {
    if (!m_kodeMarker)
      lookupItem();
    return;
  }
  // Steps 1 to 3 end on an error of their own; the amounts below still follow.
  auto step = [](const std::function<void()> &body) {
    try {
      body();
    } catch (const db::Abort &) {
    } catch (const db::DbError &e) {
      DM()->showInfo(e.text());
    }
  };
  // 1. The unit: how many pieces, its name, its points and its price at the ticket's level.
  if (is(c, "idsatuan"))
    step([this] { unitStep(); });
  // 2. The stock of the location, in the line's unit.
  if (m_saleMode && (is(c, "isi") || is(c, "idlokasi") || is(c, "idbarang"))) {
    if (isBlank(Detail->value(QStringLiteral("idbarang"))))
      return;
    step([this] { stockStep(); });
  }
  // 3. What stock can deliver of an order now, and what must still be ordered.
  if (m_saleMode)
    step([this, c] { splitStep(c.toLower()); });
  // 4 to 8.
  if (is(c, "diskon2") || is(c, "jumlah"))
    Detail->setValue(
        QStringLiteral("DISKON"),
        evalExpression(Detail->value(QStringLiteral("DISKON2")).toString(), lineNumber("JUMLAH")));
  if (is(c, "POIN2"))
    Detail->setValue(
        QStringLiteral("POIN"),
        evalExpression(Detail->value(QStringLiteral("POIN2")).toString(), lineNumber("TOTAL")));
  if (is(c, "QTYNOTA") || is(c, "ISI"))
    Detail->setValue(QStringLiteral("qty"), lineNumber("QTYNOTA") * lineNumber("ISI"));
  if (is(c, "QTYNOTA") || is(c, "HARGA"))
    Detail->setValue(QStringLiteral("Jumlah"), lineNumber("QTYNOTA") * lineNumber("HARGA"));
  if (is(c, "JUMLAH") || is(c, "DISKON"))
    Detail->setValue(QStringLiteral("TOTAL"), lineNumber("JUMLAH") - lineNumber("DISKON"));
}

void TFTtrans2::unitStep() {
  const QVariant unit = Detail->value(QStringLiteral("idsatuan"));
  if (unit.isValid() && SATUAN->isActive() && SATUAN->locate(QStringLiteral("IDSATUAN"), unit)) {
    Detail->setValue(QStringLiteral("isi"), SATUAN->value(QStringLiteral("isi")));
    // The unit's name comes with the item's units.
    Detail->setValue(QStringLiteral("satuan"), SATUAN->value(QStringLiteral("satuan")));
    const QVariant invoiceType = Transaksi->value(QStringLiteral("NOTASALES"));
    const int type = invoiceType.toInt();
    if (m_saleMode && !invoiceType.isNull() && type >= 1 && type <= 3)
      Detail->setValue(QStringLiteral("POIN2"), SATUAN->value(QStringLiteral("POIN")));
    const QString level = Transaksi->value(QStringLiteral("JHARGA")).toString().trimmed();
    if (!level.isEmpty())
      if (const db::Field *price = SATUAN->findField(level))
        Detail->setValue(QStringLiteral("harga"), price->value());
  } else {
    // A unit the item does not have: price and points stay.
    Detail->setValue(QStringLiteral("isi"), 1);
  }
}

// What this ticket already took from (or brought to) the item's stock at the location when it
// was posted before; an edited sale may sell that again.
double TFTtrans2::ownMovement(const QVariant &item, const QVariant &location) const {
  if (!detasli->isActive())
    return 0;
  const db::Field *itemField = detasli->findField(QStringLiteral("idbarang"));
  const db::Field *locationField = detasli->findField(QStringLiteral("idlokasi"));
  const db::Field *moved = detasli->findField(QStringLiteral("mutasi"));
  if (!itemField || !moved)
    return 0;
  const QString itemKey = ui::keyText(item), locationKey = ui::keyText(location);
  double sum = 0;
  for (int r = 0; r < detasli->rowCount(); ++r) {
    if (ui::keyText(detasli->valueAt(r, itemField->index())) != itemKey)
      continue;
    if (locationField && ui::keyText(detasli->valueAt(r, locationField->index())) != locationKey)
      continue;
    sum += detasli->doubleAt(r, moved->index());
  }
  return sum;
}

// The stock list's row of the location and item. The list is searched only when its current row
// is another: the unit's change that follows an item's finds the row just read still current.
bool TFTtrans2::locateStock(db::Dataset &stock, const QVariant &location,
                            const QVariant &item) const {
  if (stock.currentRow() >= 0 &&
      ui::keyText(stock.value(QStringLiteral("idlokasi"))) == ui::keyText(location) &&
      ui::keyText(stock.value(QStringLiteral("idbarang"))) == ui::keyText(item))
    return true;
  return stock.locate(QStringLiteral("idlokasi;idbarang"), {location, item});
}

void TFTtrans2::stockStep() {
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
  const QVariant location = Detail->value(QStringLiteral("idlokasi"));
  const QVariant item = Detail->value(QStringLiteral("idbarang"));
  // Within one fill the row is read (or asked about) once: the unit's change comes right after.
  const QString fresh = ui::keyText(location) + u'/' + ui::keyText(item);
  const bool seen = m_filling && m_freshStock == fresh;
  if (m_filling)
    m_freshStock = fresh;
  if (locateStock(*all, location, item)) {
    if (!seen)
      all->refreshRecord();
    double isi = Detail->value(QStringLiteral("ISI")).toDouble();
    if (isi == 0)
      isi = 1;
    Detail->setValue(QStringLiteral("stok"),
                     (all->value(QStringLiteral("STOK")).toDouble() - ownMovement(item, location)) /
                         isi);
    return;
  }
  if (seen) {
    Detail->setValue(QStringLiteral("STOK"), 0);
    return;
  }
  ui::Question q;
  q.text = QStringLiteral("Lokasi ") + ELOKASI->lineEdit()->text() +
           QStringLiteral(" tidak pernah memiliki stok") + u'\r' +
           QStringLiteral("Cancel jika benar...") + u'\r' +
           QStringLiteral("Oke jika akan mencoba refresh stok baru");
  q.buttons = ui::Buttons::OkCancel;
  q.defaultAnswer = ui::Answer::Ok;
  if (ui::prompts().ask(q) == ui::Answer::Ok) {
    all->refresh();
    if (all->locate(QStringLiteral("idlokasi;idbarang"), {location, item}))
      Detail->setValue(QStringLiteral("stok"), all->value(QStringLiteral("STOK")));
    else
      Detail->setValue(QStringLiteral("stok"), 0);
  } else {
    Detail->setValue(QStringLiteral("STOK"), 0);
  }
}

void TFTtrans2::splitStep(const QString &changed) {
  const bool gd = cxGrid1->view() == GD;
  const bool gf = cxGrid1->view() == GF;
  const bool runs =
      (gd && (changed == QLatin1String("stok") || changed == QLatin1String("proses"))) ||
      (gf && (changed == QLatin1String("stok") || changed == QLatin1String("qtynota") ||
              changed == QLatin1String("isi")));
  if (!runs)
    return;
  const double stock = lineNumber("STOK");
  const double ordered = lineNumber("PROSES");
  const bool order = changed == QLatin1String("proses");
  if (stock >= ordered) {
    if (order)
      Detail->setValue(QStringLiteral("QTYNOTA"), ordered);
    Detail->setValue(QStringLiteral("PESAN"), 0);
  } else {
    if (order)
      Detail->setValue(QStringLiteral("QTYNOTA"), stock);
    Detail->setValue(QStringLiteral("PESAN"), ordered - lineNumber("QTYNOTA"));
  }
  if (lineNumber("QTYNOTA") < 0)
    Detail->setValue(QStringLiteral("QTYNOTA"), 0);
  Detail->setValue(QStringLiteral("qty"), lineNumber("QTYNOTA") * lineNumber("ISI"));
}

// ================================================================================================
// Adding, editing and saving a line

// A line needs the ticket's location, its contact and, in a sale, its price level.
void TFTtrans2::checkLineHeader() {
  using H = TicketWindowHelper;
  if (isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))))
    H::refuse(QStringLiteral("Lokasi Barang belum ditentukan..."), ELOKASI);
  if (isBlank(Transaksi->value(QStringLiteral("IDKONTAK"))))
    H::refuse(withoutAccelerators(Lkontak->text()) + QStringLiteral(" belum ditentukan..."), eKONTAK);
  if (m_saleMode && Transaksi->value(QStringLiteral("jharga")).toString().trimmed().isEmpty())
    H::refuse(QStringLiteral("Harga penjualan belum ditentukan..."), EJHARGA);
}

void TFTtrans2::detailBeforeInsert() {
  checkLineHeader();
}

void TFTtrans2::detailNewRecord() {
  Detail->setValue(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("NOTRANS")));
  Detail->setValue(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  Detail->setValue(QStringLiteral("IDLOKASI"), Transaksi->value(QStringLiteral("IDLOKASI")));
  Detail->setValue(QStringLiteral("HPPBELI"), Datakode->value(QStringLiteral("HPPBELI")));
  Detail->setValue(QStringLiteral("DEBIT"), Datakode->value(QStringLiteral("BARANGDEBIT")));
  Detail->setValue(QStringLiteral("tipe"), QStringLiteral("DETAIL"));
}

void TFTtrans2::detailBeforeEdit() {
  checkLineHeader();
  if (SATUAN->isActive() && ui::keyText(SATUAN->param(QStringLiteral("idbarang"))) ==
                                ui::keyText(Detail->value(QStringLiteral("idbarang"))))
    SATUAN->refresh();
  else
    reopenUnits();
}

void TFTtrans2::detailBeforePost() {
  auto focusLine = [this](const char *field) {
    focusLineColumn(field);
    cxGrid1->setFocus(Qt::OtherFocusReason);
  };
  // A line without its item would reach the books as an unknown item.
  if (isBlank(Detail->value(QStringLiteral("IDBARANG")))) {
    ui::showMessage(QStringLiteral("Barang belum ditentukan..."));
    focusLine("KODE");
    throw db::Abort();
  }
  Detail->setValue(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("NOTRANS")));
  Detail->setValue(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  Detail->setValue(QStringLiteral("ID"),
                   QString(Detail->value(QStringLiteral("idtrans")).toString() + u'.' +
                           Detail->value(QStringLiteral("IDBARANG")).toString()));
  Detail->setValue(QStringLiteral("QTY"), lineNumber("QTYNOTA") * lineNumber("ISI"));
  if (m_code == QLatin1String("PB") || m_code == QLatin1String("RB")) {
    // The cost of a base unit needs a quantity to divide by.
    if (lineNumber("QTY") == 0) {
      ui::showMessage(QStringLiteral("Qty pembelian tidak boleh 0, Silahkan Periksa Qty barang"));
      focusLine("QTYNOTA");
      throw db::Abort();
    }
    Detail->setValue(QStringLiteral("HPP"), lineNumber("TOTAL") / lineNumber("QTY"));
  } else {
    Detail->setValue(
        QStringLiteral("POIN"),
        evalExpression(Detail->value(QStringLiteral("POIN2")).toString(), lineNumber("TOTAL")));
  }
  const bool intoStock = Datakode->value(QStringLiteral("barangdebit")).toInt() == 1;
  Detail->setValue(QStringLiteral("mutasi"), intoStock ? lineNumber("QTY") : -lineNumber("QTY"));
  refuseOversizedLine();
}

// A quantity or amount the books cannot hold is refused before the server sees it, naming the
// line and the column, so nothing is cut or rounded away.
void TFTtrans2::refuseOversizedLine() {
  static const QStringList amounts{
      QStringLiteral("QTYNOTA"), QStringLiteral("PROSES"), QStringLiteral("HARGA"),
      QStringLiteral("QTY"),     QStringLiteral("JUMLAH"), QStringLiteral("DISKON"),
      QStringLiteral("TOTAL"),   QStringLiteral("POIN"),   QStringLiteral("HPP")};
  db::Field *f = firstOversizedField(*Detail, amounts);
  if (!f)
    return;
  // Told by what the operator typed: the quantity for the quantities, else the column shown.
  QString shown = f->name().toUpper();
  if (shown == QLatin1String("QTY"))
    shown = QStringLiteral("QTYNOTA");
  const GridColumn *c = cxGrid1->view() ? cxGrid1->view()->columnByFieldName(shown) : nullptr;
  const QString caption = c && !c->caption().isEmpty() ? c->caption() : f->name();
  ui::showMessage(QStringLiteral("Baris %1 (%2): %3 terlalu besar, paling besar %4")
                      .arg(Detail->currentRow() + 1)
                      .arg(Detail->value(QStringLiteral("KODE")).toString(), caption,
                           formatFloat(QStringLiteral("#,.##"), largestAmount(*f) - 0.01)));
  focusLineColumn(c && c->isFocusable() ? shown.toLatin1().constData() : "QTYNOTA");
  cxGrid1->setFocus(Qt::OtherFocusReason);
  throw db::Abort();
}

// A refusal the connection's rule passed on (the operator declined to reconnect).
void TFTtrans2::detailPostError(const QString &message) {
  if (message.contains(QLatin1String("CEKSTOK"), Qt::CaseInsensitive)) {
    ui::showMessage(QStringLiteral("Stok Barang tidak Mencukupi"));
    focusLineColumn("QTYNOTA");
    throw db::Abort();
  }
  if (message.contains(QLatin1String("UNIQUE KEY"))) {
    ui::showMessage(QStringLiteral("Barang Sudah ada dalam nota"));
    focusLineColumn("KODE");
    throw db::Abort();
  }
}

double TFTtrans2::lineNumber(const char *field) const {
  return Detail->value(QString::fromLatin1(field)).toDouble();
}

// The lines' focused column moves to the field's, in the layout shown.
void TFTtrans2::focusLineColumn(const char *field) {
  if (GridColumn *c = cxGrid1->view()
                          ? cxGrid1->view()->columnByFieldName(QString::fromLatin1(field))
                          : nullptr)
    cxGrid1->setFocusedColumn(c);
}

// The lines of a return: each one taken from a line of an earlier sale or purchase of the
// ticket's contact (its item, unit and content, price, discount and points), the quantity typed by
// the operator, and the amounts fixed by one rule before the line is saved.
#include "trade/UTRetur.h"

#include "common/numberutils.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "tickets/itemlines.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/ucxcari.h"

#include <QLabel>

namespace {

using ui::GridColumn;
using ui::GridView;

const QString LinesSql = QStringLiteral("select * from tempdet where notrans = :notrans");
const QString LinesDelete = QStringLiteral("DELETE FROM tempdet\nWHERE\n  ID = :Old_ID");
const QString LinesRefresh = QStringLiteral("select * from tempdet\nWHERE\n  ID = :ID");
// The contact's past lines of the code returned, the newest first.
const QString PastLinesSql = QStringLiteral(
    "Select d.id, t.id idtrans, d.idbarang, t.NOTRANS, t.tanggal, t.idpegawai, m.HPP,\n"
    "  d.KODE, b.nama, b.merk, d.QTYNOTA, m.retur, d.IDSATUAN, d.isi, d.HARGA, d.DISKON2, "
    "d.diskon, \n"
    "  p.poin2, p.poin, if(coalesce(k.SALDO,0)=0,1,0) lunas\n"
    "  from tr t \n"
    "  inner join trd d on d.idtrans = t.id\n"
    "  inner join brg b on b.id = d.idbarang\n"
    "  left join trkredit k on k.id = t.id\n"
    "  left join trdmutasi m on m.id = d.id\n"
    "  left join trdpoin p on p.id = d.id \n"
    "  where kdtrans = :KDTRANS and idkontak = :KONTAK\n"
    "  order by t.tanggal desc limit 1000");

// Shown but never typed into, and skipped as Enter moves along the line.
const ui::ColumnFlags Shown = ui::ReadOnly | ui::NotFocusable;

bool is(const QString &column, const char *name) {
  return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Sets the flag for the life of the object; what it was before comes back after.
struct Flag {
  bool &flag;
  const bool was;
  explicit Flag(bool &f) : flag(f), was(f) { flag = true; }
  ~Flag() { flag = was; }
};

} // namespace

void TFTRetur::createLines() {
  TDM *dm = DM();
  using db::Dataset;
  Detail = m_ticket->workingLines(QStringLiteral("Detail"), LinesSql, QStringLiteral("tempdet"),
                                  LinesRefresh, LinesDelete);
  DETAILJUAL = new Dataset(&dm->server, QStringLiteral("DETAILJUAL"), PastLinesSql, this);
  DETAILJUAL->setReadOnly(true);
  m_ticket->guardDataset(*DETAILJUAL);
  dsDetail = new db::DataSource(QStringLiteral("dsDetail"), Detail, this);

  Detail->beforeInsert.add([this](Dataset &) { checkHeader(); });
  Detail->beforeEdit.add([this](Dataset &) { checkHeader(); });
  Detail->onNewRecord.add([this](Dataset &) { lineNew(); });
  Detail->onFieldChange.add([this](Dataset &, db::Field &f) { lineChanged(f); });
  Detail->beforePost.add([this](Dataset &) { lineBeforePost(); });
  // What goes back in money depends on the saved lines and their invoices.
  Detail->afterPost.add([this](Dataset &) { ui::guard([this] { followPaidBack(); }); });
  Detail->afterDelete.add([this](Dataset &) { ui::guard([this] { followPaidBack(); }); });
  Detail->onPostError.add([this](Dataset &, const db::DbError &e) {
    ItemLines::tellRefusedLine(e.text(), [this](const char *field) { focusLineColumn(field); });
  });
  Detail->afterOpen.add([](Dataset &ds) {
    for (const char *name :
         {"HARGA", "JUMLAH", "TOTAL", "TOTALPOTONG", "POIN", "QTYNOTA", "STOK", "HPP", "JUMLAHHPP"})
      if (db::Field *f = ds.findField(QLatin1String(name)))
        f->setDisplayFormat(QStringLiteral("#,.##"));
  });

  // GD: the lines.
  GD = new GridView(QStringLiteral("GD"), dsDetail, this);
  GD->setBanded(true);
  GD->setEnterMovesToNextCell(true);
  GD->setTabMovesToNextCell(true);
  GD->setAppendingAllowed(true);
  GD->setSortingAllowed(false);
  GD->setColumnHidingAllowed(true);
  GD->setBandHidingAllowed(true);
  auto column = [this](const char *field, const char *caption, ui::ColumnFlags flags = {},
                       int width = 0) {
    GridColumn *c = GD->addColumn(QString::fromLatin1(field), QString::fromLatin1(caption), flags);
    c->setObjectName(QStringLiteral("GD") + QString::fromLatin1(field));
    c->setSortingAllowed(false);
    if (width)
      c->setWidth(width);
    return c;
  };
  GD->addBand(QStringLiteral("ITEM"));
  column("ID", "", ui::Hidden);
  column("idbarang", "", ui::Hidden);
  column("KODE", "Kode", {}, 84);
  column("nama", "Nama Barang", Shown, 200);
  column("MERK", "Merk", Shown, 80);
  column("HPP", "HPP", Shown, 70);
  column("STOK", "STOK", Shown, 52);
  GD->addBand(QStringLiteral("Retur"));
  column("QTY", "", ui::Hidden);
  column("QTYNOTA", "Qty", {}, 52);
  column("IDSATUAN", "Satuan", Shown, 60)->setProperties(dm->ExSatuan);
  column("ISI", "ISI", Shown, 40);
  column("HARGA", "Harga", Shown, 80);
  column("JUMLAH", "Jumlah", Shown, 88);
  column("DISKON2", "Diskon", Shown, 56);
  column("TOTAL", "Nilai", Shown, 88);
  column("POTONG_NOTA", "PN", {}, 34)->setProperties(dm->ExCek);
  column("TOTALPOTONG", "Total", Shown, 88);
  column("KETERANGAN", "Keterangan", {}, 110);
  GD->addBand(QStringLiteral("Faktur"));
  column("REFID", "REFID", Shown, 80);
  column("REFNOTRANS", "No. Transaksi", Shown, 110);
  column("JUMLAHHPP", "Jml. HPP", Shown, 80);
  GD->addBand(QStringLiteral("Poin"));
  column("POIN2", "%", Shown, 48);
  column("POIN", "Rp", Shown, 60);
  column("TOTALPOIN", "Total Poin", Shown, 70);
  for (const char *field : {"JUMLAH", "TOTAL", "TOTALPOTONG"})
    GD->columnByFieldName(QString::fromLatin1(field))
        ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#0,."));
  GD->setFooterVisible(true);
  GD->onKeyDown = [this](ui::GridKey &k) { linesKeyDown(k); };

  // GDJ: the past lines to pick from.
  GDJ = new GridView(QStringLiteral("GDJ"), nullptr, this);
  GDJ->setEditingAllowed(false);
  GDJ->setDataset(DETAILJUAL);
  struct Col {
    const char *field, *caption;
    int width;
  };
  const Col picks[] = {{"NOTRANS", "No. Transaksi", 110},
                       {"KODE", "Kode", 84},
                       {"nama", "Nama Barang", 200},
                       {"QTYNOTA", "Qty", 50},
                       {"IDSATUAN", "Satuan", 60},
                       {"HARGA", "Harga", 80},
                       {"tanggal", "Tanggal", 86},
                       {"DISKON2", "Diskon", 56},
                       {"merk", "MERK", 80},
                       {"retur", "Ret", 44},
                       {"lunas", "Lunas", 44},
                       {"idpegawai", "Sales", 60},
                       {"poin2", "Poin", 50},
                       {"HPP", "HPP", 70}};
  for (const Col &c : picks) {
    GridColumn *g = GDJ->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption));
    g->setObjectName(QStringLiteral("GDJ") + QString::fromLatin1(c.field));
    g->setWidth(c.width);
  }
  GDJ->columnByFieldName(QStringLiteral("IDSATUAN"))->setProperties(dm->ExSatuan);
  GDJ->columnByFieldName(QStringLiteral("lunas"))->setProperties(dm->ExCek);
  GDJ->columnByFieldName(QStringLiteral("idpegawai"))->setProperties(dm->ExPegKode);
  for (const char *hidden : {"ID", "IDTRANS", "IDBARANG", "POIN"})
    GDJ->addColumn(QString::fromLatin1(hidden), QString(), ui::Hidden)
        ->setObjectName(QStringLiteral("GDJ") + QString::fromLatin1(hidden));

  cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), GD, this);
  TicketWindowHelper::startFirstLineOnEntry(cxGrid1, *Detail, [this] { focusLineColumn("KODE"); });

  // The header's subtotal and money part follow the lines' footer while it is being edited.
  auto into = [this](const char *column) {
    return [this, column](double sum) {
      const QVariant now = Transaksi->value(QString::fromLatin1(column));
      if (now.isValid() && !now.isNull() && now.toDouble() == sum)
        return;
      Transaksi->setValue(QString::fromLatin1(column), sum);
    };
  };
  auto editing = [this] { return Transaksi->isActive() && Transaksi->isEditing(); };
  m_ticket->followFooterSum(GD, QStringLiteral("TOTAL"), into("NILAI"), editing);
  m_ticket->followFooterSum(GD, QStringLiteral("TOTALPOTONG"), into("BAYAR"), editing);
}

void TFTRetur::reopenPastLines() {
  DETAILJUAL->close();
  DETAILJUAL->setParam(QStringLiteral("KDTRANS"),
                       purchaseReturn() ? QStringLiteral("PB") : QStringLiteral("PJ"));
  DETAILJUAL->setParam(QStringLiteral("KONTAK"), Transaksi->value(QStringLiteral("idkontak")));
  DETAILJUAL->open();
}

void TFTRetur::focusLineColumn(const char *field) {
  if (GridColumn *c = GD->columnByFieldName(QString::fromLatin1(field)))
    cxGrid1->setFocusedColumn(c);
}

void TFTRetur::linesKeyDown(ui::GridKey &k) {
  // F6, F7, F9, F10 act in the lines as on the header: a line being typed is written first.
  if (k.key >= Qt::Key_F5 && k.key <= Qt::Key_F12 &&
      !(k.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (k.editing)
      cxGrid1->commitEditor();
    k.handled = m_ticket->linesKey(k.key, k.modifiers);
    return;
  }
  const GridColumn *focused = cxGrid1->focusedColumn();
  // Enter in an empty code cell lists the contact's past lines.
  if ((k.key == Qt::Key_Return || k.key == Qt::Key_Enter) && focused &&
      is(focused->fieldName(), "KODE") && !m_kodeMarker &&
      removeSpaces(TicketWindowHelper::cellText(k, *Detail, QStringLiteral("KODE"))).isEmpty()) {
    k.handled = true;
    ui::guard([this] {
      if (!Detail->isEditing())
        Detail->isEmpty() ? Detail->append() : Detail->edit();
      codeStep(QString());
    });
    return;
  }
  TicketWindowHelper::appendOnDown(cxGrid1, *Detail, k, [this] { focusLineColumn("KODE"); });
}

// ================================================================================================
// A new line

// A line needs the ticket's location, employee and contact.
void TFTRetur::checkHeader() {
  using H = TicketWindowHelper;
  if (H::isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))))
    H::refuse(QStringLiteral("Lokasi barang belum ditentukan"), ELOKASI);
  if (H::isBlank(Transaksi->value(QStringLiteral("IDPEGAWAI"))))
    H::refuse(QStringLiteral("Silahkan Periksa ") + withoutAccelerators(lpegawai->text()),
              ePEGAWAI);
  if (H::isBlank(Transaksi->value(QStringLiteral("IDKONTAK"))))
    H::refuse(QStringLiteral("Silahkan Periksa ") + withoutAccelerators(Lkontak->text()), eKONTAK);
}

void TFTRetur::lineNew() {
  Flag marker(m_kodeMarker);
  Detail->setValue(QStringLiteral("Potong_nota"), 0);
  Detail->setValue(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("NOTRANS")));
  Detail->setValue(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  Detail->setValue(QStringLiteral("IDLOKASI"), Transaksi->value(QStringLiteral("IDLOKASI")));
  Detail->setValue(QStringLiteral("HPPBELI"), Datakode->value(QStringLiteral("HPPBELI")));
  Detail->setValue(QStringLiteral("DEBIT"), Datakode->value(QStringLiteral("BARANGDEBIT")));
  Detail->setValue(QStringLiteral("tipe"), QStringLiteral("DETAIL"));
}

// ================================================================================================
// Reactions of a line

void TFTRetur::lineChanged(db::Field &field) {
  const QString c = field.name();
  if (is(c, "KODE")) {
    if (!m_kodeMarker)
      codeStep(field.value().toString());
    return;
  }
  if (is(c, "REFID")) {
    TicketWindowHelper::tellFailure(QString(), [this] { takeEarlierLine(); });
    return;
  }
  if (purchaseReturn() && (is(c, "ISI") || is(c, "IDBARANG") || is(c, "IDLOKASI")))
    TicketWindowHelper::tellFailure(QString(), [this] { stockStep(); });
  // The amounts follow what the operator types, as they will be saved.
  if (is(c, "QTYNOTA") || is(c, "POTONG_NOTA"))
    settleLine();
}

// The code typed (or none): the contact's past lines, searched for it; a pick takes that line.
void TFTRetur::codeStep(const QString &typed) {
  QVariant picked;
  const bool chosen = ui::showSearchPopup(GDJ, QStringLiteral("ID"),
                                          QStringLiteral("KODE,NAMA,NOTRANS"), typed, picked);
  if (!chosen)
    return;
  Flag marker(m_kodeMarker);
  if (!DETAILJUAL->locate(QStringLiteral("ID"), picked))
    return;
  if (!Detail->isEditing())
    Detail->edit();
  Detail->setValue(QStringLiteral("REFID"), DETAILJUAL->value(QStringLiteral("ID")));
  Detail->setValue(QStringLiteral("KODE"), DETAILJUAL->value(QStringLiteral("KODE")));
}

// The earlier line the return refers to gives the item, unit, content, price, discount and points.
void TFTRetur::takeEarlierLine() {
  const QVariant ref = Detail->value(QStringLiteral("REFID"));
  if (TicketWindowHelper::isBlank(ref) || !DETAILJUAL->locate(QStringLiteral("ID"), ref))
    return;
  Flag marker(m_kodeMarker);
  auto take = [this](const char *line, const char *earlier) {
    Detail->setValue(QString::fromLatin1(line), DETAILJUAL->value(QString::fromLatin1(earlier)));
  };
  take("IDBARANG", "IDBARANG");
  take("REFIDTRANS", "IDTRANS");
  take("KODE", "KODE");
  take("NAMA", "NAMA");
  take("MERK", "MERK");
  take("IDSATUAN", "IDSATUAN");
  // What was sold: the content of the unit as it was then.
  take("ISI", "ISI");
  take("HARGA", "HARGA");
  take("DISKON2", "DISKON2");
  take("POIN2", "POIN2");
  take("HPP", "HPP");
  take("refnotrans", "NOTRANS");
  // A return against an unpaid invoice is deducted from it by default.
  Detail->setValue(QStringLiteral("potong_nota"),
                   DETAILJUAL->value(QStringLiteral("lunas")).toInt() == 1 ? 0 : 1);
  if (!purchaseReturn()) {
    const double points = DETAILJUAL->value(QStringLiteral("POIN")).toDouble();
    const double sold = DETAILJUAL->value(QStringLiteral("QTYNOTA")).toDouble();
    if (points > 0 && sold != 0)
      Detail->setValue(QStringLiteral("POIN"), points / sold); // points per unit
  }
  settleLine();
}

// The stock of the ticket's location, in the line's unit.
void TFTRetur::stockStep() {
  db::Dataset *stock = DM()->stok;
  if (!stock || !stock->isActive())
    return;
  const QVariant item = Detail->value(QStringLiteral("IDBARANG"));
  const QVariant location = Transaksi->value(QStringLiteral("IDLOKASI"));
  if (TicketWindowHelper::isBlank(item) || TicketWindowHelper::isBlank(location))
    return;
  const QVariant quantity =
      stock->lookup(QStringLiteral("idbarang;idlokasi"), {item, location}, QStringLiteral("stok"));
  if (!quantity.isValid())
    return;
  double isi = Detail->value(QStringLiteral("ISI")).toDouble();
  if (isi == 0)
    isi = 1;
  Detail->setValue(QStringLiteral("STOK"), quantity.toDouble() / isi);
}

// The amounts of the line: its quantity in the line's unit times the earlier line's price per
// that unit, less the earlier discount; deducted from the invoice or paid back.
void TFTRetur::settleLine() {
  auto number = [this](const char *field) {
    return Detail->value(QString::fromLatin1(field)).toDouble();
  };
  Detail->setValue(QStringLiteral("QTY"), number("QTYNOTA") * number("ISI"));
  const double amount = number("QTYNOTA") * number("HARGA");
  Detail->setValue(QStringLiteral("JUMLAH"), amount);
  const double discount =
      evalExpression(Detail->value(QStringLiteral("DISKON2")).toString(), amount);
  Detail->setValue(QStringLiteral("DISKON"), discount);
  Detail->setValue(QStringLiteral("TOTAL"), amount - discount);
  Detail->setValue(QStringLiteral("TOTALPOTONG"),
                   number("POTONG_NOTA") == 1 ? 0.0 : amount - discount);
  if (!purchaseReturn())
    Detail->setValue(QStringLiteral("POIN"),
                     evalExpression(Detail->value(QStringLiteral("POIN2")).toString(), amount));
}

// ================================================================================================
// Saving a line

void TFTRetur::lineBeforePost() {
  Flag marker(m_kodeMarker);
  auto text = [this](const char *field) {
    return Detail->value(QString::fromLatin1(field)).toString();
  };
  // A line whose quantity is 0 goes instead of being saved.
  if (Detail->value(QStringLiteral("QTYNOTA")).toDouble() *
          Detail->value(QStringLiteral("ISI")).toDouble() ==
      0) {
    const bool saved = Detail->state() == db::Dataset::State::Edit;
    Detail->cancel();
    if (saved)
      Detail->remove();
    throw db::Abort();
  }
  // A line without the earlier line it returns would reach the books as an unknown item.
  if (TicketWindowHelper::isBlank(Detail->value(QStringLiteral("IDBARANG")))) {
    ui::showMessage(QStringLiteral("Barang belum ditentukan..."));
    focusLineColumn("KODE");
    throw db::Abort();
  }
  Detail->setValue(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("notrans")));
  Detail->setValue(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  QString id = text("IDTRANS") + u'.' + text("IDBARANG");
  if (!TicketWindowHelper::isBlank(Detail->value(QStringLiteral("REFIDTRANS"))))
    id += u'.' + text("REFIDTRANS");
  else if (!TicketWindowHelper::isBlank(Detail->value(QStringLiteral("REFID"))))
    id += u'.' + text("REFID");
  Detail->setValue(QStringLiteral("ID"), id);
  const QVariant intoStock = Datakode->value(QStringLiteral("BARANGDEBIT"));
  Detail->setValue(QStringLiteral("DEBIT"), intoStock);
  Detail->setValue(QStringLiteral("HPPBELI"), Datakode->value(QStringLiteral("HPPBELI")));
  settleLine();
  const double qty = Detail->value(QStringLiteral("QTY")).toDouble();
  Detail->setValue(QStringLiteral("MUTASI"), intoStock.toInt() == 1 ? qty : -qty);
}

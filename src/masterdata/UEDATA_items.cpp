// The master data editor's item page: the item with its unit buffer, the unit rows with their
// prices and markups, the picture; and the small page of units of measure that F2 in the unit
// field opens.
#include "masterdata/UEDATA.h"

#include "common/datasethelpers.h"
#include "common/numberutils.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/dbimage.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index 0 of each array is the purchase price and its markup; indices 1 to 5 are the sale levels.
// The two arrays run in parallel, so index i pairs PriceFields[i] with MarkupFields[i].
// EMARKUP1KeyDown relies on this, treating index 0 as EMARKUPBELI.
const char *const PriceFields[] = {"BELI", "JUAL1", "JUAL2", "JUAL3", "JUAL4", "JUAL5"};
const char *const MarkupFields[] = {"MARKUPBELI", "MARKUP1", "MARKUP2",
                                    "MARKUP3",    "MARKUP4", "MARKUP5"};
// What a unit row and the item's buffer share.
const char *const UnitBufferFields[] = {"BELI",    "JUAL1",      "JUAL2",   "JUAL3",   "JUAL4",
                                        "JUAL5",   "MARKUPBELI", "MARKUP1", "MARKUP2", "MARKUP3",
                                        "MARKUP4", "MARKUP5",    "ISI",     "POIN"};

// Converts a Latin-1 C string to a QString for object names and field names.
QString name(const char *n) {
  return QString::fromLatin1(n);
}

// A value counts as empty when it is null or its text is only whitespace; "  " is empty, while 0
// is not, because its text is "0".
bool isEmptyValue(const QVariant &v) {
  return v.isNull() || v.toString().trimmed().isEmpty();
}

// Two units match only when both are set and equal as integers. "5" and 5 match; two empty values
// do not.
bool sameUnit(const QVariant &a, const QVariant &b) {
  return !isEmptyValue(a) && !isEmptyValue(b) && a.toLongLong() == b.toLongLong();
}

// Markup text takes digits and the marks of the chained-percentage rule only.
bool markupKeyAccepted(const QKeyEvent *k) {
  // Keys with no text, such as arrows and function keys, are always let through.
  const QString text = k->text();
  if (text.isEmpty())
    return true; // moving keys, function keys
  // Backspace, Return, newline, Escape (27) and Tab pass, so editing and leaving the field still
  // work.
  const QChar c = text.at(0);
  if (c == u'\b' || c == u'\r' || c == u'\n' || c.unicode() == 27 || c == u'\t')
    return true;
  // The range '*' to ':' covers * + , - . / the digits and ':'. Together with X and x, these are
  // the only printable characters accepted. The event filter swallows every other key.
  return (c >= u'*' && c <= u':') || c == u'X' || c == u'x';
}

// Creates a caption whose & mnemonic moves focus to the given field.
QLabel *captionFor(const char *caption, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(buddy);
  return label;
}

} // namespace

// Builds the item page. The item's editors, the unit buffer on the price tab and the unit-row grid
// all come from the dsbarang and dsbarangsatuan data sources, and the page is registered with
// addPage. The buffer is the set of item fields in UnitBufferFields plus defsatuan. isibarang
// loads it from a unit row, isisatuan writes it back, and satuanbaru clears it.
void TFEDATA::createItemPage() {
  TDM *dm = DM();
  TabBarang = new QWidget;
  TabBarang->setObjectName(QStringLiteral("TabBarang"));
  dsbarang = new db::DataSource(QStringLiteral("dsbarang"), nullptr, this);
  dsbarangsatuan = new db::DataSource(QStringLiteral("dsbarangsatuan"), nullptr, this);

  auto text = [&](const char *n, const char *field) {
    auto *e = new ui::DBEdit(name(n), TabBarang);
    e->bind(dsbarang, name(field));
    return e;
  };
  auto number = [&](const char *n, const char *field, const char *format, QWidget *parent) {
    auto *e = new ui::DBNumberEdit(name(n), QString::fromLatin1(format), parent);
    e->bind(dsbarang, name(field));
    return e;
  };
  // Combo boxes bind to text fields of the item using the lists held by the data module.
  auto combo = [&](const char *n, const char *field, ui::ComboListProperties *list) {
    auto *e = new ui::DBComboBox(name(n), list, TabBarang);
    e->bind(dsbarang, name(field));
    return e;
  };
  auto lookup = [&](const char *n, const char *field, ui::LookupProperties *list, QWidget *parent) {
    auto *e = new ui::LookupEdit(name(n), list, parent);
    e->bind(dsbarang, name(field));
    return e;
  };

  EKODEBARANG = text("EKODEBARANG", "KODE");
  EKODEBARANG->setUpperCase(true);
  ENAMA = text("ENAMA", "NAMA");
  EGOL = combo("EGOL", "GOLONGAN", dm ? dm->ExGolongan : nullptr);
  EJENIS = combo("EJENIS", "JENIS", dm ? dm->ExJenis : nullptr);
  EKELOMPOK = combo("EKELOMPOK", "KELOMPOK", dm ? dm->ExKelompok : nullptr);
  EMERK = combo("EMERK", "MERK", dm ? dm->ExMerk2 : nullptr);
  EIDGOL = lookup("EIDGOL", "IDGOL", dm ? dm->ExGOLBARANG : nullptr, TabBarang);
  CBHDSR = lookup("CBHDSR", "HDASAR", dm ? dm->ExHarga : nullptr, TabBarang);
  cektampil = new ui::DBCheckBox(QStringLiteral("cektampil"), QStringLiteral("Aktif"), TabBarang);
  cektampil->bind(dsbarang, QStringLiteral("AKTIF"));
  // The formats differ by field: "#,.##" here and for the stock and quantity fields, "#,." for the
  // prices.
  EPEMBAGI = number("EPEMBAGI", "PEMBAGI", "#,.##", TabBarang);
  cekSTOKMINIMAL = new ui::DBCheckBox(QStringLiteral("cekSTOKMINIMAL"),
                                      QStringLiteral("Stok Minimal Aktif"), TabBarang);
  cekSTOKMINIMAL->bind(dsbarang, QStringLiteral("STOKMINIMAL"));
  EMINIMAL = number("EMINIMAL", "MINIMAL", "#,.##", TabBarang);
  EQTY = number("EQTY", "QTYDOS", "#,.##", TabBarang);
  MSUPPLIER = new ui::DBMemo(QStringLiteral("MSUPPLIER"), TabBarang);
  MSUPPLIER->bind(dsbarang, QStringLiteral("SUPPLIER"));
  MSUPPLIER->setMaximumHeight(60);

  auto *form = new QFormLayout;
  form->addRow(captionFor("&Kode :", EKODEBARANG, TabBarang), EKODEBARANG);
  form->addRow(captionFor("&Nama : ", ENAMA, TabBarang), ENAMA);
  form->addRow(captionFor("&Golongan :", EGOL, TabBarang), EGOL);
  form->addRow(captionFor("&Jenis :", EJENIS, TabBarang), EJENIS);
  form->addRow(captionFor("K&elompok :", EKELOMPOK, TabBarang), EKELOMPOK);
  form->addRow(captionFor("&Merk :", EMERK, TabBarang), EMERK);
  form->addRow(captionFor("Kel. &Akutansi :", EIDGOL, TabBarang), EIDGOL);
  form->addRow(captionFor("&Hrg. Dasar :", CBHDSR, TabBarang), CBHDSR);
  form->addRow(QString(), cektampil);
  form->addRow(captionFor("&Pembagi :", EPEMBAGI, TabBarang), EPEMBAGI);
  auto *minimum = new QHBoxLayout;
  minimum->addWidget(cekSTOKMINIMAL);
  minimum->addWidget(EMINIMAL);
  form->addRow(QString(), minimum);
  form->addRow(captionFor("&Qty / DOS :", EQTY, TabBarang), EQTY);
  form->addRow(captionFor("SUPPLIER :", MSUPPLIER, TabBarang), MSUPPLIER);

  // --- the price page: the unit buffer ---
  PBarang = new QTabWidget(TabBarang);
  PBarang->setObjectName(QStringLiteral("PBarang"));
  TabHarga = new QWidget;
  TabHarga->setObjectName(QStringLiteral("TabHarga"));
  TabGambar = new QWidget;
  TabGambar->setObjectName(QStringLiteral("TabGambar"));
  PBarang->addTab(TabHarga, QStringLiteral("&Harga :"));
  PBarang->addTab(TabGambar, QStringLiteral("Gambar"));

  // The unit editor writes defsatuan. prepareItemPage hooks changes of that field to isibarang, so
  // picking a unit loads its row's prices into the buffer.
  ESatuan = lookup("ESatuan", "defsatuan", dm ? dm->ExSatuan : nullptr, TabHarga);
  // The button never takes focus, so clicking it leaves focus in the price area.
  bttambahsatuan = new QToolButton(TabHarga);
  bttambahsatuan->setObjectName(QStringLiteral("bttambahsatuan"));
  bttambahsatuan->setText(QStringLiteral("+"));
  bttambahsatuan->setFocusPolicy(Qt::NoFocus);
  connect(bttambahsatuan, &QToolButton::clicked, this,
          ui::guarded([this] { bttambahsatuanClick(); }));
  eISI = number("eISI", "ISI", "#,.##", TabHarga);
  eBELI = number("eBELI", "BELI", "#,.", TabHarga);
  // Markups are plain text editors rather than number editors because they accept expressions. The
  // event filter limits their keys and turns Return into a computed price.
  EMARKUPBELI = new ui::DBEdit(QStringLiteral("EMARKUPBELI"), TabHarga);
  EMARKUPBELI->bind(dsbarang, QStringLiteral("MARKUPBELI"));
  EMARKUPBELI->installEventFilter(this);

  auto *prices = new QGridLayout(TabHarga);
  auto *unitRow = new QHBoxLayout;
  unitRow->addWidget(ESatuan, 1);
  unitRow->addWidget(bttambahsatuan);
  prices->addWidget(captionFor("&Satuan :", ESatuan, TabHarga), 0, 0);
  prices->addLayout(unitRow, 0, 1);
  prices->addWidget(captionFor("Isi :", eISI, TabHarga), 0, 2);
  prices->addWidget(eISI, 0, 3);
  prices->addWidget(captionFor("&Beli :", eBELI, TabHarga), 1, 0);
  prices->addWidget(eBELI, 1, 1);
  prices->addWidget(captionFor("Markup :", EMARKUPBELI, TabHarga), 1, 2);
  prices->addWidget(EMARKUPBELI, 1, 3);
  // Level n uses grid row n+1 and array slot n-1. For level 2 that is EJUAL[1] bound to JUAL2 and
  // EMARKUP[1] bound to MARKUP2, both on row 3. Rows 0 and 1 hold the unit and the purchase price,
  // row 7 the points, and row 8 takes the stretch.
  for (int level = 1; level <= 5; ++level) {
    const QByteArray price = "EJUAL" + QByteArray::number(level);
    const QByteArray markup = "EMARKUP" + QByteArray::number(level);
    EJUAL[level - 1] = number(price.constData(), PriceFields[level], "#,.", TabHarga);
    EMARKUP[level - 1] = new ui::DBEdit(name(markup.constData()), TabHarga);
    EMARKUP[level - 1]->bind(dsbarang, name(MarkupFields[level]));
    EMARKUP[level - 1]->installEventFilter(this);
    // The caption starts blank and is given "Jual n :" afterwards. prepareItemPage replaces this
    // text with the shop's name for the level.
    LJUAL[level - 1] = captionFor("", EJUAL[level - 1], TabHarga);
    LJUAL[level - 1]->setText(QStringLiteral("Jual %1 :").arg(level));
    LMARKUP[level - 1] = captionFor("Markup :", EMARKUP[level - 1], TabHarga);
    prices->addWidget(LJUAL[level - 1], level + 1, 0);
    prices->addWidget(EJUAL[level - 1], level + 1, 1);
    prices->addWidget(LMARKUP[level - 1], level + 1, 2);
    prices->addWidget(EMARKUP[level - 1], level + 1, 3);
  }
  EPOIN = new ui::DBEdit(QStringLiteral("EPOIN"), TabHarga);
  EPOIN->bind(dsbarang, QStringLiteral("POIN"));
  // Tambah writes the buffer as a unit row through sBitBtn2Click.
  sBitBtn2 = new QPushButton(QStringLiteral("&Tambah"), TabHarga);
  sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
  sBitBtn2->setAutoDefault(false);
  connect(sBitBtn2, &QPushButton::clicked, this, ui::guarded([this] { sBitBtn2Click(); }));
  prices->addWidget(captionFor("Poin Bonus (%) :", EPOIN, TabHarga), 7, 0);
  prices->addWidget(EPOIN, 7, 1);
  prices->addWidget(sBitBtn2, 7, 3);
  prices->setRowStretch(8, 1);
  // Switching to the price tab puts focus on the unit editor.
  connect(PBarang, &QTabWidget::currentChanged, this, [this](int) {
    if (PBarang->currentWidget() == TabHarga)
      ESatuan->setFocus();
  });

  // --- the picture ---
  egambar = new ui::DBImage(QStringLiteral("egambar"), TabGambar);
  egambar->bind(dsbarang, QStringLiteral("gambar"));
  sButton1 = new QPushButton(QStringLiteral("Ambil Gambar..."), TabGambar);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  btPasteGambar = new QPushButton(QStringLiteral("Tempel"), TabGambar);
  btPasteGambar->setObjectName(QStringLiteral("btPasteGambar"));
  btHapusGambar = new QPushButton(QStringLiteral("Hapus Gambar"), TabGambar);
  btHapusGambar->setObjectName(QStringLiteral("btHapusGambar"));
  for (QPushButton *b : {sButton1, btPasteGambar, btHapusGambar})
    b->setAutoDefault(false);
  connect(sButton1, &QPushButton::clicked, this, ui::guarded([this] { egambar->chooseFile(); }));
  connect(btPasteGambar, &QPushButton::clicked, this,
          ui::guarded([this] { egambar->pasteFromClipboard(); }));
  connect(btHapusGambar, &QPushButton::clicked, this,
          ui::guarded([this] { egambar->clearImage(); }));
  auto *pictureButtons = new QHBoxLayout;
  pictureButtons->addWidget(sButton1);
  pictureButtons->addWidget(btPasteGambar);
  pictureButtons->addWidget(btHapusGambar);
  pictureButtons->addStretch(1);
  auto *picture = new QVBoxLayout(TabGambar);
  picture->addWidget(egambar, 1);
  picture->addLayout(pictureButtons);

  // --- the unit rows: read only but for Aktif, which takes effect at once ---
  GSatuan = new ui::GridView(QStringLiteral("GSatuan"), dsbarangsatuan, TabBarang);
  ui::GridBand *info = GSatuan->addBand(QStringLiteral("Informasi Satuan"));
  ui::GridBand *harga = GSatuan->addBand(QStringLiteral("Harga"));
  auto column = [&](const char *field, const QString &caption, ui::GridBand *band, int col,
                    int row) {
    ui::GridColumn *c = GSatuan->addColumn(name(field), caption, ui::ReadOnly);
    c->setBandIndex(band->index());
    c->setColIndex(col);
    c->setRowIndex(row);
    return c;
  };
  // Every column made through the lambda is read-only.
  ui::GridColumn *unit = column("IDSATUAN", QStringLiteral("Satuan"), info, 0, 0);
  if (dm)
    unit->setProperties(dm->ExSatuan);
  column("ISI", QStringLiteral("Isi"), info, 1, 0);
  column("POIN", QStringLiteral("POIN"), info, 2, 0);
  // Aktif is added without the read-only flag.
  ui::GridColumn *active = GSatuan->addColumn(QStringLiteral("Aktif"), QStringLiteral("Aktif"));
  active->setBandIndex(info->index());
  active->setColIndex(3);
  if (dm)
    active->setProperties(dm->ExCek);
  column("URAIAN", QStringLiteral("URAIAN"), info, 0, 1);
  ui::GridColumn *purchase = column("BELI", QStringLiteral("Beli"), harga, 0, 0);
  purchase->setWidth(80);
  if (dm)
    purchase->setProperties(dm->ExCalcBulat);
  column("MARKUPBELI", QStringLiteral("Markup"), harga, 0, 1);
  // Sale level n goes to column n of the price band, with its price on row 0 and its markup on row
  // 1.
  for (int level = 1; level <= 5; ++level) {
    ui::GridColumn *sale =
        column(PriceFields[level], QStringLiteral("Jual %1").arg(level), harga, level, 0);
    sale->setWidth(80);
    if (dm)
      sale->setProperties(dm->ExCalcBulat);
    column(MarkupFields[level], QStringLiteral("Markup"), harga, level, 1);
  }
  cxGridSatuan = new ui::DataGrid(QStringLiteral("cxGridSatuan"), GSatuan, TabBarang);

  auto *top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addWidget(PBarang, 1);
  auto *layout = new QVBoxLayout(TabBarang);
  layout->addLayout(top);
  layout->addWidget(cxGridSatuan, 1);

  // Focus goes first to EGOL, not the name.
  Page page;
  page.widget = TabBarang;
  page.caption = QStringLiteral("Barang");
  page.size = QSize(1122, 515);
  page.datasets = {QStringLiteral("BARANG")};
  page.source = dsbarang;
  page.codeField = EKODEBARANG;
  page.firstField = EGOL;
  page.prepare = [this] { prepareItemPage(); };
  addPage(std::move(page));
}

// Runs each time the page is prepared. It attaches the unit rows, opens and refreshes the lists,
// and shows only the named price levels. It then records the item's unit when an existing item is
// being edited. An item in any other state records no unit, so itemSaving leaves it alone.
void TFEDATA::prepareItemPage() {
  TDM *dm = DM();
  db::Dataset *item = dsbarang->dataset();
  dsbarangsatuan->setDataset(dm ? dm->barangsatuan : nullptr);
  // The lists the page picks from.
  if (dm)
    for (db::Dataset *list : {dm->SATUAN, dm->GOLBARANG, &dm->HARGA})
      openIfClosed(list);
  for (ui::LookupEdit *lookup : {EIDGOL, CBHDSR, ESatuan})
    lookup->refresh(true);
  // Only the shop's named price levels show.
  for (int level = 1; level <= 5; ++level) {
    // A level whose name is empty or blank is hidden everywhere. If level 4 has no name, LJUAL[3],
    // EJUAL[3], LMARKUP[3], EMARKUP[3] and the grid's JUAL4 and MARKUP4 columns all disappear.
    const QString levelName = dm ? dm->priceLevelName(level) : QString();
    const bool shown = !levelName.trimmed().isEmpty();
    for (QWidget *w :
         {static_cast<QWidget *>(LJUAL[level - 1]), static_cast<QWidget *>(EJUAL[level - 1]),
          static_cast<QWidget *>(LMARKUP[level - 1]), static_cast<QWidget *>(EMARKUP[level - 1])})
      w->setVisible(shown);
    if (ui::GridColumn *c = GSatuan->columnByFieldName(name(PriceFields[level]))) {
      c->setVisible(shown);
      if (shown)
        c->setCaption(levelName);
    }
    if (ui::GridColumn *c = GSatuan->columnByFieldName(name(MarkupFields[level])))
      c->setVisible(shown);
    if (shown)
      LJUAL[level - 1]->setText(levelName + QStringLiteral(" : "));
  }
  // m_defaultUnit holds the unit the item had when editing began; itemSaving restores it before
  // the save.
  m_defaultUnit = item && item->state() == db::Dataset::State::Edit
                      ? item->value(QStringLiteral("defsatuan"))
                      : QVariant();
  onFieldChange(item, [this](const QString &field) {
    if (field.compare(QLatin1String("defsatuan"), Qt::CaseInsensitive) == 0)
      isibarang();
  });
}

// Loads the buffer from the unit row whose IDSATUAN equals defsatuan. It needs an item being
// edited, active unit rows and a non-empty unit. Looking IDSATUAN up against itself first confirms
// the row exists; a unit with no row leaves the buffer untouched. Each buffer field is then looked
// up separately from that row.
void TFEDATA::isibarang() {
  db::Dataset *item = dsbarang->dataset();
  db::Dataset *units = dsbarangsatuan->dataset();
  if (!item || !units || !units->isActive() || !item->isEditing())
    return;
  const QVariant unit = item->value(QStringLiteral("defsatuan"));
  if (isEmptyValue(unit))
    return;
  const QString key = QStringLiteral("IDSATUAN");
  if (units->lookup(key, {unit}, key).isNull())
    return;
  for (const char *f : UnitBufferFields)
    item->setValue(name(f), units->lookup(key, {unit}, name(f)));
}

// The typed values are committed before anything is checked.
void TFEDATA::sBitBtn2Click() {
  db::Dataset *item = dsbarang->dataset();
  if (!item || !item->isEditing())
    return;
  commitTyped(*item);
  // A unit row without its unit cannot be written.
  if (isEmptyValue(item->value(QStringLiteral("defsatuan")))) {
    ui::showMessage(QStringLiteral("Satuan belum diisi"));
    ESatuan->setFocus();
    return;
  }
  // For a new item, this click only stores the item and reopens its unit rows filtered by the new
  // id. A database error during the reopen is shown as information, and the method still goes on
  // to decide whether the dialog closes.
  if (item->state() == db::Dataset::State::Insert) {
    // The item is stored first (the server writes the row of its unit from the buffer), so
    // that its units have an item to belong to.
    bool editing = false;
    if (!quietPost(*item, &editing))
      return;
    m_defaultUnit = item->value(QStringLiteral("defsatuan"));
    if (db::Dataset *units = dsbarangsatuan->dataset()) {
      try {
        units->close();
        units->setParam(QStringLiteral("idbarang"), item->value(QStringLiteral("id")));
        units->open();
      } catch (const db::DbError &e) {
        ui::showInfo(e.text());
      }
    }
    if (!editing) // stored, but this operator may not go on changing it
      done(QDialog::Accepted);
    return;
  }
  // For an existing item, the buffer is written as a row and then cleared, ready for the next
  // unit.
  isisatuan();
  satuanbaru();
}

// Writes the buffer into the unit row for defsatuan. An existing row for that unit is edited;
// otherwise a new row is appended. Nothing happens without active unit rows.
void TFEDATA::isisatuan() {
  db::Dataset *item = dsbarang->dataset();
  db::Dataset *units = dsbarangsatuan->dataset();
  if (!item || !units || !units->isActive())
    return;
  const QVariant unit = item->value(QStringLiteral("defsatuan"));
  if (units->locate(QStringLiteral("IDSATUAN"), unit))
    units->edit();
  else
    units->append();
  try {
    units->setValue(QStringLiteral("IDSATUAN"), unit);
    units->setValue(QStringLiteral("ID"), item->value(QStringLiteral("ID")));
    for (const char *f : UnitBufferFields)
      units->setValue(name(f), item->value(name(f)));
    // If the post throws, the row is cancelled, as the existing note says, and the exception is
    // rethrown so the caller sees the failure.
    units->post();
  } catch (...) {
    // A row the server refused is not left half-written in the list.
    if (units->isEditing())
      units->cancel();
    throw;
  }
}

// Prices and markups are cleared, ISI is reset to 1 and POIN is kept. Clearing defsatuan last
// reaches isibarang, which returns at once because the unit is empty. The item is used without a
// null check because sBitBtn2Click has already checked it.
void TFEDATA::satuanbaru() {
  db::Dataset *item = dsbarang->dataset();
  for (const char *f : UnitBufferFields)
    if (qstrcmp(f, "ISI") != 0 && qstrcmp(f, "POIN") != 0)
      item->setValue(name(f), QVariant());
  item->setValue(QStringLiteral("ISI"), 1);
  item->setValue(QStringLiteral("defsatuan"), QVariant());
  ESatuan->setFocus();
}

// Before the item is saved: a unit in the buffer other than the item's own is written as its
// row, and the buffer goes back to the item's unit, so the item keeps its unit and prices.
void TFEDATA::itemSaving(db::Dataset &item) {
  // Only an item in Edit state with a recorded original unit is handled.
  if (item.state() != db::Dataset::State::Edit || isEmptyValue(m_defaultUnit))
    return;
  const QVariant unit = item.value(QStringLiteral("defsatuan"));
  // Nothing is written when the buffer holds no unit or the item's own unit. If the item's unit is
  // 1 and the buffer shows unit 3, unit 3's row is written and defsatuan goes back to 1.
  if (isEmptyValue(unit) || sameUnit(unit, m_defaultUnit))
    return;
  isisatuan();
  item.setValue(QStringLiteral("defsatuan"), m_defaultUnit);
}

// Computes a price from the typed markup. Index 0 is the purchase markup, and 1 to 5 are the sale
// levels. A blank markup, or no item, just moves focus on; a markup that cannot be committed keeps
// focus.
void TFEDATA::EMARKUP1KeyDown(int index) {
  db::Dataset *item = dsbarang->dataset();
  ui::DBEdit *edit = index == 0 ? EMARKUPBELI : EMARKUP[index - 1];
  const QString typed = edit->text();
  if (!item || typed.trimmed().isEmpty()) {
    focusNextChild();
    return;
  }
  if (!edit->commit())
    return;
  const QString base = item->value(QStringLiteral("HDASAR")).toString().trimmed();
  // The base price is named by its level code ("JUAL1"), the fields in any case ("jual1"); the
  // base itself is never computed from its own markup.
  const QString priceField = name(PriceFields[index]);
  // The price is computed only when HDASAR names an existing field other than this price and that
  // field is non-zero. With HDASAR "BELI" and BELI at 10000, a markup whose expression yields 2000
  // sets JUAL1 to 12000. A zero base leaves the price as it was.
  if (!base.isEmpty() && priceField.compare(base, Qt::CaseInsensitive) != 0) {
    if (db::Field *baseField = item->findField(base)) {
      const double baseValue = baseField->value().toDouble();
      if (baseValue != 0)
        item->setValue(priceField, baseValue + evalExpression(typed, baseValue));
    }
  }
  focusNextChild();
}

// Adds a unit of measure and puts it into the item's unit field.
void TFEDATA::bttambahsatuanClick() {
  TDM *dm = DM();
  db::Dataset *item = dsbarang->dataset();
  if (!dm || !dm->SATUAN || !item)
    return;
  db::Dataset &units = *dm->SATUAN;
  openIfClosed(&units);
  // The row count taken before the append shows afterwards whether a new unit was really saved.
  const int before = units.rowCount();
  units.append(); // the data module opens the units page for its name
  // Only a unit that was saved goes into the field; a cancelled one leaves it as it was.
  if (units.isEditing() || units.rowCount() == before || !item->isEditing())
    return;
  item->setValue(QStringLiteral("defsatuan"), units.value(QStringLiteral("ID")));
  ESatuan->setFocus();
}

bool TFEDATA::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    // Slot 0 is EMARKUPBELI and slots 1 to 5 are EMARKUP[0] to EMARKUP[4], the same numbering
    // EMARKUP1KeyDown uses.
    for (int i = 0; i < 6; ++i) {
      if (watched != (i == 0 ? EMARKUPBELI : EMARKUP[i - 1]))
        continue;
      // Return/Enter is consumed and handled inside ui::guard. Any other key is swallowed unless
      // markupKeyAccepted lets it through.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        ui::guard([this, i] { EMARKUP1KeyDown(i); });
        return true;
      }
      return !markupKeyAccepted(k);
    }
    // Return/Enter in the contact code runs EKODEKONTAKKeyDown and is consumed.
    if (watched == EKODEKONTAK && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      ui::guard([this] { EKODEKONTAKKeyDown(); });
      return true;
    }
  }
  // Every other event goes to QDialog's filter.
  return QDialog::eventFilter(watched, event);
}

// --- units of measure ----------------------------------------------------------------------------

void TFEDATA::createUnitPage() {
  // Builds the one-field page for units of measure; its code is kept upper-case. The page names no
  // code field or first field, and preparing it only puts focus on the unit name.
  tabsatuan = new QWidget;
  tabsatuan->setObjectName(QStringLiteral("tabsatuan"));
  dssatuan = new db::DataSource(QStringLiteral("dssatuan"), nullptr, this);
  ESatuan2 = new ui::DBEdit(QStringLiteral("ESatuan2"), tabsatuan);
  ESatuan2->bind(dssatuan, QStringLiteral("SATUAN"));
  ESatuan2->setUpperCase(true);
  auto *form = new QFormLayout(tabsatuan);
  form->addRow(captionFor("&Satuan :", ESatuan2, tabsatuan), ESatuan2);

  Page page;
  page.widget = tabsatuan;
  page.caption = QStringLiteral("Satuan");
  page.size = QSize(330, 186);
  page.datasets = {QStringLiteral("SATUAN")};
  page.source = dssatuan;
  page.prepare = [this] { ESatuan2->setFocus(); };
  addPage(std::move(page));
}

/*
 * Reprices every item of one brand from a base price and a markup per price level, as a modal
 * dialog. The constructor opens a per-brand summary of barang, fills the brand combo and loads the
 * first brand. Choosing a brand copies its markups and base into the six edits, and CBHARGAChange
 * then disables the base's own edit and keeps its column name in m_base. Preview runs a SELECT
 * built from the brand, base and markups into the grid, which otherwise shows the summary. Save
 * runs the matching UPDATE on brgsatuan, and both statements include only the edits that takesPart
 * accepts.
 */
#include "trade/Uharga.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/prompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives one row per brand: the smallest HDASAR and the largest of each markup column, aliased B
// and M1 to M5, which CBMERKChange reads back into the six edits.
const QString SummarySql = QStringLiteral("SELECT MERK, \n"
                                          "MIN(HDASAR) as HDASAR, \n"
                                          "max(MARKUPBELI) B, \n"
                                          "max(MARKUP1) as M1, \n"
                                          "max(MARKUP2) as M2, \n"
                                          "max(MARKUP3) as M3, \n"
                                          "max(MARKUP4) as M4, \n"
                                          "max(MARKUP5) as M5 \n"
                                          "from barang \n"
                                          "group by MERK");
// These three tables use the same index as markupEdit, 0 for the purchase price and 1 to 5 for the
// levels. BaseColumns gives each CBHARGA item its data and is matched against HDASAR; the other
// two name the columns that the update writes.
const char *const BaseColumns[] = {"BELI", "JUAL1", "JUAL2", "JUAL3", "JUAL4", "JUAL5"};
const char *const MarkupColumns[] = {"markupbeli", "markup1", "markup2",
                                     "markup3",    "markup4", "markup5"};
const char *const PriceColumns[] = {"beli", "jual1", "jual2", "jual3", "jual4", "jual5"};

// A text as an SQL string: single quotes, inner ones doubled.
QString quoted(const QString &text) {
  // For example O'Neil becomes 'O''Neil', so a brand or markup text containing a quote stays one
  // literal.
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// A column name in double quotes, inner ones doubled.
QString quotedName(const QString &name) {
  // Used for the preview's column titles, which hold a caption, the markup text and a percent
  // sign.
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

void openPriceListChange() {
  // The dialog lives on the stack, so it is destroyed when runModal returns.
  TFHarga w;
  ui::runModal(w);
}

TFHarga::TFHarga(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFHarga"));
  setWindowTitle(QStringLiteral("Perubahan List Harga"));
  setModal(true);
  TDM *dm = DM();
  // Opened once in the constructor, it feeds both the brand's markups and the grid whenever no
  // preview is shown.
  BANTU = new db::Dataset(&dm->server, QStringLiteral("BANTU"), SummarySql, this);
  BANTU->setReadOnly(true);
  // Starts with no statement; BTPreviewClick gives it one before each open.
  TEMPbarang = new db::Dataset(&dm->server, QStringLiteral("TEMPbarang"), QString(), this);
  TEMPbarang->setReadOnly(true);
  // Its columns change with every preview, so the formats are applied after each open rather than
  // once.
  TEMPbarang->afterOpen.add([](db::Dataset &d) { applyDefaultFormats(d); });
  dsBantu = new db::DataSource(QStringLiteral("dsBantu"), BANTU, this);
  dsTemp = new db::DataSource(QStringLiteral("dsTemp"), TEMPbarang, this);

  CBMERK = new QComboBox(this);
  CBMERK->setObjectName(QStringLiteral("CBMERK"));
  CBHARGA = new QComboBox(this);
  CBHARGA->setObjectName(QStringLiteral("CBHARGA"));
  auto edit = [this](const char *name) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  Ebeli = edit("Ebeli");
  EJual1 = edit("EJual1");
  EJual2 = edit("EJual2");
  EJual3 = edit("EJual3");
  EJual4 = edit("EJual4");
  EJual5 = edit("EJual5");
  TV2 = new ui::GridView(QStringLiteral("TV2"), dsBantu, this);
  TV2->setEditingAllowed(false);
  TV2->setGroupByBox(false);
  G2 = new ui::DataGrid(QStringLiteral("G2"), TV2, this);
  BTPreview = new QPushButton(QStringLiteral("Preview"), this);
  BTPreview->setObjectName(QStringLiteral("BTPreview"));
  BTSIMPAN = new QPushButton(QStringLiteral("Simpan"), this);
  BTSIMPAN->setObjectName(QStringLiteral("BTSIMPAN"));

  auto *root = new QVBoxLayout(this);
  auto *head = new QGridLayout;
  auto *lMerk = new QLabel(QStringLiteral("MERK :"), this);
  lMerk->setBuddy(CBMERK);
  auto *lHarga = new QLabel(QStringLiteral("Harga Dasar :"), this);
  lHarga->setBuddy(CBHARGA);
  head->addWidget(lMerk, 0, 0, Qt::AlignRight);
  head->addWidget(CBMERK, 0, 1);
  head->addWidget(lHarga, 1, 0, Qt::AlignRight);
  head->addWidget(CBHARGA, 1, 1);
  auto *lBeli = new QLabel(QStringLiteral("&Beli :"), this);
  lBeli->setBuddy(Ebeli);
  head->addWidget(lBeli, 0, 2, Qt::AlignRight);
  head->addWidget(Ebeli, 0, 3);
  for (int level = 1; level <= 5; ++level) {
    QLineEdit *e = markupEdit(level);
    // Each level's edit carries the level's name, and only a named level has one.
    const QString name = dm->priceLevelName(level);
    LJual[level - 1] = new QLabel(name, this);
    LJual[level - 1]->setBuddy(e);
    e->setVisible(!name.isEmpty());
    LJual[level - 1]->setVisible(!name.isEmpty());
    // Level n goes to row n % 3 and column pair 2 + 2 * (n / 3). Levels 1 and 2 land below the
    // purchase edit in rows 1 and 2, and levels 3 to 5 fill rows 0 to 2 of the next pair, making a
    // three-by-two block.
    head->addWidget(LJual[level - 1], level % 3, 2 + 2 * (level / 3), Qt::AlignRight);
    head->addWidget(e, level % 3, 3 + 2 * (level / 3));
  }
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BTPreview);
  buttons->addWidget(BTSIMPAN);
  head->addLayout(buttons, 2, 0, 1, 2);
  root->addLayout(head);
  root->addWidget(G2, 1);

  CBHARGA->addItem(QStringLiteral("BELI"), QStringLiteral("BELI"));
  // Every level gets an item, even one whose edit is hidden (shown as "-"), so a combo index
  // always equals the markupEdit index that CBHARGAChange disables.
  for (int level = 1; level <= 5; ++level)
    CBHARGA->addItem(markupEdit(level)->isVisibleTo(this) ? markupCaption(level)
                                                          : QStringLiteral("-"),
                     QString::fromLatin1(BaseColumns[level]));

  ui::guard([this, dm] {
    BANTU->open();
    openWithSql(dm->bantu, QStringLiteral("Select MERK from barang group by MERK"));
    // Items without a brand are never repriced: no blank brand to choose.
    for (dm->bantu.first(); !dm->bantu.eof(); dm->bantu.next()) {
      // Brands are trimmed and upper-cased here, which is why CBMERKChange locates them
      // case-insensitively.
      const QString brand = dm->bantu.value(QStringLiteral("MERK")).toString().trimmed();
      if (!brand.isEmpty())
        CBMERK->addItem(brand.toUpper());
    }
    // bantu is shared through DM(), so it is closed as soon as it has been read.
    dm->bantu.close();
  });
  // activated fires only on a user's choice, not on setCurrentIndex, so the first brand is loaded
  // by an explicit call below.
  connect(CBMERK, &QComboBox::activated, this, [this] { ui::guard([this] { CBMERKChange(); }); });
  connect(CBHARGA, &QComboBox::activated, this, [this] { ui::guard([this] { CBHARGAChange(); }); });
  connect(BTPreview, &QPushButton::clicked, this,
          [this] { ui::guard([this] { BTPreviewClick(); }); });
  connect(BTSIMPAN, &QPushButton::clicked, this,
          [this] { ui::guard([this] { BTSIMPANClick(); }); });
  // The first brand's base and markups from the start: preview and save never act without a base.
  if (CBMERK->count() > 0) {
    CBMERK->setCurrentIndex(0);
    ui::guard([this] { CBMERKChange(); });
  }
  // Enter in these controls goes through eventFilter, which moves the focus on.
  for (QWidget *w : {static_cast<QWidget *>(CBMERK), static_cast<QWidget *>(CBHARGA),
                     static_cast<QWidget *>(Ebeli), static_cast<QWidget *>(EJual1),
                     static_cast<QWidget *>(EJual2), static_cast<QWidget *>(EJual3),
                     static_cast<QWidget *>(EJual4), static_cast<QWidget *>(EJual5)})
    w->installEventFilter(this);
  resize(900, 560);
}

TFHarga::~TFHarga() = default;

QLineEdit *TFHarga::markupEdit(int index) const {
  QLineEdit *edits[] = {Ebeli, EJual1, EJual2, EJual3, EJual4, EJual5};
  // index must be 0 to 5; nothing checks the bound.
  return edits[index];
}

QString TFHarga::markupCaption(int index) const {
  // Level captions are the label texts set from priceLevelName, so a hidden level's caption is
  // empty.
  return index == 0 ? QStringLiteral("BELI") : LJual[index - 1]->text();
}

// An edit takes part when it is shown, not the base, and holds a markup.
bool TFHarga::takesPart(int index) const {
  QLineEdit *e = markupEdit(index);
  return e->isVisibleTo(this) && e->isEnabled() && !e->text().trimmed().isEmpty();
}

void TFHarga::showInGrid(db::Dataset &dataset) {
  // The single grid is pointed at whichever dataset is shown, and its columns are rebuilt from
  // that dataset's fields.
  dsBantu->setDataset(&dataset);
  TV2->createColumnsFromFields();
}

void TFHarga::CBMERKChange() {
  const QString brand = CBMERK->currentText();
  // A brand with no summary row leaves the edits and the base as they were, but CBHARGAChange
  // still runs.
  if (BANTU->isActive() &&
      BANTU->locate(QStringLiteral("MERK"), QVariant(brand), db::Dataset::CaseInsensitive)) {
    const char *markups[] = {"B", "M1", "M2", "M3", "M4", "M5"};
    for (int i = 0; i < 6; ++i)
      markupEdit(i)->setText(BANTU->value(QString::fromLatin1(markups[i])).toString());
    // If the trimmed HDASAR matches no base column case-insensitively, the combo keeps its
    // previous index.
    const QString base = BANTU->value(QStringLiteral("HDASAR")).toString().trimmed();
    for (int i = 0; i < 6; ++i)
      if (base.compare(QLatin1String(BaseColumns[i]), Qt::CaseInsensitive) == 0)
        CBHARGA->setCurrentIndex(i);
    // Switches the grid back from a preview to the summary.
    showInGrid(*BANTU);
  }
  CBHARGAChange();
}

void TFHarga::CBHARGAChange() {
  const int chosen = CBHARGA->currentIndex();
  // Disabling the chosen base's own edit is what makes takesPart skip it.
  for (int i = 0; i < 6; ++i)
    markupEdit(i)->setEnabled(i != chosen);
  // Keeps the item's data, a column name such as JUAL2 for the third item, not its caption; it
  // stays empty when nothing is chosen.
  m_base = chosen >= 0 ? CBHARGA->currentData().toString() : QString();
}

QString TFHarga::previewSql() const {
  // With base JUAL1 and EJual2 holding 10+5, the loop adds ,
  // round(hasilmultidiskon(JUAL1,'10+5'),-2) as "the level 2 caption (10+5%)". Rounding to -2
  // places gives the nearest hundred.
  QString sql = QStringLiteral("Select id, kode, nama, ") + m_base + QStringLiteral(" as harga\n");
  for (int i = 0; i < 6; ++i) {
    if (!takesPart(i))
      continue;
    const QString text = markupEdit(i)->text();
    sql += QStringLiteral(", round(hasilmultidiskon(") + m_base + u',' + quoted(text) +
           QStringLiteral("),-2) as ") +
           quotedName(markupCaption(i) + QStringLiteral(" (") + text + QStringLiteral("%)")) +
           QStringLiteral(" \n");
  }
  sql += QStringLiteral(" from barang b where merk = ") + quoted(CBMERK->currentText());
  return sql;
}

QString TFHarga::updateSql() const {
  // The self-assignment gives the SET clause a first item, so every part added below can start
  // with a comma, even when no edit takes part.
  QString sql = QStringLiteral("update brgsatuan set jual = jual\n");
  for (int i = 0; i < 6; ++i) {
    if (!takesPart(i))
      continue;
    const QString text = quoted(markupEdit(i)->text());
    // For level i the markup column gets the quoted text and the price column gets the base
    // recomputed with it, e.g. markup2 = '10', jual2 = round(hasilmultidiskon(JUAL1,'10'),-2).
    sql += QStringLiteral(", %1 = %2, %3 = round(hasilmultidiskon(%4,%2),-2)\n")
               .arg(QLatin1String(MarkupColumns[i]), text, QLatin1String(PriceColumns[i]), m_base);
  }
  // Rows are chosen through brg by brand, using the combo text as shown.
  sql += QStringLiteral("where id in (select id from brg where merk = ") +
         quoted(CBMERK->currentText()) + u')';
  return sql;
}

void TFHarga::BTPreviewClick() {
  // Nothing happens until a base is chosen; the constructor chooses one when there is at least one
  // brand.
  if (m_base.isEmpty())
    return;
  // The dataset is closed before its statement changes, then reopened to run the new one.
  TEMPbarang->close();
  TEMPbarang->setSql(previewSql());
  TEMPbarang->open();
  showInGrid(*TEMPbarang);
}

bool TFHarga::BTSIMPANClick() {
  // Refused without a base or with no brand, as when barang has no non-blank brand.
  if (m_base.isEmpty() || CBMERK->currentText().trimmed().isEmpty())
    return false;
  DM()->execSql(updateSql()); // a refusal is told by the server's rule and ends here
  ui::showMessage(QStringLiteral("Perubahan Harga berhasil"));
  return true;
}

// Enter moves to the next control unless a drop-down list is open; its character goes nowhere.
bool TFHarga::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      auto *combo = qobject_cast<QComboBox *>(watched);
      // While the popup list is open, Enter is left to the list so it can pick an item.
      if (combo && combo->view() && combo->view()->isVisible())
        return false;
      focusNextChild();
      // Returning true consumes the key.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

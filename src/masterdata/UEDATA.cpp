// The master data editor as a whole: its pages, opening by dataset, page preparation, keys, save
// and cancel.
#include "masterdata/UEDATA.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption is decoded as UTF-8 and the name as Latin-1. With auto-default off, QDialog never
// makes a focused button the default, so Enter reaches keyPressEvent.
QPushButton *button(const char *name, const char *caption, QWidget *parent) {
  auto *b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

} // namespace

TFEDATA::TFEDATA(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FEDATA"));
  setWindowTitle(QStringLiteral("Data"));
  dsdata = new db::DataSource(QStringLiteral("dsdata"), nullptr, this);

  P1 = new QTabWidget(this);
  P1->setObjectName(QStringLiteral("P1"));
  // showPage chooses the page, since the tab bar is hidden.
  P1->tabBar()->hide(); // the opener picks the page
  P1->setDocumentMode(true);

  BtSimpan = button("BtSimpan", "Simpan", this);
  Btbatal = button("Btbatal", "Batal", this);
  // Hidden and captionless: openEditorForDataset calls btrefreshClick directly.
  btrefresh = button("btrefresh", "", this);
  bttambah = button("bttambah", "Tambah", this);
  btrefresh->hide();
  bttambah->hide();
  connect(BtSimpan, &QPushButton::clicked, this, ui::guarded([this] { BtSimpanClick(); }));
  // Tambah runs exactly the Simpan path.
  connect(bttambah, &QPushButton::clicked, this, ui::guarded([this] { BtSimpanClick(); }));
  connect(Btbatal, &QPushButton::clicked, this, ui::guarded([this] { BtbatalClick(); }));
  connect(btrefresh, &QPushButton::clicked, this, ui::guarded([this] { btrefreshClick(); }));

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtSimpan);
  buttons->addWidget(Btbatal);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(P1, 1);
  layout->addLayout(buttons);

  // Pages are stored in this order. pageForDataset returns the first page listing a name, so an
  // earlier page wins a name listed twice.
  createItemPage();
  createContactPage();
  createUnitPage();
  createWorkstationPage();
  createLocationPage();
  createGroupPage();
  createAssetPage();
  createOperatorPage();
  createConnectionPage();
  createPointsPage();
  createMergePage();

  // The account lists the pages pick from.
  if (TDM *dm = DM())
    for (const char *name : {"REKKAS", "REKPERSEDIAAN", "REKHARTA", "REK2"})
      openIfClosed(dm->dataset(QString::fromLatin1(name)));
}

TFEDATA::~TFEDATA() {
  // QPointer turns null once its dataset is destroyed, so only handlers on datasets that still
  // exist are removed.
  for (const auto &[dataset, id] : m_fieldHandlers)
    if (dataset)
      dataset->onFieldChange.remove(id);
}

void TFEDATA::onFieldChange(db::Dataset *dataset, std::function<void(const QString &)> handler) {
  if (!dataset)
    return;
  // The returned id is kept so the destructor can remove this handler.
  const int id = dataset->onFieldChange.add(
      [handler = std::move(handler)](db::Dataset &, db::Field &field) { handler(field.name()); });
  m_fieldHandlers.emplace_back(dataset, id);
}

void TFEDATA::commitTyped(db::Dataset &record) {
  // Nothing is written unless the record is in edit or insert.
  if (record.isEditing())
    record.onUpdateRecord(record);
}

bool TFEDATA::quietPost(db::Dataset &record, bool *editing) {
  if (editing)
    *editing = false;
  // The flag keeps the data module from opening the editor again, and from following up the
  // post as a final save; whatever happens it is gone afterwards, or the next edit of this list
  // would skip the editor.
  struct ClearTag {
    db::Dataset &ds;
    ~ClearTag() { ds.setTag(0); }
  } clear{record};
  record.setTag(1);
  try {
    record.post();
  } catch (const db::DbError &e) {
    // A database error shows its text and returns false; an Abort returns false silently. Either
    // way the record keeps what was typed.
    ui::showInfo(e.text());
    return false;
  } catch (const db::Abort &) {
    return false;
  }
  // The tag is set again before edit, so re-entering edit also bypasses the data module's editor
  // rule.
  record.setTag(1);
  try {
    record.edit();
  } catch (const db::Abort &) {
    // The post succeeded, so the result is true even when edit is refused; editing stays false.
    return true;
  }
  if (editing)
    *editing = record.isEditing();
  return true;
}

void TFEDATA::addPage(Page page) {
  // P1 takes ownership of the page widget.
  page.widget->setParent(P1);
  P1->addTab(page.widget, page.caption);
  m_pages.push_back(std::move(page));
}

const TFEDATA::Page *TFEDATA::activePage() const {
  for (const Page &p : m_pages)
    if (p.widget == P1->currentWidget())
      return &p;
  return nullptr;
}

QWidget *TFEDATA::pageForDataset(const QString &datasetName) const {
  for (const Page &p : m_pages)
    if (p.datasets.contains(datasetName))
      return p.widget;
  return nullptr;
}

void TFEDATA::showPage(QWidget *page) {
  // Only the shown page counts for the window's least size: each page opens at its own size.
  for (const Page &p : m_pages) {
    // Hidden pages get Ignored so their sizes do not raise the dialog's minimum.
    const auto policy = p.widget == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    p.widget->setSizePolicy(policy, policy);
  }
  P1->setCurrentWidget(page);
  P1->updateGeometry();
}

void TFEDATA::btrefreshClick() {
  const Page *page = activePage();
  if (!page)
    return;
  if (page->size.isValid()) {
    // Never smaller than what its fields need in this font.
    resize(page->size.expandedTo(minimumSizeHint()));
  } else {
    setWindowTitle(QStringLiteral("Data ") + page->caption);
    adjustSize(); // the page's own size
  }
  db::Dataset *record = dsdata->dataset();
  if (page->source)
    page->source->setDataset(record);
  // Only Edit counts here. An inserted record keeps its code field enabled and focused, while an
  // existing record locks the code and focuses firstField.
  const bool editing = record && record->state() == db::Dataset::State::Edit;
  if (page->codeField)
    page->codeField->setEnabled(!editing);
  // With neither field set, the focus stays where it was.
  if (QWidget *focus = editing && page->firstField ? page->firstField : page->codeField)
    focus->setFocus();
  if (page->prepare)
    page->prepare();
}

void TFEDATA::BtSimpanClick() {
  // A tool page's save decides alone; when it gives false the dialog stays open.
  if (const Page *page = activePage(); page && page->save) {
    if (page->save())
      done(QDialog::Accepted);
    return;
  }
  // Record pages post only when the window was opened for a dataset (P1Tag 1) and the record is in
  // edit or insert.
  if (db::Dataset *record = dsdata->dataset(); record && P1Tag == 1 && record->isEditing()) {
    commitTyped(*record);
    if (P1->currentWidget() == TabBarang)
      itemSaving(*record);
    // A refusal (shown by the data module) leaves the record in edit and the window open.
    record->post();
  }
  // Also reached when nothing was being edited, which still closes the dialog with Accepted.
  done(QDialog::Accepted);
}

void TFEDATA::BtbatalClick() {
  if (const Page *page = activePage(); page && page->save) {
    if (page->cancel)
      page->cancel();
    QDialog::reject();
    return;
  }
  if (db::Dataset *record = dsdata->dataset(); record && record->isEditing())
    record->cancel();
  QDialog::reject();
}

void TFEDATA::reject() {
  // Esc and the close button run through BtbatalClick, which calls QDialog::reject itself.
  ui::guard([this] { BtbatalClick(); });
}

void TFEDATA::keyPressEvent(QKeyEvent *event) {
  // This is read before the switch: an open drop-down list keeps Enter and Esc for itself.
  const bool listOpen = TDM::isDroppedDown(focusWidget());
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (listOpen)
      return;
    // On the price page, Enter in the quantity field jumps to the unit field instead of the next
    // field.
    if (EQTY && EQTY->hasFocus() && PBarang->currentWidget() == TabHarga)
      ESatuan->setFocus();
    else
      focusNextChild();
    return;
  case Qt::Key_F2:
    // F2 acts only while the focus is inside the unit field.
    if (ESatuan && ESatuan->isAncestorOf(focusWidget()))
      bttambahsatuan->click();
    return;
  case Qt::Key_F9:
    BtSimpan->click();
    return;
  case Qt::Key_Escape:
    if (!listOpen)
      Btbatal->click();
    return;
  default:
    QDialog::keyPressEvent(event);
  }
}

int openEditorForDataset(db::Dataset &dataset) {
  // The editor is modal over the tab host's window, or has no owner when there is no tab host.
  QWidget *owner = ui::tabHost() ? ui::tabHost()->window() : nullptr;
  TFEDATA editor(owner);
  QWidget *page = editor.pageForDataset(dataset.name());
  if (!page) {
    ui::showInfo(QStringLiteral("Dataset tidag terintergrasi: ") + dataset.name());
    return 0;
  }
  editor.showPage(page);
  editor.dsdata->setDataset(&dataset);
  // The mode is set before preparation, because BtSimpanClick posts only in mode 1.
  editor.P1Tag = 1;
  editor.btrefreshClick();
  // Any result other than Accepted becomes 0.
  return ui::runModal(editor) == QDialog::Accepted ? int(QDialog::Accepted) : 0;
}

/*
 * Edits the columns of a live grid view. prepare lists the view's columns, each with a visibility
 * box, and l1Click loads the single selected column into the editors. Each editor handler then
 * writes its value to every selected column. Line edits apply on Enter through eventFilter; check
 * boxes and combo boxes apply on clicked and activated, which come from the operator. m_loading is
 * set while prepare and loadFrom fill the widgets, so filling them writes nothing back. Columns
 * change directly, so closing with Escape undoes nothing.
 */
#include "ui/ucxsetgrid.h"

#include "ui/UOI.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Every inspector call here passes this one name.
const QString InspectorName = QStringLiteral("cxsetdrid");

GridColumn *columnOf(const QListWidgetItem *item) {
  // Each list item carries its column as a QObject pointer under Qt::UserRole, set in prepare. An
  // item without one gives null, and the callers skip it.
  return qobject_cast<GridColumn *>(item->data(Qt::UserRole).value<QObject *>());
}

// A column's line in the list: "field: title".
QString entryText(const GridColumn *c) {
  return c->fieldName() + QStringLiteral(": ") + c->caption();
}

} // namespace

TFcxsetgrid::TFcxsetgrid(const QString &name, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(name);
  setWindowTitle(QStringLiteral("Setting Table"));
  auto *layout = new QHBoxLayout(this);

  l1 = new QListWidget(this);
  l1->setObjectName(QStringLiteral("l1"));
  l1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l1->setFlow(QListView::LeftToRight);
  l1->setWrapping(true);
  l1->setResizeMode(QListView::Adjust);
  l1->setUniformItemSizes(true);
  l1->setMinimumWidth(420);
  layout->addWidget(l1, 1);

  auto *right = new QVBoxLayout;
  Pengaturan = new QGroupBox(QStringLiteral("Pengaturan"), this);
  Pengaturan->setObjectName(QStringLiteral("Pengaturan"));
  auto *form = new QFormLayout(Pengaturan);
  // Each editor gets the dialog as its event filter, so Enter and Delete reach eventFilter.
  auto line = [this](const char *name) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->installEventFilter(this);
    return e;
  };
  auto check = [this](const char *name, const QString &caption) {
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(QLatin1String(name));
    c->installEventFilter(this);
    return c;
  };
  auto combo = [this](const char *name) {
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->installEventFilter(this);
    return c;
  };
  EWidth = line("EWidth");
  EMinWidth = line("EMinWidth");
  CekAutoWitdh = check("CekAutoWitdh", QString());
  ETipeEditor = combo("ETipeEditor");
  ETipeFooter = combo("ETipeFooter");
  ETipeFooter->addItems({QStringLiteral("Kosong"), QStringLiteral("Total Nilai"),
                         QStringLiteral("Nilai Minimal"), QStringLiteral("Nilai Maksimal"),
                         QStringLiteral("Jumlah Data"), QStringLiteral("Rata-Rata")});
  EFooterFormat = line("EFooterFormat");
  EHAlign = combo("EHAlign");
  EHAlign->addItems(
      {QStringLiteral("Rata Kiri"), QStringLiteral("Rata Kanan"), QStringLiteral("Rata Tengah")});
  ECaption = line("ECaption");
  Cekcepat = check("Cekcepat", QStringLiteral("Pencarian Cepat "));
  cekGroup = check("cekGroup", QStringLiteral("Group"));
  cekGroupFooter = check("cekGroupFooter", QStringLiteral("Group Footer"));
  cekexpand = check("cekexpand", QStringLiteral("Always Expand"));
  auto row = [form](const QString &caption, QWidget *field) {
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, field);
  };
  row(QStringLiteral("&Lebar :"), EWidth);
  row(QStringLiteral("Lebar &Minimal :"), EMinWidth);
  row(QStringLiteral("Lebar Otomatis :"), CekAutoWitdh);
  row(QStringLiteral("Tipe &Editor :"), ETipeEditor);
  row(QStringLiteral("Tipe &Footer :"), ETipeFooter);
  row(QStringLiteral("F&ooter Format :"), EFooterFormat);
  row(QStringLiteral("Ra&ta Judul :"), EHAlign);
  row(QStringLiteral("&Judul Kolom :"), ECaption);
  form->addRow(Cekcepat);
  form->addRow(cekGroup);
  form->addRow(cekGroupFooter);
  form->addRow(cekexpand);
  right->addWidget(Pengaturan);
  right->addStretch(1);
  bt1 = new QPushButton(QStringLiteral("Setting Tabel"), this);
  bt1->setObjectName(QStringLiteral("bt1"));
  btsimpan = new QPushButton(QStringLiteral("Simpan"), this);
  btsimpan->setObjectName(QStringLiteral("btsimpan"));
  // Neither button is auto-default, so Enter does not press them; eventFilter and keyPressEvent
  // decide what Enter does.
  btsimpan->setAutoDefault(false);
  bt1->setAutoDefault(false);
  right->addWidget(bt1);
  right->addWidget(btsimpan);
  layout->addLayout(right);

  connect(l1, &QListWidget::itemSelectionChanged, this, &TFcxsetgrid::l1Click);
  connect(l1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    // setCheckState in prepare also emits itemChanged, and the m_loading check keeps that from
    // writing visibility back. The ticked item's own column changes, whatever the selection.
    if (!m_loading)
      if (GridColumn *c = columnOf(item))
        c->setVisible(item->checkState() == Qt::Checked);
  });
  connect(l1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
    if (GridColumn *c = columnOf(item))
      showInspector(c, InspectorName);
  });
  connect(CekAutoWitdh, &QCheckBox::clicked, this, &TFcxsetgrid::CekAutoWitdhChange);
  connect(Cekcepat, &QCheckBox::clicked, this, &TFcxsetgrid::CekcepatChange);
  connect(cekGroup, &QCheckBox::clicked, this, &TFcxsetgrid::cekGroupChange);
  connect(cekGroupFooter, &QCheckBox::clicked, this, &TFcxsetgrid::cekGroupFooterChange);
  connect(cekexpand, &QCheckBox::clicked, this, &TFcxsetgrid::cekexpandChange);
  connect(ETipeEditor, &QComboBox::activated, this, &TFcxsetgrid::ETipeEditorChange);
  connect(ETipeFooter, &QComboBox::activated, this, &TFcxsetgrid::ETipeFooterChange);
  connect(EHAlign, &QComboBox::activated, this, &TFcxsetgrid::EHAlignChange);
  connect(btsimpan, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(bt1, &QPushButton::clicked, this, [this] {
    if (m_view)
      showInspector(m_view, InspectorName);
  });
  resize(820, 440);
}

void TFcxsetgrid::prepare(const EditRepository *repository, GridView *view) {
  m_repository = repository;
  m_view = view;
  m_loading = true;
  // The editor kinds are refilled from the repository; index -1 shows none until a column is
  // picked.
  ETipeEditor->clear();
  if (repository)
    ETipeEditor->addItems(repository->names());
  ETipeEditor->setCurrentIndex(-1);
  l1->clear();
  if (view) {
    for (GridColumn *c : view->columns()) {
      // Row-number columns without a field are left out of the list.
      if (c->fieldName().isEmpty() && c->isRowNumber())
        continue;
      auto *item = new QListWidgetItem(entryText(c), l1);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(c->isVisible() ? Qt::Checked : Qt::Unchecked);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(c)));
    }
    cekexpand->setChecked(view->alwaysExpandGroups());
  }
  // Each entry is half the viewport's width less 4, never under 160, and one text line plus 8
  // high. Example: a viewport 500 wide gives 246, two entries per line; one 300 wide gives 146,
  // raised to 160.
  l1->setGridSize(
      QSize(std::max(160, l1->viewport()->width() / 2 - 4), l1->fontMetrics().height() + 8));
  m_loading = false;
}

QList<GridColumn *> TFcxsetgrid::selectedColumns() const {
  QList<GridColumn *> out;
  // Gives the columns in list order, not in the order they were selected.
  for (int i = 0; i < l1->count(); ++i)
    if (l1->item(i)->isSelected())
      if (GridColumn *c = columnOf(l1->item(i)))
        out << c;
  return out;
}

void TFcxsetgrid::loadFrom(GridColumn *c) {
  m_loading = true;
  // Alignment and footer kind are stored as the combo indexes themselves. A repository item name
  // not among the kinds makes findText give -1, shown as no kind.
  EHAlign->setCurrentIndex(c->headerAlignment());
  CekAutoWitdh->setChecked(c->autoWidthSizable());
  EMinWidth->setText(QString::number(c->minWidth()));
  Cekcepat->setChecked(c->filteringWithFindPanel());
  EWidth->setText(QString::number(c->width()));
  EFooterFormat->setText(c->footerFormat());
  cekGroup->setChecked(c->groupKindCode() != 0);
  cekGroupFooter->setChecked(c->groupFooterKindCode() != 0);
  ECaption->setText(c->caption());
  ETipeFooter->setCurrentIndex(c->footerKindCode());
  ETipeEditor->setCurrentIndex(ETipeEditor->findText(c->repositoryItemName()));
  m_loading = false;
}

void TFcxsetgrid::l1Click() {
  const QList<GridColumn *> cols = selectedColumns();
  // With none or several selected, the editors keep what was last loaded, and each change still
  // goes to all selected columns.
  if (cols.size() != 1)
    return;
  retargetInspector(cols.first(), InspectorName);
  loadFrom(cols.first());
}

void TFcxsetgrid::EWidthEnter() {
  bool ok = false;
  // Text that is not a whole number, such as "12a", changes nothing; " 120 " sets 120.
  const int w = EWidth->text().trimmed().toInt(&ok);
  if (ok)
    for (GridColumn *c : selectedColumns())
      c->setWidth(w);
}

void TFcxsetgrid::EMinWidthEnter() {
  bool ok = false;
  const int w = EMinWidth->text().trimmed().toInt(&ok);
  if (ok)
    for (GridColumn *c : selectedColumns())
      c->setMinWidth(w);
}

void TFcxsetgrid::ECaptionEnter() {
  for (GridColumn *c : selectedColumns())
    c->setCaption(ECaption->text());
  // Every entry is rewritten, since several columns may have got the new title.
  for (int i = 0; i < l1->count(); ++i)
    if (GridColumn *c = columnOf(l1->item(i)))
      l1->item(i)->setText(entryText(c));
}

void TFcxsetgrid::EFooterFormatEnter() {
  for (GridColumn *c : selectedColumns()) {
    // One format is used for the footer, the group footer and the group summaries.
    c->setFooterFormat(EFooterFormat->text());
    c->setGroupFooterFormat(EFooterFormat->text());
    c->setGroupFormat(EFooterFormat->text());
  }
}

void TFcxsetgrid::CekAutoWitdhChange() {
  if (!m_loading)
    for (GridColumn *c : selectedColumns())
      c->setAutoWidthSizable(CekAutoWitdh->isChecked());
}

void TFcxsetgrid::ETipeEditorChange() {
  if (m_loading)
    return;
  // With no repository or no kind chosen (index -1, as after Delete), the selected columns are
  // given null properties.
  EditProperties *p = m_repository && ETipeEditor->currentIndex() >= 0
                          ? m_repository->find(ETipeEditor->currentText())
                          : nullptr;
  for (GridColumn *c : selectedColumns())
    c->setProperties(p);
}

void TFcxsetgrid::ETipeFooterChange() {
  if (m_loading)
    return;
  // An index of -1 is read as 0, the first kind. Example: "Jumlah Data" is index 4 and sets footer
  // kind 4. The group and group-footer kinds become 4 too only if their boxes are ticked.
  const int kind = std::max(0, ETipeFooter->currentIndex());
  for (GridColumn *c : selectedColumns()) {
    c->setFooterKindCode(kind);
    if (cekGroupFooter->isChecked())
      c->setGroupFooterKindCode(kind);
    if (cekGroup->isChecked())
      c->setGroupKindCode(kind);
  }
}

void TFcxsetgrid::EHAlignChange() {
  if (!m_loading)
    for (GridColumn *c : selectedColumns())
      c->setHeaderAlignment(std::max(0, EHAlign->currentIndex()));
}

void TFcxsetgrid::CekcepatChange() {
  if (!m_loading)
    for (GridColumn *c : selectedColumns())
      c->setFilteringWithFindPanel(Cekcepat->isChecked());
}

void TFcxsetgrid::cekGroupChange() {
  if (!m_loading)
    for (GridColumn *c : selectedColumns())
      c->setGroupKindCode(cekGroup->isChecked() ? c->footerKindCode() : 0);
}

void TFcxsetgrid::cekGroupFooterChange() {
  if (!m_loading)
    for (GridColumn *c : selectedColumns())
      c->setGroupFooterKindCode(cekGroupFooter->isChecked() ? c->footerKindCode() : 0);
}

void TFcxsetgrid::cekexpandChange() {
  if (!m_loading && m_view)
    m_view->setAlwaysExpandGroups(cekexpand->isChecked());
}

bool TFcxsetgrid::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter applies the line edit it was typed in; in any other watched editor it only moves
      // focus. It is swallowed either way.
      if (watched == EWidth)
        EWidthEnter();
      else if (watched == EMinWidth)
        EMinWidthEnter();
      else if (watched == ECaption)
        ECaptionEnter();
      else if (watched == EFooterFormat)
        EFooterFormatEnter();
      else
        focusNextChild();
      return true; // swallowed
    }
    // Delete empties the editor kind and applies that at once, since activated is not emitted for
    // it.
    if (k->key() == Qt::Key_Delete && watched == ETipeEditor) {
      ETipeEditor->setCurrentIndex(-1);
      ETipeEditorChange();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFcxsetgrid::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Escape:
    reject();
    return;
  case Qt::Key_F9:
    // F9 saves the same way as pressing the button.
    btsimpan->click();
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    focusNextChild();
    return;
  default:
    QDialog::keyPressEvent(event);
  }
}

bool showGridSettings(const EditRepository *repository, GridView *view) {
  if (!view)
    return false;
  const QString name = QStringLiteral("fset") + view->objectName();
  QWidget *owner = qobject_cast<QWidget *>(view->parent());
  // An existing dialog for this view among the parent's children is reused. The owner is the
  // view's parent only when that parent is a widget.
  TFcxsetgrid *dialog = view->parent() ? view->parent()->findChild<TFcxsetgrid *>(name) : nullptr;
  if (!dialog)
    dialog = new TFcxsetgrid(name, owner);
  dialog->prepare(repository, view);
  const bool saved = runModal(*dialog) == QDialog::Accepted;
  delete dialog; // the dialog frees itself once closed
  return saved;
}

} // namespace ui

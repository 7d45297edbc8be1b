/*
 * Shows a stay-on-top window listing a QObject's Qt properties in a two-column table. Each
 * writable property gets an editor whose edits go back through setValue. A window is found by a
 * name built from the caller's name, so showInspector reuses an open window or makes one, and
 * retargetInspector only moves an already open window to another object. Each inspect rebuilds the
 * whole table from the object's meta-object.
 */
#include "ui/UOI.h"

#include "common/textutils.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

TFOI::TFOI(const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(name);
  setWindowTitle(QStringLiteral("Object Inspector"));
  // Closing deletes the window, so the next showInspector finds none and creates a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  m_table = new QTableWidget(0, 2, this);
  m_table->setObjectName(QStringLiteral("Inspector"));
  m_table->setHorizontalHeaderLabels({QStringLiteral("Properti"), QStringLiteral("Nilai")});
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->verticalHeader()->hide();
  layout->addWidget(m_table);
  resize(340, 520);
}

void TFOI::inspect(QObject *object) {
  m_object = object;
  setWindowTitle(QStringLiteral("Object Inspector") +
                 (object ? QStringLiteral(" - ") + object->objectName() : QString()));
  reload();
}

// Returns false without an object, for an unknown or read-only property, or when the value does
// not convert to the property's type. For example, the text "12" converts and is written to an int
// property.
bool TFOI::setValue(const QString &property, const QVariant &value) {
  if (!m_object)
    return false;
  const QMetaObject *m = m_object->metaObject();
  const int i = m->indexOfProperty(property.toLatin1().constData());
  if (i < 0 || !m->property(i).isWritable())
    return false;
  QVariant v = value;
  if (!v.convert(m->property(i).metaType()))
    return false;
  return m->property(i).write(m_object, v);
}

void TFOI::reload() {
  // The table is cleared first so rows never pile up across reloads; with no object it stays
  // empty.
  m_table->setRowCount(0);
  if (!m_object)
    return;
  const QMetaObject *m = m_object->metaObject();
  for (int i = 0; i < m->propertyCount(); ++i) {
    const QMetaProperty p = m->property(i);
    const QString name = QString::fromLatin1(p.name());
    const QVariant v = p.read(m_object);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *label = new QTableWidgetItem(name);
    label->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(row, 0, label);
    QWidget *editor = nullptr;
    // A read-only property is shown as plain text in an item that cannot be edited.
    if (!p.isWritable()) {
      auto *item = new QTableWidgetItem(v.toString());
      item->setFlags(Qt::ItemIsEnabled);
      m_table->setItem(row, 1, item);
      continue;
    }
    if (p.isEnumType()) {
      auto *box = new QComboBox;
      const QMetaEnum e = p.enumerator();
      for (int k = 0; k < e.keyCount(); ++k)
        box->addItem(QString::fromLatin1(e.key(k)), e.value(k));
      // When the value matches no key, findData gives -1 and the box shows no selection.
      box->setCurrentIndex(box->findData(v.toInt()));
      // activated and clicked fire only on user action, so filling the editors here writes nothing
      // back.
      connect(box, &QComboBox::activated, this,
              [this, name, box] { setValue(name, box->currentData()); });
      editor = box;
    } else if (v.typeId() == QMetaType::Bool) {
      auto *box = new QCheckBox;
      box->setChecked(v.toBool());
      connect(box, &QCheckBox::clicked, this, [this, name](bool on) { setValue(name, on); });
      editor = box;
    } else if (v.typeId() == QMetaType::Int) {
      auto *spin = new QSpinBox;
      // QSpinBox keeps its value within -1 to 100000, so an int outside that range shows as the
      // nearest bound.
      spin->setRange(-1, 100000);
      spin->setValue(v.toInt());
      connect(spin, &QSpinBox::editingFinished, this,
              [this, name, spin] { setValue(name, spin->value()); });
      editor = spin;
    } else {
      auto *line = new QLineEdit;
      // A string list is edited as comma-joined text and split back with splitCommaList when
      // editing finishes. Other types go back as text, which setValue converts.
      line->setText(v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',')
                                                         : v.toString());
      connect(line, &QLineEdit::editingFinished, this, [this, name, line, v] {
        setValue(name, v.typeId() == QMetaType::QStringList ? QVariant(splitCommaList(line->text()))
                                                            : QVariant(line->text()));
      });
      editor = line;
    }
    // Each editor is named "OI" plus its property name.
    editor->setObjectName(QStringLiteral("OI") + name);
    m_table->setCellWidget(row, 1, editor);
  }
}

QString inspectorWindowName(const QString &name) {
  return QStringLiteral("AOI") + stripSymbols(name);
}

TFOI *findInspector(const QString &name) {
  // findOpenWindow is given TFOI's meta-object, so the window it matches is cast to TFOI.
  return static_cast<TFOI *>(findOpenWindow(inspectorWindowName(name), &TFOI::staticMetaObject));
}

TFOI *showInspector(QObject *object, const QString &name) {
  TFOI *oi = findInspector(name);
  if (!oi)
    oi = new TFOI(inspectorWindowName(name));
  // A reused window switches to the new object and is brought to the front.
  oi->inspect(object);
  oi->show();
  oi->raise();
  return oi;
}

void retargetInspector(QObject *object, const QString &name) {
  if (TFOI *oi = findInspector(name))
    oi->inspect(object);
}

} // namespace ui

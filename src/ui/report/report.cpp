/*
 * Holds a report's design pages, its data sources and variables under upper-cased names, so every
 * name lookup ignores case. prepare runs the layout over the whole report; each output method goes
 * through prepared, which prepares first and sends the pages only when that succeeded. pageTexts
 * reads a prepared page back in reading order.
 */
#include "ui/report/report.h"
#include "ui/report/datasetdata.h"
#include "ui/report/reportlayout.h"

#include <algorithm>

namespace report {

namespace {
// Upper-casing makes "dsdata" and "DSDATA" the same key.
QString key(const QString &name) { return name.toUpper(); }
} // namespace

// Non-empty text items ordered by top edge, items within 0.5 mm of each other counting as one
// line, and then from left to right.
QStringList PreparedReport::pageTexts(int page) const {
  std::vector<const PlacedItem *> items;
  for (const PlacedItem &item : pages.at(page).items)
    if (item.kind == PlacedItem::Text && !item.text.isEmpty())
      items.push_back(&item);
  std::stable_sort(items.begin(), items.end(), [](const PlacedItem *a, const PlacedItem *b) {
    if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
      return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  QStringList texts;
  for (const PlacedItem *item : items)
    texts.append(item->text);
  return texts;
}

Report::Report(const QString &name) : m_name(name) {
  m_font = QFont(QStringLiteral("DejaVu Sans"), 9);
}

// Grows the design to reach the index, so page(2) on an empty report makes three pages.
Page &Report::page(int index) {
  while (int(m_pages.size()) <= index)
    m_pages.push_back(std::make_unique<Page>());
  return *m_pages[index];
}

Page &Report::addPage() {
  m_pages.push_back(std::make_unique<Page>());
  return *m_pages.back();
}

// Dropping an owned source of the same name lets a non-owning binding replace it.
void Report::bind(const QString &name, const DataSource *source) {
  m_owned.remove(key(name));
  m_sources.insert(key(name), source);
}

// m_owned keeps the source alive while m_sources holds the pointer that lookups use.
void Report::bind(const QString &name, std::shared_ptr<const DataSource> source) {
  m_sources.insert(key(name), source.get());
  m_owned.insert(key(name), std::move(source));
}

// The wrapper is owned by the report, but it reads the dataset by reference, so the dataset must
// outlive the report.
void Report::bind(const QString &name, const db::Dataset &dataset) {
  bind(name, std::make_shared<DatasetData>(dataset));
}

// Null when nothing is bound under the name.
const DataSource *Report::source(const QString &name) const {
  return m_sources.value(key(name));
}

void Report::setVariable(const QString &name, const QVariant &value) {
  m_variables.insert(key(name), value);
}

QVariant Report::variable(const QString &name) const { return m_variables.value(key(name)); }

bool Report::hasVariable(const QString &name) const { return m_variables.contains(key(name)); }

Object *Report::findObject(const QString &name) const {
  for (const auto &page : m_pages)
    if (Object *o = page->findObject(name))
      return o;
  return nullptr;
}

// Null also when the name belongs to an object that is not a text.
Text *Report::findText(const QString &name) const {
  Object *o = findObject(name);
  return o && o->kind() == Object::Kind::Text ? static_cast<Text *>(o) : nullptr;
}

Band *Report::findBand(const QString &name) const {
  for (const auto &page : m_pages)
    if (Band *b = page->findBand(name))
      return b;
  return nullptr;
}

bool Report::setText(const QString &objectName, const QString &text) {
  Text *t = findText(objectName);
  if (!t)
    return false;
  t->setText(text);
  return true;
}

PreparedReport Report::prepare() const { return layout(*this); }

// Only ReportError is turned into false; any other exception still propagates.
bool Report::prepare(PreparedReport &pages, QString *error) const {
  try {
    pages = layout(*this);
    return true;
  } catch (const ReportError &e) {
    if (error)
      *error = e.message();
    return false;
  }
}

namespace {
// send runs only after a successful prepare; error holds the message of whichever step failed.
template <typename Send> bool prepared(const Report &report, QString *error, Send send) {
  PreparedReport pages;
  return report.prepare(pages, error) && send(pages);
}
} // namespace

bool Report::savePdf(const QString &path, QString *error) const {
  return prepared(*this, error, [&](const PreparedReport &p) { return writePdf(p, path, error); });
}

bool Report::print(QString *error) const {
  return prepared(*this, error,
                  [&](const PreparedReport &p) { return printPages(p, m_output.printerName, error); });
}

bool Report::saveText(const QString &path, QString *error) const {
  return prepared(*this, error, [&](const PreparedReport &p) {
    return writeText(dotMatrixText(p, m_output.text), path, error);
  });
}

bool Report::printText(QString *error) const {
  return prepared(*this, error, [&](const PreparedReport &p) {
    return sendRaw(dotMatrixText(p, m_output.text), m_output.printerName, error);
  });
}

} // namespace report

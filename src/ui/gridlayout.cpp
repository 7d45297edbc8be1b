/*
 * Saves and restores a list grid's settings in two files: an INI column layout with one section
 * per field name, and a JSON file of the view's and bands' Qt properties plus the style names.
 * Restoring the INI rebuilds the columns from the dataset, pairs each field with one column,
 * applies the stored values or defaults, and then moves the columns into the stored order. Both
 * restore paths run between the view's beginUpdate and endUpdate. Failures of the JSON file are
 * raised as SettingsFileError; the INI side reports only a missing data source or dataset.
 */
#include "ui/gridlayout.h"

#include "common/inifile.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSaveFile>
#include <QSet>

namespace ui {

namespace {

QString gridsFile(const QString &listName, const char *suffix) {
  // The list name plus suffix, under Grids/, is turned into a full path by settingsFilePath.
  return settingsFilePath(QStringLiteral("Grids/") + listName + QLatin1String(suffix));
}

QString styleName(const GridStyle *s) {
  // A view without a style stores an empty name.
  return s ? s->objectName() : QString();
}

} // namespace

QString gridLayoutFile(const QString &listName) {
  return gridsFile(listName, ".ini");
}
QString gridPropertiesFile(const QString &listName) {
  return gridsFile(listName, ".cx");
}

void saveGridLayout(const GridView *view, const QString &listName) {
  if (!view)
    return;
  IniFile ini(gridLayoutFile(listName));
  ini.writeBool(QStringLiteral("Grid"), QStringLiteral("GroupByBox"), view->groupByBox());
  ini.writeBool(QStringLiteral("Grid"), QStringLiteral("Footer"), view->footerVisible());
  ini.writeString(QStringLiteral("GridStyle"), QStringLiteral("Group"),
                  styleName(view->groupStyle()));
  ini.writeString(QStringLiteral("GridStyle"), QStringLiteral("Header"),
                  styleName(view->headerStyle()));
  ini.writeString(QStringLiteral("GridStyle"), QStringLiteral("Footer"),
                  styleName(view->footerStyle()));
  // Each band gets its own section, Bands0, Bands1 and so on, holding its caption and, under the
  // key ColIndex, its visibility.
  if (view->isBanded())
    for (int i = 0; i < view->bandCount(); ++i) {
      const QString section = QStringLiteral("Bands") + QString::number(i);
      ini.writeString(section, QStringLiteral("caption"), view->band(i)->caption());
      ini.writeBool(section, QStringLiteral("ColIndex"), view->band(i)->isVisible());
    }
  // visibleindex is the column's place among the visible columns, -1 when hidden, while index is
  // its place among all columns; with columns A, hidden B and C, C gets visibleindex 1 and index
  // 2.
  const QList<GridColumn *> shown = view->visibleColumns();
  for (int i = 0; i < view->columnCount(); ++i) {
    const GridColumn *c = view->column(i);
    const QString s = c->fieldName();
    if (s.isEmpty())
      continue; // a column of its own (the row numbers) has no field to name its section
    ini.writeBool(s, QStringLiteral("visible"), c->isVisible());
    ini.writeInteger(s, QStringLiteral("visibleindex"),
                     int(shown.indexOf(const_cast<GridColumn *>(c))));
    ini.writeInteger(s, QStringLiteral("index"), i);
    ini.writeInteger(s, QStringLiteral("GroupIndex"), c->groupIndex());
    ini.writeInteger(s, QStringLiteral("HeaderAlignmentHorz"), c->headerAlignment());
    ini.writeInteger(s, QStringLiteral("width"), c->width());
    ini.writeInteger(s, QStringLiteral("MinWidth"), c->minWidth());
    ini.writeInteger(s, QStringLiteral("BestFitMaxWidth"), c->bestFitMaxWidth());
    ini.writeInteger(s, QStringLiteral("sortindex"), c->sortIndex());
    ini.writeInteger(s, QStringLiteral("SortOrder"), c->sortOrderCode());
    ini.writeString(s, QStringLiteral("tittle"), c->caption());
    ini.writeInteger(s, QStringLiteral("DateTimeGrouping"), c->dateTimeGrouping());
    ini.writeBool(s, QStringLiteral("AutoWidthSizable"), c->autoWidthSizable());
    ini.writeInteger(s, QStringLiteral("FilterRowOperator"), c->filterRowOperatorCode());
    ini.writeBool(s, QStringLiteral("FilteringWithFindPanel"), c->filteringWithFindPanel());
    ini.writeBool(s, QStringLiteral("CellMerging"), c->cellMerging());
    ini.writeBool(s, QStringLiteral("GroupFooters"), c->groupFooters());
    ini.writeBool(s, QStringLiteral("Grouping"), c->groupingAllowed());
    // Band placement keys are written only for banded views, and read back only for them.
    if (view->isBanded()) {
      ini.writeInteger(s, QStringLiteral("BandIndex"), c->bandIndex());
      ini.writeInteger(s, QStringLiteral("ColIndex"), c->colIndex());
      ini.writeInteger(s, QStringLiteral("LineCount"), c->lineCount());
      ini.writeInteger(s, QStringLiteral("RowIndex"), c->rowIndex());
    }
    ini.writeString(s, QStringLiteral("Jenis"), c->repositoryItemName());
    ini.writeString(s, QStringLiteral("FooterFormat"), c->footerFormat());
    ini.writeInteger(s, QStringLiteral("Footerkind"), c->footerKindCode());
    ini.writeString(s, QStringLiteral("GroupFooterFormat"), c->groupFooterFormat());
    ini.writeInteger(s, QStringLiteral("GroupFooterKind"), c->groupFooterKindCode());
    ini.writeString(s, QStringLiteral("GroupFormat"), c->groupFormat());
    ini.writeInteger(s, QStringLiteral("GroupKind"), c->groupKindCode());
    ini.writeBool(s, QStringLiteral("SortByGroupFooterSummary"), c->sortByGroupFooterSummary());
    ini.writeBool(s, QStringLiteral("SortByGroupSummary"), c->sortByGroupSummary());
  }
  ini.save();
}

void restoreGridLayout(const EditRepository *repository, GridView *view, const QString &listName) {
  if (!view)
    return;
  // Both checks come before anything is touched, so a view without data keeps its columns as they
  // are.
  if (!view->dataSource()) {
    showMessage(QStringLiteral("Datasource Not set"));
    return;
  }
  db::Dataset *ds = view->dataSource()->dataset();
  if (!ds) {
    showMessage(QStringLiteral("Dataset Not set"));
    return;
  }
  const IniFile ini(gridLayoutFile(listName));
  view->beginUpdate();
  // Everything below works on the columns created here; stored settings for a field without a
  // matching column are skipped.
  view->createColumnsFromFields();

  if (view->isBanded())
    for (int i = 0; i < view->bandCount(); ++i) {
      GridBand *b = view->band(i);
      const QString section = QStringLiteral("Bands") + QString::number(i);
      b->setCaption(ini.readString(section, QStringLiteral("caption"), b->caption()));
      b->setVisible(ini.readBool(section, QStringLiteral("ColIndex"), b->isVisible()));
    }
  // Only the group rows take their style back; "nil" finds nothing.
  view->setGroupStyle(repository ? repository->findStyle(ini.readString(QStringLiteral("GridStyle"),
                                                                        QStringLiteral("Group"),
                                                                        QStringLiteral("nil")))
                                 : nullptr);
  // Without the key the group-by box is hidden, while the footer keeps the view's current setting.
  view->setGroupByBox(ini.readBool(QStringLiteral("Grid"), QStringLiteral("GroupByBox"), false));
  view->setFooterVisible(
      ini.readBool(QStringLiteral("Grid"), QStringLiteral("Footer"), view->footerVisible()));

  // Pairs of stored position and column, sorted after the loop to set the column order.
  std::vector<std::pair<int, GridColumn *>> order;
  // Columns already given to a field, so two fields of one name take two different columns.
  QSet<const GridColumn *> done;
  for (int f = 0; f < ds->fieldCount(); ++f) {
    const db::Field &field = ds->field(f);
    // A text that names a column twice has two fields of one name: each gets a column.
    GridColumn *c = nullptr;
    // Names match ignoring case and the first column not yet taken wins: with fields KODE, NAMA,
    // KODE and two KODE columns, the third field takes the second KODE column.
    for (GridColumn *candidate : view->columns())
      if (!done.contains(candidate) &&
          candidate->fieldName().compare(field.name(), Qt::CaseInsensitive) == 0) {
        c = candidate;
        break;
      }
    // A field without a free column keeps no settings and takes no place in the order.
    if (!c)
      continue;
    done.insert(c);
    // Sections are looked up under the dataset field's name.
    const QString s = field.name();
    c->setCaption(ini.readString(s, QStringLiteral("tittle"), field.displayLabel()));
    // A field the dataset hides stays hidden until the file shows it.
    c->setVisible(ini.readBool(s, QStringLiteral("visible"), field.isVisible()));
    // Without a stored index the field's position f in the dataset is used.
    order.emplace_back(ini.readInteger(s, QStringLiteral("index"), f), c);
    // Defaults when a key is absent: minimum width 20, width 60, best-fit maximum 0, sort and
    // group index -1, and, further down, filter-row operator 34, which is Contains.
    c->setMinWidth(ini.readInteger(s, QStringLiteral("MinWidth"), 20));
    c->setWidth(ini.readInteger(s, QStringLiteral("width"), 60));
    c->setBestFitMaxWidth(ini.readInteger(s, QStringLiteral("BestFitMaxWidth"), 0));
    c->setSortIndex(ini.readInteger(s, QStringLiteral("sortindex"), -1));
    c->setSortOrderCode(ini.readInteger(s, QStringLiteral("SortOrder"), 0));
    c->setHeaderAlignment(
        ini.readInteger(s, QStringLiteral("HeaderAlignmentHorz"), GridColumn::AlignCenter));
    c->setGroupIndex(ini.readInteger(s, QStringLiteral("GroupIndex"), -1));
    c->setDateTimeGrouping(ini.readInteger(s, QStringLiteral("DateTimeGrouping"), 0));
    c->setFilteringWithFindPanel(
        ini.readBool(s, QStringLiteral("FilteringWithFindPanel"), c->filteringWithFindPanel()));
    c->setAutoWidthSizable(ini.readBool(s, QStringLiteral("AutoWidthSizable"), true));
    c->setCellMerging(ini.readBool(s, QStringLiteral("CellMerging"), c->cellMerging()));
    c->setGroupFooters(ini.readBool(s, QStringLiteral("GroupFooters"), c->groupFooters()));
    c->setGroupingAllowed(ini.readBool(s, QStringLiteral("Grouping"), c->groupingAllowed()));
    c->setFilterRowOperatorCode(ini.readInteger(s, QStringLiteral("FilterRowOperator"), 34));
    if (view->isBanded()) {
      c->setBandIndex(ini.readInteger(s, QStringLiteral("BandIndex"), 0));
      c->setColIndex(ini.readInteger(s, QStringLiteral("ColIndex"), c->colIndex()));
      c->setLineCount(ini.readInteger(s, QStringLiteral("LineCount"), c->lineCount()));
      c->setRowIndex(ini.readInteger(s, QStringLiteral("RowIndex"), c->rowIndex()));
    }
    // An editor kind the data module no longer has leaves the default editor.
    if (repository)
      if (EditProperties *p =
              repository->find(ini.readString(s, QStringLiteral("Jenis"), QString())))
        c->setProperties(p);
    // Stored codes become summary kinds through GridColumn::summaryKind; a missing code reads as 0
    // and a missing format as an empty text.
    c->setFooterSummary(
        GridColumn::summaryKind(ini.readInteger(s, QStringLiteral("FooterKind"), 0)),
        ini.readString(s, QStringLiteral("FooterFormat"), QString()));
    c->setGroupFooterSummary(
        GridColumn::summaryKind(ini.readInteger(s, QStringLiteral("GroupFooterKind"), 0)),
        ini.readString(s, QStringLiteral("GroupFooterFormat"), QString()));
    c->setGroupSummary(GridColumn::summaryKind(ini.readInteger(s, QStringLiteral("GroupKind"), 0)),
                       ini.readString(s, QStringLiteral("GroupFormat"), QString()));
    c->setSortBySummaries(ini.readBool(s, QStringLiteral("SortByGroupFooterSummary"), false),
                          ini.readBool(s, QStringLiteral("SortByGroupSummary"), false));
  }
  // Stable, so columns with equal stored indexes keep their field order: stored indexes 2, 0, 2
  // give the order second, first, third.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  // Each column is moved to its rank in turn, so gaps in the stored numbers, such as 0, 3, 7,
  // still give positions 0, 1, 2.
  for (size_t i = 0; i < order.size(); ++i)
    view->moveColumn(order[i].second, int(i));
  view->endUpdate();
}

// --- the stored properties (.cx) ----------------------------------------------------------------

namespace {

// Written into every .cx file and required on reading; a file with another number is rejected as
// damaged.
constexpr int PropertiesVersion = 1;

QJsonObject propertiesOf(const QObject *o) {
  QJsonObject out;
  const QMetaObject *m = o->metaObject();
  // Starting after QObject's own properties leaves out objectName; only readable, writable and
  // stored properties are kept, so each saved value has a property that setProperties can write it
  // back to.
  for (int i = QObject::staticMetaObject.propertyCount(); i < m->propertyCount(); ++i) {
    const QMetaProperty p = m->property(i);
    if (p.isReadable() && p.isWritable() && p.isStored())
      out.insert(QString::fromLatin1(p.name()), QJsonValue::fromVariant(p.read(o)));
  }
  return out;
}

void setProperties(QObject *o, const QJsonObject &values) {
  const QMetaObject *m = o->metaObject();
  for (int i = QObject::staticMetaObject.propertyCount(); i < m->propertyCount(); ++i) {
    const QMetaProperty p = m->property(i);
    const QString name = QString::fromLatin1(p.name());
    // Keys absent from the file leave the property as it is, and keys matching no property are
    // ignored.
    if (!p.isWritable() || !values.contains(name))
      continue;
    QVariant v = values.value(name).toVariant();
    // A value that cannot be converted to the property's type is skipped instead of written.
    if (v.convert(p.metaType()))
      p.write(o, v);
  }
}

} // namespace

void storeGridProperties(const GridView *view, const QString &fileName) {
  if (!view)
    return;
  QJsonObject root;
  root.insert(QStringLiteral("version"), PropertiesVersion);
  root.insert(QStringLiteral("view"), propertiesOf(view));
  // Bands are saved in band order, so loading recreates them in the same order.
  QJsonArray bands;
  for (int i = 0; i < view->bandCount(); ++i)
    bands.append(propertiesOf(view->band(i)));
  root.insert(QStringLiteral("bands"), bands);
  QJsonObject styles;
  styles.insert(QStringLiteral("group"), styleName(view->groupStyle()));
  styles.insert(QStringLiteral("header"), styleName(view->headerStyle()));
  styles.insert(QStringLiteral("footer"), styleName(view->footerStyle()));
  root.insert(QStringLiteral("styles"), styles);

  const QString path = settingsFilePath(fileName);
  // The folder is created first, so the file can be written when Grids does not exist yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any earlier file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
    throw SettingsFileError(
        QString(QStringLiteral("Berkas ") + path + QStringLiteral(" tidak dapat ditulis"))
            .toStdString());
}

bool loadGridProperties(GridView *view, const QString &fileName, const EditRepository *repository) {
  const QString path = settingsFilePath(fileName);
  QFile file(path);
  // A missing file is not an error: the caller gets false and the view is untouched.
  if (!view || !file.exists())
    return false;
  if (!file.open(QIODevice::ReadOnly))
    throw SettingsFileError(
        QString(QStringLiteral("Berkas ") + path + QStringLiteral(" tidak dapat dibaca"))
            .toStdString());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  const QJsonObject root = doc.object();
  // A parse error, a top level that is not an object, or a version other than PropertiesVersion,
  // including a missing one, which reads as 0, all raise the same error.
  if (error.error != QJsonParseError::NoError || !doc.isObject() ||
      root.value(QStringLiteral("version")).toInt() != PropertiesVersion)
    throw SettingsFileError(QString(QStringLiteral("Berkas ") + path +
                                    QStringLiteral(" rusak atau bukan pengaturan tabel"))
                                .toStdString());
  view->beginUpdate();
  setProperties(view, root.value(QStringLiteral("view")).toObject());
  const QJsonArray bands = root.value(QStringLiteral("bands")).toArray();
  // A "bands" key replaces all bands, even when its array is empty; a file without the key keeps
  // the current bands.
  if (root.contains(QStringLiteral("bands"))) {
    view->clearBands();
    for (const QJsonValue &b : bands)
      setProperties(view->addBand(), b.toObject());
  }
  // Without a repository the style names are not looked up and the view keeps its styles.
  if (repository) {
    const QJsonObject styles = root.value(QStringLiteral("styles")).toObject();
    view->setGroupStyle(repository->findStyle(styles.value(QStringLiteral("group")).toString()));
    view->setHeaderStyle(repository->findStyle(styles.value(QStringLiteral("header")).toString()));
    view->setFooterStyle(repository->findStyle(styles.value(QStringLiteral("footer")).toString()));
  }
  view->endUpdate();
  return true;
}

} // namespace ui

/*
 * Builds the region files from four CSV lists and loads them back into the program's memory
 * tables. writeRegionFiles reads the province, regency, district and village lists and checks that
 * every id is unique and every parent exists one level up. It then writes each level twice, as a
 * .dat save and a .json save of a dataset shaped by fileLayouts(). loadRegionFiles first checks
 * that all eight files exist, then closes and clears every target table. It reads the cascade's
 * JSON files on a second thread while the .dat files load on the calling thread, and opens a table
 * only after its columns match its layout and it has rows.
 */
#include "dataservices/regionfiles.h"

#include "db/dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>
#include <future>

namespace regions {

// Built once on first call. loadRegionFiles checks the files for existence in this order.
const QList<FileLayout> &fileLayouts() {
  static const QList<FileLayout> layouts{
      {QStringLiteral("desa.dat"),
       {"IDDESA", "DESA", "IDKECAMATAN", "KECAMATAN", "IDKABUPATEN", "KABUPATEN", "IDPROVINSI",
        "PROVINSI", "LABEL", "ID"}},
      {QStringLiteral("kecamatan.dat"), {"id", "idkabupaten", "kecamatan"}},
      {QStringLiteral("kabupaten.dat"), {"ID", "IDPROVINSI", "KABUPATEN"}},
      {QStringLiteral("provinsi.dat"), {"ID", "PROVINSI"}},
      {QStringLiteral("provinsi.json"), {"id", "provinsi"}},
      {QStringLiteral("kabupaten.json"), {"id", "idprovinsi", "kabupaten"}},
      {QStringLiteral("kecamatan.json"), {"id", "idkabupaten", "kecamatan"}},
      {QStringLiteral("desa.json"), {"id", "idkecamatan", "desa"}},
  };
  return layouts;
}

// For an unknown name the expected column list is empty, so read() refuses any file that has
// columns.
FileLayout layoutOf(const QString &file) {
  for (const FileLayout &l : fileLayouts())
    if (l.file == file)
      return l;
  return {};
}

// For example ("Sukamaju", "Cibeber", "Cianjur", "Jawa Barat") gives "Sukamaju, Cibeber, Cianjur,
// Jawa Barat".
QString villageLabel(const QString &desa, const QString &kecamatan, const QString &kabupaten,
                     const QString &provinsi) {
  return desa + QLatin1String(", ") + kecamatan + QLatin1String(", ") + kabupaten +
         QLatin1String(", ") + provinsi;
}

namespace {

constexpr int NameSize = 100;
// 4 × 100 + 6 = 406: four names joined by three ", " separators of two characters each.
constexpr int LabelSize = 4 * NameSize + 6; // four names and their separators

[[noreturn]] void csvError(const QString &path, int line, const QString &why) {
  throw db::DbError(0, QStringLiteral("%1 baris %2: %3").arg(path).arg(line).arg(why));
}

// One line of a CSV file: comma-separated fields, a field in double quotes may hold commas and
// doubled quotes.
QStringList splitCsvLine(const QString &line) {
  // Example: a,"b,""c""",d splits into a, b,"c" and d. A quote that is never closed keeps the rest
  // of the line in one field.
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (quoted) {
      if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field is added after the loop, so "a," gives "a" and "" and an empty line gives one
  // empty field.
  fields << field;
  return fields;
}

struct CsvRow {
  qlonglong id = 0;
  qlonglong parent = 0;
  QString name;
};

// Reads a region CSV with the header `header` (id[,parent],name), in file order.
std::vector<CsvRow> readCsv(const QString &path, const QStringList &header) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw db::DbError(0, QStringLiteral("%1 tidak dapat dibaca: %2").arg(path, file.errorString()));
  // Lines are split on '\n' only. The '\r' of Windows line ends is trimmed from the header and
  // chopped from data lines below, and the empty string after a final newline is skipped.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  // The header must match exactly, case included; only surrounding spaces are trimmed.
  if (lines.isEmpty() || splitCsvLine(lines.first().trimmed()) != header)
    csvError(path, 1, QStringLiteral("kepala kolom harus ") + header.join(u','));
  // A two-column header has no parent, so parent stays 0.
  const bool hasParent = header.size() == 3;
  std::vector<CsvRow> rows;
  rows.reserve(size_t(lines.size()));
  // n counts from the header at 0, so n + 1 is the line number in the file.
  for (int n = 1; n < lines.size(); ++n) {
    QString line = lines.at(n);
    if (line.endsWith(u'\r'))
      line.chop(1);
    if (line.isEmpty())
      continue;
    const QStringList f = splitCsvLine(line);
    if (f.size() != header.size())
      csvError(path, n + 1, QStringLiteral("jumlah kolom bukan %1").arg(header.size()));
    CsvRow row;
    // okParent starts true so that a level without a parent column never fails on it.
    bool okId = false, okParent = true;
    row.id = f.at(0).toLongLong(&okId);
    if (hasParent)
      row.parent = f.at(1).toLongLong(&okParent);
    row.name = f.last().trimmed();
    if (!okId || !okParent || row.name.isEmpty())
      csvError(path, n + 1, QStringLiteral("nomor atau nama tidak sah"));
    rows.push_back(std::move(row));
  }
  // A file with only a header is refused.
  if (rows.empty())
    csvError(path, 1, QStringLiteral("tidak ada baris"));
  return rows;
}

// A memory dataset laid out as `layout`: ids and parents are LargeInt, names text.
std::unique_ptr<db::Dataset> tableFor(const FileLayout &layout) {
  // A memory dataset named after its file; save() uses that name for the file it writes.
  auto ds = std::make_unique<db::Dataset>(nullptr, layout.file);
  for (const QString &column : layout.columns) {
    // Any column starting with "id" in any case (IDDESA, idkabupaten, ID) holds a LargeInt id.
    if (column.startsWith(QLatin1String("id"), Qt::CaseInsensitive))
      ds->addField(column, db::FieldType::LargeInt);
    else if (column.compare(QLatin1String("LABEL"), Qt::CaseInsensitive) == 0)
      ds->addField(column, db::FieldType::String, LabelSize);
    else
      ds->addField(column, db::FieldType::String, NameSize);
  }
  ds->open();
  return ds;
}

void addRow(db::Dataset &ds, const QVariantList &values) {
  // Values go into the fields by position, so each list must follow the layout's column order.
  ds.append();
  for (int c = 0; c < values.size(); ++c)
    ds.field(c).setValue(values.at(c));
  ds.post();
}

struct Level {
  QString name;
  qlonglong parent = 0;
};

// Checks that every row's parent exists, and indexes the rows by id.
QHash<qlonglong, Level> indexLevel(const std::vector<CsvRow> &rows, const QString &path,
                                   const QHash<qlonglong, Level> *parents) {
  // With parents null (the top level) only duplicate ids are checked.
  QHash<qlonglong, Level> index;
  index.reserve(qsizetype(rows.size()));
  int line = 1;
  for (const CsvRow &r : rows) {
    ++line;
    if (parents && !parents->contains(r.parent))
      csvError(path, line, QStringLiteral("induk %1 tidak ada").arg(r.parent));
    if (index.contains(r.id))
      csvError(path, line, QStringLiteral("nomor %1 ganda").arg(r.id));
    index.insert(r.id, {r.name, r.parent});
  }
  return index;
}

void save(const db::Dataset &ds, const QString &outDir) {
  const QString path = QDir(outDir).filePath(ds.name());
  // The format is chosen by the dataset's name, which is the file name of its layout.
  if (ds.name().endsWith(QLatin1String(".json")))
    ds.saveToJson(path);
  else
    ds.saveToFile(path);
}

} // namespace

void writeRegionFiles(const QString &csvDir, const QString &outDir) {
  const QDir in(csvDir);
  const QString pProv = in.filePath(QStringLiteral("provinsi.csv"));
  const QString pKab = in.filePath(QStringLiteral("kabupaten.csv"));
  const QString pKec = in.filePath(QStringLiteral("kecamatan.csv"));
  const QString pDesa = in.filePath(QStringLiteral("desa.csv"));
  // All four lists are read and checked before the output folder is made or any file written, so a
  // bad CSV writes nothing.
  const auto provinsi = readCsv(pProv, {"id", "provinsi"});
  const auto kabupaten = readCsv(pKab, {"id", "idprovinsi", "kabupaten"});
  const auto kecamatan = readCsv(pKec, {"id", "idkabupaten", "kecamatan"});
  const auto desa = readCsv(pDesa, {"id", "idkecamatan", "desa"});

  const auto prov = indexLevel(provinsi, pProv, nullptr);
  const auto kab = indexLevel(kabupaten, pKab, &prov);
  const auto kec = indexLevel(kecamatan, pKec, &kab);
  // Only the check matters here; village ids are never looked up.
  indexLevel(desa, pDesa, &kec);

  if (!QDir().mkpath(outDir))
    throw db::DbError(0, QStringLiteral("Folder %1 tidak dapat dibuat").arg(outDir));

  // Each level's .dat and .json file, a row of each for every row of its list.
  auto writeLevel = [&outDir](const char *name, const std::vector<CsvRow> &rows,
                              const std::function<QVariantList(const CsvRow &)> &datRow) {
    auto dat = tableFor(layoutOf(QLatin1String(name) + QLatin1String(".dat")));
    auto json = tableFor(layoutOf(QLatin1String(name) + QLatin1String(".json")));
    // A .json layout of three columns carries the parent: provinsi.json has two, the others three.
    const bool hasParent = json->fieldCount() == 3;
    for (const CsvRow &r : rows) {
      addRow(*dat, datRow(r));
      addRow(*json, hasParent ? QVariantList{r.id, r.parent, r.name} : QVariantList{r.id, r.name});
    }
    save(*dat, outDir);
    save(*json, outDir);
  };
  // For regency and district the .dat layout is id, parent, name, the same as the CSV.
  const auto asInList = [](const CsvRow &r) { return QVariantList{r.id, r.parent, r.name}; };
  writeLevel("provinsi", provinsi, [](const CsvRow &r) { return QVariantList{r.id, r.name}; });
  writeLevel("kabupaten", kabupaten, asInList);
  writeLevel("kecamatan", kecamatan, asInList);
  // A village carries its district, regency and province, and a label naming all four.
  writeLevel("desa", desa, [&](const CsvRow &r) {
    // indexLevel has already proved that every parent exists, so these lookups find real rows.
    const Level &c = kec[r.parent];
    const Level &k = kab[c.parent];
    const Level &p = prov[k.parent];
    // The order follows desa.dat: IDDESA, DESA, IDKECAMATAN, KECAMATAN, IDKABUPATEN, KABUPATEN,
    // IDPROVINSI, PROVINSI, LABEL and then ID, which is the village id again.
    return QVariantList{r.id,   r.name,   r.parent, c.name, c.parent, k.name, k.parent,
                        p.name, villageLabel(r.name, c.name, k.name, p.name), r.id};
  });
}

namespace {

QString restoreHint(const QString &folder) {
  // absolutePath() of the folder is its parent directory, the place where the folder "data" must
  // be copied.
  return QStringLiteral("Salin kembali folder \"data\" dari paket instalasi Tokoria ke %1, "
                        "lalu buka kembali program.")
      .arg(QDir::toNativeSeparators(QFileInfo(folder).absolutePath()));
}

[[noreturn]] void missingFile(const QString &path, const QString &folder) {
  throw db::DbError(0, QStringLiteral("Berkas data wilayah tidak ditemukan:\n%1\n\n")
                               .arg(QDir::toNativeSeparators(path)) +
                           restoreHint(folder));
}

[[noreturn]] void badFile(const QString &path, const QString &folder, const QString &why) {
  throw db::DbError(0, QStringLiteral("Berkas data wilayah rusak atau bukan untuk versi program ini:\n"
                                      "%1\n(%2)\n\n")
                               .arg(QDir::toNativeSeparators(path), why) +
                           restoreHint(folder));
}

// Loading one table goes in three steps, so the large files can be read side by side:
// take the table's rows away (it is closed: no signals reach grids), read the file (touches that
// table alone, on any thread), then check that it has rows and open it as asked.
struct Loading {
  // open: leave the table open after loading even if it was closed before. wasActive is filled by
  // takeAway.
  db::Dataset *ds;
  QString file;
  bool open;
  bool wasActive = false;
};

void takeAway(Loading &l) {
  // Recorded before closing so that finish can restore the table's earlier state.
  l.wasActive = l.ds->isActive();
  l.ds->close();
  l.ds->clearFields(); // the file's own columns, checked when read
}

void read(const Loading &l, const QString &folder) {
  const QString path = QDir(folder).filePath(l.file);
  // The loader's own DbError is replaced by the operator's message, which keeps the loader's text
  // in brackets.
  try {
    if (l.file.endsWith(QLatin1String(".json")))
      l.ds->loadFromJson(path);
    else
      l.ds->loadFromFile(path);
  } catch (const db::DbError &e) {
    badFile(path, folder, e.text());
  }
  const QStringList names = l.ds->fieldNames();
  const QStringList expected = layoutOf(l.file).columns;
  // Names must match the layout in count and order; case is ignored.
  bool same = names.size() == expected.size();
  for (int i = 0; same && i < names.size(); ++i)
    same = names.at(i).compare(expected.at(i), Qt::CaseInsensitive) == 0;
  if (!same)
    badFile(path, folder, QStringLiteral("kolom %1, seharusnya %2").arg(names.join(u','), expected.join(u',')));
}

void finish(const Loading &l, const QString &folder) {
  // Opened before the empty check, which needs an open dataset.
  l.ds->open();
  if (l.ds->isEmpty())
    badFile(QDir(folder).filePath(l.file), folder, QStringLiteral("tidak ada baris"));
  // The table is closed only when it was neither asked to stay open nor open before loading.
  if (!l.open && !l.wasActive)
    l.ds->close();
}

} // namespace

void linkCascade(const Tables &t) {
  // Each pair is the detail's field followed by the master's field.
  t.kabupaten->setMaster(t.provinsi, {{QStringLiteral("idprovinsi"), QStringLiteral("id")}});
  t.kecamatan->setMaster(t.kabupaten, {{QStringLiteral("idkabupaten"), QStringLiteral("id")}});
  t.desa->setMaster(t.kecamatan, {{QStringLiteral("idkecamatan"), QStringLiteral("id")}});
}

void loadRegionFiles(const Tables &t, const QString &folder) {
  // Every file is looked for before any table is touched, so a missing file leaves all tables as
  // they were.
  for (const FileLayout &l : fileLayouts()) {
    const QString path = QDir(folder).filePath(l.file);
    if (!QFileInfo(path).isFile())
      missingFile(path, folder);
  }
  // The cascade opens from the top, so each level starts under the first row above it.
  std::vector<Loading> cascade{{t.provinsi, QStringLiteral("provinsi.json"), true},
                               {t.kabupaten, QStringLiteral("kabupaten.json"), true},
                               {t.kecamatan, QStringLiteral("kecamatan.json"), true},
                               {t.desa, QStringLiteral("desa.json"), true}};
  // MDESAALL comes first and stays open, because MDESA is copied from it right after it loads.
  std::vector<Loading> tables{{t.MDESAALL, QStringLiteral("desa.dat"), true},
                              {t.MKECAMATAN, QStringLiteral("kecamatan.dat"), false},
                              {t.MKABUPATEN, QStringLiteral("kabupaten.dat"), false},
                              {t.MPROVINSI, QStringLiteral("provinsi.dat"), false}};
  for (Loading &l : cascade)
    takeAway(l);
  for (Loading &l : tables)
    takeAway(l);
  // MDESA is filled by copying rather than from a file, so its earlier state is kept here by hand.
  const bool mdesaActive = t.MDESA->isActive();
  t.MDESA->close();
  t.MDESA->clearFields();

  // The cascade's files are parsed on a second thread while the village tables load here.
  auto json = std::async(std::launch::async, [&cascade, &folder] {
    for (const Loading &l : cascade)
      read(l, folder);
  });
  read(tables.front(), folder);
  finish(tables.front(), folder);
  // One read of the villages serves both village tables; the copy shares the texts.
  t.MDESA->copyFrom(*t.MDESAALL);
  if (mdesaActive)
    t.MDESA->open();
  for (size_t i = 1; i < tables.size(); ++i) {
    read(tables[i], folder);
    finish(tables[i], folder);
  }
  // get() rethrows a badFile raised on the second thread.
  json.get();
  // The cascade opens only after all its files are read, from the province down, so each level
  // opens under the first row of the level above.
  for (const Loading &l : cascade)
    finish(l, folder);
}

} // namespace regions

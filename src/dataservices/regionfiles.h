// The region files beside the executable (folder `data`): what each holds, and how they are made
// from the region lists of the repository (data/wilayah/*.csv).
//
// The .dat files are binary saves of memory datasets (db::Dataset::saveToFile) and the .json
// files JSON saves (saveToJson). Each file's columns are its layout: the loader refuses a file
// whose columns are not exactly the ones below, so a file of another release, of another table or
// a damaged one never fills a table with nulls.
//
//   provinsi.dat   ID, PROVINSI
//   kabupaten.dat  ID, IDPROVINSI, KABUPATEN
//   kecamatan.dat  id, idkabupaten, kecamatan
//   desa.dat       IDDESA, DESA, IDKECAMATAN, KECAMATAN, IDKABUPATEN, KABUPATEN, IDPROVINSI,
//                  PROVINSI, LABEL, ID   (LABEL: "desa, kecamatan, kabupaten, provinsi"; ID is
//                  the village again, the name the all-villages table knows it by)
//   provinsi.json  id, provinsi
//   kabupaten.json id, idprovinsi, kabupaten
//   kecamatan.json id, idkabupaten, kecamatan
//   desa.json      id, idkecamatan, desa
//
// Ids are the Kemendagri codes without dots (LargeInt: village codes exceed 32 bits).
#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace regions {

struct FileLayout {
  QString file;        // name inside the folder `data`
  QStringList columns; // exactly these, in this order
};

// The eight files in the order the program loads them.
const QList<FileLayout> &fileLayouts();
// The layout of one file by name ("desa.dat"); an empty layout for an unknown name.
FileLayout layoutOf(const QString &file);

// The label of a village: every level's name, so a search for any of them finds it.
QString villageLabel(const QString &desa, const QString &kecamatan, const QString &kabupaten,
                     const QString &provinsi);

// The program's region tables, all memory datasets.
struct Tables {
  db::Dataset *MPROVINSI = nullptr, *MKABUPATEN = nullptr, *MKECAMATAN = nullptr;
  db::Dataset *MDESA = nullptr, *MDESAALL = nullptr;
  // the cascade: each shows only the rows under the current row of the one before
  db::Dataset *provinsi = nullptr, *kabupaten = nullptr, *kecamatan = nullptr, *desa = nullptr;
};

// Links kabupaten to provinsi (idprovinsi = provinsi.id), kecamatan to kabupaten and desa to
// kecamatan.
void linkCascade(const Tables &tables);

// Fills the tables from the files in `folder`: MDESAALL and MDESA from desa.dat, MKECAMATAN,
// MKABUPATEN and MPROVINSI from their .dat files, the cascade from the .json files. MDESAALL and
// the cascade are left open, the other four as they were. Every file is looked for before any is
// read: a missing file throws db::DbError with a text for the operator that names the file and
// how to get it back, and leaves the tables as they were. A damaged or foreign file throws the
// same way and leaves the tables empty. The cascade's files are read on a second thread meanwhile;
// nothing else may use these tables until this returns (the module's own start-up step).
void loadRegionFiles(const Tables &tables, const QString &folder);

// Reads provinsi.csv, kabupaten.csv, kecamatan.csv and desa.csv from csvDir and writes the eight
// files into outDir (created when missing). Throws db::DbError naming the file and line of a
// CSV that cannot be read or that names a parent that does not exist.
void writeRegionFiles(const QString &csvDir, const QString &outDir);

} // namespace regions

// The region tables: provinces, regencies, districts and villages, read from the files beside
// the executable.
#include "dataservices/udm.h"

#include "common/inifile.h"
#include "dataservices/regionfiles.h"
#include "ui/prompts.h"

#include <QDir>

namespace {
// Gathers the module's nine region dataset pointers into one Tables value for the region helpers.
// It is built fresh on every call, so it carries the pointers as they stand at that moment;
// createRegionTables calls it only after all nine are made.
regions::Tables tablesOf(const TDM &dm) {
  regions::Tables t;
  t.MPROVINSI = dm.MPROVINSI;
  t.MKABUPATEN = dm.MKABUPATEN;
  t.MKECAMATAN = dm.MKECAMATAN;
  t.MDESA = dm.MDESA;
  t.MDESAALL = dm.MDESAALL;
  t.provinsi = dm.provinsi;
  t.kabupaten = dm.kabupaten;
  t.kecamatan = dm.kecamatan;
  t.desa = dm.desa;
  return t;
}
} // namespace

void TDM::createRegionTables() {
  // Each table is made under its own name, with an empty statement and the module passed as the
  // last argument.
  auto memory = [this](const char *name) { return new db::Dataset(nullptr, QString::fromLatin1(name), QString(), this); };
  MPROVINSI = memory("MPROVINSI");
  MKABUPATEN = memory("MKABUPATEN");
  MKECAMATAN = memory("MKECAMATAN");
  MDESA = memory("MDESA");
  MDESAALL = memory("MDESAALL");
  provinsi = memory("provinsi");
  kabupaten = memory("kabupaten");
  kecamatan = memory("kecamatan");
  desa = memory("desa");
  // The cascade is linked only once every table exists, since tablesOf reads all nine pointers.
  regions::linkCascade(tablesOf(*this));
  openWhenLoaded(*MDESAALL);
}

void TDM::loadRegionData(const QString &folder) {
  // An empty folder falls back to the "data" folder under appDir.
  const QString dir = folder.isEmpty() ? QDir(appDir()).filePath(QStringLiteral("data")) : folder;
  try {
    regions::loadRegionFiles(tablesOf(*this), dir);
  } catch (const db::DbError &e) {
    // The error is shown here, then rethrown as an Abort carrying the same text, so the caller
    // still stops.
    ui::showError(e.text());
    throw db::Abort(e.text());
  }
}

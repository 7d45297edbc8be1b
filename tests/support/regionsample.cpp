/*
 * Writes four small CSV lists, each row naming its parent by id, into `folder` plus "-csv", then
 * has regions::writeRegionFiles build the region files in `folder` from them.
 */
#include "regionsample.h"

#include "dataservices/regionfiles.h"

#include <QDir>
#include <QFile>

QString writeSampleRegionFiles(const QString &folder) {
  // For example "/tmp/r" gives lists in "/tmp/r-csv"; mkpath also makes any missing parents.
  const QString lists = folder + QStringLiteral("-csv");
  QDir().mkpath(lists);
  const std::pair<const char *, const char *> files[] = {
      {"provinsi.csv", "id,provinsi\n34,Daerah Istimewa Yogyakarta\n"},
      {"kabupaten.csv", "id,idprovinsi,kabupaten\n3471,34,Kota Yogyakarta\n"},
      {"kecamatan.csv", "id,idkabupaten,kecamatan\n347106,3471,Ngampilan\n"},
      {"desa.csv",
       "id,idkecamatan,desa\n3471061001,347106,Ngampilan\n3471061002,347106,Notoprajan\n"}};
  for (const auto &[name, text] : files) {
    QFile f(QDir(lists).filePath(QLatin1String(name)));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0)
      qFatal("cannot write %s", qPrintable(f.fileName()));
  }
  regions::writeRegionFiles(lists, folder);
  return folder;
}

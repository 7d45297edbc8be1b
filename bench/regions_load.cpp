// Loading the region tables from their files at start-up, against reading the same files' bytes,
// in one run. Prints one line per figure: the median time of several loads and the ratio to the
// baseline. The files are those the build writes beside the executable (build/bin/data), or the
// folder given as the first argument.
#include "dataservices/regionfiles.h"
#include "db/dataset.h"
#include "support/baresql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The tables as the data module keeps them: new memory datasets, the cascade linked, the
// all-villages table open as after the module loaded.
struct Set {
  std::vector<std::unique_ptr<db::Dataset>> owned;
  regions::Tables tables;
  Set() {
    auto make = [this](const char *name) {
      owned.push_back(std::make_unique<db::Dataset>(nullptr, QString::fromLatin1(name)));
      return owned.back().get();
    };
    tables = {make("MPROVINSI"), make("MKABUPATEN"), make("MKECAMATAN"), make("MDESA"), make("MDESAALL"),
              make("provinsi"),  make("kabupaten"),  make("kecamatan"),  make("desa")};
    regions::linkCascade(tables);
    tables.MDESAALL->open();
  }
};

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir(app.applicationDirPath()).filePath(QStringLiteral("../bin/data"));
  qint64 bytes = 0;
  auto readAll = [&] {
    bytes = 0;
    for (const regions::FileLayout &l : regions::fileLayouts()) {
      QFile f(QDir(folder).filePath(l.file));
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing %s: build the program first (region_data)\n", qPrintable(f.fileName()));
        std::exit(1);
      }
      bytes += f.readAll().size();
    }
  };
  const int runs = 7;
  std::vector<double> raw, load;
  readAll(); // warm the page cache for both sides
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    readAll();
    raw.push_back(t.nsecsElapsed() / 1e6);
    Set set; // made outside the timing: the data module creates its tables empty
    t.restart();
    regions::loadRegionFiles(set.tables, folder);
    load.push_back(t.nsecsElapsed() / 1e6);
  }
  const double r = median(raw), l = median(load);
  std::printf("region tables from 8 files (%.1f MB)     %7.1f ms  %6.2fx reading the bytes (%.1f ms)  limit 300 ms: %s\n",
              bytes / 1e6, l, l / r, r, l <= 300 ? "met" : "MISSED");
  return 0;
}

// Build step: writes the region files that live beside the executable (folder `data`) from the
// region lists of the repository.
//
//   wilayahgen <folder of provinsi.csv ...> <output folder>
#include "dataservices/regionfiles.h"
#include "db/errors.h"

#include <cstdio>

int main(int argc, char *argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wilayahgen <csv folder> <output folder>\n");
    return 2;
  }
  try {
    regions::writeRegionFiles(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const db::DbError &e) {
    std::fprintf(stderr, "wilayahgen: %s\n", e.what());
    return 1;
  }
  return 0;
}

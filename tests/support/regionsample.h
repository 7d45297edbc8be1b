// Region files of a few villages for tests that run the whole master-data step (it reads the
// region files first and stops without them).
#pragma once
#include <QString>

// Writes the files into `folder` (made when missing) and returns it.
QString writeSampleRegionFiles(const QString &folder);

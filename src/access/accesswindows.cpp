/*
 * Registers the three access windows in the window registry under their class names, each one
 * calling its window's open function.
 */
#include "access/accesswindows.h"

#include "access/Uhakakses.h"
#include "access/Ulapakseskas.h"
#include "access/Urekakses.h"
#include "dataservices/windowregistry.h"

void registerAccessWindows() {
  windows::registerWindow(QStringLiteral("TFHakAkses"), [] { openAccessRights(); });
  windows::registerWindow(QStringLiteral("TFREKAKSES"), [] { openAccountAccess(); });
  windows::registerWindow(QStringLiteral("TFLAPAKSESKAS"), [] { openCashReportAccess(); });
}

/*
 * Binds the stock windows to their registry keys. PL and OS open through the transaction-window
 * hook, and TFBLOKASI and TFRAK open as plain commands that take no arguments.
 */
#include "stock/stockwindows.h"

#include "dataservices/windowregistry.h"
#include "stock/UBSTOKLOKASI.h"
#include "stock/UMutasiLokasi.h"
#include "stock/UOPNAMESTOK.h"
#include "stock/upeletakan.h"

void registerStockWindows() {
  windows::registerTransactionWindow(QStringLiteral("PL"), &openStockTransfer);
  windows::registerTransactionWindow(QStringLiteral("OS"), &openStockOpname);
  windows::registerWindow(QStringLiteral("TFBLOKASI"), [] { openStockPerLocation(); });
  windows::registerWindow(QStringLiteral("TFRAK"), [] { openRackPlacement(); });
}

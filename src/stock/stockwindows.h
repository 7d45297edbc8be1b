// The stock windows in the one window registry: transfers (PL) and stock counts (OS) for the
// start page and the transaction lists, stock per location (TFBLOKASI) and rack placement (TFRAK)
// for the main window's commands.
#pragma once

void registerStockWindows();

// The access windows in the one window registry: the templates and operators (TFHakAkses), the
// accounts per operator (TFREKAKSES) and the cash reports' accounts per operator (TFLAPAKSESKAS),
// for the main window's commands.
#pragma once

void registerAccessWindows();

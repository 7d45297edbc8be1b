// The preparation after login: the data module is created, becomes the first tab of the main
// window (without a close button), is pointed at the server the login used, loads the operator's
// own row, and runs the start page's setting, dashboard and master-data steps.
#pragma once
#include <functional>

class TDM;
class TFLogin;

namespace startup {

// `outcome`: TFLogin::OperatorAdmitted (the operator's row is DATALOGIN's current one) or
// TFLogin::DeveloperAdmitted.
void prepareAfterLogin(const TFLogin &login, int outcome);

// Runs right after the data module is created, before its steps: the place where windows of
// other folders register their openers with it (registerEditor, registerTransactionWindow, its
// menu step).
void onDataModuleCreated(std::function<void(TDM &)> setup);
void clearDataModuleSetups(); // tests

} // namespace startup

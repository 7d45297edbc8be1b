#include "start/preparation.h"

#include "dataservices/udm.h"
#include "start/ulogin.h"
#include "ui/guard.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

namespace startup {
namespace {

std::vector<std::function<void(TDM &)>> &setups() {
  static std::vector<std::function<void(TDM &)>> list;
  return list;
}

} // namespace

void onDataModuleCreated(std::function<void(TDM &)> setup) { setups().push_back(std::move(setup)); }
void clearDataModuleSetups() { setups().clear(); }

void prepareAfterLogin(const TFLogin &login, int outcome) {
  // The data module, the start page as the first tab, which cannot be closed by its tab. The
  // start page's tool bar is created disabled: it waits for the master-data step.
  auto *dm = new TDM;
  for (const auto &setup : setups())
    setup(*dm);
  dm->setTabCaptionHandler([](QWidget *child, const QString &text) {
    if (ui::TabHost *host = ui::tabHost())
      host->setCaption(child, text);
  });
  if (ui::TabHost *host = ui::tabHost()) {
    host->attachTab(dm);
    host->setClosable(dm, false);
  }
  // The server the login used: host, port and database, and its account when the chosen
  // server names one (else the module keeps its own). The new module is not connected yet.
  db::ConnectionSettings s = dm->server.settings();
  const db::ConnectionSettings &used = login.SERVER.settings();
  s.host = used.host;
  s.port = used.port;
  s.moreServers = used.moreServers; // the node the login reached comes first
  s.database = used.database;
  if (login.serverNamesAccount()) {
    s.user = used.user;
    s.password = used.password;
  }
  dm->server.setSettings(s);

  // The operator's own row. Its name is set before the first connection, whose one-time step
  // already asks for the operator's roles.
  dm->DOPERATOR.setParam(QStringLiteral("OPR"),
                         outcome == TFLogin::OperatorAdmitted
                             ? login.DATALOGIN.value(QStringLiteral("NAMAUSER")).toString()
                             : QStringLiteral("DEVELOPER"));
  ui::guard([dm] { dm->server.connect(); }); // its errors go through the module's error rule
  try {
    dm->DOPERATOR.open();
  } catch (...) {
    dm->showInfo(QStringLiteral("NAMAUSER"));
  }
  // The datasets kept open, read from the login's server (never from the built-in one).
  ui::guard([dm] { dm->load(); });

  // The start page's preparation steps: the item attribute lists, the dashboard for
  // administrators and the developer, then the master data.
  ui::guard([dm] { dm->settingStep(); });
  const QString type = ui::StatusLine::instance().text(2);
  if (type.compare(QLatin1String("Administrator"), Qt::CaseInsensitive) == 0 ||
      type.compare(QLatin1String("DEVELOPER"), Qt::CaseInsensitive) == 0)
    ui::guard([dm] { dm->dashboardStep(); });
  ui::guard([dm] { dm->masterDataStep(); });
}

} // namespace startup

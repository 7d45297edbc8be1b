// The data module: creation, loading and closing.
#include "dataservices/udm.h"

#include "common/datasethelpers.h"
#include "dataservices/operatorpasswords.h"
#include "ui/guard.h"
#include "ui/prompts.h"

#include <QCloseEvent>

namespace {
TDM *g_dm = nullptr;
}

TDM *DM() {
  return g_dm;
}

TDM::TDM(QWidget *parent)
    : QWidget(parent), server(this), uSQL(&server, QStringLiteral("uSQL"), QString(), this),
      bantu(&server, QStringLiteral("bantu"), QString(), this), Timer1(this),
      DOPERATOR(&server, QStringLiteral("DOPERATOR"),
                operators::select(QStringLiteral("where namauser=:OPR")), this),
      DATALOGIN(&server, QStringLiteral("DATALOGIN"), operators::select(), this),
      HARGA(&server, QStringLiteral("HARGA"), QStringLiteral("Select * from harga"), this),
      // The codes never leave the server: it answers 1 (right), 0 (wrong) or NULL (no such code).
      oprkey(&server, QStringLiteral("oprkey"),
             QStringLiteral("select cek_kode(:ID, :KATA) as hasil"), this) {
  setObjectName(QStringLiteral("DM"));
  setWindowTitle(QStringLiteral("Menu Utama"));
  server.setObjectName(QStringLiteral("server"));
  Timer1.setObjectName(QStringLiteral("Timer1"));
  g_dm = this;

  server.setSettings(builtInSettings());
  server.setErrorHook([this](const db::DbError &e) { return serverError(e); });
  connectStatus();

  uSQL.setPingBeforeExecute(true);
  DATALOGIN.setUpdateTable(QStringLiteral("operator"));
  operators::useStatements(DATALOGIN);
  DATALOGIN.setCachedUpdates(true);
  createSharedDatasets(); // master data, transaction lists, accounts, regions
  createStartPage();      // the window "Menu Utama" with its pages

  installFieldFormatter();
  setDatasetHelperMessages(&ui::showMessage);
  ui::installDatasetErrorReporting();

  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    if (server.connected())
      Timer1.stop(); // it runs only while the connection is down
  });
  Timer1.start();
}

TDM::~TDM() {
  if (g_dm == this)
    g_dm = nullptr;
}

db::Dataset *TDM::dataset(const QString &name) const {
  const auto children = findChildren<db::Dataset *>(name, Qt::FindDirectChildrenOnly);
  return children.isEmpty() ? nullptr : children.first();
}

void TDM::load() {
  for (db::Dataset *ds : m_openAtLoad)
    ds->open();
}

bool TDM::closeQuery() {
  QString error;
  try {
    server.connectUntilConnected();
    // Until this computer's code is known, EPC still holds the settings' code, which belongs to
    // another workstation: its working rows are not this program's to remove.
    if (m_workstationKnown) {
      db::Command clean(&server, QStringLiteral("hapustemp"),
                        QStringLiteral("delete from temptrans where oleh = :kdpc"));
      clean.setParam(QStringLiteral("kdpc"), workstationCode());
      clean.execute();
    }
    server.disconnect();
    return true;
  } catch (const db::Abort &a) {
    error = a.reason().isEmpty() ? QString::fromUtf8(a.what()) : a.reason();
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  }
  return ui::confirm(QStringLiteral("Kesalahan :") + u'\n' + error + QStringLiteral("\n\n") +
                         QStringLiteral("Paksa Tutup?"),
                     QString(), ui::Answer::No);
}

void TDM::closeEvent(QCloseEvent *event) {
  bool close = false;
  ui::guard([&] { close = closeQuery(); });
  if (close)
    event->accept();
  else
    event->ignore();
}

// The start page's work: the three preparation steps start-up runs after login, the workstation,
// and the big buttons.
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"

#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/statusline.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

QString TDM::regionFolder;

QDate TDM::reportDate() const {
  return TGLLAP->date();
}

void TDM::settingStep() {
  fillItemAttributeLists();
}

void TDM::showDashboardPreview(QWidget *preview) {
  delete m_dashboardPreview;
  m_dashboardPreview = preview;
  if (auto *frame = qobject_cast<QFrame *>(P1))
    frame->setFrameShape(preview ? QFrame::StyledPanel : QFrame::NoFrame);
  if (!preview)
    return;
  preview->setParent(P1);
  preview->setWindowFlags(Qt::Widget); // borderless, inside the panel
  P1->layout()->addWidget(preview);
  preview->show();
}

void TDM::masterDataStep() {
  // Without the region tables the program cannot work, and the operator's menus would not be
  // built: after the message (which says how to restore the files) the program ends.
  try {
    loadRegionData(regionFolder);
  } catch (const db::Abort &) {
    endProgram();
    throw;
  }
  server.connectUntilConnected();
  if (menuStep)
    ui::guard(menuStep); // whatever happens to the menus, the step goes on
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  applyPageRights(true);

  showStatus(QStringLiteral("Menyiapkan Master Data"));
  for (db::Dataset *ds : masterDataPreparationOrder())
    prepareDataset(*ds);
  chooseOperatorCashAccounts();
  if (!identifyWorkstation())
    return; // the program ends

  showStatus(QStringLiteral("Selesai"));
  tbutama->setEnabled(true);
  if (QWidget *main = window(); main != this)
    main->setEnabled(true);
}

// This computer's workstation code: the `klien` row carrying its name (status panel 3), or the
// one the operator picks on the master data editor's workstation page. The developer always
// works as K00. False when the server does not know the code: the program ends.
bool TDM::identifyWorkstation() {
  const QString computer = ui::StatusLine::instance().text(3);
  prepareDataset(*KLIEN);
  if (KLIEN->locate(QStringLiteral("NAMA"), computer)) {
    EPC->setText(KLIEN->value(QStringLiteral("KLIEN")).toString());
  } else if (m_editor) {
    if (m_editor(*KLIEN)) {
      if (KLIEN->isEditing())
        KLIEN->post();
      EPC->setText(KLIEN->value(QStringLiteral("KLIEN")).toString());
    } else if (KLIEN->isEditing()) {
      KLIEN->cancel();
    }
  }

  PC.close();
  PC.setParam(QStringLiteral("KLIEN"), isDeveloper() ? QStringLiteral("K00") : EPC->text());
  prepareDataset(PC);
  if (PC.isEmpty()) {
    ui::showMessage(QStringLiteral("Klien PC tidak di kenali server"));
    endProgram();
    return false;
  }
  setWorkstationCode(PC.value(QStringLiteral("Klien")).toString());
  return true;
}

void TDM::endProgram() {
  if (QWidget *main = window(); main != this)
    main->close();
}

void TDM::registerWindow(const QString &name, WindowOpener opener) {
  windows::registerWindow(name, std::move(opener));
}

void TDM::notAvailable(const QString &title) {
  showStatus(title + QStringLiteral(" belum tersedia"));
}

void TDM::tbutamaClick(QToolButton *button) {
  static const char *const codes[] = {nullptr, "PB", "PJ", "PP", nullptr, "KK", "PL"};
  const int tag = button->property("tag").toInt();
  if (tag == 4) { // the receivables recap
    if (const WindowOpener open = windows::window(QStringLiteral("TFREKAPHP")))
      return open();
    return notAvailable(button->text());
  }
  if (tag < 1 || tag > 6)
    return;
  const QString code = QString::fromLatin1(codes[tag]);
  if (const TransactionOpener open = windows::transactionWindow(code))
    return open(code, QVariant()); // a new transaction
  notAvailable(button->text());
}

void TDM::ToolButton1Click() {
  if (!ui::confirm(QStringLiteral("Menutup Aplikasi, Yakin?"), QString(), ui::Answer::Yes))
    return;
  if (window() != this)
    endProgram();
  else
    close();
}

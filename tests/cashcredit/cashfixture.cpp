/*
 * Implements the cash test fixture: a fresh demo database with a logged-in module, switching
 * operators on that module, and opening the cash, credit and settlement windows as shown, active
 * windows with focus in their first field. Vouchers and direct credits are posted straight through
 * the server procedures in one SQL script, and their numbers are returned. closeWindows sets each
 * open window's closeMarker before closing it, then runs the deferred deletions so the windows are
 * gone before the next step.
 */
#include "cashfixture.h"

#include "cashcredit/UHP.h"
#include "cashcredit/UKHP.h"
#include "cashcredit/UKas.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketwindow.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"

#include <QApplication>

void CashFixture::start(const QString &operatorName, const QString &type) {
  params = testdb::freshDemo();
  // The list names the module datasets that are opened with the login.
  dm = loggedInModule(params, operatorName, type,
                      {"DATAKODE", "REKENING", "REKKAS", "REKKASOPR", "REKHUTANG", "REKPIUTANG",
                       "KONTAK", "PEGAWAI", "SUPPLIER", "CUSTOMER"});
}

void CashFixture::login(const QString &operatorName, const QString &type) {
  logIn(*dm, operatorName, type);
  // After each login, so the module's cash accounts follow the operator now logged in.
  dm->chooseOperatorCashAccounts();
}

void CashFixture::closeWindows() {
  // Only visible cash, credit and settlement windows are closed; other top-level widgets stay.
  for (QWidget *w : QApplication::topLevelWidgets()) {
    TicketWindowHelper *helper = nullptr;
    if (auto *cash = qobject_cast<TFTKas *>(w))
      helper = &cash->ticketHelper();
    else if (auto *credit = qobject_cast<TFKHP *>(w))
      helper = &credit->ticketHelper();
    else if (auto *settlement = qobject_cast<TFTHP *>(w))
      helper = &settlement->ticketHelper();
    if (helper && w->isVisible()) {
      // The marker is set before close, so the close does not ask.
      helper->closeMarker = true;
      w->close();
    }
  }
  // Windows deleted later are destroyed now, so the next test never meets a half-closed window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CashFixture::finish() {
  closeWindows();
  windows::clear();
  // The registry is cleared before the module is destroyed.
  dm.reset();
}

TFTKas *CashFixture::voucher(const QString &code, const QVariant &number) {
  // The prepare call may return null; the caller checks it.
  TFTKas *w = prepareCashEntry(code, number);
  if (w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->ENOBUKTI->setFocus(Qt::OtherFocusReason);
    // Lets the show, activation and focus settle before the test types.
    QCoreApplication::processEvents();
  }
  return w;
}

TFKHP *CashFixture::credit(const QString &code, const QVariant &number) {
  TFKHP *w = prepareCreditEntry(code, number);
  if (w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->eidkontak->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
  }
  return w;
}

TFTHP *CashFixture::settlement(const QString &code, const QVariant &number) {
  TFTHP *w = prepareSettlementEntry(code, number);
  if (w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->Tanggal->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
  }
  return w;
}

QString CashFixture::postedCredit(const QString &code, int contact, double amount,
                                  const QString &account) {
  // One script: callkas opens a working row whose number lands in @h, the row is filled, postkas
  // posts it, the working row is deleted, and @h is selected. The amount is written with two
  // decimals, so 1500 becomes "1500.00".
  const QString sql =
      QStringLiteral("call callkas(null, 'K09', '%1', 'SITI', @h);\n"
                     "set @id = (select id from temptrans where notrans = @h);\n"
                     "update temptrans set idkontak = %2, kredit = %3, rek_kredit = '%4', "
                     "tempo = curdate() + interval 30 day where id = @id;\n"
                     "call postkas(@h);\ndelete from temptrans where id = @id;\nselect @h;")
          .arg(code)
          .arg(contact)
          .arg(amount, 0, 'f', 2)
          .arg(account);
  // The last output line holds the selected number.
  return testdb::admin(params, sql).trimmed().split(u'\n').last().trimmed();
}

QString CashFixture::postedVoucher(const QString &code, const QString &cashAccount,
                                   const QList<QPair<QString, double>> &lines) {
  QString sql = QStringLiteral("call callkas(null, 'K09', '%1', 'SITI', @h);\n"
                               "set @id = (select id from temptrans where notrans = @h);\n"
                               "update temptrans set rek_kas = '%2' where id = @id;\n")
                    .arg(code, cashAccount);
  // Each line gets an id one above the highest in kas and tempkas together, so it clashes with
  // neither table. 75000 is written as "75000.00".
  for (const auto &[account, amount] : lines)
    sql += QStringLiteral("insert into tempkas (id, idtrans, rek, nilai, dibayar, tipe) "
                          "select ifnull(max(id), 0) + 1, @id, '%1', %2, 1, 'KAS' from "
                          "(select id from kas union all select id from tempkas) x;\n")
               .arg(account)
               .arg(amount, 0, 'f', 2);
  sql += QStringLiteral("call postkas(@h);\ndelete from temptrans where id = @id;\nselect @h;");
  return testdb::admin(params, sql).trimmed().split(u'\n').last().trimmed();
}

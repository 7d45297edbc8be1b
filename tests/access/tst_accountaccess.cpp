/*
 * Tests the two windows that grant cash and bank accounts to operators: one per operator, voucher
 * type and subtype, and one per operator and cash report. The window buttons add or remove grants
 * one at a time or all at once, and the results are read back from the rekeningakses and
 * laporanakseskas tables. The cash accounts are the rekening codes with a subclassification from
 * 110 up to 129. Each test runs on a fresh fixture.
 */
#include "accessfixture.h"
#include "loggedin.h"
#include "scriptedprompts.h"

#include "access/Ulapakseskas.h"
#include "access/Urekakses.h"
#include "db/dataset.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The cash and bank accounts granted to operators, for their vouchers and for the cash reports.
class TestAccountAccess : public QObject {
  Q_OBJECT
  AccessFixture f;

  // Comma-joined codes in code order. Tests split it to get both the accounts themselves and how
  // many the windows should offer.
  QString cashAccounts() const {
    return f.admin(QStringLiteral("select group_concat(kode order by kode) from rekening where "
                                  "nosubklasifikasi >= 110 and nosubklasifikasi < 130"));
  }
  // One tab-separated row per grant matching the clause; a NULL akses shows as "-".
  QString grants(const QString &where) const {
    return f.admin(QStringLiteral("select namauser, tipe, subtype, norek, coalesce(akses, '-') "
                                  "from rekeningakses where %1 order by 1, 2, 3, 4")
                       .arg(where));
  }
  // qFatal ends the whole run if the window is not the expected type. Subtype KAS is the only one
  // these tests use.
  TFREKAKSES *accountAccess(const QString &user, const QString &type) {
    auto *w = qobject_cast<TFREKAKSES *>(f.open(QStringLiteral("TFREKAKSES")));
    if (!w)
      qFatal("no account access window");
    w->cbUSER->setCurrentText(user);
    w->cbTIPE->setCurrentText(type);
    w->cbSUBTIPE->setCurrentText(QStringLiteral("KAS"));
    return w;
  }
  // The report is chosen by the item data that holds its id, not by its text.
  TFLAPAKSESKAS *reportAccess(const QString &user, int report) {
    auto *w = qobject_cast<TFLAPAKSESKAS *>(f.open(QStringLiteral("TFLAPAKSESKAS")));
    if (!w)
      qFatal("no cash report access window");
    w->EUSER->setCurrentText(user);
    w->ELAPORAN->setCurrentIndex(w->ELAPORAN->findData(report));
    return w;
  }
  // One row: the granted accounts, the lowest akses and the lowest setting. With no grants all
  // three come back NULL.
  QString reportGrants(const QString &user, int report) const {
    return f.admin(QStringLiteral("select group_concat(rek order by rek), min(akses), min(setting) "
                                  "from laporanakseskas where namauser = '%1' and idlaporan = %2")
                       .arg(user)
                       .arg(report));
  }

private Q_SLOTS:
  void init() { f.start(); }
  void cleanup() { f.finish(); }

  void aGrantedAccountIsTheOneHerVouchersOffer() {
    ScriptedPrompts prompts;
    // Her grants are deleted first, so the window opens with an empty list.
    f.admin(QStringLiteral("delete from rekeningakses where namauser = 'RINA'"));
    // The second cash account is taken, so the demo data needs at least two.
    const QString account = cashAccounts().split(u',').at(1);
    TFREKAKSES *w = accountAccess(QStringLiteral("RINA"), QStringLiteral("KAS KELUAR"));
    QCOMPARE(w->AKSES->rowCount(), 0);
    QVERIFY(w->REK->locate(QStringLiteral("KODE"), account));
    // The account row is focused so that bt1 grants that account.
    w->GREKView->setFocusedRecord(w->REK->currentRow());
    w->bt1->click();
    w->bt1->click(); // granted already: nothing more
    // A single grant, and with no akses set it shows as "-".
    QCOMPARE(grants(QStringLiteral("namauser = 'RINA'")),
             QStringLiteral("RINA\tKAS KELUAR\tKAS\t%1\t-").arg(account));
    QVERIFY(prompts.texts().isEmpty());
    // Her cash accounts, as her cash vouchers list them.
    logIn(*f.dm, QStringLiteral("RINA"), QStringLiteral("Kasir Penjualan"));
    // Once she is logged in, REKKASOPR lists only the one granted account.
    db::Dataset *own = f.dm->REKKASOPR;
    own->open();
    QCOMPARE(own->rowCount(), 1);
    QCOMPARE(own->value(QStringLiteral("KODE")).toString(), account);
  }

  void everyAccountOfTheTypeAndNoMore() {
    TFREKAKSES *w = accountAccess(QStringLiteral("AGUS"), QStringLiteral("KAS MASUK"));
    // Only one subtype is offered, and REK lists exactly the cash accounts.
    QCOMPARE(w->cbSUBTIPE->count(), 1);
    const QStringList accounts = cashAccounts().split(u',');
    QCOMPARE(w->REK->rowCount(), accounts.size());
    w->bt3->click();
    w->bt3->click(); // a second "<<" makes no second grant
    // "<<" grants every cash account with akses 1; min and max both 1 show that none differ.
    QCOMPARE(f.admin(QStringLiteral("select group_concat(norek order by norek), min(akses), "
                                    "max(akses) from rekeningakses where namauser = 'AGUS' and "
                                    "tipe = 'KAS MASUK' and subtype = 'KAS'")),
             accounts.join(u',') + QStringLiteral("\t1\t1"));
  }

  void removingTakesOnlyTheGrantsShown() {
    // Grants of every other operator and type, to prove the removal leaves them alone.
    const QString others =
        grants(QStringLiteral("not (namauser = 'RINA' and tipe = 'KAS KELUAR')"));
    TFREKAKSES *w = accountAccess(QStringLiteral("RINA"), QStringLiteral("KAS KELUAR"));
    QCOMPARE(w->AKSES->rowCount(), 1);
    // bt4 empties the list shown; bt2 then finds nothing to take, and the server keeps only the
    // other grants.
    w->bt4->click();
    QCOMPARE(w->AKSES->rowCount(), 0);
    w->bt4->click(); // nothing left to remove
    w->bt2->click();
    QCOMPARE(grants(QStringLiteral("namauser = 'RINA' and tipe = 'KAS KELUAR'")), QString());
    QCOMPARE(grants(QStringLiteral("not (namauser = 'RINA' and tipe = 'KAS KELUAR')")), others);
    // ">" takes the current grant alone.
    w->cbTIPE->setCurrentText(QStringLiteral("KAS MASUK"));
    w->bt3->click();
    QVERIFY(w->AKSES->rowCount() > 1);
    const int granted = w->AKSES->rowCount();
    w->AKSES->first();
    w->bt2->click();
    QCOMPARE(f.admin(QStringLiteral("select count(*) from rekeningakses where namauser = 'RINA' "
                                    "and tipe = 'KAS MASUK'")),
             QString::number(granted - 1));
  }

  void cashReportGrantsPerOperatorAndReport() {
    ScriptedPrompts prompts;
    // The lowest and highest report ids, so the demo data needs two reports for them to differ.
    const int first = f.admin(QStringLiteral("select min(id) from laporan")).toInt();
    const int second = f.admin(QStringLiteral("select max(id) from laporan")).toInt();
    TFLAPAKSESKAS *w = reportAccess(QStringLiteral("AGUS"), first);
    // Every operator can be chosen, not only the one logged in.
    QCOMPARE(w->EUSER->count(), f.admin(QStringLiteral("select count(*) from operator")).toInt());
    // The admin output writes line breaks as "\n", so they are turned back into newlines before
    // comparing.
    QCOMPARE(w->EISI->toPlainText(),
             f.admin(QStringLiteral("select isi from laporan where id = %1").arg(first))
                 .replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    QVERIFY(w->EISI->isReadOnly());
    w->bt3->click();
    w->bt3->click(); // no second grant for an account
    const QString all = cashAccounts() + QStringLiteral("\t1\t1");
    QCOMPARE(reportGrants(QStringLiteral("AGUS"), first), all);
    // Another report: its own grants, none yet.
    w->ELAPORAN->setCurrentIndex(w->ELAPORAN->findData(second));
    QCOMPARE(w->AKSES->rowCount(), 0);
    w->bt3->click();
    // ">>" on the first report removes its grants alone.
    w->ELAPORAN->setCurrentIndex(w->ELAPORAN->findData(first));
    QCOMPARE(w->AKSES->rowCount(), cashAccounts().split(u',').size());
    w->bt4->click();
    // No grants left for that report, so the aggregate row is all NULL.
    QCOMPARE(reportGrants(QStringLiteral("AGUS"), first), QStringLiteral("NULL\tNULL\tNULL"));
    QCOMPARE(reportGrants(QStringLiteral("AGUS"), second), all);
    // Another operator sees his own (none).
    w->EUSER->setCurrentText(QStringLiteral("RINA"));
    w->ELAPORAN->setCurrentIndex(w->ELAPORAN->findData(second));
    QCOMPARE(w->AKSES->rowCount(), 0);
    QVERIFY(prompts.texts().isEmpty());
  }
};

QTEST_MAIN(TestAccountAccess)
#include "tst_accountaccess.moc"

#include "regionsample.h"
#include "scriptedprompts.h"
#include "testdb.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "mainwindow/openers.h"
#include "masterdata/UBTransaksi.h"
#include "start/preparation.h"
#include "start/startup.h"
#include "start/ulogin.h"
#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QWidget *focused() {
  QWidget *w = QApplication::focusWidget();
  if (!w)
    qFatal("no control has the focus");
  return w;
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(focused(), key, modifiers);
}
void type(const QString &text) {
  for (const QChar c : text)
    QTest::keyClick(focused(), c.toLatin1());
}
// The control a focused widget belongs to (the text field inside a date or lookup edit is its
// edit's).
QString name(QWidget *w) {
  while (w && w->objectName().isEmpty())
    w = w->parentWidget();
  if (w && w->parentWidget() &&
      w->objectName() == w->parentWidget()->objectName() + QStringLiteral("Text"))
    w = w->parentWidget();
  return w ? w->objectName() : QString();
}

// The offscreen platform activates every window it shows, the lookups' lists too (a window
// system leaves a list that is shown without activation alone), and tells it later: the main
// window is made active again, with the focus where it was.
void backToTheMainWindow() {
  QCoreApplication::processEvents();
  if (QApplication::activeWindow() != FMAIN()) {
    FMAIN()->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == FMAIN());
  }
}

} // namespace

// The program as it starts: the login by keys, then a sale of three lines entered by keyboard
// alone and saved with F9; the books in the database agree.
class TestSale : public QObject {
  Q_OBJECT
  testdb::Params m_db;
  QTemporaryDir m_dir;
  std::unique_ptr<startup::Startup> m_start;

  QString q(const QString &sql) { return testdb::admin(m_db, sql).trimmed(); }

private Q_SLOTS:
  void initTestCase() {
    startup::prepareApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_db = testdb::freshDemo();
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
    // The program's own files in a folder of this test.
    TFLogin::connectionFile = m_dir.filePath(QStringLiteral("connection.ini"));
    TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
    QFile ini(TFLogin::connectionFile);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[SERVER]\nNAME=%1\nPORT=%2\nDATABASE=%3\nUSER=%4\nPASSWORD=%5\n")
                  .arg(m_db.host)
                  .arg(m_db.port)
                  .arg(m_db.database, m_db.user, m_db.password)
                  .toUtf8());
    ini.close();
    // As the program entry wires the windows.
    mainwindow::registerTransactionListOpener(
        [](const mainwindow::TransactionListRequest &r) -> QWidget * {
          return r.dataset ? openTransactionList(*r.dataset, r.title)
                           : openTransactionListByCode(r.code, r.title);
        });
    startup::onDataModuleCreated([](TDM &dm) {
      dm.menuStep = [] {
        if (TFMAIN *main = FMAIN())
          main->refreshMenus();
      };
      registerTradeWindows(dm);
    });
  }

  void cleanupTestCase() {
    m_start.reset();
    delete FMAIN();
    delete DM();
    startup::clearDataModuleSetups();
    mainwindow::clearOpeners();
  }

  void aSaleOfThreeLinesByKeyboard() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); }); // none is expected
    m_start = std::make_unique<startup::Startup>([] { return new TFMAIN; });
    m_start->begin();
    TFLogin *login = m_start->login();
    QTimer::singleShot(0, login, [login] {
      QTest::keyClicks(login->EUSER, QStringLiteral("SITI"));
      QTest::keyClick(login->EUSER, Qt::Key_Return);
      QTest::keyClicks(login->EPASS, QStringLiteral("siti123"));
      QTest::keyClick(login->EPASS, Qt::Key_Return);
    });
    QCOMPARE(m_start->waitForLogin(), int(TFLogin::OperatorAdmitted));
    m_start->admit();
    m_start->finish();
    TDM *dm = DM();
    QVERIFY(dm);
    FMAIN()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FMAIN()));
    QCOMPARE(dm->workstationCode(), QStringLiteral("K01"));
    const double stock1 = q("select stok from stok where idlokasi = 1 and idbarang = 1").toDouble();
    const double stock4 = q("select stok from stok where idlokasi = 1 and idbarang = 4").toDouble();
    const double stock6 = q("select stok from stok where idlokasi = 1 and idbarang = 6").toDouble();

    // The menu's sales list, and in it "Baru" (F2): a new sale.
    FMAIN()->menuItem(QStringLiteral("ActJual1"))->trigger();
    auto *list = qobject_cast<TFBTRANSAKSI *>(FMAIN()->TabMDI->currentWindow());
    QVERIFY(list);
    QCOMPARE(name(focused()), QStringLiteral("cxGrid1Table")); // F2 acts at once
    press(Qt::Key_F2);
    auto *w = qobject_cast<TFTtrans2 *>(FMAIN()->TabMDI->currentWindow());
    QVERIFY(w);
    const QString ticket = w->ticket();
    QTRY_COMPARE(name(focused()), QStringLiteral("ETANGGAL"));

    // The header, field after field.
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("ENobukti"));
    type(QStringLiteral("NOTA-77"));
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("ENOTASALES"));
    press(Qt::Key_Down); // TOKO (KONTAN)
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("EJHARGA"));
    type(QStringLiteral("Eceran"));
    press(Qt::Key_Return); // picks from the list
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("eKONTAK"));
    type(QStringLiteral("maju jaya"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("ePEGAWAI"));
    type(QStringLiteral("P001"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("ELOKASI"));
    type(QStringLiteral("TOKO"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(name(focused()), QStringLiteral("ePENGIRIM"));
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the delivery date stays open
    QCOMPARE(name(focused()), QStringLiteral("ETEMPO"));
    type(QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyyyy")));
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the points' due date stays open
    backToTheMainWindow();
    QCOMPARE(name(focused()), QStringLiteral("cxGrid1Table"));
    db::Dataset &header = *w->Transaksi;
    QCOMPARE(header.value(QStringLiteral("NOTASALES")).toInt(), 0);
    QCOMPARE(header.value(QStringLiteral("JHARGA")).toString(), QStringLiteral("JUAL1"));
    QCOMPARE(header.value(QStringLiteral("IDKONTAK")).toInt(), 40);
    QCOMPARE(header.value(QStringLiteral("IDPEGAWAI")).toInt(), 2);
    QCOMPARE(header.value(QStringLiteral("IDLOKASI")).toInt(), 1);

    // Three lines: code, Enter, quantity, and down to the next line; F9 saves from the lines.
    QTRY_COMPARE(w->Detail->rowCount(), 1);
    const QList<QPair<QString, QString>> lines{{"sp0001", "2"}, {"sp0004", "3"}, {"SP0006", "1"}};
    for (int i = 0; i < lines.size(); ++i) {
      type(lines[i].first);
      press(Qt::Key_Return);
      type(lines[i].second);
      if (i + 1 < lines.size())
        press(Qt::Key_Down);
    }
    prompts.answer(ui::Answer::No); // no next ticket
    press(Qt::Key_F9);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    QCOMPARE(modal.dialogs(), QStringList());

    // The books: stock out at the shop, the whole sale on credit, a balanced journal.
    QCOMPARE(q("select stok from stok where idlokasi = 1 and idbarang = 1").toDouble(), stock1 - 2);
    QCOMPARE(q("select stok from stok where idlokasi = 1 and idbarang = 4").toDouble(), stock4 - 3);
    QCOMPARE(q("select stok from stok where idlokasi = 1 and idbarang = 6").toDouble(), stock6 - 1);
    const QString total = QStringLiteral("%1.00").arg(2 * 43400 + 3 * 42400 + 43600);
    QCOMPARE(q(QStringLiteral("select concat(t.nobukti, '/', t.nilaitotal, '/', k.kredit, '/', "
                              "k.saldo, '/', date(k.tempo)) "
                              "from tr t join trkredit k on k.id = t.id where t.notrans = '%1'")
                   .arg(ticket)),
             QStringLiteral("NOTA-77/%1/%1/%1/%2")
                 .arg(total, QDate::currentDate().addDays(30).toString(Qt::ISODate)));
    QCOMPARE(
        q(QStringLiteral(
              "select concat(sum(debit), '/', sum(kredit)) from j join tr t on t.id = j.idtrans "
              "where t.notrans = '%1'")
              .arg(ticket))
            .section(u'/', 0, 0),
        q(QStringLiteral(
              "select sum(kredit) from j join tr t on t.id = j.idtrans where t.notrans = '%1'")
              .arg(ticket)));
    QCOMPARE(q(QStringLiteral("select j.debit from j join tr t on t.id = j.idtrans where t.notrans "
                              "= '%1' and j.rek = '130.01'")
                   .arg(ticket)),
             total);
    QCOMPARE(
        q(QStringLiteral(
              "select count(*) from trd d join tr t on t.id = d.idtrans where t.notrans = '%1'")
              .arg(ticket)),
        QStringLiteral("3"));
    // The window is gone with its working row; the list is there again.
    QTRY_COMPARE(FMAIN()->TabMDI->count(), 2);
    QCOMPARE(FMAIN()->TabMDI->currentWindow(), list);
    QCOMPARE(q(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
  }
};

QTEST_MAIN(TestSale)
#include "tst_sale.moc"

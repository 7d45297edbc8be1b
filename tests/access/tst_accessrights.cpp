/*
 * Exercises the access-rights window, where menu entries and reports are set per operator type and
 * operators are edited in their own dialog. Every change is made in the window's cached datasets
 * and reaches the server only when the window's bt1 button (Simpan) is pressed. The small helpers
 * pick a page and a type, focus grid rows, and drive the operator dialog through a ScriptedModal
 * that runs in place of its modal loop. Each test gets a fresh fixture from init and cleanup.
 * Results are read back as text through the fixture's admin SQL connection.
 */
#include "accessfixture.h"
#include "loggedin.h"
#include "operatorlogin.h"
#include "regionsample.h"
#include "scriptedprompts.h"

#include "access/UPass.h"
#include "access/Uhakakses.h"
#include "db/dataset.h"
#include "mainwindow/Umain.h"
#include "masterdata/UEDATA.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The templates of menus and reports per operator type, and the operators with their dialog.
class TestAccessRights : public QObject {
  Q_OBJECT
  AccessFixture f;
  // Holds the settings file and the sample region files for the whole run, because initTestCase
  // points static paths of the program into it.
  QTemporaryDir m_dir;

  // Shows the page first and then sets the type by its text. The text need not be a listed type:
  // the new-type test passes a name that has no rows yet.
  static void choose(TFHakAkses &w, const QString &name, QWidget *page) {
    w.PAGE1->setCurrentWidget(page);
    w.CBMTemplate->setCurrentText(name);
  }
  // Focuses the catalogue row of a menu entry (a data row of the grouped grid).
  static void focusMenuEntry(TFHakAkses &w, const QString &code) {
    // QVERIFY in a void helper returns from the helper only. The failure is recorded, but the
    // calling test goes on.
    QVERIFY(w.MENU->locate(QStringLiteral("KODE"), code));
    // Moves the grid's focus to the dataset's current row, so the "<" button (btTAMBAH1) acts on
    // that catalogue entry.
    w.GMenu->setFocusedRecord(w.MENU->currentRow());
  }
  // Returns the first row of the given kind, or -1 when the view has none.
  static int firstRowOfKind(const ui::GridView *view, ui::GridView::RowKind kind) {
    for (int row = 0; row < view->rowCount(); ++row)
      if (view->rowKind(row) == kind)
        return row;
    return -1;
  }
  // Snapshot of both template tables and the operator table as one text, for before/after
  // comparisons that prove nothing was written. The password is read as hex so its bytes compare
  // as text.
  QString templates() const {
    return f.admin(QStringLiteral(
        "select namatemplate, kodemenu, tampil from menutemplate order by 1, 2; "
        "select namatemplate, idlaporan, tampil from laporantemplate order by 1, 2; "
        "select namauser, hex(katakunci), tipe, aktif, edl, settingdata from operator order by 1"));
  }
  // Returns the stored TAMPIL of one template row, or an empty string when no such row is on the
  // server.
  QString menuRow(const QString &type, const QString &code) const {
    return f.admin(QStringLiteral("select tampil from menutemplate where namatemplate = '%1' and "
                                  "kodemenu = '%2'")
                       .arg(type, code));
  }
  // The operator dialog as the operator opens it from the list (Enter on his row), driven by
  // `fill`; then Simpan of the window.
  void editOperator(TFHakAkses &w, const QString &name, const std::function<void(TFpass &)> &fill,
                    bool save = true) {
    // The operator list lives on the TabTemplate page, so that page is shown before the key
    // reaches its table.
    w.PAGE1->setCurrentWidget(w.TabTemplate);
    // An empty name keeps the current row. The new-operator test relies on this to edit a row it
    // has just appended.
    if (!name.isEmpty()) {
      QVERIFY(w.DOPERATOR->locate(QStringLiteral("NAMAUSER"), name));
      w.Gopr->setFocusedRecord(w.DOPERATOR->currentRow());
    }
    // The callback returns the dialog's own result, so the list reacts to what the dialog decided.
    ScriptedModal modal([&](QDialog &d) {
      auto &dialog = static_cast<TFpass &>(d);
      fill(dialog);
      return dialog.result();
    });
    // Return on the operator table opens the dialog for the focused row.
    QTest::keyClick(w.cxOperator->table(), Qt::Key_Return);
    // Exactly one dialog, of the operator type, must have opened.
    QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("TFpass")});
    // With save false the window is left unsaved, so a test can check the server first or save by
    // another key.
    if (save)
      w.bt1->click();
  }

private Q_SLOTS:
  // Runs once before any test, so every window reads its settings and region files from the
  // temporary directory.
  void initTestCase() {
    TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
  }
  void init() { f.start(); }
  void cleanup() { f.finish(); }

  // f.open goes through the modal path, which the ScriptedModal intercepts. The test checks that
  // exactly one window of this type was opened.
  void theCommandOpensTheWindow() {
    ScriptedModal modal([](QDialog &d) {
      auto &w = static_cast<TFHakAkses &>(d);
      // The operators' page first; the type list holds the templates' names.
      return w.PAGE1->currentWidget() == w.TabTemplate && w.CBSERVER->isHidden() &&
                     w.templateNames().contains(QStringLiteral("Kasir Penjualan"))
                 ? int(QDialog::Accepted)
                 : int(QDialog::Rejected);
    });
    f.open(QStringLiteral("TFHakAkses"));
    QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("TFHakAkses")});
  }

  void anEntryHiddenForATypeLeavesItsOperatorsMenu() {
    {
      // The window lives in its own block so it is destroyed before the row is read back and the
      // fixture is closed.
      TFHakAkses w;
      choose(w, QStringLiteral("Kasir Penjualan"), w.tabmenu);
      QVERIFY(w.MTemplate->locate(QStringLiteral("KODEMENU"), QStringLiteral("kaskeluar2")));
      w.MTemplate->edit();
      w.MTemplate->setValue(QStringLiteral("TAMPIL"), 0);
      w.MTemplate->post();
      // post only changes the cached row; the server still holds 1 until bt1 is pressed.
      QCOMPARE(menuRow(QStringLiteral("Kasir Penjualan"), QStringLiteral("kaskeluar2")), "1");
      w.bt1->click();
      QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(menuRow(QStringLiteral("Kasir Penjualan"), QStringLiteral("kaskeluar2")), "0");
    f.finish(); // the program holds one data module: the cashier's comes with his login
    // Both checks log in with the cashier's password: the hidden entry is gone from her menu,
    // while another entry of the same type is still there.
    QVERIFY(logsIn(f.params, QStringLiteral("RINA"), QStringLiteral("rina123")));
    QVERIFY(!seesMenuItem(f.params, QStringLiteral("RINA"), QStringLiteral("Kasir Penjualan"),
                          QStringLiteral("kaskeluar2")));
    QVERIFY(seesMenuItem(f.params, QStringLiteral("RINA"), QStringLiteral("Kasir Penjualan"),
                         QStringLiteral("kasmasuk2")));
  }

  // Changes to the menu page, the report page and an operator flag, then Escape. The server must
  // be unchanged and no question may be asked.
  void closingWithoutSimpanChangesNothing() {
    ScriptedPrompts prompts;
    const QString before = templates();
    {
      TFHakAkses w;
      w.show();
      choose(w, QStringLiteral("Gudang"), w.tabmenu);
      w.btTAMBAH2->click(); // "<<": every entry
      choose(w, QStringLiteral("Gudang"), w.tabLaporan);
      w.btTAMBAH2->click();
      QVERIFY(w.DOPERATOR->locate(QStringLiteral("NAMAUSER"), QStringLiteral("DEDI")));
      w.DOPERATOR->edit();
      w.DOPERATOR->setValue(QStringLiteral("AKTIF"), 0);
      w.DOPERATOR->post();
      // Escape closes the window with Rejected even though changes are pending.
      QTest::keyClick(&w, Qt::Key_Escape);
      QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QCOMPARE(templates(), before);
    QVERIFY(prompts.texts().isEmpty());
  }

  // Each row names the type typed, the page used, what has focus and the messages expected; a
  // group row is refused without any message.
  void additionsThatAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<int>("focus"); // 0 none, 1 a group row, 2 a data row
    QTest::addColumn<QStringList>("messages");
    // An empty name and a name of only spaces give the same message, so spaces alone do not count
    // as a type.
    QTest::newRow("no type named") << "" << false << 2 << QStringList{"Tipe Operator belum diisi!"};
    QTest::newRow("blank type") << "  " << true << 2 << QStringList{"Tipe Operator belum diisi!"};
    QTest::newRow("no menu entry chosen")
        << "Gudang" << false << 0 << QStringList{"Menu belum dipilih!"};
    QTest::newRow("no report chosen")
        << "Gudang" << true << 0 << QStringList{"Laporan belum dipilih!"};
    // A group row of the grouped grid is no entry: nothing is added and nothing is said.
    QTest::newRow("a group of menus") << "Gudang" << false << 1 << QStringList();
    QTest::newRow("a group of reports") << "Gudang" << true << 1 << QStringList();
  }
  void additionsThatAreRefused() {
    QFETCH(QString, name);
    QFETCH(bool, reports);
    QFETCH(int, focus);
    QFETCH(QStringList, messages);
    ScriptedPrompts prompts;
    TFHakAkses w;
    choose(w, name, reports ? w.tabLaporan : w.tabmenu);
    ui::GridView *source = reports ? w.GLap : w.GMenu;
    db::Dataset *tpl = reports ? w.LTemplate : w.MTemplate;
    // Row count before the click, to show that no row was added.
    const int rows = tpl->rowCount();
    // firstRowOfKind may return -1 when the grid has no row of that kind; the value is passed on
    // unchanged.
    if (focus == 1)
      source->setFocusedRow(firstRowOfKind(source, ui::GridView::RowKind::Group));
    else if (focus == 2)
      source->setFocusedRow(firstRowOfKind(source, ui::GridView::RowKind::Data));
    else
      source->clearFocusedRow();
    w.btTAMBAH1->click();
    QCOMPARE(prompts.texts(), messages);
    // Neither a new row nor a pending change may come from a refused addition.
    QCOMPARE(tpl->rowCount(), rows);
    QVERIFY(!tpl->updatesPending());
  }

  // A type that has no rows yet enters the type list only when its first entry is added. The row
  // stays cached until Simpan.
  void aNewTypeIsListedAtItsFirstEntry() {
    ScriptedPrompts prompts;
    TFHakAkses w;
    choose(w, QStringLiteral("Kasir Cabang"), w.tabmenu);
    QCOMPARE(w.MTemplate->rowCount(), 0);
    QVERIFY(!w.templateNames().contains(QStringLiteral("Kasir Cabang")));
    // Adding the first entry also leaves the combo on the new type.
    focusMenuEntry(w, QStringLiteral("kasmasuk2"));
    w.btTAMBAH1->click();
    QCOMPARE(w.MTemplate->rowCount(), 1);
    QVERIFY(w.templateNames().contains(QStringLiteral("Kasir Cabang")));
    QCOMPARE(w.CBMTemplate->currentText(), QStringLiteral("Kasir Cabang"));
    // "<" again on the same entry asks; No leaves the row as it is.
    w.MTemplate->edit();
    w.MTemplate->setValue(QStringLiteral("TAMPIL"), 0);
    w.MTemplate->post();
    // No to the question keeps TAMPIL at 0; Yes below resets the row, so TAMPIL is 1 again.
    prompts.answer(ui::Answer::No);
    w.btTAMBAH1->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Data ditemukan, Reset data?")});
    QCOMPARE(w.MTemplate->value(QStringLiteral("TAMPIL")).toInt(), 0);
    prompts.answer(ui::Answer::Yes);
    w.btTAMBAH1->click();
    QCOMPARE(w.MTemplate->value(QStringLiteral("TAMPIL")).toInt(), 1);
    // Nothing of the new type is on the server before Simpan.
    QCOMPARE(f.admin(QStringLiteral("select count(*) from menutemplate where namatemplate = "
                                    "'Kasir Cabang'")),
             "0");
    w.bt1->click();
    // The stored row takes its caption and title from the menu catalogue and has tipe MENU, as the
    // expected text shows.
    QCOMPARE(
        f.admin(QStringLiteral("select kodemenu, caption, judul, tampil, tipe from menutemplate "
                               "where namatemplate = 'Kasir Cabang'")),
        QStringLiteral("kasmasuk2\t&5. Kas Masuk\tKas Masuk\t1\tMENU"));
  }

  // The answer to the question on changing type. Yes stores TAMPIL 0 for the old type; No drops
  // the change, so the server keeps 1.
  void anotherTemplateAsksForTheChangesShown_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("saved") << int(ui::Answer::Yes) << "0";
    QTest::newRow("dropped") << int(ui::Answer::No) << "1";
  }
  void anotherTemplateAsksForTheChangesShown() {
    QFETCH(int, answer);
    QFETCH(QString, stored);
    ScriptedPrompts prompts;
    TFHakAkses w;
    choose(w, QStringLiteral("Gudang"), w.tabmenu);
    QVERIFY(w.MTemplate->locate(QStringLiteral("KODEMENU"), QStringLiteral("Lokasi1")));
    w.MTemplate->edit();
    w.MTemplate->setValue(QStringLiteral("TAMPIL"), 0);
    w.MTemplate->post();
    prompts.answer(ui::Answer(answer));
    // With a change pending, choosing another type asks once. Whatever the answer, the dataset is
    // then loaded with the new type as its parameter.
    w.CBMTemplate->setCurrentText(QStringLiteral("Marketing"));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().first().contains(QStringLiteral("belum disimpan")));
    QCOMPARE(w.MTemplate->param(QStringLiteral("NAMATEMPLATE")).toString(),
             QStringLiteral("Marketing"));
    QCOMPARE(menuRow(QStringLiteral("Gudang"), QStringLiteral("Lokasi1")), stored);
    // Back on the first type: what the server holds, nothing pending.
    w.CBMTemplate->setCurrentText(QStringLiteral("Gudang"));
    QVERIFY(w.MTemplate->locate(QStringLiteral("KODEMENU"), QStringLiteral("Lokasi1")));
    QCOMPARE(w.MTemplate->value(QStringLiteral("TAMPIL")).toString(), stored);
    // No second question: after the first answer nothing was left pending.
    QCOMPARE(prompts.texts().size(), 1);
  }

  // "<<" on both pages must make every catalogue entry and report visible for the type, editing
  // rows that already exist rather than adding them again.
  void everyEntryAndEveryReportAtOnce() {
    ScriptedPrompts prompts;
    const QString menus = f.admin(QStringLiteral("select count(*) from menu"));
    const QString reports = f.admin(QStringLiteral("select count(*) from laporan"));
    // A report row of the cashier's with a setting of its own, hidden.
    f.admin(
        QStringLiteral("update laporantemplate set setting = 1, tampil = 0 where namatemplate = "
                       "'Kasir Penjualan' order by idlaporan limit 1"));
    const QString marked = f.admin(QStringLiteral(
        "select idlaporan from laporantemplate where namatemplate = 'Kasir Penjualan' and "
        "setting = 1"));
    // Guards that the update hit a row; otherwise the later setting check would pass on nothing.
    QVERIFY(!marked.isEmpty());
    TFHakAkses w;
    choose(w, QStringLiteral("Kasir Penjualan"), w.tabmenu);
    w.btTAMBAH2->click();
    choose(w, QStringLiteral("Kasir Penjualan"), w.tabLaporan);
    w.btTAMBAH2->click();
    w.bt1->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The purchase that was hidden from the cashier shows again, with every other entry.
    QCOMPARE(f.admin(QStringLiteral("select count(*), sum(tampil) from menutemplate where "
                                    "namatemplate = 'Kasir Penjualan'")),
             menus + u'\t' + menus);
    QCOMPARE(f.admin(QStringLiteral("select count(*), sum(tampil) from laporantemplate where "
                                    "namatemplate = 'Kasir Penjualan'")),
             reports + u'\t' + reports);
    // Report rows that were there are edited, not made again: their setting stays.
    QCOMPARE(f.admin(QStringLiteral("select setting, tampil from laporantemplate where "
                                    "namatemplate = 'Kasir Penjualan' and idlaporan = %1")
                         .arg(marked)),
             QStringLiteral("1\t1"));
    QVERIFY(prompts.texts().isEmpty());
  }

  void simpanWritesEverythingOrNothing() {
    ScriptedPrompts prompts;
    const QString before = templates();
    TFHakAkses w;
    choose(w, QStringLiteral("Gudang"), w.tabmenu);
    QVERIFY(w.MTemplate->locate(QStringLiteral("KODEMENU"), QStringLiteral("Lokasi1")));
    w.MTemplate->edit();
    w.MTemplate->setValue(QStringLiteral("TAMPIL"), 0);
    w.MTemplate->post();
    // An operator renamed to a name that is taken: the server refuses the whole Simpan.
    const QString dedi = f.admin(QStringLiteral("select id from operator where namauser = 'DEDI'"));
    QVERIFY(w.DOPERATOR->locate(QStringLiteral("ID"), dedi.toInt()));
    w.DOPERATOR->edit();
    w.DOPERATOR->setValue(QStringLiteral("NAMAUSER"), QStringLiteral("RINA"));
    w.DOPERATOR->post();
    // The server refuses the duplicate name. The window stays Rejected, and its single prompt
    // carries the server's text.
    w.bt1->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY2(prompts.texts().first().contains(QStringLiteral("Duplicate")),
             qPrintable(prompts.texts().first()));
    // The template change, made before the operator change, was not written either.
    QCOMPARE(templates(), before);
    // The caches kept everything: mended, Simpan writes both.
    QVERIFY(w.MTemplate->updatesPending());
    QVERIFY(w.DOPERATOR->locate(QStringLiteral("ID"), dedi.toInt()));
    QCOMPARE(w.DOPERATOR->value(QStringLiteral("NAMAUSER")).toString(), QStringLiteral("RINA"));
    // The name is put back and AKTIF changed in the same edit, so the second Simpan writes both
    // tables at once.
    w.DOPERATOR->edit();
    w.DOPERATOR->setValue(QStringLiteral("NAMAUSER"), QStringLiteral("DEDI"));
    w.DOPERATOR->setValue(QStringLiteral("AKTIF"), 0);
    w.DOPERATOR->post();
    w.bt1->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(menuRow(QStringLiteral("Gudang"), QStringLiteral("Lokasi1")), "0");
    QCOMPARE(f.admin(QStringLiteral("select aktif from operator where namauser = 'DEDI'")), "0");
  }

  // --- the operator dialog
  // ------------------------------------------------------------------------

  void aChangeOfTypeKeepsThePassword() {
    // The dialog shows an empty password with a placeholder; saving with it blank must keep the
    // stored password bytes unchanged.
    ScriptedPrompts prompts;
    const QString stored =
        f.admin(QStringLiteral("select hex(katakunci) from operator where namauser = 'SITI'"));
    TFHakAkses w;
    QStringList seen;
    // seen captures the fields as the dialog opens: name, password, placeholder and type.
    editOperator(w, QStringLiteral("SITI"), [&](TFpass &d) {
      seen << d.EUSER->text() << d.EPASS->text() << d.EPASS->placeholderText()
           << d.CBTIPE->currentText();
      // setEditValue alone does not change the record; commit passes the value on.
      d.CBTIPE->setEditValue(QStringLiteral("Gudang"));
      d.CBTIPE->commit();
      d.CEDL->click();
      d.btSimpan->click();
    });
    QCOMPARE(seen, (QStringList{"SITI", "", "tidak diubah", "Administrator"}));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(f.admin(QStringLiteral("select hex(katakunci), tipe, edl from operator where "
                                    "namauser = 'SITI'")),
             stored + QStringLiteral("\tGudang\t0"));
    // The old password still logs in after the type change.
    QVERIFY(logsIn(f.params, QStringLiteral("SITI"), QStringLiteral("siti123")));
    QVERIFY(prompts.texts().isEmpty());
  }

  // The dialog's Simpan only fills the cached row. F9 on the operator list then saves the window.
  void f9SavesFromTheOperatorList() {
    ScriptedPrompts prompts;
    const QString before =
        f.admin(QStringLiteral("select edl from operator where namauser = 'DEDI'"));
    TFHakAkses w;
    w.show();
    // The window must be active so that the key events reach it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    editOperator(
        w, QStringLiteral("DEDI"),
        [](TFpass &d) {
          d.CEDL->click();
          d.btSimpan->click();
        },
        false);
    // Waits for the window to be active again after the dialog closes, before sending F9.
    QTRY_VERIFY(w.isActiveWindow());
    QCOMPARE(f.admin(QStringLiteral("select edl from operator where namauser = 'DEDI'")), before);
    QTest::keyClick(w.cxOperator->table(), Qt::Key_F9);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // CEDL was clicked once, so the stored flag flips: "1" becomes "0", and anything else becomes
    // "1".
    QCOMPARE(f.admin(QStringLiteral("select edl from operator where namauser = 'DEDI'")),
             before == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    QVERIFY(prompts.texts().isEmpty());
  }

  void aNewPasswordIsTheOneThatLogsIn() {
    ScriptedPrompts prompts;
    TFHakAkses w;
    editOperator(w, QStringLiteral("SITI"), [](TFpass &d) {
      // A quote and a space in the password must survive saving and logging in.
      d.EPASS->setText(QStringLiteral("Siti'baru 2"));
      d.btSimpan->click();
    });
    QVERIFY(logsIn(f.params, QStringLiteral("SITI"), QStringLiteral("Siti'baru 2")));
    QVERIFY(!logsIn(f.params, QStringLiteral("SITI"), QStringLiteral("siti123")));
  }

  void aNewOperatorWithHisTypeAndPassword() {
    ScriptedPrompts prompts;
    {
      TFHakAkses w;
      w.PAGE1->setCurrentWidget(w.TabTemplate);
      // The appended row is current, so editOperator, given no name, edits it.
      w.DOPERATOR->append();
      bool refused = false;
      editOperator(w, QString(), [&](TFpass &d) {
        d.EUSER->setEditValue(QStringLiteral("EKO"));
        d.EUSER->commit();
        d.CBTIPE->setEditValue(QStringLiteral("Gudang"));
        d.CBTIPE->commit();
        // The first Simpan has no password. It is refused with one message, the dialog stays open
        // and the dataset stays in Insert.
        d.btSimpan->click(); // no password yet
        refused =
            d.result() != QDialog::Accepted && w.DOPERATOR->state() == db::Dataset::State::Insert;
        d.EPASS->setText(QStringLiteral("eko-1"));
        d.btSimpan->click();
      });
      QVERIFY(refused);
      QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Kata Kunci Belum dibuat")});
      // editOperator pressed bt1 after the dialog, so the window ended Accepted.
      QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // The fixture is closed before the new operator logs in.
    f.finish();
    QVERIFY(logsIn(f.params, QStringLiteral("EKO"), QStringLiteral("eko-1")));
    // The new operator gets the menu of the Gudang type and not entries outside it.
    QVERIFY(seesMenuItem(f.params, QStringLiteral("EKO"), QStringLiteral("Gudang"),
                         QStringLiteral("StokOpnamePenyesuaian1")));
    QVERIFY(!seesMenuItem(f.params, QStringLiteral("EKO"), QStringLiteral("Gudang"),
                          QStringLiteral("ActJual1")));
  }

  // The other place a supervisor sets a password: the operators page of the master data editor.
  void aPasswordGivenOnTheOperatorsPageLogsIn() {
    // A supervisor's module: his operator list holds every operator.
    f.dm.reset();
    // The fixture's module is replaced by one logged in as a supervisor.
    f.dm = loggedInModule(f.params, QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR"), {});
    ScriptedPrompts prompts;
    // The input prompt opened by btKataKunci is answered with the new password.
    prompts.answerInput(QStringLiteral("Dedi baru'3"));
    ScriptedModal modal([this](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      // The operator is chosen by moving the module's login dataset; Rejected if the name is
      // missing.
      if (!f.dm->DATALOGIN.locate(QStringLiteral("NAMAUSER"), QStringLiteral("DEDI")))
        return int(QDialog::Rejected);
      editor.btKataKunci->click();
      editor.BtSimpan->click();
      return editor.result();
    });
    openOperators();
    QVERIFY(logsIn(f.params, QStringLiteral("DEDI"), QStringLiteral("Dedi baru'3")));
    QVERIFY(!logsIn(f.params, QStringLiteral("DEDI"), QStringLiteral("dedi123")));
  }

  // Escape in the password field must drop both the rename and the password: the dataset is
  // neither editing nor pending, and the name is back.
  void escapeDropsTheDialogsChanges() {
    ScriptedPrompts prompts;
    TFHakAkses w;
    editOperator(
        w, QStringLiteral("DEDI"),
        [](TFpass &d) {
          d.EUSER->setEditValue(QStringLiteral("DEDI LAIN"));
          d.EUSER->commit();
          d.EPASS->setText(QStringLiteral("lain"));
          QTest::keyClick(d.EPASS, Qt::Key_Escape);
        },
        false);
    QVERIFY(!w.DOPERATOR->isEditing());
    QVERIFY(!w.DOPERATOR->updatesPending());
    QCOMPARE(w.DOPERATOR->value(QStringLiteral("NAMAUSER")).toString(), QStringLiteral("DEDI"));
  }
};

QTEST_MAIN(TestAccessRights)
#include "tst_accessrights.moc"

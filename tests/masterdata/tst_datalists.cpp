/*
 * Tests the data list window in both its forms. One form is a master list over a shared dataset of
 * the data module, opened with openDataList. The other is a stored report run from SQL with
 * openQueryList, whose filter fields appear according to the parameters the text names. Windows a
 * test opens are kept through keep as guarded pointers and deleted in cleanup. The item list's
 * layout and print files are removed before and after each test, so every test starts from the
 * default layout. Each test calls start itself, so the fixture's database is reused unless a test
 * asks for another kind or a fresh copy.
 */
#include "listfixture.h"
#include "scriptedprompts.h"

#include "common/displayformat.h"
#include "common/inifile.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "db/datasource.h"
#include "mainwindow/Umain.h"
#include "masterdata/UBTransaksi.h"
#include "masterdata/udata.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridlayout.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/report/reportpreview.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"
#include "ui/ucxsetgrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// Name of the item list window, and of its layout and print files.
const QString ItemList = QStringLiteral("FORMBARANG");

// Returns the named children that are not hidden, in the order given. A misspelt name aborts the
// run instead of counting as hidden.
QStringList shownOf(const QWidget *w, const QStringList &names) {
  QStringList shown;
  for (const QString &n : names) {
    const auto *c = w->findChild<QWidget *>(n);
    if (!c)
      qFatal("no component %s", qPrintable(n));
    if (!c->isHidden())
      shown << n;
  }
  return shown;
}

// The header lines of the first printed page: each text with its distance below the first line,
// in printing units (1/600 inch).
QStringList headerLines(const report::PreparedReport &pages) {
  QStringList lines;
  double first = -1;
  for (const report::PlacedItem &item : pages.pages.at(0).items) {
    // Only text items count as header lines, and anything starting at the 26.7 cut-off or lower
    // (less 0.01 for rounding) is left out.
    if (item.kind != report::PlacedItem::Text || item.rect.top() >= 26.7 - 0.01)
      continue;
    // The first header text sets the zero line, so its own entry reads @0.
    if (first < 0)
      first = item.rect.top();
    // Converts millimetres to 1/600 inch, e.g. a text 5.5 mm below the first gives 5.5 × 600 /
    // 25.4 ≈ 129.9, which rounds to @130.
    lines << QStringLiteral("%1 @%2").arg(item.text).arg(
        qRound((item.rect.top() - first) * 600 / 25.4));
  }
  return lines;
}

} // namespace

// The data list window: master lists of the data module and stored reports with a filter field
// per parameter, their layout files, keys and printouts.
class TestDataLists : public QObject {
  Q_OBJECT
  ListFixture f;
  // Guarded, so a window that deleted itself on closing becomes null and cleanup's delete does
  // nothing to it.
  QList<QPointer<QWidget>> m_windows;

  // Records a window for cleanup and passes it through, so a call can be wrapped inline.
  template <typename W> W *keep(W *w) {
    m_windows << w;
    return w;
  }
  TFBData *itemList() {
    return keep(openDataList(ItemList, QStringLiteral("Daftar Barang"),
                             f.shared(QStringLiteral("BARANG")), QStringLiteral("ID")));
  }
  // Reports share one default name, and asking again under a name already open finds the existing
  // window.
  TFBData *report(const QString &sql, const QString &name = QStringLiteral("lapmlapuji")) {
    return keep(openQueryList(name, QStringLiteral("Laporan Uji"), sql));
  }
  // The field's value in the report's current row, or "null" when empty, so whole results compare
  // as string lists.
  static QString firstValue(TFBData *w, const char *field) {
    const QVariant v = w->datasql->value(QString::fromLatin1(field));
    return v.isNull() ? QStringLiteral("null") : v.toString();
  }

private Q_SLOTS:
  // Removed before as well as after, so files left by an aborted run cannot change the default
  // layout.
  void init() { removeListFiles(ItemList); }
  void cleanup() {
    for (const QPointer<QWidget> &w : m_windows)
      delete w.data();
    m_windows.clear();
    removeListFiles(ItemList);
  }
  void cleanupTestCase() { f.stop(); }

  void headerFollowsTheParametersOfTheText_data();
  void headerFollowsTheParametersOfTheText();
  void prosesAssignsEveryFieldToItsParameters();
  void reportRunsWhenShownAndAgainOnProses();
  void cashFieldOffersTheAccountsTheOperatorMayUse_data();
  void cashFieldOffersTheAccountsTheOperatorMayUse();
  void printoutCarriesTheShopCaptionAccountAndPeriod_data();
  void printoutCarriesTheShopCaptionAccountAndPeriod();
  void printFileTurnsThePage();
  void withoutLayoutFilesEveryFieldShowsAfterTheRowNumber();
  void confirmedSettingIsTheLayoutNextTime();
  void settingWithoutTheCodeChangesNothing();
  void f3OnAnEmptyListAppendsThroughTheEditor();
  void rowKeysAndDoubleClickGoThroughTheEditor_data();
  void rowKeysAndDoubleClickGoThroughTheEditor();
  void reportRowsAreNeverEdited();
  void refreshReadsTheRowsAgainAndStaysOnTheRow();
  void askingAgainBringsTheSameWindow();
  void mainWindowActionsOpenOneListEach();
  void shippedLayoutsShowTheListsInTheShopsWords_data();
  void shippedLayoutsShowTheListsInTheShopsWords();
};

// Each row gives a WHERE clause, the header components expected to be visible for it and the
// captions of the two date labels; parameter names match whatever their case.
void TestDataLists::headerFollowsTheParametersOfTheText_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("labels");
  const QStringList none;
  QTest::newRow("start date only")
      << "tanggal >= :TGL1" << QStringList{"PHEADER", "PPeriode", "TGL1"}
      << QStringList{"Periode :"};
  QTest::newRow("end date only") << "tanggal <= :TGL2" << QStringList{"PHEADER", "PPeriode", "TGL2"}
                                 << QStringList{"Periode :"};
  QTest::newRow("both dates, any case")
      << "tanggal between :tgl1 and :Tgl2" << QStringList{"PHEADER", "PPeriode", "TGL1", "TGL2"}
      << QStringList{"Periode Awal :", "Periode Akhir :"};
  QTest::newRow("no known parameter") << "kdtrans = :KODE" << none << none;
  QTest::newRow("contact by code")
      << "kontak = :KONTAK" << QStringList{"PHEADER", "pkontak"} << none;
  QTest::newRow("contact by id") << "idkontak = :IDKONTAK" << QStringList{"PHEADER", "pkontak"}
                                 << none;
  QTest::newRow("location") << "idlokasi = :IDLOKASI" << QStringList{"PHEADER", "PLokasi"} << none;
  QTest::newRow("employee alone") << "idpegawai = :IDPEGAWAI" << QStringList{"PHEADER", "PPegawai"}
                                  << none;
  QTest::newRow("account as REK") << "rek_kas = :REK" << QStringList{"PHEADER", "PREKKAS"} << none;
  QTest::newRow("account as NOREK")
      << "rek_kas = :NOREK" << QStringList{"PHEADER", "PREKKAS"} << none;
  // With the item and its content both named, the item code field appears beside the unit field;
  // naming only the unit (next row) leaves the code field hidden.
  QTest::newRow("item and its unit's content")
      << "qty > :ISI and id <> :IDBARANG" << QStringList{"PHEADER", "pbarang", "EKDBRG", "ESATUAN"}
      << none;
  QTest::newRow("unit alone") << "id <> :IDSATUAN" << QStringList{"PHEADER", "pbarang", "ESATUAN"}
                              << none;
}

void TestDataLists::headerFollowsTheParametersOfTheText() {
  QFETCH(QString, where);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, labels);
  f.start();
  // No prompt may appear while the report opens; the recorder collects any that does.
  ScriptedPrompts prompts;
  TFBData *w = report(QStringLiteral("select notrans from transaksi where ") + where);
  // The whole set of header components is checked, so one shown by mistake fails just as one
  // missing does.
  QCOMPARE(shownOf(w, {"PHEADER", "PPeriode", "TGL1", "TGL2", "pkontak", "PLokasi", "PPegawai",
                       "PREKKAS", "pbarang", "EKDBRG", "ESATUAN"}),
           shown);
  QStringList shownLabels;
  for (QLabel *l : {w->LTGL1, w->LTGL2})
    if (!l->isHidden())
      shownLabels << l->text();
  QCOMPARE(shownLabels, labels);
  QVERIFY(w->datasql->isActive()); // it ran as the window showed
  QCOMPARE(prompts.texts(), QStringList());
}

void TestDataLists::prosesAssignsEveryFieldToItsParameters() {
  f.start();
  // One unit row with a content above 1. It is split on tabs into id, unit id and content, and the
  // size check catches an empty result.
  const QStringList unit =
      f.admin(QStringLiteral("select id, idsatuan, isi from brgsatuan where isi > 1 "
                             "order by id limit 1"))
          .split(u'\t');
  QCOMPARE(unit.size(), 3);
  const QString contact = f.admin(QStringLiteral("select min(id) from ktk where c = 1"));
  const QString location = f.admin(QStringLiteral("select min(id) from lokasi where aktif = 1"));
  // Each parameter is selected back as a column, so the first row shows exactly what every
  // parameter was bound to.
  TFBData *w = report(QStringLiteral(
      "select :TGL1 tgl1, :TGL2 tgl2, :IDKONTAK idkontak, :KONTAK kontak, :IDLOKASI idlokasi, "
      ":LOKASI lokasi, :IDPEGAWAI idpegawai, :REKKAS rekkas, :REK rek, :NOREK norek, :IDBARANG "
      "idbarang, "
      ":KDBR kdbr, :IDSATUAN idsatuan, :ISI isi"));
  QCOMPARE(firstValue(w, "tgl1"), QStringLiteral("null")); // the first run has no parameters yet
  w->TGL1->setEditValue(QDate(2024, 8, 1));
  w->TGL2->setEditValue(QDate(2024, 8, 17));
  w->EKontak->setEditValue(contact);
  w->ELokasi->setEditValue(location);
  // One account value must reach REKKAS, REK and NOREK alike.
  w->EREKKAS->setEditValue(QStringLiteral("110.01"));
  w->EKDBRG->setEditValue(unit[0]);
  w->ESATUAN->setEditValue(unit[1]);
  w->BtAppFilter->click();
  const QStringList got = {
      firstValue(w, "tgl1"),      firstValue(w, "tgl2"),     firstValue(w, "idkontak"),
      firstValue(w, "kontak"),    firstValue(w, "idlokasi"), firstValue(w, "lokasi"),
      firstValue(w, "idpegawai"), firstValue(w, "rekkas"),   firstValue(w, "rek"),
      firstValue(w, "norek"),     firstValue(w, "idbarang"), firstValue(w, "kdbr"),
      firstValue(w, "idsatuan"),  firstValue(w, "isi")};
  // The contact fills both IDKONTAK and KONTAK, and the location fills both IDLOKASI and LOKASI.
  // The content is compared after a round trip through double, e.g. a stored "12.000" becomes
  // "12".
  const QStringList want = {"2024-08-01",
                            "2024-08-17",
                            contact,
                            contact,
                            location,
                            location,
                            "null", // an empty field gives no value
                            "110.01",
                            "110.01",
                            "110.01",
                            unit[0],
                            unit[0],
                            unit[1],
                            QString::number(unit[2].toDouble())};
  QCOMPARE(got, want);
}

void TestDataLists::reportRunsWhenShownAndAgainOnProses() {
  f.start();
  // The stored text holds its line breaks as a backslash followed by n, and they are turned into
  // real newlines below before the text runs.
  QString sql = f.admin(QStringLiteral("select isi from laporan where judul = "
                                       "'Stok dan Nilai Persediaan per Lokasi'"));
  // The location with the most non-zero stock rows, so the expected count is large enough to tell
  // apart from an empty result.
  const QString location =
      f.admin(QStringLiteral("select idlokasi from stok where stok <> 0 group by idlokasi "
                             "order by count(*) desc limit 1"));
  const int expected =
      f.admin(QStringLiteral("select count(*) from stok where stok <> 0 and idlokasi = ") +
              location)
          .toInt();
  QVERIFY(expected > 0);
  TFBData *w = report(sql.replace(QStringLiteral("\\n"), QStringLiteral("\n")));
  QVERIFY(w->datasql->isActive());
  QCOMPARE(w->datasql->rowCount(), 0); // no location yet
  w->ELokasi->setEditValue(location);
  w->BtAppFilter->click();
  QCOMPARE(w->datasql->rowCount(), expected);
  QCOMPARE(w->GD->recordCount(), expected);
  QVERIFY(w->GD->columnByFieldName(QStringLiteral("nilai")));
  // The row-number column leads even in a report's grid.
  QCOMPARE(w->GD->column(0)->caption(), QStringLiteral("No"));
}

// In these rows NOREK and REK give the full account list. REKKAS gives REKKASOPR to an
// Administrator-type operator and REKKAS to a supervisor or developer.
void TestDataLists::cashFieldOffersTheAccountsTheOperatorMayUse_data() {
  QTest::addColumn<QString>("operatorName");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("param");
  QTest::addColumn<QString>("list");
  QTest::newRow("any account") << "SITI"
                               << "Administrator"
                               << "NOREK"
                               << "REKENING";
  QTest::newRow("any account, also for a supervisor") << "BUDI"
                                                      << "SUPERVISOR"
                                                      << "REK"
                                                      << "REKENING";
  QTest::newRow("cash of a plain operator") << "SITI"
                                            << "Administrator"
                                            << "REKKAS"
                                            << "REKKASOPR";
  QTest::newRow("cash of a supervisor") << "BUDI"
                                        << "SUPERVISOR"
                                        << "REKKAS"
                                        << "REKKAS";
  QTest::newRow("cash of the developer") << "K00"
                                         << "DEVELOPER"
                                         << "REKKAS"
                                         << "REKKAS";
}

void TestDataLists::cashFieldOffersTheAccountsTheOperatorMayUse() {
  QFETCH(QString, operatorName);
  QFETCH(QString, type);
  QFETCH(QString, param);
  QFETCH(QString, list);
  f.start(true, operatorName, type);
  TFBData *w = report(QStringLiteral("select notrans from transaksi where rek_kas = :") + param);
  ui::LookupPropertiesBase *props = w->EREKKAS->activeProperties();
  QVERIFY(props->listDataset());
  QCOMPARE(props->listDataset()->name(), list);
  QVERIFY(props->listDataset()->isActive());
  if (list == QLatin1String("REKKASOPR")) // only what rekeningakses grants SITI: cash and bank
    QCOMPARE(props->listDataset()->rowCount(),
             f.admin(QStringLiteral(
                         "select count(distinct norek) from rekeningakses where namauser = 'SITI' "
                         "and subtype = 'KAS'"))
                 .toInt());
}

// Each expected header line carries its distance below the first line in 1/600 inch. With an
// account line added, the period line moves down from @230 to @330.
void TestDataLists::printoutCarriesTheShopCaptionAccountAndPeriod_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<QStringList>("lines");
  const QString shop = QStringLiteral("Tokoria Motor @0");
  const QString title = QStringLiteral("Laporan Uji @130");
  QTest::newRow("start date only")
      << "tanggal >= :TGL1" << QStringList{shop, title, "Periode : 01 Agustus 2024 @230"};
  QTest::newRow("end date only") << "tanggal <= :TGL2"
                                 << QStringList{shop, title, "Periode : 17 Agustus 2024 @230"};
  QTest::newRow("period") << "tanggal between :TGL1 and :TGL2"
                          << QStringList{shop, title,
                                         "Periode : 01 Agustus 2024 s/d 17 Agustus 2024 @230"};
  QTest::newRow("account and period")
      << "tanggal between :TGL1 and :TGL2 and rek_kas = :REK"
      << QStringList{shop, title, "110.02 - Kas Kecil @230",
                     "Periode : 01 Agustus 2024 s/d 17 Agustus 2024 @330"};
  // A clause naming no known parameter gives only the shop and title lines.
  QTest::newRow("no header") << "kdtrans = 'PJ'" << QStringList{shop, title};
}

void TestDataLists::printoutCarriesTheShopCaptionAccountAndPeriod() {
  QFETCH(QString, where);
  QFETCH(QStringList, lines);
  f.start();
  TFBData *w = report(QStringLiteral("select notrans, tanggal, nilai from transaksi where ") +
                      where + QStringLiteral(" order by notrans limit 5"));
  // Both dates and the account are filled for every row, so only the parameters the text names
  // decide what reaches the header.
  w->TGL1->setEditValue(QDate(2024, 8, 1));
  w->TGL2->setEditValue(QDate(2024, 8, 17));
  w->EREKKAS->setEditValue(QStringLiteral("110.02"));
  w->BtAppFilter->click();
  // The navigator's print button shows the preview of these pages.
  int previewPages = -1;
  QStringList previewHeader;
  {
    ScriptedModal modal([&](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      previewPages = preview.pageCount();
      previewHeader = headerLines(preview.pages());
      return int(QDialog::Rejected);
    });
    // NavButtonCount + 1 is the second button after the navigator's standard ones.
    w->cxGrid1->navigator()->click(ui::GridView::NavButtonCount + 1);
    // The inner scope ends the scripted modal before the checks below.
    QCOMPARE(modal.dialogs().size(), 1);
  }
  QCOMPARE(previewPages, 1);
  QCOMPARE(previewHeader, lines);
}

void TestDataLists::printFileTurnsThePage() {
  f.start();
  TFBData *w = itemList();
  // Without a print file the page is A4 portrait, 210 × 297 mm.
  const report::PreparedReport portrait = w->printedPages();
  QCOMPARE(portrait.pages.at(0).size, QSizeF(210, 297));
  // The list prints as it shows: the row numbers first, every row.
  const QStringList first = portrait.pageTexts(0);
  QVERIFY2(first.indexOf(QStringLiteral("No")) >= 0 &&
               first.indexOf(QStringLiteral("No")) < first.indexOf(QStringLiteral("kode")),
           qPrintable(first.mid(0, 12).join(u'|')));
  const QStringList last = portrait.pageTexts(portrait.pageCount() - 1);
  // The last page must show the highest row number, which equals the item count.
  QVERIFY(last.contains(QString::number(f.shared(QStringLiteral("BARANG")).rowCount())));
  QDir().mkpath(appDir() + QStringLiteral("Grids"));
  QFile prn(appDir() + QStringLiteral("Grids/") + ItemList + QStringLiteral(".prn"));
  QVERIFY(prn.open(QIODevice::WriteOnly));
  // A print file with Orientation=1 turns the next printout to landscape, 297 × 210.
  prn.write("[Print]\r\nOrientation=1\r\nOneGroupPerPage=0\r\n");
  prn.close();
  QCOMPARE(w->printedPages().pages.at(0).size, QSizeF(297, 210));
}

void TestDataLists::withoutLayoutFilesEveryFieldShowsAfterTheRowNumber() {
  f.start();
  TFBData *w = itemList();
  db::Dataset &items = f.shared(QStringLiteral("BARANG"));
  QVERIFY(items.rowCount() > 10);
  // The expected captions are the row number first, then every visible field's label in the
  // dataset's order.
  QStringList expected{QStringLiteral("No")};
  for (int i = 0; i < items.fieldCount(); ++i)
    if (items.field(i).isVisible())
      expected << items.field(i).displayLabel();
  QStringList shown;
  for (const ui::GridColumn *c : w->GD->visibleColumns())
    shown << c->caption();
  QCOMPARE(shown, expected);
  // IDURUT is the row-number column: 40 wide, skipped by the focus and counting from 1 on the
  // first row.
  const ui::GridColumn *no = w->GD->findColumn(QStringLiteral("IDURUT"));
  QCOMPARE(no->width(), 40);
  QVERIFY(!no->isFocusable());
  QCOMPARE(w->GD->cellText(0, no), QStringLiteral("1"));
  QCOMPARE(w->GD->cellText(9, no), QStringLiteral("10"));
  // Never set up: as wide as the names, within reason.
  const int nama = w->GD->columnByFieldName(QStringLiteral("nama"))->width();
  QVERIFY2(nama > 60 && nama <= 300, qPrintable(QString::number(nama)));
  // Amounts show with thousands separators.
  const ui::GridColumn *jual = w->GD->columnByFieldName(QStringLiteral("jual1"));
  int row = 0;
  // Finds the first price of at least 1000, so its text must hold a thousands separator.
  while (row < w->GD->rowCount() && w->GD->value(w->GD->recordAt(row), jual).toDouble() < 1000)
    ++row;
  QVERIFY(row < w->GD->rowCount());
  const double price = w->GD->value(w->GD->recordAt(row), jual).toDouble();
  QCOMPARE(w->GD->cellText(row, jual), formatFloat(QStringLiteral("#,0.##"), price));
  // Under the Indonesian locale the group separator is '.', e.g. 12500 shows as 12.500.
  QVERIFY(w->GD->cellText(row, jual).contains(u'.'));
}

void TestDataLists::confirmedSettingIsTheLayoutNextTime() {
  f.start();
  QPointer<TFBData> w = itemList();
  ScriptedPrompts prompts;
  // The setting dialog opens only after the setting code has been given.
  prompts.answerInput(QStringLiteral("SETTING"));
  {
    // Acts as the operator in the setting dialog: it hides merk, makes nama 222 wide and renames
    // it, then confirms.
    ScriptedModal modal([](QDialog &d) {
      ui::GridView *v = static_cast<ui::TFcxsetgrid &>(d).view();
      v->columnByFieldName(QStringLiteral("merk"))->setVisible(false);
      v->columnByFieldName(QStringLiteral("nama"))->setWidth(222);
      v->columnByFieldName(QStringLiteral("nama"))->setCaption(QStringLiteral("Nama Barang"));
      return int(QDialog::Accepted);
    });
    w->btsetting->click();
    QCOMPARE(modal.dialogs(), QStringList{"fsetGD"});
  }
  // Confirming writes both the layout file and the properties file.
  QVERIFY(QFile::exists(ui::gridLayoutFile(ItemList)));
  QVERIFY(QFile::exists(ui::gridPropertiesFile(ItemList)));
  w->close();
  // The window must really be deleted, so the next call builds a new one that reads the files.
  QTRY_VERIFY(!w);
  TFBData *again = itemList();
  // Tag 1 marks a window built anew, and 0 one that was found again.
  QCOMPARE(again->tag(), 1); // a new window
  QVERIFY(!again->GD->columnByFieldName(QStringLiteral("merk"))->isVisible());
  QCOMPARE(again->GD->columnByFieldName(QStringLiteral("nama"))->width(), 222);
  QCOMPARE(again->GD->columnByFieldName(QStringLiteral("nama"))->caption(),
           QStringLiteral("Nama Barang"));
  QCOMPARE(again->GD->column(0)->caption(), QStringLiteral("No"));
}

void TestDataLists::settingWithoutTheCodeChangesNothing() {
  f.start();
  TFBData *w = itemList();
  ScriptedPrompts prompts;
  prompts.answerInput(QStringLiteral("salah"));
  // Would accept any dialog, so an empty list of dialogs proves that none opened.
  ScriptedModal modal([](QDialog &) { return int(QDialog::Accepted); });
  w->ActSetting->trigger();
  QCOMPARE(modal.dialogs(), QStringList());
  QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message), QStringList{"Kata kunci salah"});
  QVERIFY(!QFile::exists(ui::gridLayoutFile(ItemList)));
  QVERIFY(!QFile::exists(ui::gridPropertiesFile(ItemList)));
}

void TestDataLists::f3OnAnEmptyListAppendsThroughTheEditor() {
  f.start(false); // no items at all
  TFBData *w = itemList();
  db::Dataset &items = f.shared(QStringLiteral("BARANG"));
  QVERIFY(items.isActive());
  QCOMPARE(items.rowCount(), 0);
  // With no row to edit, F3 is expected to go to the editor as an insert.
  QTest::keyClick(w->cxGrid1->table(), Qt::Key_F3);
  QCOMPARE(f.editorCalls.size(), 1);
  QVERIFY2(f.editorCalls[0].startsWith(QStringLiteral("BARANG insert")),
           qPrintable(f.editorCalls[0]));
  // The editor was closed without saving: the new row is gone again.
  QCOMPARE(items.rowCount(), 0);
  QCOMPARE(items.state(), db::Dataset::State::Browse);
}

// F2 inserts, while F3, Enter and a double click edit.
void TestDataLists::rowKeysAndDoubleClickGoThroughTheEditor_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("state");
  QTest::newRow("F2") << "F2"
                      << "insert";
  QTest::newRow("F3") << "F3"
                      << "edit";
  QTest::newRow("Enter") << "Enter"
                         << "edit";
  QTest::newRow("double click") << "double click"
                                << "edit";
}

void TestDataLists::rowKeysAndDoubleClickGoThroughTheEditor() {
  QFETCH(QString, input);
  QFETCH(QString, state);
  f.start();
  TFBData *w = itemList();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  db::Dataset &items = f.shared(QStringLiteral("BARANG"));
  const int rows = items.rowCount();
  // Row 2 is focused for the keys. The double click aims at row 4 to show that it edits the row
  // under the pointer, not the focused one.
  w->GD->setFocusedRow(2);
  // A double click edits the row it is on.
  const int target = input == QLatin1String("double click") ? 4 : 2;
  const QString id =
      w->GD->value(w->GD->recordAt(target), w->GD->columnByFieldName(QStringLiteral("id")))
          .toString();
  QTableView *table = w->cxGrid1->table();
  if (input == QLatin1String("double click")) {
    const QPoint cell = table->visualRect(table->model()->index(target, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell); // a double click's first press
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
  } else {
    QTest::keyClick(table, input == QLatin1String("F2")   ? Qt::Key_F2
                           : input == QLatin1String("F3") ? Qt::Key_F3
                                                          : Qt::Key_Return);
  }
  const QString expected = QStringLiteral("BARANG ") + state + u' ';
  QCOMPARE(f.editorCalls.size(), 1);
  QVERIFY2(f.editorCalls[0].startsWith(expected), qPrintable(f.editorCalls[0]));
  // Only an edit is checked against the row's id; an insert carries whatever id the new row holds.
  if (state == QLatin1String("edit"))
    QCOMPARE(f.editorCalls[0], expected + id);
  // The editor hook saves nothing by default, so the list keeps its row count and returns to
  // browse.
  QCOMPARE(items.rowCount(), rows);
  QCOMPARE(items.state(), db::Dataset::State::Browse);
}

void TestDataLists::reportRowsAreNeverEdited() {
  f.start();
  ScriptedPrompts prompts;
  TFBData *w = report(QStringLiteral("select kode, nama from barang order by kode limit 3"));
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->datasql->rowCount(), 3);
  QTableView *table = w->cxGrid1->table();
  // Every key and mouse path that edits a master list is tried, and delete as well. A report must
  // ignore them all without a prompt.
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_Return})
    QTest::keyClick(table, key);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {},
                     table->visualRect(table->model()->index(1, 1)).center());
  w->actHapus->trigger();
  QCOMPARE(w->datasql->rowCount(), 3);
  QCOMPARE(w->datasql->state(), db::Dataset::State::Browse);
  QCOMPARE(f.editorCalls, QStringList());
  QCOMPARE(prompts.texts(), QStringList());
}

void TestDataLists::refreshReadsTheRowsAgainAndStaysOnTheRow() {
  // A fresh copy, because the test renames an item on the server.
  f.start(true, QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR"), true);
  TFBData *w = itemList();
  db::Dataset &items = f.shared(QStringLiteral("BARANG"));
  w->GD->setFocusedRow(4);
  const QVariant id = items.value(QStringLiteral("id"));
  f.admin(QStringLiteral("update brg set nama = 'Oli Mesin Diganti' where id = ") + id.toString());
  QStringList status;
  // Records each text of the message panel while F5 runs, and is disconnected right after.
  auto recording =
      connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, this, [&status](int panel) {
        if (panel == ui::StatusLine::MessagePanel)
          status << ui::StatusLine::instance().text(panel);
      });
  QTest::keyClick(w->cxGrid1->table(), Qt::Key_F5);
  disconnect(recording);
  QCOMPARE(items.value(QStringLiteral("id")), id);
  QCOMPARE(items.value(QStringLiteral("nama")).toString(), QStringLiteral("Oli Mesin Diganti"));
  QCOMPARE(w->GD->focusedValue(QStringLiteral("id")), id);
  // The first message announces the refresh. The last must be the list name followed by a
  // two-digit day, month and year and the time.
  QCOMPARE(status.value(0), QStringLiteral("Merefresh: Daftar Barang"));
  QVERIFY2(QRegularExpression(
               QStringLiteral("^Daftar Barang terupdate\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"))
               .match(status.value(status.size() - 1))
               .hasMatch(),
           qPrintable(status.join(u'|')));
}

void TestDataLists::askingAgainBringsTheSameWindow() {
  f.start();
  TFBData *first = itemList();
  QCOMPARE(first->tag(), 1);
  // Filters the grid by a search text, so a window found again must still show that filter.
  first->GD->setFindText(QStringLiteral("kampas"));
  const int found = first->GD->recordCount();
  QVERIFY(found > 0 && found < f.shared(QStringLiteral("BARANG")).rowCount());
  TFBData *second = itemList();
  QCOMPARE(second, first);
  // Tag 0 marks a window found again, and 1 one built anew.
  QCOMPARE(second->tag(), 0);
  QCOMPARE(second->GD->recordCount(), found); // as the operator left it
  // Ctrl+F4 closes it; asking again makes a new one.
  QPointer<TFBData> closing = second;
  // Ctrl+F4 closes the window, and QTRY waits until it is deleted.
  QTest::keyClick(closing->cxGrid1->table(), Qt::Key_F4, Qt::ControlModifier);
  QTRY_VERIFY(!closing);
  QCOMPARE(itemList()->tag(), 1);

  // A report shown inside its owner: filling it, found there again.
  QWidget owner;
  // Embedded with an owner and report id 7, the window goes into the owner's layout. Its object
  // name is the list name with the hyphen and the space removed, "lap-Uji 1" becoming "lapUji1".
  TFBData *inside =
      keep(openQueryList(QStringLiteral("lap-Uji 1"), QStringLiteral("Uji"),
                         QStringLiteral("select 1 satu"), TFBData::Embedded, &owner, 7));
  QCOMPARE(inside->objectName(), QStringLiteral("lapUji1"));
  QCOMPARE(inside->parentWidget(), &owner);
  QVERIFY(owner.layout() && owner.layout()->indexOf(inside) >= 0);
  QCOMPARE(inside->reportId(), 7);
  // Asking under that name with the same owner and id finds the embedded window again.
  QCOMPARE(openQueryList(QStringLiteral("lapUji1"), QStringLiteral("Uji"),
                         QStringLiteral("select 1 satu"), TFBData::Embedded, &owner, 7),
           inside);
  QCOMPARE(inside->tag(), 0);
}

void TestDataLists::mainWindowActionsOpenOneListEach() {
  f.start();
  // Routes the main window's list requests to openDataList, with the dataset and key column each
  // request carries.
  windows::registerDataListOpener([](const windows::DataListRequest &r) -> QWidget * {
    return openDataList(r.listName, r.title, *r.dataset, r.keyColumn);
  });
  TFMAIN main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // Counted beforehand, so tabs that are already open do not matter.
  const int tabs = main.TabMDI->count();
  main.action(QStringLiteral("BARANG"))->trigger();
  main.action(QStringLiteral("KONTAK"))->trigger();
  // The second item request must bring the existing tab forward, so two lists give two new tabs.
  main.action(QStringLiteral("BARANG"))->trigger();
  QCOMPARE(main.TabMDI->count(), tabs + 2);
  auto *items = qobject_cast<TFBData *>(main.TabMDI->currentWindow());
  QVERIFY(items);
  QCOMPARE(items->objectName(), ItemList);
  QCOMPARE(main.TabMDI->caption(items), QStringLiteral("Daftar Barang"));
  QCOMPARE(items->dsView->dataset(), &f.shared(QStringLiteral("BARANG")));
  QVERIFY(items->GD->recordCount() > 0);
  // The contact list wrote layout files too, and cleanup removes only the item list's.
  removeListFiles(QStringLiteral("FORMKONTAK"));
  main.TabMDI->closeAll();
  // Empties the window registry before the main window goes out of scope.
  windows::clear();
}

void TestDataLists::shippedLayoutsShowTheListsInTheShopsWords_data() {
  QTest::addColumn<bool>("demo");
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("source"); // dataset name, "code:XX" or "report:N"
  const char *const masters[] = {"BARANG",   "GOLBARANG", "KONTAK", "PEGAWAI",
                                 "SUPPLIER", "CUSTOMER",  "HARTA",  "LOKASI"};
  const char *const codes[] = {"PB", "PJ", "RB", "RJ", "KM", "KK", "HU",
                               "PI", "PH", "PP", "PL", "OS", "GP"};
  // Every master list and every transaction list is checked on both the demo shop and the bare
  // schema; the stored reports only on the demo shop.
  for (bool demo : {true, false}) {
    const char *shop = demo ? "demo" : "fresh";
    for (const char *m : masters)
      QTest::addRow("%s %s", shop, m)
          << demo << QString(QStringLiteral("FORM") + QLatin1String(m)) << QString::fromLatin1(m);
    for (const char *c : codes)
      QTest::addRow("%s list %s", shop, c)
          << demo << QString(QStringLiteral("BROWSERTRANSAKSI") + QLatin1String(c))
          << QString(QStringLiteral("code:") + QLatin1String(c));
  }
  // Stored report ids 1 to 15.
  for (int report = 1; report <= 15; ++report) // the demo shop's stored reports
    QTest::addRow("demo report %d", report) << true << QStringLiteral("lapmlap%1").arg(report)
                                            << QStringLiteral("report:%1").arg(report);
}

// Each list as shipped: every field has its place in the layout, ids stay hidden, captions are
// words of the shop and amounts group their thousands.
void TestDataLists::shippedLayoutsShowTheListsInTheShopsWords() {
  QFETCH(bool, demo);
  QFETCH(QString, list);
  QFETCH(QString, source);
  f.start(demo);
  // Removed first, so that only the shipped layout, copied in next, applies.
  removeListFiles(list);
  const QString shipped =
      QStringLiteral(TOKORIA_SOURCE_DIR "/resources/Grids/") + list + QStringLiteral(".ini");
  QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
  QDir().mkpath(appDir() + QStringLiteral("Grids"));
  QVERIFY(QFile::copy(shipped, ui::gridLayoutFile(list)));
  // The shipped file is also read directly, as the reference for sections and indexes.
  const IniFile layout(shipped);

  ui::GridView *view = nullptr;
  // source decides how the list opens. "code:PJ" opens the transaction list over dataset PJ,
  // "report:3" the stored report with ID 3, and anything else the master list of that dataset.
  if (source.startsWith(QLatin1String("code:"))) {
    TFBTRANSAKSI *w = openTransactionList(f.shared(source.mid(5)));
    m_windows << w;
    view = w->G1;
  } else if (source.startsWith(QLatin1String("report:"))) {
    db::Dataset &reports = *f.dm->LAPORAN;
    if (!reports.isActive())
      reports.open();
    QVERIFY(reports.locate(QStringLiteral("ID"), source.mid(7).toInt()));
    // The report window takes the list's name, so the copied layout file applies to it.
    view = report(reports.value(QStringLiteral("ISI")).toString(), list)->GD;
  } else {
    view = keep(openDataList(list, list, f.shared(source), QString()))->GD;
  }
  db::Dataset *ds = view->dataset();
  QVERIFY(ds && ds->isActive());
  // Every field, hidden ones included, must have a section in the layout.
  for (int i = 0; i < ds->fieldCount(); ++i)
    QVERIFY2(layout.hasSection(ds->field(i).name()), qPrintable(ds->field(i).name()));
  int shown = 0, place = -1;
  // Visible columns must follow the layout's index order strictly, each index above the one
  // before; a missing index reads as -1 and fails.
  for (const ui::GridColumn *c : view->visibleColumns()) {
    if (c->fieldName().isEmpty())
      continue; // the row numbers
    ++shown;
    const QString name = c->fieldName(), caption = c->caption();
    // In the order the layout gives.
    const int index = layout.readInteger(name, QStringLiteral("index"), -1);
    QVERIFY2(index > place, qPrintable(name));
    place = index;
    // No id column may be visible, whatever its case.
    QVERIFY2(!name.startsWith(QLatin1String("id"), Qt::CaseInsensitive), qPrintable(name));
    QVERIFY2(!caption.isEmpty() && caption.at(0).isUpper() && !caption.contains(u'_'),
             qPrintable(QString(name + QStringLiteral(": ") + caption)));
    QVERIFY2(c->width() >= 40, qPrintable(name));
    const db::Field *field = c->field();
    if (field->type() == db::FieldType::Decimal) {
      QVERIFY2(c->properties() && c->properties()->kind() == ui::EditProperties::Kind::Number,
               qPrintable(name));
      // With the Indonesian locale set in start, 1234567 must read 1.234.567.
      QCOMPARE(c->properties()->displayText(1234567.0, field), QStringLiteral("1.234.567"));
    }
  }
  // At least three field columns must show besides the row numbers.
  QVERIFY(shown >= 3);
  // Removed afterwards, because cleanup removes only the item list's files.
  removeListFiles(list);
}

QTEST_MAIN(TestDataLists)
#include "tst_datalists.moc"

/*
 * Drives TFRAK, where the racks (RAK) of the location current in the data module's LOKASI list sit
 * above the items placed on the current rack (PELETAKAN). A rack's id is its location code, a dot
 * and its own code, as in TOKO.C-16. The helpers read peletakan by rack id and rak by location
 * straight from the database, so each check is against what the server stored rather than what the
 * window shows. Prompts are recorded and answered by ScriptedPrompts.
 */
#include "scriptedprompts.h"
#include "stockfixture.h"

#include "dataservices/windowregistry.h"
#include "stock/upeletakan.h"
#include "ui/gridview.h"

#include <QTest>

// Racks of a location and the items placed on them, by item code: what the shop placed shows,
// a rack renamed or deleted takes its placements along, and what has no rack or no name is
// refused.
class TestRacks : public QObject {
  Q_OBJECT
  StockFixture f;

  // The registry returns a callable that opens the window. The location is located only if a TFRAK
  // really opened, and null is returned otherwise.
  TFRAK *open(const QString &location) {
    windows::window(QStringLiteral("TFRAK"))();
    QCoreApplication::processEvents();
    auto *w = qobject_cast<TFRAK *>(f.current());
    if (w)
      f.dm->LOKASI->locate(QStringLiteral("KODE"), location);
    return w;
  }
  // group_concat gives NULL over no rows. ifnull turns that into an empty string, which compares
  // equal to QString().
  QString placements(const QString &rack) {
    return f.value(QStringLiteral("select ifnull(group_concat(kode order by kode), '') from "
                                  "peletakan where id = '%1'")
                       .arg(rack));
  }
  QString racks(const QString &location) {
    return f.value(QStringLiteral("select ifnull(group_concat(id order by id), '') from rak "
                                  "where lokasi = '%1'")
                       .arg(location));
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() { f.closeWindows(); }
  void cleanupTestCase() { f.finish(); }

  void whatIsPlacedShowsByItsCode() {
    ScriptedPrompts prompts;
    TFRAK *w = open(QStringLiteral("TOKO"));
    QVERIFY(w->RAK->locate(QStringLiteral("KODE"), QStringLiteral("C-16")));
    QCOMPARE(w->RAK->value(QStringLiteral("ID")).toString(), QStringLiteral("TOKO.C-16"));
    QVERIFY(w->PELETAKAN->rowCount() > 0);
    QVERIFY(w->PELETAKAN->locate(QStringLiteral("KODE"), QStringLiteral("SP0001")));
    // The name is not a field of the placement. The grid shows it for the item code.
    const ui::GridColumn *name = w->GDView->columnByFieldName(QStringLiteral("NAMA"));
    QCOMPARE(w->GDView->displayText(w->PELETAKAN->currentRow(), name),
             QStringLiteral("Kampas Rem Depan CB150R Federal Parts"));
    // The same item goes on a second rack as well.
    QVERIFY(w->RAK->locate(QStringLiteral("KODE"), QStringLiteral("C-18")));
    // The placement goes onto the current rack, C-18, while C-16 keeps its own.
    w->PELETAKAN->append();
    w->PELETAKAN->setValue(QStringLiteral("KODE"), QStringLiteral("SP0001"));
    w->PELETAKAN->post();
    QVERIFY(placements(QStringLiteral("TOKO.C-18")).contains(QLatin1String("SP0001")));
    QVERIFY(placements(QStringLiteral("TOKO.C-16")).contains(QLatin1String("SP0001")));
    QVERIFY(prompts.texts().isEmpty());
  }

  // Renamed, a rack keeps its items; a name the location has already is refused and nothing
  // moves; deleted after the question, its items go with it.
  void aRackTakesItsPlacementsAlong() {
    ScriptedPrompts prompts;
    TFRAK *w = open(QStringLiteral("GUDANG"));
    // The placements are read before the rename, so the same list can be expected under the new
    // id.
    const QString items = placements(QStringLiteral("GUDANG.C-16"));
    QVERIFY(!items.isEmpty());
    QVERIFY(w->RAK->locate(QStringLiteral("KODE"), QStringLiteral("C-16")));
    w->RAK->edit();
    w->RAK->setValue(QStringLiteral("KODE"), QStringLiteral("A-01"));
    w->RAK->post();
    QCOMPARE(placements(QStringLiteral("GUDANG.A-01")), items);
    QCOMPARE(placements(QStringLiteral("GUDANG.C-16")), QString());
    // The placement list's ID parameter follows the renamed rack.
    QCOMPARE(w->PELETAKAN->param(QStringLiteral("ID")).toString(), QStringLiteral("GUDANG.A-01"));

    const QString before = racks(QStringLiteral("GUDANG"));
    const QString onC18 = placements(QStringLiteral("GUDANG.C-18"));
    w->RAK->edit();
    w->RAK->setValue(QStringLiteral("KODE"), QStringLiteral("C-18"));
    // A duplicate code throws from post and leaves the rack in edit. Cancelling leaves racks and
    // placements as they were.
    QVERIFY_THROWS_EXCEPTION(std::exception, w->RAK->post());
    QVERIFY(w->RAK->isEditing());
    w->RAK->cancel();
    QCOMPARE(racks(QStringLiteral("GUDANG")), before);
    QCOMPARE(placements(QStringLiteral("GUDANG.A-01")), items);
    QCOMPARE(placements(QStringLiteral("GUDANG.C-18")), onC18);

    prompts.clear();
    QVERIFY(w->RAK->locate(QStringLiteral("KODE"), QStringLiteral("A-01")));
    // Answering No to the deletion question makes remove throw db::Abort, and nothing is deleted.
    prompts.answer(ui::Answer::No);
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->RAK->remove());
    QCOMPARE(placements(QStringLiteral("GUDANG.A-01")), items);
    prompts.answer(ui::Answer::Yes);
    w->RAK->remove();
    // The deletion question is the last prompt recorded.
    QVERIFY(prompts.texts().last().startsWith(QLatin1String("Hapus rak A-01 beserta")));
    QVERIFY(!racks(QStringLiteral("GUDANG")).contains(QLatin1String("GUDANG.A-01")));
    QCOMPARE(placements(QStringLiteral("GUDANG.A-01")), QString());
  }

  void aRackNeedsANameAndAnItemARack() {
    ScriptedPrompts prompts;
    TFRAK *w = open(QStringLiteral("CABANG"));
    // CABANG starts with no racks, so a placement has no rack to go on.
    QCOMPARE(w->RAK->rowCount(), 0);
    w->PELETAKAN->append();
    w->PELETAKAN->setValue(QStringLiteral("KODE"), QStringLiteral("SP0001"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->PELETAKAN->post());
    w->PELETAKAN->cancel();
    w->RAK->append();
    // A code of spaces only counts as no name.
    w->RAK->setValue(QStringLiteral("KODE"), QStringLiteral("  "));
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->RAK->post());
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Rak belum dipilih!"),
                                           QStringLiteral("Nama rak belum diisi!")}));
    // The refused rack stays appended, so the same row is given a name and posted.
    w->RAK->setValue(QStringLiteral("KODE"), QStringLiteral("D-01"));
    w->RAK->post();
    QCOMPARE(racks(QStringLiteral("CABANG")), QStringLiteral("CABANG.D-01"));
    w->PELETAKAN->append();
    w->PELETAKAN->setValue(QStringLiteral("KODE"), QStringLiteral("SP0004"));
    w->PELETAKAN->post();
    QCOMPARE(placements(QStringLiteral("CABANG.D-01")), QStringLiteral("SP0004"));
  }
};

QTEST_MAIN(TestRacks)
#include "tst_racks.moc"

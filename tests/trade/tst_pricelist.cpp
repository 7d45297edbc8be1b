/*
 * Drives the brand price-change dialog (TFHarga) against the shared database. initTestCase names
 * the five price levels, giving level 2 a name with quotes and leaving level 4 unnamed. prices()
 * fingerprints the unit prices and markups of a set of items as an md5 of their joined values, so
 * a test can show that rows outside the brand, or all rows, stayed unchanged. open() returns an
 * owned dialog shown without a modal loop, and choose() sets a combo box and emits activated as a
 * user's pick would.
 */
#include "scriptedprompts.h"
#include "tradefixture.h"

#include "db/dataset.h"
#include "trade/Uharga.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The price-list change by brand: a brand repriced by keys, texts with quotes in markups and
// level names, a level without a name, and a save without any markup.
class TestPriceList : public QObject {
  Q_OBJECT
  TradeFixture f;

  QString q(const QString &sql) { return f.value(sql); }
  // Every price and markup of the unit rows of the brand's items (or of all other items).
  QString prices(const QString &condition) {
    // Ordering by id and unit makes the fingerprint depend only on the values, not on the row
    // order the server returns.
    return q(
        QStringLiteral("select md5(group_concat(concat_ws('|', u.id, u.idsatuan, u.beli, "
                       "u.jual1, u.jual2, u.jual3, u.jual4, u.jual5, u.markupbeli, u.markup1, "
                       "u.markup2, u.markup3, u.markup4, u.markup5) order by u.id, "
                       "u.idsatuan)) from brgsatuan u inner join brg b on b.id = u.id where ") +
        condition);
  }
  std::unique_ptr<TFHarga> open() {
    // Owned by unique_ptr, so each test's dialog is deleted when the test returns.
    auto w = std::make_unique<TFHarga>();
    w->QDialog::show();
    QApplication::setActiveWindow(w.get());
    QCoreApplication::processEvents();
    return w;
  }
  static void choose(QComboBox *combo, const QString &text) {
    // A text not in the list gives index −1, which clears the selection; activated is then emitted
    // with −1.
    combo->setCurrentIndex(combo->findText(text));
    Q_EMIT combo->activated(combo->currentIndex());
  }
  static void clearMarkups(TFHarga &w) {
    for (QLineEdit *e : {w.Ebeli, w.EJual1, w.EJual2, w.EJual3, w.EJual4, w.EJual5})
      e->clear();
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    f.dm->HJUAL1->setText(QStringLiteral("Umum"));
    f.dm->HJUAL2->setText(QStringLiteral("Bengkel \"A\""));
    f.dm->Hjual3->setText(QStringLiteral("Grosir"));
    // The empty name makes level 4 show as "-" in the level list, with its markup edit hidden.
    f.dm->HJUAL4->setText(QString()); // an unnamed level
    f.dm->HJUAL5->setText(QStringLiteral("Member"));
  }
  void cleanupTestCase() { f.finish(); }

  // By keys: NGK, base BELI, level 1 at 30 and no other markup, Simpan.
  void aBrandIsRepricedByKeys() {
    ScriptedPrompts prompts;
    const QString others = prices(QStringLiteral("ifnull(b.merk, '') <> 'NGK'"));
    // Level 1 at 30 % over the purchase price, rounded to hundreds; for example a BELI of 10 000
    // gives 13 000. A non-empty result proves there are NGK items to change.
    const QString expected = q(QStringLiteral(
        "select group_concat(concat(u.id, ':', cast(round(u.beli * 1.3, -2) as decimal(18,0))) "
        "order by u.id, u.idsatuan) from brgsatuan u inner join brg b on b.id = u.id "
        "where b.merk = 'NGK'"));
    QVERIFY(!expected.isEmpty());
    auto w = open();
    w->CBMERK->setFocus();
    QTest::keyClicks(w->CBMERK, QStringLiteral("NGK"));
    // Return accepts the brand and moves focus to the base combo, where Home picks its first
    // entry, BELI. BELI's own markup edit is then disabled.
    QTest::keyClick(w->CBMERK, Qt::Key_Return);
    QCOMPARE(w->CBMERK->currentText(), QStringLiteral("NGK"));
    QCOMPARE(QApplication::focusWidget(), w->CBHARGA);
    QTest::keyClick(w->CBHARGA, Qt::Key_Home);
    QCOMPARE(w->CBHARGA->currentText(), QStringLiteral("BELI"));
    QVERIFY(!w->Ebeli->isEnabled());
    for (QLineEdit *e : {w->EJual2, w->EJual3, w->EJual5})
      e->clear();
    w->EJual1->setFocus();
    w->EJual1->selectAll();
    QTest::keyClicks(w->EJual1, QStringLiteral("30"));
    w->BTSIMPAN->setFocus();
    QTest::keyClick(w->BTSIMPAN, Qt::Key_Space);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Perubahan Harga berhasil")});
    QCOMPARE(q(QStringLiteral(
                 "select group_concat(concat(u.id, ':', cast(u.jual1 as decimal(18,0))) order by "
                 "u.id, u.idsatuan) from brgsatuan u inner join brg b on b.id = u.id "
                 "where b.merk = 'NGK'")),
             expected);
    // A single distinct markup1 of 30 shows every NGK unit row got the markup.
    QCOMPARE(q(QStringLiteral("select group_concat(distinct u.markup1) from brgsatuan u inner "
                              "join brg b on b.id = u.id where b.merk = 'NGK'")),
             QStringLiteral("30"));
    // Items of other brands, including those with no brand, keep every price and markup.
    QCOMPARE(prices(QStringLiteral("ifnull(b.merk, '') <> 'NGK'")), others);
  }

  // Quotes in a markup and in a level's name break neither the preview nor the save.
  void quotesInMarkupsAndNamesAreKeptAsText() {
    ScriptedPrompts prompts;
    auto w = open();
    choose(w->CBMERK, QStringLiteral("NGK"));
    choose(w->CBHARGA, QStringLiteral("BELI"));
    clearMarkups(*w);
    // The markup text mixes a double and a single quote and is stored unchanged as markup2.
    w->EJual2->setText(QStringLiteral("10\"'"));
    w->BTPreview->click();
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QVERIFY(w->TEMPbarang->isActive());
    QVERIFY(w->TEMPbarang->rowCount() > 0);
    // The preview's column name joins the level name with the markup text and a percent sign.
    QVERIFY(w->TEMPbarang->findField(QStringLiteral("Bengkel \"A\" (10\"'%)")));
    w->BTSIMPAN->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Perubahan Harga berhasil")});
    QCOMPARE(q(QStringLiteral("select group_concat(distinct u.markup2) from brgsatuan u inner "
                              "join brg b on b.id = u.id where b.merk = 'NGK'")),
             QStringLiteral("10\"'"));
  }

  void anUnnamedLevelIsNeverTouched() {
    ScriptedPrompts prompts;
    // Fingerprint of level 4 across all items, taken before the dialog opens.
    const QString level4 =
        q(QStringLiteral("select md5(group_concat(concat_ws('|', u.id, u.jual4, u.markup4) order "
                         "by u.id, u.idsatuan)) from brgsatuan u"));
    auto w = open();
    QVERIFY(!w->EJual4->isVisibleTo(w.get()));
    QCOMPARE(w->CBHARGA->itemText(4), QStringLiteral("-"));
    choose(w->CBMERK, QStringLiteral("NGK"));
    choose(w->CBHARGA, QStringLiteral("BELI"));
    w->EJual4->setText(QStringLiteral("50"));
    w->EJual1->setText(QStringLiteral("20"));
    // The 50 typed into the hidden level-4 edit must appear in neither the preview SQL nor the
    // update SQL.
    QVERIFY(!w->previewSql().contains(QStringLiteral("50")));
    QVERIFY(!w->updateSql().contains(QStringLiteral("jual4")));
    QVERIFY(w->BTSIMPANClick());
    QCOMPARE(q(QStringLiteral("select md5(group_concat(concat_ws('|', u.id, u.jual4, u.markup4) "
                              "order by u.id, u.idsatuan)) from brgsatuan u")),
             level4);
  }

  // With every markup cleared the save still reports success, yet every price and markup of all
  // items is unchanged.
  void withoutAnyMarkupNothingChanges() {
    ScriptedPrompts prompts;
    const QString before = prices(QStringLiteral("1"));
    auto w = open();
    choose(w->CBMERK, QStringLiteral("NGK"));
    clearMarkups(*w);
    w->BTSIMPAN->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Perubahan Harga berhasil")});
    QCOMPARE(prices(QStringLiteral("1")), before);
  }
};

QTEST_MAIN(TestPriceList)
#include "tst_pricelist.moc"

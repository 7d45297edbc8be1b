/*
 * Checks a CardView built on a GridView of addresses. The dataset starts with one posted row. The
 * view hides ID and shows tipealamat through an image combo, so the first card reads "Alamat
 * Rumah". Clicking the append button puts the dataset in insert and opens an editor widget on the
 * current card. The test drives that widget's combo and text editors, and Return on the last field
 * closes the card. After a post, the dataset and the card list both hold two rows.
 */
#include "gridsamples.h"
#include "ui/cardview.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"

#include <QListView>
#include <QTest>
#include <QToolButton>

using namespace ui;

// Address cards: one card per row, a new card appended and filled in through its editors.
class TestCardView : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Installs the locale and formatter that the cells' texts are compared under.
  void initTestCase() { samples::installSettings(); }

  void aNewCardIsAppendedEditedAndWritten() {
    db::Dataset alamat(nullptr, QStringLiteral("kontakalamat"));
    alamat.addField(QStringLiteral("ID"), db::FieldType::Integer);
    alamat.addField(QStringLiteral("tipealamat"), db::FieldType::Integer);
    alamat.addField(QStringLiteral("ALAMAT"), db::FieldType::String, 100);
    alamat.open();
    alamat.append();
    alamat.setValue(QStringLiteral("ID"), 1);
    alamat.setValue(QStringLiteral("tipealamat"), 1);
    alamat.setValue(QStringLiteral("ALAMAT"), QStringLiteral("Jl. Merdeka 1"));
    alamat.post();
    // Maps the stored codes 1, 2 and 3 to captions, in this order. Combo index 2 is therefore code
    // 3.
    ImageComboProperties ExTipeAlamat(QStringLiteral("ExTipeAlamat"),
                                      {{1, QStringLiteral("Alamat Rumah")},
                                       {2, QStringLiteral("Alamat Penagihan")},
                                       {3, QStringLiteral("Kantor")}});
    QWidget window;
    db::DataSource dsalamat(QStringLiteral("dsalamat"), &alamat);
    auto *v = new GridView(QStringLiteral("GALAMATView"), &dsalamat, &window);
    v->addColumn(QStringLiteral("ID"), QString(), Hidden);
    v->addColumn(QStringLiteral("tipealamat"), QStringLiteral("Tipe"))
        ->setProperties(&ExTipeAlamat);
    v->addColumn(QStringLiteral("ALAMAT"), QStringLiteral("Alamat"));
    // The card view draws its cards from v's columns and rows, so the columns must exist before
    // the cards are shown.
    auto *cards = new CardView(QStringLiteral("GALAMAT"), v, &window);
    window.resize(700, 300);
    cards->resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(cards->list()->model()->rowCount(), 1);
    QCOMPARE(v->cellText(0, v->columnByFieldName(QStringLiteral("tipealamat"))),
             QStringLiteral("Alamat Rumah"));

    cards->appendButton()->click();
    QCOMPARE(alamat.state(), db::Dataset::State::Insert);
    QWidget *editor = cards->list()->indexWidget(cards->list()->currentIndex());
    QVERIFY(editor);
    auto *tipe = editor->findChild<DBImageComboBox *>();
    auto *text = editor->findChild<DBEdit *>();
    QVERIFY(tipe && text);
    // setCurrentIndex alone does not emit QComboBox::activated, which is raised only by user
    // interaction, so the signal is emitted by hand. Index 2 selects code 3.
    tipe->setCurrentIndex(2);
    Q_EMIT tipe->activated(2);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Jl. Sudirman 5"));
    QTest::keyClick(text, Qt::Key_Return); // the last field: the card is written
    // The editor closes after the event loop runs, so the check waits rather than testing once.
    QTRY_VERIFY(!cards->list()->indexWidget(cards->list()->currentIndex()));
    QCOMPARE(alamat.value(QStringLiteral("ALAMAT")).toString(), QStringLiteral("Jl. Sudirman 5"));
    QCOMPARE(alamat.value(QStringLiteral("tipealamat")).toInt(), 3);
    // Return wrote the editors into the record's fields. This post commits the inserted row, after
    // which both counts reach two.
    alamat.post();
    QCOMPARE(alamat.rowCount(), 2);
    QCOMPARE(cards->list()->model()->rowCount(), 2);
  }
};

QTEST_MAIN(TestCardView)
#include "tst_cardview.moc"

/*
 * Tests the documents printed for a saved sale ticket. Each test builds a sale in a trade window
 * through the shared fixture and either saves it by a function key or calls the window's document
 * preparation directly. Every preview dialog that opens is caught by a scripted modal, which turns
 * the pages into PDF text and the first dot-matrix page. The tests then check which strings appear
 * in those texts. `init` installs a new catcher and clears the captures before each test, and
 * `cleanup` removes it before the windows close.
 */
#include "scriptedprompts.h"
#include "tradefixture.h"

#include "trade/Utrans2.h"
#include "trade/tradedocuments.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The documents of a saved ticket: what each shows, that lines without quantity never print, the
// customer invoice's payment lines, and the dot-matrix text output.
class TestPrinting : public QObject {
  Q_OBJECT
  TradeFixture f;
  // Holds the PDFs written by `pdfText`, and is removed with the test object.
  QTemporaryDir m_dir;

  // Every preview shown, as the PDF's text, one entry per document.
  QStringList m_documents;
  // Parallel to `m_documents`: entry i is the first text page of preview i, or an empty string
  // when the preview has no text pages.
  QStringList m_textPages; // the first page as the dot-matrix printer gets it
  // Answers each modal dialog while it exists; it is rebuilt in `init` and reset in `cleanup`.
  std::unique_ptr<ScriptedModal> m_modal;

  // The file name takes the count of documents captured so far, so the previews of one test get
  // doc0.pdf, doc1.pdf and so on; later tests reuse and overwrite those names. A failed write, a
  // pdftotext run over 30 seconds or a non-zero exit stops the whole run through qFatal.
  QString pdfText(const report::PreparedReport &pages) {
    const QString path = m_dir.filePath(QStringLiteral("doc%1.pdf").arg(m_documents.size()));
    if (!report::writePdf(pages, path))
      qFatal("no PDF written");
    QProcess p;
    // `-layout` keeps columns on their lines, and `-` sends the text to standard output, read back
    // below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      qFatal("pdftotext failed");
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // A cash sale of the customer C001 at the shop, saved by the button of `key` (F9, F10, F11,
  // F12) with the invoice type given.
  TFTtrans2 *saleOf(int invoiceType, const QList<QPair<QString, QString>> &lines) {
    TFTtrans2 *w = f.open(QStringLiteral("PJ"));
    fillHeader(*w, 40, 2, 1, QStringLiteral("JUAL1"), invoiceType);
    w->Transaksi->setValue(QStringLiteral("IDPENGIRIM"), 9);
    w->Transaksi->setValue(QStringLiteral("CATATAN"), QStringLiteral("Kirim sebelum jam 10"));
    w->Transaksi->setValue(QStringLiteral("PENGIRIMANTGL"),
                           QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    for (const auto &[code, quantity] : lines)
      typeLine(*w, code, quantity);
    w->Detail->cancel();
    // The payment is set equal to the ticket's total, so each sale from here is fully paid, with
    // its account set on the next line.
    w->Transaksi->setValue(QStringLiteral("BAYAR"),
                           w->Transaksi->value(QStringLiteral("NILAITOTAL")));
    w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    return w;
  }
  // Focus goes to the number edit first, so every key is sent to the same widget whatever had
  // focus before.
  void press(TFTtrans2 *w, Qt::Key key) {
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, key);
  }

private Q_SLOTS:
  // The company name and address set here are the strings the invoice and delivery note tests
  // expect to find.
  void initTestCase() {
    f.start();
    f.dm->EPerusahaan->setText(QStringLiteral("Tokoria Motor"));
    f.dm->EALAMAT->setText(QStringLiteral("Sleman, Yogyakarta"));
  }
  void init() {
    m_documents.clear();
    m_textPages.clear();
    // Every modal is cast to a preview dialog without a check, so any other dialog opening in
    // these tests would be handled wrongly.
    m_modal = std::make_unique<ScriptedModal>([this](QDialog &d) {
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      m_documents << pdfText(preview.pages());
      m_textPages << report::textPages(preview.pages(), preview.options().text).value(0);
      return int(QDialog::Accepted);
    });
  }
  void cleanup() {
    m_modal.reset();
    f.closeWindows();
  }
  void cleanupTestCase() { f.finish(); }

  void theCustomerInvoiceLeavesOutLinesWithoutQuantity() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(3, {{QStringLiteral("SP0004"), QStringLiteral("2")},
                              {QStringLiteral("SP0005"), QStringLiteral("0")},
                              {QStringLiteral("SP0006"), QStringLiteral("1")}});
    // `setCurrentIndex` does not emit `activated`, so the signal is emitted by hand to reach the
    // code that runs when the operator picks a type.
    w->ENOTASALES->setCurrentIndex(3); // chosen again by the operator: the button follows
    Q_EMIT w->ENOTASALES->activated(3);
    QVERIFY(w->BtCetaknotasales->isEnabled());
    const QString ticket = w->ticket();
    // The two answers go, in order, to the delivery-note question and the new-ticket question; the
    // saved message takes no answer.
    prompts.answer(ui::Answer::No).answer(ui::Answer::No);
    press(w, Qt::Key_F11);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Buat Surat Jalan?"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // Exactly one preview: answering No to the delivery note keeps it from printing.
    QCOMPARE(m_documents.size(), 1);
    const QString invoice = m_documents.first();
    // 84.800 is two units of SP0004 at the 42.400 that one unit shows in the cash-shop test.
    for (const char *shown :
         {"Tokoria Motor", "PENJUALAN", "Bengkel Maju Jaya", "Agus Setiawan", "SITI",
          "Sleman, Yogyakarta", "SP0004", "SP0006", "84.800", "Kirim sebelum jam 10",
          "BAYAR :", "KREDIT :", "JATUH TEMPO :", "KAMI TIDAK MENERIMA KOMPLAIN"})
      QVERIFY2(invoice.contains(QLatin1String(shown)), shown);
    // On failure the whole invoice text is printed as the message.
    QVERIFY2(!invoice.contains(QLatin1String("SP0005")), qPrintable(invoice));
    // The dot-matrix page carries the same lines.
    QVERIFY(m_textPages.first().contains(QLatin1String("SP0004")));
    QVERIFY(!m_textPages.first().contains(QLatin1String("SP0005")));
  }

  void aCashShopInvoiceShowsNoPayment() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(0, {{QStringLiteral("SP0004"), QStringLiteral("1")}});
    const QString ticket = w->ticket();
    prompts.answer(ui::Answer::No);
    // F9 saves without printing, and the one No refuses a new ticket, so the ticket can be
    // reopened below.
    press(w, Qt::Key_F9);
    // Reopened, the type is as saved and the customer invoice is at hand.
    w = f.open(QStringLiteral("PJ"), ticket);
    QVERIFY(w->BtCetaknotasales->isEnabled());
    QCOMPARE(w->ENOTASALES->currentIndex(), 0);
    prompts.clear();
    prompts.answer(ui::Answer::No).answer(ui::Answer::No);
    press(w, Qt::Key_F11);
    QCOMPARE(m_documents.size(), 1);
    const QString invoice = m_documents.first();
    for (const char *shown : {"DISKON :", "BIAYA :", "TOTAL :", "42.400"})
      QVERIFY2(invoice.contains(QLatin1String(shown)), shown);
    for (const char *hidden : {"BAYAR :", "KREDIT :", "JATUH TEMPO :"})
      QVERIFY2(!invoice.contains(QLatin1String(hidden)), hidden);
  }

  // Thirty days ahead shows the date as dd/MM/yyyy; a due date three days before the sale shows a
  // dash.
  void theDueDateOrADash_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("shown");
    QTest::newRow("due later") << 30
                               << QDate::currentDate().addDays(30).toString(
                                      QStringLiteral("dd/MM/yyyy"));
    QTest::newRow("due before the sale") << -3 << QStringLiteral("-");
  }
  void theDueDateOrADash() {
    QFETCH(int, days);
    QFETCH(QString, shown);
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(1, {{QStringLiteral("SP0004"), QStringLiteral("1")}});
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime::currentDateTime().addDays(days));
    w->documents().prepareInvoice(4);
    // The amounts' column: the total, then the due date as its last line.
    QString amounts;
    // Of the first page's text items, the last one containing the total 42.400 is taken as the
    // amounts column.
    for (const QString &text : w->documents().rep.prepare().pageTexts(0))
      if (text.contains(QLatin1String("42.400")))
        amounts = text;
    QStringList rows = amounts.split(u'\n');
    // Trailing blank rows are dropped so that the last row is the due date or the dash.
    while (!rows.isEmpty() && rows.last().trimmed().isEmpty())
      rows.removeLast();
    QVERIFY2(!rows.isEmpty(), qPrintable(amounts));
    QCOMPARE(rows.last().trimmed(), shown);
  }

  // The number a document carries: the paper number, or the ticket's own where there is none.
  void everyDocumentCarriesANumber_data() {
    QTest::addColumn<QString>("paper");
    QTest::newRow("no paper number") << QString();
    QTest::newRow("blank paper number") << QStringLiteral("  ");
    QTest::newRow("paper number") << QStringLiteral("NF-0077");
  }
  void everyDocumentCarriesANumber() {
    QFETCH(QString, paper);
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(1, {{QStringLiteral("SP0004"), QStringLiteral("1")}});
    // With no paper number the field is set to a null value. The blank one is stored as given, but
    // its trimmed form is empty, so the ticket number is still expected.
    w->Transaksi->setValue(QStringLiteral("NOBUKTI"), paper.isEmpty() ? QVariant() : paper);
    const QString number = QStringLiteral(": ") + (paper.trimmed().isEmpty() ? w->ticket() : paper);
    w->documents().prepareInvoice(4);
    // `contains` on the list matches whole items, so each report needs a text item that is exactly
    // ": " plus the number.
    for (report::Report *doc : {&w->documents().rep, &w->documents().REPSJ, &w->documents().Repdo})
      QVERIFY2(doc->prepare().pageTexts(0).contains(number), qPrintable(doc->name()));
  }

  // The POT column of a customer invoice: each line's own discount text.
  void theDiscountColumnShowsEachLinesDiscount() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(1, {{QStringLiteral("SP0004"), QStringLiteral("2")},
                              {QStringLiteral("SP0006"), QStringLiteral("1")}});
    QVERIFY(w->Detail->locate(QStringLiteral("KODE"), QStringLiteral("SP0004")));
    w->Detail->edit();
    // Only the SP0004 line gets a discount text; SP0006 keeps none, and the check on " -" shows
    // that no dash is printed in its place.
    w->Detail->setValue(QStringLiteral("DISKON2"), QStringLiteral("10+"));
    w->Detail->post();
    w->documents().prepareInvoice(4);
    const QStringList texts = w->documents().rep.prepare().pageTexts(0);
    QCOMPARE(texts.count(QStringLiteral(" 10+")), 1);
    QVERIFY(!texts.contains(QStringLiteral(" -")));
    // 84.800 less 8.480 (10 %) gives 76.320.
    QVERIFY(texts.contains(QStringLiteral("76.320 "))); // 84.800 less 10 %
  }

  // A cash-shop invoice empties the payment lines; the next customer invoice of the same window
  // has them all back, the due date's label too.
  void aCustomerInvoiceAfterACashShopOneHasItsDueDateLabel() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(0, {{QStringLiteral("SP0004"), QStringLiteral("1")}});
    w->Transaksi->setValue(QStringLiteral("TEMPO"), QDateTime::currentDateTime().addDays(30));
    // Re-reads the LHASIL lines on each call, so each check sees the labels of the latest
    // preparation.
    const auto labels = [w] {
      return w->documents().rep.findText(QStringLiteral("LHASIL"))->lines();
    };
    w->documents().prepareInvoice(4);
    QVERIFY(!labels().contains(QStringLiteral("JATUH TEMPO :")));
    // The type changes here without `activated`; `prepareInvoice` reads the combo's current index
    // itself.
    w->ENOTASALES->setCurrentIndex(1);
    w->documents().prepareInvoice(4);
    // The fourth to sixth label lines must be the three payment labels again, in this order.
    QCOMPARE(labels().mid(3, 3), (QStringList{QStringLiteral("BAYAR :"), QStringLiteral("KREDIT :"),
                                              QStringLiteral("JATUH TEMPO :")}));
    const QStringList texts = w->documents().rep.prepare().pageTexts(0);
    QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) {
      return t.contains(QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    }));
  }

  void theDeliveryNoteAndTheDeliveryOrder() {
    ScriptedPrompts prompts;
    TFTtrans2 *w = saleOf(1, {{QStringLiteral("SP0004"), QStringLiteral("2")},
                              {QStringLiteral("SP0005"), QStringLiteral("0")}});
    prompts.answer(ui::Answer::Yes);
    // The single Yes is the only scripted answer for this save.
    press(w, Qt::Key_F12); // saved, the delivery note, then the next ticket
    prompts.clear();
    // A second window, saved by F10 with one No, gives the second captured document.
    TFTtrans2 *order = saleOf(1, {{QStringLiteral("SP0006"), QStringLiteral("1")}});
    prompts.answer(ui::Answer::No);
    press(order, Qt::Key_F10);
    QCOMPARE(m_documents.size(), 2);
    const QString note = m_documents[0], delivery = m_documents[1];
    for (const char *shown :
         {"SURAT JALAN", "PENGIRIM", "EKO SAPUTRO", "Sleman, Yogyakarta", "SP0004", "Jml"})
      QVERIFY2(note.contains(QLatin1String(shown)), shown);
    QVERIFY(!note.contains(QLatin1String("SP0005")));
    QVERIFY(!note.contains(QLatin1String("HARGA")));
    for (const char *shown :
         {"Delivery Order", "TGL. KIRIM", "CUSTOMER", "SP0006", "CEK", "C-10", "Gudang,"})
      QVERIFY2(delivery.contains(QLatin1String(shown)), shown);
  }
};

// Builds the application object and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"

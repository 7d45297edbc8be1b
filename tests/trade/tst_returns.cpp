#include "scriptedprompts.h"
#include "tradefixture.h"

#include "dataservices/windowregistry.h"
#include "masterdata/UBTransaksi.h"
#include "tickets/ticketwindow.h"
#include "trade/UTRetur.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"
#include "ui/ucxcari.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Purchase and sales returns: each line taken from a line of an earlier invoice of the contact,
// deducted from what that invoice still owes or paid back, and posted so that stock, credit and
// journal agree.
class TestReturns : public QObject {
  Q_OBJECT
  TradeFixture f;
  QList<QPointer<TFTRetur>> m_windows;

  // A customer and a supplier of their own: their past lines are only what a test posts.
  static constexpr int Customer = 900;
  static constexpr int Supplier = 901;
  static constexpr int Item = 1; // SP0001, sold in sets (content 1)

  struct Earlier {
    QString number;
    QString line; // the earlier line's id
  };

  // An invoice of `code` (PJ, PB) posted as the trade window posts it: one line of `quantity`
  // units `unit` of content `isi` of the item at `price` a unit, `paid` of it paid in cash.
  Earlier post(const QString &code, int contact, double quantity, double price, double paid,
               int unit = 2, double isi = 1) {
    setStock(1, Item, 1000);
    const QString number = f.dm->requestTransNumber(QVariant(), code);
    const QString id =
        f.value(QStringLiteral("select id from temptrans where notrans = '%1'").arg(number));
    f.admin(QStringLiteral("update temptrans set idkontak = %2, idpegawai = 2, idlokasi = 1, "
                           "bayar = %3, rek_kas = if(%3 = 0, null, '110.01'), "
                           "tempo = date_add(now(), interval 30 day) where id = %1")
                .arg(id)
                .arg(contact)
                .arg(paid));
    f.admin(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, qty, isi, "
                           "idsatuan, harga, idlokasi, tipe) values (%1, '%1.%2', %2, 'SP0001', "
                           "%3, %3 * %4, %4, %5, %6, 1, 'DETAIL')")
                .arg(id)
                .arg(Item)
                .arg(quantity)
                .arg(isi)
                .arg(unit)
                .arg(price));
    f.dm->execSql(QStringLiteral("call posttrans('%1')").arg(number));
    f.dm->execSql(QStringLiteral("delete from temptrans where notrans = '%1'").arg(number));
    return {number, id + u'.' + QString::number(Item)};
  }
  void setStock(int location, int item, double quantity) {
    f.admin(QStringLiteral("update stok set stok = %3 where idlokasi = %1 and idbarang = %2")
                .arg(location)
                .arg(item)
                .arg(quantity));
    f.dm->stok->refresh();
  }
  double remainder(const QString &number) {
    return f
        .value(QStringLiteral("select k.saldo from trkredit k inner join tr t on t.id = k.id "
                              "where t.notrans = '%1'")
                   .arg(number))
        .toDouble();
  }

  TFTRetur *open(const QString &code, const QVariant &number = QVariant()) {
    TFTRetur *w = createReturnEntry(code, number);
    if (w) {
      m_windows << w;
      w->show();
    }
    return w;
  }
  // The header as the operator fills it: the contact, the employee, the location.
  static void header(TFTRetur *w, int contact, int location = 1) {
    db::Dataset &h = *w->Transaksi;
    if (!h.isEditing())
      h.edit();
    h.setValue(QStringLiteral("IDKONTAK"), contact);
    h.setValue(QStringLiteral("IDPEGAWAI"), 2);
    h.setValue(QStringLiteral("IDLOKASI"), location);
  }
  // A line taken from the earlier line with the quantity given, saved.
  static void returnLine(TFTRetur *w, const QString &earlierLine, double quantity) {
    db::Dataset &d = *w->Detail;
    d.append();
    d.setValue(QStringLiteral("REFID"), earlierLine);
    d.setValue(QStringLiteral("QTYNOTA"), quantity);
    d.post();
  }
  static double value(db::Dataset *ds, const char *field) {
    return ds->value(QLatin1String(field)).toDouble();
  }
  int savedLines(TFTRetur *w) {
    return f
        .value(QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(w->ticket()))
        .toInt();
  }
  static void press(TFTRetur *w, Qt::Key key) {
    w->ENobukti->setFocus();
    QTest::keyClick(w->ENobukti, key);
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    f.admin(QStringLiteral(
        "insert into ktk (id, kode, nama, c, s, p, aktif, tipe) values "
        "(900, 'CRET', 'Toko Retur Jaya', 1, 0, 0, 1, 'CUSTOMER'),"
        "(901, 'SRET', 'PT Retur Pemasok', 0, 1, 0, 1, 'SUPPLIER');"
        "insert into ktkinfo (id, alamat, kota) values (900, 'Jl. Kaliurang 5', 'Sleman'),"
        "(901, 'Jl. Magelang 9', 'Sleman');"
        "insert into brgsatuan (id, idsatuan, isi, beli, jual1, aktif, def) values "
        "(1, 3, 10, 180000, 210900, 1, 0)"));
    for (db::Dataset *ds : {f.dm->KONTAK, f.dm->CUSTOMER, f.dm->SUPPLIER})
      ds->refresh();
    registerReturnWindows(*f.dm);
  }
  void cleanup() {
    for (const QPointer<TFTRetur> &w : m_windows)
      if (w) {
        w->ticketHelper().closeMarker = true;
        w->close();
        delete w.data();
      }
    m_windows.clear();
    // The returns first: an invoice with returns against it cannot go. A purchase takes its
    // stock back as it goes.
    setStock(1, Item, 1000);
    f.admin(QStringLiteral("delete from tr where idkontak in (900, 901) and kdtrans in ('RJ', "
                           "'RB'); delete from tr where idkontak in (900, 901)"));
  }
  void cleanupTestCase() {
    windows::clear();
    f.finish();
  }

  // The captions, the contact list, the past lines asked for and the columns follow the code; a
  // code the data module does not know opens nothing.
  void theWindowFollowsItsCode() {
    ScriptedPrompts prompts;
    TFTRetur *rb = open(QStringLiteral("RB"));
    TFTRetur *rj = open(QStringLiteral("RJ"));
    QVERIFY(rb && rj);
    QCOMPARE(rb->Lkontak->text(), QStringLiteral("&Supplier :"));
    QCOMPARE(rb->lpegawai->text(), QStringLiteral("Bag. &Gudang : "));
    QCOMPARE(rb->lhplama->text(), QStringLiteral("Hutang Lama"));
    QCOMPARE(rj->Lkontak->text(), QStringLiteral("&Customer :"));
    QCOMPARE(rj->lpegawai->text(), QStringLiteral("&Sales"));
    QCOMPARE(rj->lhplama->text(), QStringLiteral("Piutang Lama"));
    QCOMPARE(rb->DETAILJUAL->param(QStringLiteral("KDTRANS")).toString(), QStringLiteral("PB"));
    QCOMPARE(rj->DETAILJUAL->param(QStringLiteral("KDTRANS")).toString(), QStringLiteral("PJ"));
    QVERIFY(rb->GD->columnByFieldName(QStringLiteral("STOK"))->isVisible());
    QVERIFY(!rj->GD->columnByFieldName(QStringLiteral("STOK"))->isVisible());
    QVERIFY(!rb->GD->band(3)->isVisible());
    QVERIFY(rj->GD->band(3)->isVisible());
    QVERIFY(!rj->GD->columnByFieldName(QStringLiteral("REFID"))->isVisible()); // not a developer
    QCOMPARE(rj->REP.findText(QStringLiteral("kepada"))->lines().value(0),
             QStringLiteral("DARI :"));
    QCOMPARE(rb->REP.findText(QStringLiteral("L1"))->lines().value(2),
             QStringLiteral("Bag. GUDANG :"));
    QVERIFY(!createReturnEntry(QStringLiteral("ZZ"), QVariant()));
    // A line needs the header's location, employee and contact.
    rj->Transaksi->setValue(QStringLiteral("IDLOKASI"), 1);
    QVERIFY_THROWS_EXCEPTION(db::Abort, rj->Detail->append());
    QCOMPARE(prompts.texts().value(0), QStringLiteral("Silahkan Periksa Sales"));
  }

  // A line takes what the earlier line sold and is deducted from its invoice while that still
  // owes; from a paid invoice it is paid back, which needs the cash account.
  void deductedFromAnUnpaidInvoicePaidBackFromAPaidOne_data() {
    QTest::addColumn<double>("paid");
    QTest::addColumn<int>("deducted");
    QTest::newRow("unpaid") << 0.0 << 1;
    QTest::newRow("paid") << 87000.0 << 0;
  }
  void deductedFromAnUnpaidInvoicePaidBackFromAPaidOne() {
    QFETCH(double, paid);
    QFETCH(int, deducted);
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 2, 43500, paid);
    QCOMPARE(remainder(sale.number), 87000 - paid);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    QCOMPARE(w->Transaksi->value(QStringLiteral("nama_kontak")).toString(),
             QStringLiteral("Toko Retur Jaya"));
    returnLine(w, sale.line, 2);
    QCOMPARE(w->Detail->value(QStringLiteral("KODE")).toString(), QStringLiteral("SP0001"));
    QCOMPARE(w->Detail->value(QStringLiteral("REFNOTRANS")).toString(), sale.number);
    QCOMPARE(w->Detail->value(QStringLiteral("POTONG_NOTA")).toInt(), deducted);
    QCOMPARE(value(w->Detail, "JUMLAH"), 87000.0);
    QCOMPARE(value(w->Detail, "TOTALPOTONG"), deducted ? 0.0 : 87000.0);
    QCOMPARE(value(w->Transaksi, "NILAI"), 87000.0);
    QCOMPARE(value(w->Transaksi, "BAYAR"), deducted ? 0.0 : 87000.0);
    QCOMPARE(value(w->Transaksi, "POTONGNOTA"), deducted ? 87000.0 : 0.0);
    QCOMPARE(value(w->Transaksi, "KREDIT"), deducted ? 87000.0 : 0.0);
    QCOMPARE(w->eREK_KAS->isEnabled(), !deducted);
    if (!deducted) {
      // Paid back without an account: refused before the server is asked.
      press(w, Qt::Key_F9);
      QCOMPARE(prompts.texts().value(0),
               QStringLiteral(
                   "Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan "
                   "kosong"));
      QCOMPARE(
          f.value(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
          QStringLiteral("0"));
      w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
      prompts.clear();
    }
    const QString ticket = w->ticket();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    QCOMPARE(remainder(sale.number), 0.0); // deducted, or paid before
    QCOMPARE(f.value(QStringLiteral("select round(bayar) from trbayar b inner join tr t on "
                                    "t.id = b.id where t.notrans = '%1'")
                         .arg(ticket))
                 .toDouble(),
             deducted ? 0.0 : 87000.0);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
        QStringLiteral("0"));
    // The journal balances; the cash account pays back only what the invoice did not take.
    QCOMPARE(f.value(QStringLiteral("select concat(round(sum(debit) - sum(kredit)), '/', "
                                    "round(sum(if(rek = '110.01', kredit, 0)))) from j inner "
                                    "join tr t on t.id = j.idtrans where t.notrans = '%1'")
                         .arg(ticket)),
             deducted ? QStringLiteral("0/0") : QStringLiteral("0/87000"));
  }

  // Unticking "PN" moves the line's total into what is paid back once the line is saved.
  void untickingPNPaysTheLineBack() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 3, 10000, 0);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 1);
    QCOMPARE(value(w->Transaksi, "BAYAR"), 0.0);
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("POTONG_NOTA"), 0);
    w->Detail->post();
    QCOMPARE(value(w->Detail, "TOTALPOTONG"), 10000.0);
    QCOMPARE(value(w->Transaksi, "BAYAR"), 10000.0);
    QCOMPARE(value(w->Transaksi, "POTONGNOTA"), 0.0);
    QVERIFY(w->eREK_KAS->isEnabled());
  }

  // A return deducted from an invoice that owes less than its value: the server pays the rest
  // back, so the cash account is asked for though no line is marked as paid back.
  void whatTheInvoiceCannotTakeIsPaidBack() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 2, 10000, 15000);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 2);
    QCOMPARE(w->Detail->value(QStringLiteral("POTONG_NOTA")).toInt(), 1);
    QCOMPARE(value(w->Transaksi, "BAYAR"), 0.0);
    QCOMPARE(w->paidBack(), 15000.0);
    QVERIFY(w->eREK_KAS->isEnabled());
    press(w, Qt::Key_F9);
    QCOMPARE(
        prompts.texts().value(0),
        QStringLiteral("Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan "
                       "kosong"));
    w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    prompts.clear();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts().value(1), QStringLiteral("Membuat Transaksi Baru?"));
    QCOMPARE(remainder(sale.number), 0.0);
  }

  // The header discount lowers what the lines deduct, as the server spreads it: an invoice that
  // still owes the discounted value takes all of it and nothing is paid back.
  void theHeaderDiscountLowersWhatIsDeducted() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 2, 10000, 1000);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 2);
    QCOMPARE(w->paidBack(), 1000.0);
    w->Transaksi->setValue(QStringLiteral("DISKON"), 2000);
    QCOMPARE(value(w->Transaksi, "NILAITOTAL"), 18000.0);
    QCOMPARE(w->paidBack(), 0.0);
    QVERIFY(!w->eREK_KAS->isEnabled());
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(prompts.texts().value(1), QStringLiteral("Membuat Transaksi Baru?"));
    QCOMPARE(remainder(sale.number), 1000.0);
  }

  // A line whose quantity becomes 0 is removed instead of saved; a new one is never written.
  void aLineOfQuantityZeroIsRemoved() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 3, 10000, 0);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 1);
    QCOMPARE(savedLines(w), 1);
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 0);
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->Detail->post());
    QCOMPARE(savedLines(w), 0);
    QCOMPARE(w->Detail->rowCount(), 0);
    QCOMPARE(w->Detail->state(), db::Dataset::State::Browse);
    QVERIFY_THROWS_EXCEPTION(db::Abort, returnLine(w, sale.line, 0));
    QCOMPARE(savedLines(w), 0);
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(value(w->Transaksi, "NILAI"), 0.0);
  }

  // What the server refuses: the same earlier line twice at the line, more than was sold at
  // posting; the line or the ticket stays for correction.
  void theServerRefusesTheSameLineTwiceAndMoreThanWasSold() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 2, 10000, 0);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 1);
    QVERIFY_THROWS_EXCEPTION(db::Abort, returnLine(w, sale.line, 1));
    QVERIFY2(prompts.texts().value(0).startsWith(QStringLiteral("SERVER says :\nUNIQUE KEY")),
             qPrintable(prompts.texts().value(0)));
    QCOMPARE(w->Detail->state(), db::Dataset::State::Insert);
    w->Detail->cancel();
    // Three of the two sold (what the invoice cannot take is paid back).
    w->Transaksi->setValue(QStringLiteral("REK_KAS"), QStringLiteral("110.01"));
    w->Detail->edit();
    w->Detail->setValue(QStringLiteral("QTYNOTA"), 3);
    w->Detail->post();
    prompts.clear();
    press(w, Qt::Key_F9);
    QVERIFY2(prompts.texts().size() == 2, qPrintable(prompts.texts().join(u'|')));
    QVERIFY2(prompts.texts().value(0).contains(QStringLiteral("melebihi qty nota")),
             qPrintable(prompts.texts().value(0)));
    QVERIFY2(prompts.texts().value(1).startsWith(QStringLiteral("Transaksi Gagal disimpan!!! :\r")),
             qPrintable(prompts.texts().value(1)));
    QVERIFY(w->isVisible());
    QCOMPARE(w->Transaksi->state(), db::Dataset::State::Edit);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(w->ticket())),
        QStringLiteral("0"));
    QCOMPARE(remainder(sale.number), 20000.0);
  }

  // A purchase return shows the location's stock in the line's unit and cannot take out more:
  // the line stays in edit and nothing is written.
  void aPurchaseReturnBeyondTheStockIsRefusedAtTheLine() {
    ScriptedPrompts prompts;
    const Earlier purchase = post(QStringLiteral("PB"), Supplier, 5, 40000, 0);
    setStock(1, Item, 2);
    TFTRetur *w = open(QStringLiteral("RB"));
    header(w, Supplier);
    db::Dataset &d = *w->Detail;
    d.append();
    d.setValue(QStringLiteral("REFID"), purchase.line);
    QCOMPARE(value(w->Detail, "STOK"), 2.0);
    d.setValue(QStringLiteral("QTYNOTA"), 3);
    QVERIFY_THROWS_EXCEPTION(db::Abort, d.post());
    QVERIFY2(prompts.texts().value(0).startsWith(QStringLiteral("SERVER says :\nCEKSTOK")),
             qPrintable(prompts.texts().value(0)));
    QCOMPARE(d.state(), db::Dataset::State::Insert);
    QCOMPARE(savedLines(w), 0);
    // Passed on by the connection's rule, the refusal is told in the lines' words.
    prompts.clear();
    {
      db::Connection::HookSuspension raised(f.dm->server);
      QVERIFY_THROWS_EXCEPTION(db::Abort, d.post());
    }
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Stok Barang tidak Mencukupi")});
    QCOMPARE(w->cxGrid1->focusedColumn()->fieldName(), QStringLiteral("QTYNOTA"));
    QCOMPARE(d.state(), db::Dataset::State::Insert);
    QCOMPARE(savedLines(w), 0);
  }

  // A posted return opened again from its list shows its lines; saved without them it goes, and
  // what it deducted and brought into stock goes with it. Esc in the lines leaves the window.
  void aPostedReturnWithoutLinesGoes() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 4, 10000, 0);
    const double stockBefore = f.stock(1, Item);
    TFTRetur *w = open(QStringLiteral("RJ"));
    header(w, Customer);
    returnLine(w, sale.line, 1);
    const QString ticket = w->ticket();
    prompts.answer(ui::Answer::No);
    press(w, Qt::Key_F9);
    QCOMPARE(remainder(sale.number), 30000.0);
    QCOMPARE(f.stock(1, Item), stockBefore + 1);

    TFTRetur *again = open(QStringLiteral("RJ"), ticket);
    QVERIFY(again);
    QCOMPARE(again->ticket(), ticket);
    QCOMPARE(again->Detail->rowCount(), 1);
    QCOMPARE(value(again->Detail, "QTYNOTA"), 1.0);
    QCOMPARE(value(again->Transaksi, "KREDIT"), 10000.0);
    QTest::keyClick(again->cxGrid1->table(), Qt::Key_Escape);
    QVERIFY(again->isVisible());
    again->Detail->remove();
    prompts.clear();
    press(again, Qt::Key_F9);
    QVERIFY(prompts.texts().isEmpty()); // no question after a return without lines
    QCOMPARE(f.value(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(ticket)),
             QStringLiteral("0"));
    QCOMPARE(remainder(sale.number), 40000.0);
    QCOMPARE(f.stock(1, Item), stockBefore);
    QVERIFY(again->Transaksi->isEmpty());
  }

  // The whole way by keys: a credit sale of two boxes of ten, the sales-return list, F2, the
  // customer and location, Enter on an empty code to pick the sale's line, one box, F10.
  void aSalesReturnByKeysFromTheList() {
    ScriptedPrompts prompts;
    const Earlier sale = post(QStringLiteral("PJ"), Customer, 2, 210900, 0, 3, 10);
    QCOMPARE(remainder(sale.number), 421800.0);
    const double stockBefore = f.stock(1, Item);
    QString note, ticket;
    ScriptedModal modal([&](QDialog &d) {
      if (auto *preview = qobject_cast<report::PreviewDialog *>(&d)) {
        note = report::textPages(preview->preview().pages(), preview->preview().options().text)
                   .join(u'\n');
        return int(QDialog::Accepted);
      }
      auto *w = qobject_cast<TFTRetur *>(&d);
      if (!w)
        return int(QDialog::Rejected);
      ticket = w->ticket();
      w->show();
      w->activateWindow();
      if (!QTest::qWaitForWindowActive(w))
        qWarning("the returns window is not active");
      // A list's popup takes the window's activation with it (offscreen): the window takes it
      // back before each field, as an operator's window has it.
      auto activate = [w] {
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w);
      };
      // The list's row of the typed text, then on to the next field.
      auto pick = [&activate](ui::LookupEditBase *edit, const QString &text) {
        activate();
        edit->lineEdit()->setFocus();
        QTest::keyClicks(edit->lineEdit(), text);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Down);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return); // picks
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return); // and goes on
      };
      pick(w->eKONTAK, QStringLiteral("CRET"));
      pick(w->ePEGAWAI, QStringLiteral("P001"));
      pick(w->ELOKASI, QStringLiteral("TOKO"));
      activate();
      w->cxGrid1->table()->setFocus();
      QCoreApplication::processEvents();                            // the first line starts
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the one past line
      if (ui::GridColumn *c = w->GD->columnByFieldName(QStringLiteral("QTYNOTA")))
        w->cxGrid1->setFocusedColumn(c);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
      return w->result();
    });
    TFBTRANSAKSI *list = openTransactionList(*f.dm->RJ);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    prompts.answer(ui::Answer::No); // no new ticket
    list->cxGrid1->table()->setFocus();
    QTest::keyClick(list->cxGrid1->table(), Qt::Key_F2);
    QVERIFY2(!ticket.isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("Transaksi ") + ticket + QStringLiteral(" Tersimpan"),
                          QStringLiteral("Membuat Transaksi Baru?")}));
    // What the note shows is what the server booked.
    for (const char *shown : {"RETUR PENJUALAN", "DARI :", "Toko Retur Jaya", "SP0001", "DUS",
                              "210.900", "POTONG NOTA :"})
      QVERIFY2(note.contains(QLatin1String(shown), Qt::CaseInsensitive), qPrintable(note));
    QCOMPARE(remainder(sale.number), 210900.0);
    QCOMPARE(f.stock(1, Item), stockBefore + 10);
    QCOMPARE(f.value(QStringLiteral("select retur from trdmutasi where id = '%1'").arg(sale.line))
                 .toDouble(),
             1.0);
    QCOMPARE(
        f.value(QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(ticket)),
        QStringLiteral("0"));
    // The sale cannot go any more.
    prompts.clear();
    QVERIFY_THROWS_EXCEPTION(
        db::Abort,
        f.dm->execSql(QStringLiteral("delete from tr where notrans = '%1'").arg(sale.number)));
    QVERIFY2(prompts.texts().value(0).contains(QStringLiteral("tercatat ada retur")),
             qPrintable(prompts.texts().join(u'|')));
    list->close();
    delete list;
  }
};

QTEST_MAIN(TestReturns)
#include "tst_returns.moc"

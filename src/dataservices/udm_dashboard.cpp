// The start page's dashboard: six queries over the books of the year of the report date, and the
// report drawn from them in panel P1 (charts of sales and cash per month and per salesperson,
// sales per month and salesperson, cash and bank balances, open payables and receivables).
//
// Every query takes TGL2, the start page's date; without one it reads today. The year of that
// date bounds the sales, settlements and due dates; the open credit and the balances are as they
// stand at that date.
#include "dataservices/udm.h"

#include "ui/report/report.h"
#include "ui/report/reportpreview.h"

#include <QCoreApplication>

namespace {

// The report date, today when it is empty, and the year around it.
const QString Tgl = QStringLiteral("coalesce(:TGL2, curdate())");
const QString YearStart = QStringLiteral("makedate(year(coalesce(:TGL2, curdate())), 1)");
const QString YearEnd = QStringLiteral("makedate(year(coalesce(:TGL2, curdate())) + 1, 1)");

// Per salesperson and month: sales (returns count against them), what came in in cash (paid at
// once plus receivable settlements) and the receivables falling due in the month with what is
// still open of them.
QString salesFigures() {
  return QStringLiteral(
             "with omset as (\n"
             " select t.idpegawai, month(t.tanggal) bulan,\n"
             "  sum(if(t.kdtrans = 'RJ', -1, 1) * coalesce(t.nilai, 0)) nilai,\n"
             "  sum(if(t.kdtrans = 'RJ', -1, 1) * coalesce(k.kredit, b.potong, 0)) kredit,\n"
             "  sum(if(t.kdtrans = 'RJ', -1, 1) * coalesce(b.bayar, 0)) bayar\n"
             " from tr t\n"
             " left join trkredit k on k.id = t.id\n"
             " left join trbayar b on b.id = t.id\n"
             " where t.kdtrans in ('PJ', 'RJ') and t.tanggal >= %1 and t.tanggal < %2\n"
             " group by t.idpegawai, month(t.tanggal)),\n"
             "pelunasan as (\n"
             " select tr.idpegawai, month(t.tanggal) bulan, sum(hp.nilai) tagihan\n"
             " from tr t\n"
             " inner join kas hp on hp.idtrans = t.id\n"
             " inner join tr on tr.id = hp.refidtrans\n"
             " where t.kdtrans = 'PP' and t.tanggal >= %1 and t.tanggal < %2\n"
             " group by tr.idpegawai, month(t.tanggal)),\n"
             "tempo as (\n"
             " select tr.idpegawai, month(kr.tempo) bulan, sum(kr.kredit) tempo, sum(kr.saldo) "
             "sisa\n"
             " from tr\n"
             " inner join trkredit kr on kr.id = tr.id\n"
             " inner join rekening r on r.kode = kr.rek_kredit and r.nosubklasifikasi = 130\n"
             " where kr.tempo >= %1 and kr.tempo < %2 and tr.kdtrans not in ('RJ', 'RB')\n"
             " group by tr.idpegawai, month(kr.tempo)),\n"
             "semua as (\n"
             " select idpegawai, bulan from omset union select idpegawai, bulan from pelunasan\n"
             " union select idpegawai, bulan from tempo),\n"
             "laporansales as (\n"
             " select coalesce(p.kode, '') pegawai, s.bulan,\n"
             "  coalesce(o.nilai, 0) nilai, coalesce(o.kredit, 0) kredit, coalesce(o.bayar, 0) "
             "bayar,\n"
             "  coalesce(l.tagihan, 0) tagihan, coalesce(l.tagihan, 0) + coalesce(o.bayar, 0) "
             "cash,\n"
             "  coalesce(m.tempo, 0) tempo, coalesce(m.sisa, 0) sisa\n"
             " from semua s\n"
             " left join omset o on o.idpegawai <=> s.idpegawai and o.bulan = s.bulan\n"
             " left join pelunasan l on l.idpegawai <=> s.idpegawai and l.bulan = s.bulan\n"
             " left join tempo m on m.idpegawai <=> s.idpegawai and m.bulan = s.bulan\n"
             " left join ktk p on p.id = s.idpegawai)\n")
      .arg(YearStart, YearEnd);
}

const char *const MonthNames = "elt(bulan, 'Jan', 'Feb', 'Mar', 'Apr', 'Mei', 'Jun', 'Jul', 'Agu', "
                               "'Sep', 'Okt', 'Nov', 'Des')";

const QStringList Figures = {QStringLiteral("nilai"), QStringLiteral("kredit"),
                             QStringLiteral("bayar"), QStringLiteral("tagihan"),
                             QStringLiteral("cash"),  QStringLiteral("tempo"),
                             QStringLiteral("sisa")};

// Open credit of a class of accounts (1 receivables, 2 payables) as it stands at the report date;
// JT is the days since it fell due (negative), 0 while it is not due yet.
QString openCredit(int accountClass, const QString &columns, const QString &order) {
  return QStringLiteral(
             "select %1, t.notrans, kr.kredit nilai, kr.potongnota + kr.pembayaran pelunasan,\n"
             " kr.saldo, kr.tempo,\n"
             " if(date(kr.tempo) <= %2, datediff(kr.tempo, %2), 0) jt\n"
             "from tr t\n"
             "inner join trkredit kr on kr.id = t.id\n"
             "inner join v_rekening r on r.kode = kr.rek_kredit\n"
             "left join ktk c on c.id = t.idkontak\n"
             "left join ktk p on p.id = t.idpegawai\n"
             "where r.noklasifikasi = %3 and kr.saldo <> 0\n"
             "order by %4")
      .arg(columns, Tgl, QString::number(accountClass), order);
}

} // namespace

void TDM::createDashboard() {
  const auto query = [this](const char *name, const QString &sql) {
    auto *q = sharedDataset(QString::fromLatin1(name), sql);
    q->setReadOnly(true);
    q->beforeOpen.add([this](db::Dataset &d) { DATAbOpen(d); });
    return q;
  };
  // The sales statement is the dearest of the six: it runs once, for A_PIUTANG, and AA and CC
  // take its rows (CC as they are, AA summed per month) each time it is read.
  A_PIUTANG =
      query("A_PIUTANG",
            salesFigures() + QStringLiteral("select bulan, %1 namabulan, pegawai,\n"
                                            " concat(pegawai, ' / ', bulan) cap,\n"
                                            " nilai, kredit, bayar, tagihan, cash, tempo, sisa\n"
                                            "from laporansales order by bulan, pegawai")
                                 .arg(QLatin1String(MonthNames)));
  CC = new db::Dataset(nullptr, QStringLiteral("CC"), QString(), this);
  AA = new db::Dataset(nullptr, QStringLiteral("AA"), QString(), this);
  AA->addField(QStringLiteral("bulan"), db::FieldType::Integer);
  AA->addField(QStringLiteral("namabulan"), db::FieldType::String, 3);
  for (const QString &f : Figures)
    AA->addField(f, db::FieldType::Float);
  for (auto *event : {&A_PIUTANG->afterOpen, &A_PIUTANG->afterRefresh})
    event->add([this](db::Dataset &) { fillSalesSums(); });
  DATAPIUTANG = query("DATAPIUTANG",
                      openCredit(1, QStringLiteral("coalesce(p.kode, '') pegawai, c.kode kontak"),
                                 QStringLiteral("pegawai, kr.tempo, t.notrans")));
  DATAHUTANG = query("DATAHUTANG", openCredit(2, QStringLiteral("r.akun, c.kode kontak"),
                                              QStringLiteral("r.akun, kr.tempo, t.notrans")));
  DANAKAS =
      query("DANAKAS",
            QStringLiteral("select r.kode, r.akun, coalesce(sum(x.debit - x.kredit), 0) saldo\n"
                           "from rekening r\n"
                           "left join (select j.rek, j.debit, j.kredit from j\n"
                           " inner join tr t on t.id = j.idtrans\n"
                           " where t.tanggal < %1 + interval 1 day) x on x.rek = r.kode\n"
                           "where r.nosubklasifikasi in (110, 120)\n"
                           "group by r.kode, r.akun\n"
                           "order by r.akun")
                .arg(Tgl));
}

void TDM::fillSalesSums() {
  CC->copyFrom(*A_PIUTANG);
  if (!CC->isActive())
    CC->open();
  if (!AA->isActive())
    AA->open();
  AA->clearRows();
  // A_PIUTANG comes in month order: a month's rows follow each other.
  const int month = A_PIUTANG->field(QStringLiteral("bulan")).index();
  const int name = A_PIUTANG->field(QStringLiteral("namabulan")).index();
  QVariant current;
  for (int r = 0; r < A_PIUTANG->rowCount(); ++r) {
    const QVariant m = A_PIUTANG->valueAt(r, month);
    if (r == 0 || m != current) {
      AA->append();
      AA->setValue(QStringLiteral("bulan"), m);
      AA->setValue(QStringLiteral("namabulan"), A_PIUTANG->valueAt(r, name));
      for (const QString &f : Figures)
        AA->setValue(f, 0.0);
      current = m;
    } else {
      AA->edit();
    }
    for (const QString &f : Figures)
      AA->setValue(f, AA->value(f).toDouble() +
                          A_PIUTANG->valueAt(r, A_PIUTANG->field(f).index()).toDouble());
    AA->post();
  }
  AA->first();
  CC->first();
}

QList<db::Dataset *> TDM::dashboardQueries() const {
  return {AA, CC, A_PIUTANG, DATAPIUTANG, DATAHUTANG, DANAKAS};
}

void TDM::dashboardStep() {
  showStatus(QStringLiteral("Menyiapkan Data Dashboard"));
  showDashboardPreview(nullptr); // the preview of an earlier run
  const QDate date = reportDate();
  for (db::Dataset *query : dashboardQueries()) {
    if (query->isMemory())
      continue; // AA and CC: filled with A_PIUTANG
    query->setParam(QStringLiteral("TGL2"), date.isValid() ? QVariant(date) : QVariant());
    prepareQuery(*query);
    // The start page keeps painting between the queries.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  fillDashboardTexts();
  report::PreparedReport pages;
  QString error;
  if (!dashboard().prepare(pages, &error)) {
    showInfo(error);
    return;
  }
  auto *preview = new report::PreviewWidget;
  preview->setObjectName(QStringLiteral("DashboardPreview"));
  report::OutputOptions options = dashboard().output();
  options.previewCloseButton = false; // it lives in the start page
  preview->setPages(std::move(pages), options);
  showDashboardPreview(preview);
  showStatus(QStringLiteral("Dashboard Siap"));
}

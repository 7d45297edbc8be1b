/*
 * Shows a daily cash report for a chosen cash or bank account, period and salesperson or division:
 * a two-page cash book in the window's preview, plus deposit vouchers previewed on demand. Four
 * read-only queries on the data module's server feed report layouts that the constructor declares
 * once. The cash book reads Q1, KASKECIL and KASDEVISI, and three voucher layouts (full form,
 * right half, left half) all share KASPERDEV. "Refresh" reopens the three cash-book queries with
 * the header's values and rebuilds the preview. The voucher button reopens KASPERDEV for the
 * chosen division and previews the chosen layout.
 */
#include "reports/UlHarian.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketdocuments.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/report/report.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The cash book of the account. The opening row (the balance of every earlier line) stands on
// the first day at 00:00 before any line of that day; the running balance goes row by row in the
// order shown, so lines of the same moment each show their own balance. A line whose
// transaction has no contact is listed all the same.
const QString CashBookSql = QStringLiteral(
    "WITH JU AS\n"
    "( \n"
    "select t.tanggal, t.operator, t.kdtrans, t.notrans, t.idkontak, k.kode, j.uraian, j.debit, "
    "j.kredit, \n"
    "  coalesce(j.debit,0)-coalesce(j.kredit,0) mutasi, 1 urutan, j.id baris\n"
    "from tr t\n"
    "inner join j on j.idtrans = t.id and j.rek = :REKKAS\n"
    "left join ktk k on k.id = t.idkontak\n"
    "where t.tanggal >= :TGL1 and t.tanggal < :TGL2 + interval 1 day\n"
    "union all\n"
    "select cast(:TGL1 as datetime), null, null, null, null, null, 'SALDO AWAL', null, null, \n"
    "sum(coalesce(j.debit,0)-coalesce(j.kredit,0)), 0, 0 from tr t inner join j on t.id = "
    "j.IDTRANS \n"
    "where t.tanggal < :TGL1 and j.REK = :REKKAS) \n"
    "select tanggal, operator, kdtrans, notrans, idkontak, kode, uraian, debit, kredit, mutasi,\n"
    " sum(mutasi) over (order by tanggal, urutan, notrans, baris\n"
    "  rows between unbounded preceding and current row) saldo\n"
    "from JU\n"
    "order by tanggal, urutan, notrans, baris");

// Both ends of the period are whole days.
const QString InPeriod =
    QStringLiteral("t.tanggal >= :TGL1 and t.tanggal < :TGL2 + interval 1 day");

// Voucher lines of the account for the two transaction codes KK and KM in the period, one row per
// kas line in its own order (urut); the contact is a left join, so a voucher without one still
// lists.
const QString CashVouchersSql =
    QStringLiteral("select t.tanggal, t.nobukti, t.notrans, t.keterangan, t.rek_kas, t.idkontak, "
                   "kt.kode kontak , k.rek, k.uraian, k.debit, k.kredit\n"
                   "from transaksi t inner join kas k on t.id=k.idtrans left join ktk kt on "
                   "kt.id = t.idkontak\n"
                   "where t.kdtrans in ('KK','KM') and %1 and t.rek_kas=:REKKAS\n"
                   "order by t.tanggal, t.notrans, k.urut")
        .arg(InPeriod);

// Unlike the cash book, the inner joins to the contact and its ktkinfo drop any line whose
// transaction has no contact or no info row, and the division is a left join, so it may be null.
// The order by devisi first is what the group on DEVISI in the second page relies on.
const QString ByDivisionSql =
    QStringLiteral("select t.tanggal, t.operator, t.kdtrans, t.notrans, ki.kode devisi,  "
                   "t.idkontak, k.kode kontak, j.uraian, j.debit, j.kredit\n"
                   "from tr t\n"
                   "inner join j on j.idtrans = t.id and rek = :REKKAS\n"
                   "inner join ktk k on k.id = t.idkontak\n"
                   "inner join ktkinfo i on i.id = k.id\n"
                   "left join ktk ki on ki.id = i.IDDEVISI \n"
                   "where %1\n"
                   "order by devisi, tanggal, notrans")
        .arg(InPeriod);

// The lines of the one division given by :KODE, matched against iddevisi; a null KODE matches
// nothing, so the voucher then has no rows.
const QString OneDivisionSql =
    QStringLiteral("select t.tanggal, k2.kode devisi, t.operator, t.kdtrans, t.notrans, "
                   "t.idkontak, k.kode, j.uraian, j.debit, j.kredit, t.saldo\n"
                   "from transaksi t\n"
                   "inner join j on j.idtrans = t.id and rek = :REKKAS\n"
                   "inner join ktk k on k.id = t.idkontak\n"
                   "inner join ktkinfo i on i.id = k.id and iddevisi = :KODE\n"
                   "inner join ktk k2 on k2.id = iddevisi\n"
                   "where %1 \n"
                   "order by tanggal, notrans")
        .arg(InPeriod);

// Display format shared by every right-aligned amount column and every total in these reports.
const QString Amount = QStringLiteral("#0,.");

// One column of a table: its left edge x and width w in page units, the header caption, the row
// expression, and whether it is a right-aligned amount.
struct Column {
  double x, w;
  const char *caption;
  QString value; // the row's text
  bool right;
};

// The column header and the row of a table of the cash book.
report::DataBand &table(report::Page &page, const QString &name, const QString &dataset,
                        const QString &title, const std::vector<Column> &cols) {
  // Each table puts a bold title band named "Judul" plus the data band's name above its rows.
  const double width = page.contentWidth();
  page.addBand(QStringLiteral("Judul") + name, 8)
      .addText({0, 2, width, 6}, title)
      .setBold()
      .setFontSize(10);
  // Data rows are 4.6 high and the caption header 5.5; the caller gets the data band back to add
  // its footer or groups.
  report::DataBand &rows = page.addData(name, dataset, 4.6);
  report::Band &head = rows.header(5.5);
  for (const Column &c : cols) {
    auto &caption = head.addText({c.x, 0, c.w, 5.5}, QString::fromUtf8(c.caption))
                        .setBold()
                        .setFrame(report::FrameTop | report::FrameBottom)
                        .setWordWrap(false);
    auto &value = rows.addText({c.x, 0, c.w, 4.6}, c.value).setWordWrap(false);
    // Only amount columns are right-aligned and get the Amount format; the others keep their text
    // as given.
    if (c.right) {
      caption.alignRight();
      value.alignRight().setDisplayFormat(Amount);
    }
  }
  return rows;
}

// " TOTAL" with the sums of DEBIT and KREDIT at their columns.
void totals(report::Band &band, const QString &caption, const QString &dataset,
            const QString &dataBand, double debitX, double width, double captionX = 0) {
  // The rule runs from 0 to 190 whatever the page width.
  band.addHLine(0.1, 0, 190);
  // The caption fills the space from captionX up to the DEBIT column, so an empty caption leaves
  // only the sums.
  band.addText({captionX, 0.3, debitX - captionX, 4.6}, caption).setBold();
  // DEBIT then KREDIT, each one column width further right: with debitX 98 and width 24, DEBIT
  // sits at 98 to 122 and KREDIT at 122 to 146, the same places as the table columns.
  for (const char *field : {"DEBIT", "KREDIT"}) {
    band.addText(
            {debitX, 0.3, width, 4.6},
            QStringLiteral("[SUM(<%1.\"%2\">,%3)] ").arg(dataset, QLatin1String(field), dataBand))
        .alignRight()
        .setBold()
        .setWordWrap(false)
        .setDisplayFormat(Amount);
    debitX += width;
  }
}

// Builds the report expression for a field of a bound dataset, e.g. field("FRKAS", "NOTRANS")
// gives [FRKAS."NOTRANS"].
QString field(const QString &dataset, const char *name) {
  return QStringLiteral("[%1.\"%2\"]").arg(dataset, QLatin1String(name));
}

// The TANGGAL field printed as a two-digit-year date.
QString dateField(const QString &dataset) {
  return QStringLiteral("[FormatDateTime('dd/MM/yy',<%1.\"TANGGAL\">)]").arg(dataset);
}

} // namespace

// A window already open under this name is reused, and its header keeps the values it had; either
// way the report is refreshed with them.
QWidget *openDailyCashReport() {
  auto *w = qobject_cast<TFLHarian *>(
      ui::findOpenWindow(QStringLiteral("FLAPKASHARIAN"), &TFLHarian::staticMetaObject));
  if (!w) {
    w = new TFLHarian;
    w->setObjectName(QStringLiteral("FLAPKASHARIAN"));
    w->setAttribute(Qt::WA_DeleteOnClose);
  }
  ui::attachTab(w);
  w->show();
  ui::guard([w] { w->btRefreshClick(1); });
  return w;
}

// Registers the opener under the class name, so the window registry can open the report.
void registerDailyCashReport() {
  windows::registerWindow(QStringLiteral("TFLHarian"), [] { openDailyCashReport(); });
}

// On a Sunday the default day is the Saturday before; any other day is used as is.
QDate TFLHarian::startDay(const QDate &today) {
  return today.dayOfWeek() == Qt::Sunday ? today.addDays(-1) : today;
}

// One day gives the weekday and the full date; a range gives both short dates joined by " s/d ".
// The current default locale names the days.
QString TFLHarian::periodText(const QDate &first, const QDate &last) {
  const QLocale locale;
  if (first == last)
    return QStringLiteral("Periode : ") +
           locale.toString(first, QStringLiteral("dddd, dd/MM/yyyy"));
  return QStringLiteral("Periode : ") + locale.toString(first, QStringLiteral("dd/MM/yy")) +
         QStringLiteral(" s/d ") + locale.toString(last, QStringLiteral("dd/MM/yy"));
}

TFLHarian::TFLHarian(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Laporan  Buku Kas "));
  TDM *dm = DM();
  // Every query is read-only, and before each open the data module's server is told to connect
  // until it is connected.
  const auto query = [this, dm](const char *name, const QString &sql) {
    auto *q = new db::Dataset(&dm->server, QString::fromLatin1(name), sql, this);
    q->setReadOnly(true);
    q->beforeOpen.add([](db::Dataset &) { DM()->server.connectUntilConnected(); });
    return q;
  };
  Q1 = query("Q1", CashBookSql);
  KASKECIL = query("KASKECIL", CashVouchersSql);
  KASDEVISI = query("KASDEVISI", ByDivisionSql);
  KASPERDEV = query("KASPERDEV", OneDivisionSql);

  // The developer picks among every cash and bank account, anyone else among his own.
  const bool all = dm->isDeveloper();
  // Opens the list each lookup reads; accountText later looks up names only while that list is
  // active.
  openIfClosed(all ? dm->REKKAS : dm->REKKASOPR);
  openIfClosed(dm->PEGAWAI);
  eKas = new ui::GridLookupEdit(QStringLiteral("eKas"), all ? dm->ExRekKas : dm->ExRekkasOpr, this);
  ePegawai = new ui::GridLookupEdit(QStringLiteral("ePegawai"), dm->ExPegawaiLabel, this);
  TG1 = new ui::DBDateEdit(QStringLiteral("TG1"), QStringLiteral("dd/MM/yyyy"), this);
  TG2 = new ui::DBDateEdit(QStringLiteral("TG2"), QStringLiteral("dd/MM/yyyy"), this);
  // Both ends of the period start on the same day, so the first refresh shows a single day.
  const QDate day = startDay(QDate::currentDate());
  TG1->setEditValue(day);
  TG2->setEditValue(day);
  for (QWidget *e : {static_cast<QWidget *>(eKas), static_cast<QWidget *>(ePegawai)})
    e->setMinimumWidth(220);
  for (QWidget *e : {static_cast<QWidget *>(TG1), static_cast<QWidget *>(TG2)})
    e->setFixedWidth(120);

  btRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  btRefresh->setObjectName(QStringLiteral("btRefresh"));
  // btRefreshClick acts only on tag 1, which the button and the opener pass.
  btRefresh->setProperty("tag", 1);
  btRefresh->setAutoDefault(false);
  connect(btRefresh, &QPushButton::clicked, this, ui::guarded([this] { btRefreshClick(1); }));

  BTPENUH = new QToolButton(this);
  BTPENUH->setObjectName(QStringLiteral("BTPENUH"));
  BTPENUH->setText(QStringLiteral("Cetak Bukti Penuh"));
  BTPENUH->setProperty("tag", 2);
  BTPENUH->setPopupMode(QToolButton::MenuButtonPopup);
  BTPENUH->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto *menu = new QMenu(BTPENUH);
  // Each menu entry passes its own tag (2 full, 3 right half, 4 left half) straight to the voucher
  // handler.
  const std::pair<const char *, int> entries[] = {
      {"Cetak Bukti Penuh", 2}, {"Cetak Bukti Separuh (Kanan)", 3}, {"Cetak Separuh (Kiri)", 4}};
  for (const auto &[caption, tag] : entries) {
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setProperty("tag", tag);
    connect(a, &QAction::triggered, this, ui::guarded([this, tag] { CetakBuktiPenuh1Click(tag); }));
  }
  BTPENUH->setMenu(menu);
  // The button itself prints with its own "tag" property, which is 2 (the full form) as set here;
  // choosing a menu entry does not change it.
  connect(BTPENUH, &QToolButton::clicked, this,
          ui::guarded([this] { CetakBuktiPenuh1Click(BTPENUH->property("tag").toInt()); }));

  Rep1Preview = new report::PreviewWidget(this);
  Rep1Preview->setObjectName(QStringLiteral("Rep1Preview"));

  auto *bar = new QHBoxLayout;
  const auto label = [this](const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  bar->addWidget(label(QStringLiteral("Kas / &Bank :"), eKas));
  bar->addWidget(eKas);
  bar->addSpacing(12);
  bar->addWidget(label(QStringLiteral("Periode :"), TG1));
  bar->addWidget(TG1);
  bar->addWidget(new QLabel(QStringLiteral("s/d"), this));
  bar->addWidget(TG2);
  bar->addWidget(btRefresh);
  bar->addSpacing(12);
  bar->addWidget(label(QStringLiteral("Sales / Devisi :"), ePegawai));
  bar->addWidget(ePegawai);
  bar->addWidget(BTPENUH);
  bar->addStretch(1);
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 0);
  root->addLayout(bar);
  root->addWidget(Rep1Preview, 1);
  setTabOrder(eKas, TG1);
  setTabOrder(TG1, TG2);
  setTabOrder(TG2, btRefresh);
  setTabOrder(btRefresh, ePegawai);
  setTabOrder(ePegawai, BTPENUH);

  // The layouts must be declared after the four queries exist, because declaring binds each layout
  // to its dataset. The vouchers differ only in x and width: the full form is 0/0, the right half
  // 104/98, the left half 0/98.
  declareCashBook();
  m_full = std::make_unique<report::Report>(QStringLiteral("REPPERDEV"));
  m_right = std::make_unique<report::Report>(QStringLiteral("REPkanan"));
  m_left = std::make_unique<report::Report>(QStringLiteral("REPKiri"));
  declareVoucher(*m_full, 0, 0);
  declareVoucher(*m_right, 104, 98);
  declareVoucher(*m_left, 0, 98);
}

TFLHarian::~TFLHarian() = default;

void TFLHarian::closeEvent(QCloseEvent *event) {
  Rep1Preview->setPages({}, Rep1Preview->options()); // the preview goes first
  QWidget::closeEvent(event);
}

// An invalid date goes in as null, and a null TGL1 or TGL2 leaves no line in the period, since the
// comparisons in the SQL are then unknown.
void TFLHarian::setPeriodParams(db::Dataset &q) const {
  q.setParam(QStringLiteral("REKKAS"), eKas->editValue());
  q.setParam(QStringLiteral("TGL1"), TG1->date().isValid() ? QVariant(TG1->date()) : QVariant());
  q.setParam(QStringLiteral("TGL2"), TG2->date().isValid() ? QVariant(TG2->date()) : QVariant());
}

// The account as the head names it: its code and name.
QString TFLHarian::accountText() const {
  // With no account chosen the head shows nothing after "Rekening :".
  const QVariant code = eKas->editValue();
  if (code.isNull())
    return QString();
  TDM *dm = DM();
  db::Dataset *list = dm->isDeveloper() ? dm->REKKAS : dm->REKKASOPR;
  // Looks up the name (AKUN) by KODE in the same list the lookup offers; if the list is closed or
  // the code is not found, only the code is shown, otherwise code, a space and name.
  const QVariant name = list->isActive()
                            ? list->lookup(QStringLiteral("KODE"), {code}, QStringLiteral("AKUN"))
                            : QVariant();
  return name.isNull() ? code.toString() : code.toString() + QStringLiteral(" ") + name.toString();
}

void TFLHarian::btRefreshClick(int tag) {
  if (tag != 1)
    return;
  // KASPERDEV is left out; it is reopened only when a voucher is printed.
  for (db::Dataset *q : {Q1, KASKECIL, KASDEVISI}) {
    q->close();
    setPeriodParams(*q);
    q->open();
  }
  TDM *dm = DM();
  m_rep1->setText(QStringLiteral("perusahaan"), dm->companyName());
  m_rep1->setText(QStringLiteral("alamat"), dm->companyAddress());
  m_rep1->setText(QStringLiteral("periode"), periodText(TG1->date(), TG2->date()));
  m_rep1->setVariable(QStringLiteral("REKENING"), accountText());
  report::PreparedReport pages;
  QString error;
  // When preparing fails the message is shown and the preview keeps the pages it had.
  if (!m_rep1->prepare(pages, &error)) {
    dm->showInfo(error);
    return;
  }
  Rep1Preview->setPages(std::move(pages), m_rep1->output());
}

void TFLHarian::CetakBuktiPenuh1Click(int tag) {
  // Tags 2, 3 and 4 pick the full, right-half and left-half layout; any other tag does nothing.
  report::Report *voucher = tag == 2   ? m_full.get()
                            : tag == 3 ? m_right.get()
                            : tag == 4 ? m_left.get()
                                       : nullptr;
  if (!voucher)
    return;
  KASPERDEV->close();
  // KODE takes the chosen employee id, which the SQL compares with the contact's division id.
  KASPERDEV->setParam(QStringLiteral("KODE"), ePegawai->editValue());
  setPeriodParams(*KASPERDEV);
  KASPERDEV->open();
  TDM *dm = DM();
  voucher->setText(QStringLiteral("perusahaan"), dm->companyName());
  voucher->setText(QStringLiteral("periode"), periodText(TG1->date(), TG2->date()));
  voucher->setText(QStringLiteral("OPR"), dm->currentUserName());
  // The salesperson or division chosen, also when he has nothing to deposit.
  QString division;
  // The division's code is taken from the employee list by ID, and is empty when nothing is chosen
  // or the list is closed.
  if (!ePegawai->editValue().isNull() && dm->PEGAWAI->isActive())
    division =
        dm->PEGAWAI->lookup(QStringLiteral("ID"), {ePegawai->editValue()}, QStringLiteral("KODE"))
            .toString();
  voucher->setVariable(QStringLiteral("DEVISI"), division);
  report::showPreview(*voucher, this);
}

void TFLHarian::declareCashBook() {
  // The cash book is built once; each refresh only reopens its datasets and fills the named header
  // texts.
  m_rep1 = std::make_unique<report::Report>(QStringLiteral("Rep1"));
  report::Report &r = *m_rep1;
  r.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  // The cash book shows in the window's own preview at page width, without a close button.
  r.output().zoom = report::PreviewZoom::PageWidth;
  r.output().previewCloseButton = false;
  // The same page header goes on both pages; its texts named perusahaan, periode and alamat are
  // filled by setText before each prepare.
  const auto header = [](report::Page &page) {
    const double width = page.contentWidth();
    report::Band &head = page.pageHeader(24);
    head.addText(QStringLiteral("perusahaan"), {0, 0, 130, 6}, QString()).setBold().setFontSize(12);
    head.addText({0, 6, 130, 6}, QStringLiteral("Laporan Buku Kas")).setBold().setFontSize(11);
    head.addText(QStringLiteral("periode"), {0, 12, 130, 5}, QString());
    head.addText(QStringLiteral("alamat"), {0, 17, 130, 5}, QString());
    head.addText({width - 40, 0, 40, 5}, QStringLiteral("[Page#] / [TotalPages#]")).alignRight();
    head.addText({width - 60, 6, 60, 6}, QStringLiteral("Rekening : [REKENING]"))
        .alignRight()
        .setBold();
  };
  report::Page &first = r.page(0);
  first.setMargins(10, 8, 10, 8);
  header(first);
  const QString kas = QStringLiteral("FRKAS");
  report::DataBand &book =
      table(first, QStringLiteral("MasterData1"), kas, QStringLiteral("Buku Kas Kecil"),
            {{0, 18, "TANGGAL", dateField(kas), false},
             {18, 30, " NOBUKTI", QLatin1Char(' ') + field(kas, "NOTRANS"), false},
             {48, 50, " KETERANGAN", QLatin1Char(' ') + field(kas, "URAIAN"), false},
             {98, 24, "DEBIT ", field(kas, "DEBIT") + QLatin1Char(' '), true},
             {122, 24, "KREDIT ", field(kas, "KREDIT") + QLatin1Char(' '), true},
             {146, 26, "SALDO ", field(kas, "SALDO") + QLatin1Char(' '), true},
             {172, 18, " KONTAK", QLatin1Char(' ') + field(kas, "KODE"), false}});
  // Footer sums sit under the DEBIT and KREDIT columns at 98 and 122.
  totals(book.footer(6), QStringLiteral(" TOTAL"), kas, QStringLiteral("MasterData1"), 98, 24);
  const QString kecil = QStringLiteral("FRKASKECIL");
  report::DataBand &vouchers =
      table(first, QStringLiteral("MasterData2"), kecil, QStringLiteral("Rincian Pengeluaran Kas"),
            {{0, 18, "TANGGAL", dateField(kecil), false},
             {18, 30, " NOBUKTI", QLatin1Char(' ') + field(kecil, "NOTRANS"), false},
             {48, 50, " KETERANGAN", QLatin1Char(' ') + field(kecil, "URAIAN"), false},
             {98, 24, "DEBIT ", field(kecil, "DEBIT") + QLatin1Char(' '), true},
             {122, 24, "KREDIT ", field(kecil, "KREDIT") + QLatin1Char(' '), true},
             {146, 22, "REK ", field(kecil, "REK") + QLatin1Char(' '), false},
             {168, 22, " KONTAK", QLatin1Char(' ') + field(kecil, "KONTAK"), false}});
  totals(vouchers.footer(6), QStringLiteral(" TOTAL"), kecil, QStringLiteral("MasterData2"), 98,
         24);
  // Page footer with the print time and two signature lines, for the cashier and the finance
  // section.
  report::Band &foot = first.pageFooter(22);
  const double width = first.contentWidth();
  foot.addText({0, 0, 80, 5}, QStringLiteral("[FormatDateTime('dddd, dd/MM/yy HH:mm', <Now>)]"))
      .setFontSize(7);
  foot.addText({20, 4, 50, 5}, QStringLiteral("Kasir,")).alignCenter();
  foot.addText({width - 70, 4, 50, 5}, QStringLiteral("Bag. Keuangan,")).alignCenter();
  foot.addHLine(19, 25, 65);
  foot.addHLine(19, width - 65, width - 25);

  report::Page &second = r.page(1);
  second.setMargins(10, 8, 10, 8);
  header(second);
  const QString dev = QStringLiteral("FRKASDEVISI");
  report::DataBand &moves =
      table(second, QStringLiteral("MasterData3"), dev,
            QStringLiteral("Rincian Mutasi Setoran Sales / Devisi"),
            {{0, 18, "TANGGAL", dateField(dev), false},
             {18, 30, " NOBUKTI", QLatin1Char(' ') + field(dev, "NOTRANS"), false},
             {48, 54, " KETERANGAN", QLatin1Char(' ') + field(dev, "URAIAN"), false},
             {102, 24, "DEBIT ", field(dev, "DEBIT") + QLatin1Char(' '), true},
             {126, 24, "KREDIT ", field(dev, "KREDIT") + QLatin1Char(' '), true},
             {150, 22, " KONTAK", QLatin1Char(' ') + field(dev, "KONTAK"), false},
             {172, 18, "TTD", QString(), false}});
  // Groups the division rows by DEVISI, each group with its own heading and its own DEBIT and
  // KREDIT sums at 102 and 126.
  auto &group = moves.addGroup(QStringLiteral("<FRKASDEVISI.\"DEVISI\">"), 6, 7);
  group.header->addText({0, 1, 120, 5}, QStringLiteral("Sales / Devisi : [FRKASDEVISI.\"DEVISI\"]"))
      .setBold();
  totals(*group.footer, QString(), dev, QStringLiteral("MasterData3"), 102, 24);

  r.bind(kas, *Q1);
  r.bind(kecil, *KASKECIL);
  r.bind(dev, *KASDEVISI);
  // REKENING starts empty, so the head's [REKENING] has a value before the first refresh sets it.
  r.setVariable(QStringLiteral("REKENING"), QString());
}

// A deposit voucher on the dot-matrix form. `width` 0: the full form, with the number, contact,
// description and balance each in its own column; otherwise the half of the form from `x`,
// with the contact and description under the number.
void TFLHarian::declareVoucher(report::Report &r, double x, double width) {
  using ticketdocs::Line;
  // Unlike the cash book, the voucher previews open in their own preview with a close button.
  ticketdocs::setUpPage(r, 6, 5, 6, 5);
  r.output().previewCloseButton = true;
  report::Page &page = r.page();
  // Width 0 means the full form: the width becomes the page's content width and x stays 0.
  const bool full = width == 0;
  if (full)
    width = page.contentWidth();
  const QString d = QStringLiteral("FRKASPERDEVISI");
  // The voucher's amount is DEBIT minus KREDIT of each line.
  const QString value = QStringLiteral("[<%1.\"DEBIT\"> - <%1.\"KREDIT\">] ").arg(d);
  report::Band &head = page.pageHeader(7 * Line);
  head.addText(QStringLiteral("perusahaan"), {x, 0, width - 20, Line}, QString())
      .setBold()
      .setWordWrap(false);
  head.addText({x + width - 20, 0, 20, Line}, QStringLiteral("[Page#] / [TotalPages#]"))
      .alignRight()
      .setWordWrap(false);
  head.addText({x, Line, width, Line}, QStringLiteral("Bukti Setoran Sales / Devisi"))
      .alignCenter()
      .setBold()
      .setWordWrap(false);
  head.addText(QStringLiteral("periode"), {x, 2 * Line, width, Line}, QString())
      .alignCenter()
      .setWordWrap(false);
  const std::pair<const char *, QString> facts[] = {
      {"TANGGAL", QStringLiteral(": [FormatDateTime('dd/MM/yyyy', <Date>)]")},
      {"SALES", QStringLiteral(": [DEVISI]")},
      {"OPERATOR", QString()}};
  int line = 3;
  for (const auto &[caption, text] : facts) {
    head.addText({x, line * Line, 22, Line}, QString::fromLatin1(caption)).setWordWrap(false);
    // An empty text marks the operator line, whose value is the named text OPR that the print
    // handler fills.
    if (text.isEmpty()) { // the operator's name, filled at printing
      head.addText({x + 22, line * Line, 4, Line}, QStringLiteral(": ")).setWordWrap(false);
      head.addText(QStringLiteral("OPR"), {x + 26, line * Line, 56, Line}, QString())
          .setWordWrap(false);
    } else {
      head.addText({x + 22, line * Line, 60, Line}, text).setWordWrap(false);
    }
    ++line;
  }

  report::DataBand &rows = page.addData(QStringLiteral("MasterData1"), d, Line);
  report::Band &caps = rows.header(Line + 1);
  caps.addHLine(0.2, x, x + width);
  caps.addHLine(Line + 0.8, x, x + width);
  std::vector<Column> cols;
  // Full form: the last column takes the rest of the width from 158.
  if (full)
    cols = {{0, 8, "No.", QStringLiteral("[Line#] "), true},
            {8, 18, " TANGGAL", QLatin1Char(' ') + dateField(d), false},
            {26, 30, " NO BUKTI", QLatin1Char(' ') + field(d, "NOTRANS"), false},
            {56, 22, " KONTAK", QLatin1Char(' ') + field(d, "KODE"), false},
            {78, 54, " URAIAN", QLatin1Char(' ') + field(d, "URAIAN"), false},
            {132, 26, "NILAI ", value, true},
            {158, width - 158, "SALDO", field(d, "SALDO"), true}};
  else
    cols = {{0, 7, "No.", QStringLiteral("[Line#] "), true},
            {7, 17, " TANGGAL", QLatin1Char(' ') + dateField(d), false},
            {24, width - 48, " URAIAN",
             QStringLiteral(" [%1.\"NOTRANS\"] [%1.\"KODE\"] [%1.\"URAIAN\"]").arg(d), false},
            {width - 24, 24, "NILAI ", value, true}};
  for (const Column &c : cols) {
    auto &caption =
        caps.addText({x + c.x, 0.5, c.w, Line}, QString::fromUtf8(c.caption)).setWordWrap(false);
    auto &text = rows.addText({x + c.x, 0, c.w, Line}, c.value).setWordWrap(false);
    if (c.right) {
      caption.alignRight();
      text.alignRight().setDisplayFormat(Amount);
    }
  }
  report::Band &foot = rows.footer(6 * Line);
  foot.addHLine(0.2, x, x + width);
  foot.addText({x + width - 70, 0.3, 40, Line}, QStringLiteral("Total Setoran :"))
      .setWordWrap(false);
  // Total Setoran sums DEBIT minus KREDIT over the data band, in the same form as each row.
  foot.addText({x + width - 40, 0.3, 40, Line},
               QStringLiteral("[SUM(<%1.\"DEBIT\"> - <%1.\"KREDIT\">,MasterData1)] ").arg(d))
      .alignRight()
      .setWordWrap(false)
      .setDisplayFormat(Amount);
  foot.addText({x, 2 * Line, width / 2, Line}, QStringLiteral("Penyetor,")).alignCenter();
  foot.addText({x + width / 2, 2 * Line, width / 2, Line}, QStringLiteral("Penerima,"))
      .alignCenter();
  // The depositor's signature names the chosen division through [DEVISI].
  foot.addText({x, 5 * Line, width / 2, Line}, QStringLiteral("( [DEVISI] )")).alignCenter();
  foot.addText({x + width / 2, 5 * Line, width / 2, Line}, QStringLiteral("(              )"))
      .alignCenter();
  // All three voucher layouts bind the same KASPERDEV dataset, so each print uses whatever the
  // last open returned.
  r.bind(d, *KASPERDEV);
  r.setVariable(QStringLiteral("DEVISI"), QString());
}

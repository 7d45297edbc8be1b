// Entering sale lines at the keyboard: the sales window over 50,000 items and a year of history
// (bench/gendata tokoria_bench_besar), lines typed as a cashier types them (the code, Enter, the
// quantity, Down to the next line), timed per line and per key, against the same work done as
// bare Connector/C statements (the item's units, its stock row, the line written and read back)
// in the same run. Prints one line per figure.
//
//   build/bench/bench_tradeline [--socket .run/testdb/mysqld.sock] [--database NAME] [--lines N]
#include "dataservices/udm.h"
#include "support/accounts.h"
#include "support/baresql.h"
#include "tickets/ticketwindow.h"
#include "trade/Utrans2.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/prompts.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Tells what the window shows; a bench that sees a message has not measured a clean line.
class QuietPrompts : public ui::Prompts {
public:
  QStringList shown;
  void message(const QString &text, ui::Icon) override { shown << text; }
  ui::Answer ask(const ui::Question &q) override {
    shown << q.text;
    return ui::Answer::No;
  }
  std::optional<QString> input(const ui::InputRequest &) override { return std::nullopt; }
  void info(const QString &text) override { shown << text; }
};

void key(int code, const QString &text = QString()) {
  QWidget *w = QApplication::focusWidget();
  if (!w) {
    std::fprintf(stderr, "no control has the focus\n");
    std::exit(4);
  }
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void typeText(const QString &text) {
  for (const QChar c : text) {
    const char a = c.toUpper().toLatin1();
    key(a >= 'A' && a <= 'Z'   ? Qt::Key_A + (a - 'A')
        : a >= '0' && a <= '9' ? Qt::Key_0 + (a - '0')
                               : 0,
        QString(c));
  }
}

} // namespace

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string socket = ".run/testdb/mysqld.sock", database = "tokoria_bench_besar";
  int lines = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--socket")
      socket = argv[i + 1];
    else if (a == "--database")
      database = argv[i + 1];
    else if (a == "--lines")
      lines = std::atoi(argv[i + 1]);
  }

  // Items with stock at the shop, each sold once.
  // The same statements without the window: what a line costs the server and the network.
  const QByteArray clientPassword =
      bench::accountsBeside(QString::fromStdString(socket)).client.toUtf8();
  BareSql raw(socket, database, "tokoria", clientPassword.constData());
  std::vector<std::pair<std::string, std::string>> items; // code, id
  {
    const std::string sql = "select b.kode, b.id from stok s join brg b on b.id = s.idbarang "
                            "where s.idlokasi = 1 and s.stok >= 2 order by b.id limit " +
                            std::to_string(2 * lines);
    if (mysql_real_query(raw.handle(), sql.data(), sql.size()) != 0)
      return 3;
    MYSQL_RES *r = mysql_store_result(raw.handle());
    while (MYSQL_ROW row = mysql_fetch_row(r))
      items.emplace_back(row[0], row[1]);
    mysql_free_result(r);
  }
  if (int(items.size()) < 2 * lines) {
    std::fprintf(stderr, "too few items in stock: run bench/gendata %s\n", database.c_str());
    return 2;
  }

  // The baseline: a ticket of its own, and per line the three requests of the window.
  raw.run("CALL calltrans(NULL, 'K09', 'PJ', 'BENCH', @h)");
  const std::string rawTicket =
      raw.run("select notrans from temptrans where oleh = 'K09' order by id desc limit 1");
  const std::string rawId = raw.run("select id from temptrans where notrans = '" + rawTicket + "'");
  raw.run("update temptrans set idlokasi = 1, idkontak = 302, idpegawai = 2, jharga = 'JUAL1' "
          "where id = " +
          rawId);
  const double rawStart = nowMs();
  for (int i = 0; i < lines; ++i) {
    const std::string &id = items[size_t(lines + i)].second;
    raw.run("select b.*, s.satuan from brgsatuan b inner join satuan s on s.id = b.idsatuan where "
            "b.id = " +
            id);
    raw.run("select * from stok where idlokasi = 1 and idbarang = " + id);
    raw.run("INSERT INTO tempdet (idtrans, id, idbarang, kode, notrans, qtynota, qty, isi, harga, "
            "jumlah, total, "
            "idlokasi, tipe) VALUES (" +
            rawId + ", '" + rawId + "." + id + "', " + id + ", '" + items[size_t(lines + i)].first +
            "', '" + rawTicket +
            "', 1, 1, 1, 1000, 1000, 1000, 1, 'DETAIL');\n"
            "select * from tempdet where ID = '" +
            rawId + "." + id + "'");
  }
  const double rawPerLine = (nowMs() - rawStart) / lines;
  raw.run("delete from temptrans where id = " + rawId);

  // The window, as the master-data step leaves the data module.
  QuietPrompts prompts;
  ui::installPrompts(&prompts);
  auto dm = std::make_unique<TDM>();
  db::ConnectionSettings s = dm->server.settings();
  s.socket = QString::fromStdString(socket);
  s.database = QString::fromStdString(database);
  s.user = QStringLiteral("tokoria");
  s.password = bench::accountsBeside(s.socket).client;
  dm->server.setSettings(s);
  ui::StatusLine::instance().setText(1, QStringLiteral("BENCH"));
  ui::StatusLine::instance().setText(2, QStringLiteral("Administrator"));
  dm->setWorkstationCode(QStringLiteral("K09"));
  dm->server.connect();
  for (db::Dataset *ds :
       {dm->DATAKODE, dm->SATUAN, dm->BARANG, dm->stok, dm->LOKASI, dm->VLOKASI, dm->REKKAS,
        dm->REKKASOPR, dm->KONTAK, dm->PEGAWAI, dm->SUPPLIER, dm->CUSTOMER})
    dm->prepareDataset(*ds);
  ui::TabHost host;
  host.resize(1366, 700);
  host.show();
  ui::setTabHost(&host);
  openTradeEntry(QStringLiteral("PJ"), QVariant(), nullptr);
  auto *w = qobject_cast<TFTtrans2 *>(host.currentWindow());
  if (!w)
    return 5;
  db::Dataset &h = *w->Transaksi;
  h.setValue(QStringLiteral("NOTASALES"), 0);
  h.setValue(QStringLiteral("JHARGA"), QStringLiteral("JUAL1"));
  h.setValue(QStringLiteral("IDKONTAK"), 302);
  h.setValue(QStringLiteral("IDPEGAWAI"), 2);
  h.setValue(QStringLiteral("IDLOKASI"), 1);
  w->cxGrid1->table()->setFocus();
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents(); // the window is shown and active; the first line starts

  std::vector<double> perLine, perKey;
  const quint64 tripsBefore = dm->server.roundTrips();
  for (int i = 0; i < lines; ++i) {
    const double start = nowMs();
    for (const QChar c : QString::fromStdString(items[size_t(i)].first)) {
      const double k = nowMs();
      typeText(QString(c));
      perKey.push_back(nowMs() - k);
    }
    for (const int code : {int(Qt::Key_Return), -1, int(Qt::Key_Down)}) {
      const double k = nowMs();
      if (code < 0)
        typeText(QStringLiteral("1"));
      else
        key(code);
      perKey.push_back(nowMs() - k);
    }
    perLine.push_back(nowMs() - start);
  }
  const double trips = double(dm->server.roundTrips() - tripsBefore) / lines;
  const int saved = w->Detail->rowCount() - 1;
  if (saved != lines || !prompts.shown.isEmpty()) {
    std::fprintf(stderr, "lines saved %d of %d; shown: %s\n", saved, lines,
                 qPrintable(prompts.shown.join(QStringLiteral(" | "))));
    return 6;
  }
  std::sort(perLine.begin(), perLine.end());
  std::sort(perKey.begin(), perKey.end());
  double mean = 0;
  for (double v : perLine)
    mean += v;
  mean /= lines;
  std::printf("sale line by keyboard: %.2f ms per line (median %.2f), %.2f x the bare statements' "
              "%.2f ms\n",
              mean, perLine[perLine.size() / 2], mean / rawPerLine, rawPerLine);
  std::printf("slowest key of a line (Enter after the code, Down to the next line): %.2f ms, %.2f "
              "x a bare line\n",
              perKey.back(), perKey.back() / rawPerLine);
  std::printf("round trips per line: %.2f (bare statements: 3)\n", trips);

  w->ticketHelper().closeMarker = true;
  w->close();
  ui::setTabHost(nullptr);
  ui::installPrompts(nullptr);
  return 0;
}

// A grid over 100,000 rows of 10 columns: opening and painting the first screen, scrolling to the
// end a page at a time, and sorting by a text and by a number column, against a plain QTableView
// over the dataset's own table model (and, for sorting, a plain sort of the same keys) in the
// same run; and the memory the grid adds on top of the dataset's rows.
//
//   build/bench/bench_grid
#include "common/datasethelpers.h"
#include "db/dataset.h"
#include "db/datasetmodel.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

// The dataset size, also used as the length of the plain sort's index and key vectors, so the
// plain sort assumes the dataset holds exactly these rows, numbered 0 to Rows - 1.
constexpr int Rows = 100000;

// glibc's count of bytes in allocated chunks of the main arena; the figures below are differences
// taken around a piece of work. Large blocks glibc serves through mmap are counted in hblkhd, not
// here.
size_t heapInUse() {
  return mallinfo2().uordblks;
}

// Builds ten typed fields and fills 100,000 rows from a fixed seed, so every run sorts and paints
// the same values.
std::unique_ptr<db::Dataset> makeRows() {
  auto ds = std::make_unique<db::Dataset>(nullptr, QStringLiteral("BARANG"));
  ds->addField(QStringLiteral("kode"), db::FieldType::String, 20);
  ds->addField(QStringLiteral("nama"), db::FieldType::String, 60);
  ds->addField(QStringLiteral("merk"), db::FieldType::String, 30);
  ds->addField(QStringLiteral("golongan"), db::FieldType::String, 30);
  ds->addField(QStringLiteral("harga"), db::FieldType::Decimal, 18, 2);
  ds->addField(QStringLiteral("stok"), db::FieldType::Float);
  ds->addField(QStringLiteral("qty"), db::FieldType::Integer);
  ds->addField(QStringLiteral("tanggal"), db::FieldType::Date);
  ds->addField(QStringLiteral("aktif"), db::FieldType::String, 1);
  ds->addField(QStringLiteral("keterangan"), db::FieldType::String, 80);
  ds->open();
  const char *const brands[] = {"Bango",   "ABC",    "Philips",  "IRC",
                                "Swallow", "Eterna", "Indofood", "Wings"};
  const char *const words[] = {"Kecap", "Ban",  "Lampu", "Kabel", "Sabun",
                               "Kopi",  "Gula", "Teh",   "Oli",   "Baut"};
  quint32 seed = 12345;
  // Linear congruential step: seed * 1664525 + 1013904223, wrapping modulo 2^32 as unsigned
  // arithmetic does; each call advances the seed, so the order of calls fixes each row's values.
  auto rnd = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < Rows; ++i) {
    ds->append();
    // Zero-padded to six digits, e.g. i = 42 gives BR000042, so kode order equals row order.
    ds->field(0).setValue(QStringLiteral("BR%1").arg(i, 6, 10, QLatin1Char('0')));
    ds->field(1).setValue(
        QStringLiteral("%1 %2 ukuran %3")
            .arg(QLatin1String(words[rnd() % 10]), QLatin1String(brands[rnd() % 8]))
            .arg(rnd() % 50));
    ds->field(2).setValue(QLatin1String(brands[rnd() % 8]));
    ds->field(3).setValue(QStringLiteral("Golongan %1").arg(rnd() % 20));
    // A price from 0 to 99,999.99 with two decimals, e.g. 1234567 becomes 12345.67.
    ds->field(4).setValue(double(rnd() % 10000000) / 100.0);
    ds->field(5).setValue(double(rnd() % 1000));
    ds->field(6).setValue(int(rnd() % 500));
    ds->field(7).setValue(QDate(2024, 1, 1).addDays(int(rnd() % 365)));
    // "1" when rnd() % 5 is 1 to 4, so about four rows in five; "0" otherwise.
    ds->field(8).setValue(rnd() % 5 ? QStringLiteral("1") : QStringLiteral("0"));
    ds->field(9).setValue(QStringLiteral("Catatan baris %1").arg(i));
    ds->post();
  }
  applyDefaultFormats(*ds);
  ds->first();
  return ds;
}

double ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
}

// Scrolls from the top to the end a page at a time, painting every page.
double scrollThrough(QTableView *table) {
  // The step is maximum / 200, at least 1. With a maximum of 99,980 it is 499, giving 201 grabs
  // from 0 to 99,800. The 400-page cap only matters for small maxima, e.g. 399 gives step 1.
  QScrollBar *bar = table->verticalScrollBar();
  QElapsedTimer t;
  t.start();
  int pages = 0;
  for (int v = 0; v <= bar->maximum() && pages < 400;
       v += std::max(1, bar->maximum() / 200), ++pages) {
    bar->setValue(v);
    // Renders the viewport at each position, so every page is painted inside the timed loop.
    table->viewport()->grab();
  }
  return ms(t);
}

} // namespace

int main(int argc, char **argv) {
  // Offscreen unless the caller chose a platform, so the benchmark runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Every figure is taken under the same default locale for number and date text.
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  installFieldFormatter();
  const size_t heap0 = heapInUse();
  auto ds = makeRows();
  // The dataset's own heap growth, the denominator of the final memory ratio.
  const size_t datasetHeap = heapInUse() - heap0;

  // Declares the same banded layout on each grid built below: a row-number column plus the ten
  // fields, a footer sum on harga, and the find panel, filter row and navigator.
  auto declare = [&ds](ui::GridView &view) {
    view.setDataset(ds.get());
    view.setBanded(true);
    view.addBand(QStringLiteral("Barang"));
    view.addRowNumberColumn();
    for (const char *f : {"kode", "nama", "merk", "golongan"})
      view.addColumn(QLatin1String(f));
    view.addBand(QStringLiteral("Jumlah"));
    for (const char *f : {"harga", "stok", "qty", "tanggal", "aktif", "keterangan"})
      view.addColumn(QLatin1String(f));
    view.columnByFieldName(QStringLiteral("harga"))
        ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
    view.setFooterVisible(true);
    view.setFindPanelVisible(true);
    view.setFilterRowVisible(true);
    view.setNavigatorVisible(true);
  };

  // Opening, the best of three (other work on the machine does not count; the same below): the
  // grid, and the baseline, a plain table view over the dataset's own model.
  double plainOpen = 1e9, gridOpen = 1e9;
  // Model, plain view, grid view and grid are all built inside the round, so each round opens from
  // nothing. The timer restarts between them, so each figure covers only its own widget.
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    db::DatasetModel model(ds.get());
    QTableView plain;
    plain.setModel(&model);
    plain.resize(1200, 700);
    plain.show();
    // grab() paints the widget synchronously, so the first paint falls inside the timed span.
    plain.grab();
    plainOpen = std::min(plainOpen, ms(t));
    t.start();
    ui::GridView view(QStringLiteral("GD"));
    declare(view);
    ui::DataGrid grid(QStringLiteral("cxGrid1"), &view);
    grid.resize(1200, 700);
    grid.show();
    grid.grab();
    gridOpen = std::min(gridOpen, ms(t));
  }
  double plainScroll = 1e9;
  {
    // The plain view is built outside the timing; each round restarts from the top because
    // scrollThrough begins at 0.
    db::DatasetModel model(ds.get());
    QTableView plain;
    plain.setModel(&model);
    plain.resize(1200, 700);
    plain.show();
    for (int round = 0; round < 3; ++round)
      plainScroll = std::min(plainScroll, scrollThrough(&plain));
  }

  // Taken after the plain views are gone; this grid lives to the end, so the sort index below is
  // counted on top of it.
  const size_t heap1 = heapInUse();
  ui::GridView view(QStringLiteral("GD"));
  declare(view);
  ui::DataGrid grid(QStringLiteral("cxGrid1"), &view);
  grid.resize(1200, 700);
  grid.show();
  grid.grab();
  const size_t openHeap = heapInUse() - heap1;
  double gridScroll = 1e9;
  for (int round = 0; round < 3; ++round)
    gridScroll = std::min(gridScroll, scrollThrough(grid.table()));

  // Sorting: the view orders an index of row numbers; the plain sort orders the same keys.
  auto sortFigure = [&](const char *field, bool text) {
    ui::GridColumn *c = view.columnByFieldName(QLatin1String(field));
    QElapsedTimer s;
    double kit = 1e9, plain = 1e9;
    for (int round = 0; round < 3; ++round) {
      // Clears the previous order so each round times a full sort, not a sort on an already sorted
      // column.
      view.clearSorting();
      s.start();
      view.sortBy(c, ui::GridColumn::Ascending);
      kit = std::min(kit, ms(s));
    }
    // The repaint after sorting is kept out of both figures.
    grid.grab();
    const int col = ds->field(QLatin1String(field)).index();
    std::vector<int> order(Rows);
    for (int round = 0; round < 3; ++round) {
      s.start();
      // The identity order is rebuilt inside the timed round, so each round sorts from row order.
      for (int i = 0; i < Rows; ++i)
        order[size_t(i)] = i;
      if (text) {
        std::vector<std::string> keys(Rows);
        for (int i = 0; i < Rows; ++i)
          keys[size_t(i)] = ds->valueAt(i, col).toString().toLower().toStdString();
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
      } else {
        std::vector<double> keys(Rows);
        for (int i = 0; i < Rows; ++i)
          keys[size_t(i)] = ds->doubleAt(i, col);
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
      }
      plain = std::min(plain, ms(s));
    }
    // Checks only the first row of each order; a mismatch is reported but does not change the exit
    // code.
    if (view.recordAt(0) != order[0])
      std::fprintf(stderr, "the sorts differ on %s\n", field);
    std::printf(
        "sort %d rows by %s (%s): grid %.1f ms, plain sort of the same keys %.1f ms, ratio %.2f\n",
        Rows, field, text ? "text" : "number", kit, plain, kit / plain);
  };

  std::printf("open and paint a grid over %d rows of 10 columns (bands, footer sum, find panel, "
              "filter row, "
              "navigator): %.1f ms, plain table view over the dataset model %.1f ms, ratio %.2f\n",
              Rows, gridOpen, plainOpen, gridOpen / plainOpen);
  std::printf("scroll to the end a page at a time, painting each: grid %.1f ms, plain table view "
              "%.1f ms, ratio %.2f\n",
              gridScroll, plainScroll, gridScroll / plainScroll);
  sortFigure("nama", true);
  sortFigure("harga", false);
  // Counted from before the grid was built, so it includes the open figure plus the sort index;
  // the plain sort's vectors are already freed.
  const size_t sortedHeap = heapInUse() - heap1;
  // For example, 2 MB added over a 40 MB dataset prints a ratio of 0.050.
  std::printf("memory the grid adds over the dataset's %.1f MB of rows: %.2f MB open, %.2f MB "
              "sorted (index of "
              "row numbers), ratio %.3f\n",
              datasetHeap / 1048576.0, openHeap / 1048576.0, sortedHeap / 1048576.0,
              double(sortedHeap) / double(datasetHeap));
  return 0;
}

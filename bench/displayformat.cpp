// Grid cells through the display formatter against Qt's own number and date text, in one run.
// Prints one line per figure: time per cell and the ratio to the baseline.
#include "common/displayformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>
#include <vector>

namespace {

// Returns the average nanoseconds per call over cells calls. The text sizes are summed into sink
// and the sum is checked once, so each call's result is used.
template <typename Fn> double nanosPerCell(int cells, Fn fn) {
  qsizetype sink = 0;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < cells; ++i)
    sink += fn(i).size();
  const double nanos = double(timer.nsecsElapsed()) / cells;
  if (sink == 42)
    std::puts("");
  return nanos;
}

// A ratio above 1 means the formatter is slower than the Qt baseline.
void report(const char *figure, double ours, double baseline, const char *baselineName) {
  std::printf("%-44s %7.0f ns/cell  %5.2fx %s (%.0f ns)\n", figure, ours, ours / baseline,
              baselineName, baseline);
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
  // One million amounts of alternating sign. For example, i = 0 gives -0.5 / 3 ≈ -0.17 and i = 1
  // gives 7919.87 / 3 ≈ 2639.96.
  const int cells = 1000000;
  std::vector<double> amounts(cells);
  for (int i = 0; i < cells; ++i)
    amounts[size_t(i)] = (i % 2 ? 1 : -1) * (i * 7919.37 + 0.5) / 3.0;
  // 200,000 moments whose dates cycle over 1500 days from the start of 2020. The time is i seconds
  // past midnight, wrapping every 86,400.
  std::vector<QDateTime> moments(cells / 5);
  for (size_t i = 0; i < moments.size(); ++i)
    moments[i] =
        QDateTime(QDate(2020, 1, 1).addDays(qint64(i % 1500)), QTime(0, 0).addSecs(int(i % 86400)));

  // Patterns come from the fields' display formats: QStrings made once.
  const QString amountPattern = QStringLiteral("#,.##");
  const QString rupiahPattern = QStringLiteral("\"Rp.\" #0,.##");
  const QString wholePattern = QStringLiteral("#,##0");
  const QString dateTimePattern = QStringLiteral("dd/MM/yyyy HH:mm");
  const QString longDatePattern = QStringLiteral("dddd, dd MMMM yyyy");

  // Warm both sides once.
  nanosPerCell(1000, [&](int i) { return formatFloat(amountPattern, amounts[size_t(i)]); });
  nanosPerCell(1000, [&](int i) { return indonesian.toString(amounts[size_t(i)], 'f', 2); });

  // The Qt amount baseline is measured once and shared by both amount rows.
  const double qtAmount =
      nanosPerCell(cells, [&](int i) { return indonesian.toString(amounts[size_t(i)], 'f', 2); });
  report("amount \"#,.##\"",
         nanosPerCell(cells, [&](int i) { return formatFloat(amountPattern, amounts[size_t(i)]); }),
         qtAmount, "QLocale::toString(f,2)");
  report("amount \"\\\"Rp.\\\" #0,.##\"",
         nanosPerCell(cells, [&](int i) { return formatFloat(rupiahPattern, amounts[size_t(i)]); }),
         qtAmount, "QLocale::toString(f,2)");
  report(
      "whole number \"#,##0\" (qlonglong)",
      nanosPerCell(cells, [&](int i) { return formatInteger(wholePattern, qlonglong(i) * 1013); }),
      nanosPerCell(cells, [&](int i) { return indonesian.toString(qlonglong(i) * 1013); }),
      "QLocale::toString(qlonglong)");
  // The date rows run over the 200,000 moments, not the million cells.
  const int dates = int(moments.size());
  report("date-time \"dd/MM/yyyy HH:mm\"",
         nanosPerCell(dates,
                      [&](int i) { return formatDateTime(dateTimePattern, moments[size_t(i)]); }),
         nanosPerCell(dates, [&](int i) { return moments[size_t(i)].toString(dateTimePattern); }),
         "QDateTime::toString");
  report(
      "date \"dddd, dd MMMM yyyy\"",
      nanosPerCell(dates,
                   [&](int i) { return formatDateTime(longDatePattern, moments[size_t(i)]); }),
      nanosPerCell(dates,
                   [&](int i) { return indonesian.toString(moments[size_t(i)], longDatePattern); }),
      "QLocale::toString(date)");
  return 0;
}

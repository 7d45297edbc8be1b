// Typing a two-word filter over all 83,762 villages: into the find panel of a grid, and into an
// open lookup list (the word filter of the search popup), shown in a grid as the operator sees
// it. Each keystroke is timed from the text change to the grid holding its new rows, against a
// plain C++ loop over the same rows' pre-lowercased texts in the same run.
//
// The villages come from data/wilayah (the region CSV files of the repository), or from the
// folder named by TOKORIA_WILAYAH_DIR.
//
//   build/bench/bench_wordfilter
#include "ui/wordfilter.h"
#include "common/datasethelpers.h"
#include "db/dataset.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

QString wilayahDir() {
  const QString env = qEnvironmentVariable("TOKORIA_WILAYAH_DIR");
  if (!env.isEmpty())
    return env;
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath(QStringLiteral("../../data/wilayah"));
}

// id -> the rest of the line's columns.
QHash<QString, QStringList> readCsv(const QString &name) {
  QFile f(wilayahDir() + u'/' + name);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s (set TOKORIA_WILAYAH_DIR)\n", qPrintable(f.fileName()));
    std::exit(2);
  }
  QHash<QString, QStringList> out;
  QTextStream in(&f);
  in.readLine();
  while (!in.atEnd()) {
    QStringList cols = in.readLine().split(u',');
    if (cols.size() >= 2)
      out.insert(cols.takeFirst(), cols);
  }
  return out;
}

// MDESAALL as the master-data step fills it: ids, names and a label of all four levels.
std::unique_ptr<db::Dataset> villages() {
  const auto prov = readCsv(QStringLiteral("provinsi.csv"));
  const auto kab = readCsv(QStringLiteral("kabupaten.csv"));
  const auto kec = readCsv(QStringLiteral("kecamatan.csv"));
  QFile f(wilayahDir() + QStringLiteral("/desa.csv"));
  f.open(QIODevice::ReadOnly);
  QTextStream in(&f);
  in.readLine();
  auto ds = std::make_unique<db::Dataset>(nullptr, QStringLiteral("MDESAALL"));
  for (const char *n : {"idprovinsi", "idkabupaten", "idkecamatan", "id"})
    ds->addField(QLatin1String(n), db::FieldType::LargeInt);
  for (const char *n : {"provinsi", "kabupaten", "kecamatan", "desa"})
    ds->addField(QLatin1String(n), db::FieldType::String, 60);
  ds->addField(QStringLiteral("label"), db::FieldType::String, 200);
  ds->open();
  while (!in.atEnd()) {
    const QStringList c = in.readLine().split(u',');
    if (c.size() < 3)
      continue;
    const QStringList k = kec.value(c[1]);
    const QStringList b = kab.value(k.value(0));
    const QString p = prov.value(b.value(0)).value(0);
    ds->append();
    ds->field(0).setValue(b.value(0).toLongLong());
    ds->field(1).setValue(k.value(0).toLongLong());
    ds->field(2).setValue(c[1].toLongLong());
    ds->field(3).setValue(c[0].toLongLong());
    ds->field(4).setValue(p);
    ds->field(5).setValue(b.value(1));
    ds->field(6).setValue(k.value(1));
    ds->field(7).setValue(c[2]);
    ds->field(8).setValue(QString(c[2] + QStringLiteral(", ") + k.value(1) + QStringLiteral(", ") +
                                  b.value(1) + QStringLiteral(", ") + p));
    ds->post();
  }
  ds->first();
  return ds;
}

// The plain loop: every word in one of the pre-lowercased texts of a row.
int plainLoop(const std::vector<std::vector<std::string>> &rows, const QStringList &words) {
  std::vector<std::string> ws;
  for (const QString &w : words)
    ws.push_back(w.toLower().toStdString());
  int shown = 0;
  for (const auto &row : rows) {
    bool all = true;
    for (const std::string &w : ws) {
      bool found = false;
      for (const std::string &t : row)
        if (memmem(t.data(), t.size(), w.data(), w.size())) {
          found = true;
          break;
        }
      if (!found) {
        all = false;
        break;
      }
    }
    shown += all;
  }
  return shown;
}

// Each keystroke is timed in several rounds and its best time kept, for the kit and the plain loop
// alike, so that other work on the machine does not count; the first round only builds the kept
// texts (timed apart).
void measure(const char *what, ui::GridView *view,
             const std::vector<std::vector<std::string>> &plainRows,
             const std::function<void(const QString &)> &type, const QString &typed) {
  const int rounds = 7;
  std::vector<double> kit(size_t(typed.size()), 1e9), plain(size_t(typed.size()), 1e9);
  int shownKit = 0, shownPlain = 0;
  for (int round = 0; round < rounds; ++round) {
    type(QString()); // an empty field to begin with
    QCoreApplication::processEvents();
    for (int n = 1; n <= typed.size(); ++n) {
      const QString text = typed.left(n);
      QElapsedTimer t;
      t.start();
      type(text);
      QCoreApplication::processEvents(); // the grid takes its new rows
      const double k = t.nsecsElapsed() / 1e6;
      shownKit = view->recordCount();
      t.start();
      shownPlain = plainLoop(plainRows, text.split(u' ', Qt::SkipEmptyParts));
      const double p = t.nsecsElapsed() / 1e6;
      if (round == 0)
        continue;
      kit[size_t(n - 1)] = std::min(kit[size_t(n - 1)], k);
      plain[size_t(n - 1)] = std::min(plain[size_t(n - 1)], p);
    }
  }
  if (shownKit != shownPlain)
    std::fprintf(stderr, "%s: the filters differ (%d and %d rows)\n", what, shownKit, shownPlain);
  double kitMax = 0, kitSum = 0, plainSum = 0, worstRatio = 0;
  for (size_t i = 0; i < kit.size(); ++i) {
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
      std::printf("  '%s' %.1f ms, plain %.1f ms\n", qPrintable(typed.left(int(i) + 1)), kit[i],
                  plain[i]);
    kitMax = std::max(kitMax, kit[i]);
    kitSum += kit[i];
    plainSum += plain[i];
    worstRatio = std::max(worstRatio, kit[i] / plain[i]);
  }
  std::printf(
      "%s, %zu villages, typing \"%s\" (%d shown): per keystroke mean %.1f ms, max %.1f ms; "
      "plain loop mean %.1f ms; ratio %.2f (worst keystroke %.2f)\n",
      what, plainRows.size(), qPrintable(typed), shownKit, kitSum / double(kit.size()), kitMax,
      plainSum / double(plain.size()), kitSum / plainSum, worstRatio);
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  installFieldFormatter();
  auto desa = villages();
  const QString typed = QStringLiteral("jaya bar");

  // The find panel of a list of villages: village, district, regency and province shown.
  {
    ui::GridView view(QStringLiteral("GDesa"));
    view.setDataset(desa.get());
    for (const char *f : {"desa", "kecamatan", "kabupaten", "provinsi"})
      view.addColumn(QLatin1String(f), QLatin1String(f));
    view.setFindPanelVisible(true);
    QElapsedTimer prepare;
    prepare.start();
    view.prepareSearch();
    std::printf(
        "find panel over 4 columns: lower-cased texts kept for searching, built once per change "
        "of the rows while the grid is idle: %.1f ms\n",
        prepare.nsecsElapsed() / 1e6);
    ui::DataGrid grid(QStringLiteral("GD"), &view);
    grid.resize(1000, 600);
    grid.show();
    QCoreApplication::processEvents();
    std::vector<std::vector<std::string>> rows(size_t(desa->rowCount()));
    for (int r = 0; r < desa->rowCount(); ++r)
      for (int c = 4; c <= 7; ++c)
        rows[size_t(r)].push_back(desa->valueAt(r, c).toString().toLower().toStdString());
    QElapsedTimer t;
    t.start();
    grid.findEdit()->setText(QStringLiteral("j"));
    QCoreApplication::processEvents();
    std::printf("find panel over 4 columns, first keystroke: %.1f ms\n", t.nsecsElapsed() / 1e6);
    measure(
        "find panel over 4 columns", &view, rows,
        [&grid](const QString &text) { grid.findEdit()->setText(text); }, typed);
  }

  // The quick region search: the list of village labels of an open lookup (GDESA / ExDesaAll).
  {
    ui::GridView GDESA(QStringLiteral("GDESA"));
    GDESA.setDataset(desa.get());
    GDESA.addColumn(QStringLiteral("label"), QStringLiteral("LABEL"));
    GDESA.addColumn(QStringLiteral("id"), QString(), ui::Hidden);
    ui::GridLookupProperties ExDesaAll(QStringLiteral("ExDesaAll"), &GDESA, QStringLiteral("id"),
                                       QStringLiteral("label"));
    ExDesaAll.setPopupHeight(200);
    QWidget window;
    auto *edit = new ui::GridLookupEdit(QStringLiteral("eIDDESAALL"), &ExDesaAll, &window);
    window.resize(600, 80);
    window.show();
    edit->dropDown();
    QCoreApplication::processEvents();
    std::vector<std::vector<std::string>> rows(size_t(desa->rowCount()));
    for (int r = 0; r < desa->rowCount(); ++r)
      rows[size_t(r)].push_back(desa->valueAt(r, 8).toString().toLower().toStdString());
    QElapsedTimer t;
    t.start();
    edit->lineEdit()->setText(QStringLiteral("j"));
    Q_EMIT edit->lineEdit()->textEdited(QStringLiteral("j"));
    QCoreApplication::processEvents();
    std::printf(
        "open lookup over the village labels, first keystroke after the list opened: %.1f ms\n",
        t.nsecsElapsed() / 1e6);
    measure(
        "open lookup over the village labels", &GDESA, rows,
        [edit](const QString &text) {
          edit->lineEdit()->setText(text);
          Q_EMIT edit->lineEdit()->textEdited(text);
        },
        typed);
  }
  return 0;
}

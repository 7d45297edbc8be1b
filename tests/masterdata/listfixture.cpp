/*
 * Builds and tears down the shared test fixture. start keeps one data module and database across
 * tests unless the kind (demo or bare) changes or a fresh copy is asked for, then logs in. The
 * module's editor hook and transaction-window hooks append to string lists that tests read back.
 */
#include "listfixture.h"

#include "loggedin.h"

#include "common/inifile.h"
#include "dataservices/windowregistry.h"
#include "ui/gridlayout.h"
#include "ui/statusline.h"

#include <QFile>
#include <QLocale>

void ListFixture::start(bool demo, const QString &operatorName, const QString &type, bool fresh) {
  // The recordings and the editor's answer are reset on every start, even when the module is kept.
  editorCalls.clear();
  windowCalls.clear();
  editorSaves = false;
  if (dm && (fresh || demo != m_demo))
    stop();
  if (!dm) {
    // Formatted numbers and dates then follow Indonesian conventions, e.g. '.' as the thousands
    // separator.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    m_demo = demo;
    params = demo ? testdb::freshDemo() : testdb::fresh();
    // For the bare schema only, a supervisor operator is inserted and the keys asked for by
    // settings and deletion are set to SETTING and HAPUS.
    if (!demo)
      testdb::admin(params,
                    QStringLiteral("insert into operator (namauser, katakunci, tipe, ad, sp) "
                                   "values ('BUDI', 'budi123', 'SUPERVISOR', 1, 1);"
                                   "update operator_key set kunci = 'SETTING' where id = 'setting';"
                                   "update operator_key set kunci = 'HAPUS' where id = 'hapus';"));
    dm = std::make_unique<TDM>();
    testdb::pointAt(dm->server, params);
    dm->setWorkstationCode(QStringLiteral("K01"));
    // The editor hook logs "name state id", e.g. "BARANG insert null" for a new row, and reports a
    // save only while editorSaves is set.
    dm->registerEditor([this](db::Dataset &ds) {
      const char *state = ds.state() == db::Dataset::State::Insert ? "insert"
                          : ds.state() == db::Dataset::State::Edit ? "edit"
                                                                   : "browse";
      const QVariant id = ds.value(QStringLiteral("id"));
      editorCalls << ds.name() + u' ' + QLatin1String(state) + u' ' +
                         (id.isNull() ? QStringLiteral("null") : id.toString());
      return editorSaves;
    });
  }
  login(operatorName, type);
}

void ListFixture::login(const QString &operatorName, const QString &type) {
  logIn(*dm, operatorName, type);
}

void ListFixture::registerWindow(const QString &code) {
  dm->registerTransactionWindow(code, [this](const QString &c, const QVariant &number) {
    windowCalls << c + u' ' + (number.isNull() ? QStringLiteral("null") : number.toString());
  });
}

db::Dataset &ListFixture::shared(const QString &name) const {
  db::Dataset *ds = dm->dataset(name);
  if (!ds)
    qFatal("the data module has no dataset %s", qPrintable(name));
  return *ds;
}

void ListFixture::stop() {
  // Destroying the module and then clearing the window registry lets the next start build
  // everything anew.
  dm.reset();
  windows::clear();
  editorCalls.clear();
  windowCalls.clear();
}

void removeListFiles(const QString &listName) {
  const QString prn = appDir() + QStringLiteral("Grids/") + listName + QStringLiteral(".prn");
  for (const QString &f : {ui::gridLayoutFile(listName), ui::gridPropertiesFile(listName), prn})
    QFile::remove(f);
}

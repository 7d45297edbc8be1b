// A data module on a private copy of the demo shop (or of the bare schema) with an operator
// logged in, a recording master data editor and recording transaction windows.
#pragma once
#include "dataservices/udm.h"
#include "testdb.h"

#include <QStringList>
#include <memory>

struct ListFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;

  // What the master data editor saw, one entry per call: dataset name, state and the row's id.
  QStringList editorCalls;
  bool editorSaves = false;
  // What the transaction windows were opened with: code + " " + number ("null" for a new one).
  QStringList windowCalls;

  // The demo shop (or the bare schema) and an operator of that type; status panels as after login.
  // The database is loaded once and kept for the next call that asks for the same kind (a test
  // that changes data asks for `fresh`).
  void start(bool demo = true, const QString &operatorName = QStringLiteral("BUDI"),
             const QString &type = QStringLiteral("SUPERVISOR"), bool fresh = false);
  void login(const QString &operatorName, const QString &type);
  void registerWindow(const QString &code);
  // The data module's shared dataset of that name.
  db::Dataset &shared(const QString &name) const;
  QString admin(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
  void stop();

private:
  bool m_demo = false;
};

// Removes a list's layout and print files, so a test starts from the default layout.
void removeListFiles(const QString &listName);

// A data module on a test database as the program has it after the login and the master-data
// step: the operator's name and type in the status panels, his row in DOPERATOR, workstation K01,
// the shared lists the windows read prepared and the operator's cash accounts chosen.
#pragma once
#include "testdb.h"

#include <QStringList>
#include <memory>

class TDM;

// The operator of that name and type logs in on the module (status panels, DOPERATOR); the lists
// that depend on the operator are read again when next opened.
void logIn(TDM &dm, const QString &operatorName, const QString &type);

std::unique_ptr<TDM> loggedInModule(const testdb::Params &params, const QString &operatorName,
                                    const QString &type, const QStringList &preparedLists);

// Keys typed into the focused widget, as the operator types them; then Enter.
void typeKeys(const QString &text);
void typeAndEnter(const QString &text);

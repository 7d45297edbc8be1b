// A data module on a test database as the program has it after the login and the master-data
// step: the operator's name and type in the status panels, his row in DOPERATOR, workstation K01,
// the shared lists the windows read prepared and the operator's cash accounts chosen.
#pragma once
#include "testdb.h"

#include <QStringList>
#include <memory>

class TDM;

std::unique_ptr<TDM> loggedInModule(const testdb::Params &params, const QString &operatorName,
                                    const QString &type, const QStringList &preparedLists);

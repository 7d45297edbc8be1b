// The login an operator makes at start-up, on a test database: whether the login window admits
// him with the password he types. Passwords set anywhere in the program are proved this way.
#pragma once
#include "testdb.h"

bool logsIn(const testdb::Params &p, const QString &name, const QString &password);

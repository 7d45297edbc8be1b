// The passwords scripts/db made for a server's accounts: the file `accounts` beside its socket.
#pragma once
#include <QString>

namespace bench {

struct Accounts {
  QString client; // tokoria
  QString admin;  // tokoria_admin
};

// Ends the benchmark with a message when the file is missing.
Accounts accountsBeside(const QString &socket);

} // namespace bench

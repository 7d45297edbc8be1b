// A workstation that enters tickets the way the windows do (number, header, lines, posting),
// a small shop to post into, and the invariants of the books.
#pragma once
#include "sqlsession.h"

#include <QString>
#include <QStringList>

class Workstation {
public:
  Workstation(SqlSession &session, const QString &pc = QStringLiteral("K01"))
      : m_s(session), m_pc(pc) {}

  // A new ticket of the code, or a posted transaction opened again; returns its number.
  QString open(const QString &code, const QString &number = QString());
  qlonglong headerId(const QString &number);
  // Sets header columns: "idkontak = 3, bayar = 1000".
  void header(const QString &number, const QString &assignments);
  // An item line keyed as the windows key it (header id "." item id); extra assignments follow.
  void line(const QString &number, int item, double qtynota, double harga, const QString &extra = QString());
  // A return line against an earlier posted line.
  void returnLine(const QString &number, const QString &earlierLine, double qtynota, bool deduct,
                  const QString &extra = QString());
  // A cash line (cash vouchers, settlements, opening balances).
  void cashLine(const QString &number, qlonglong lineId, const QString &rek, double nilai,
                const QString &extra = QString());
  // Posts with the procedure of the ticket's code; an error is returned, not raised.
  SqlResult post(const QString &number);
  void close(const QString &number);

private:
  SqlSession &m_s;
  QString m_pc;
};

namespace shop {
// Items 1..4 (1: PCS with a DUS of 10, 2: oil, 3: tyre, 4: group with its own accounts),
// locations 1 TOKO and 2 GUDANG, supplier 20, customers 40 and 41, salespeople 2 and 3, on a
// fresh database without the demo shop.
testdb::Params create(const QString &suffix = QString());
} // namespace shop

// Everything that must hold after any sequence of postings; one line per violation.
QStringList bookViolations(SqlSession &admin);

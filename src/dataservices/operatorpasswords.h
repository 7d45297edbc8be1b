// Operators' passwords, written the one way every window writes them: as typed. The server
// enciphers what the client writes, and the login compares the server's decryption with what the
// operator types, so a password scrambled on the client would lock him out. A stored password
// never shows: a password field or column stays empty with the hint "tidak diubah", and an empty
// field on saving keeps the stored password.
//
// The client cannot read a stored password at all (the server keeps it from the program's
// account), so operator rows are read with `operators::select` and written with the statements
// of `operators::useStatements`.
//
//   db::Dataset DOPERATOR(server, "DOPERATOR", operators::select("order by NAMAUSER"), this);
//   operators::useStatements(DOPERATOR);
//   operators::setTypedPassword(*DOPERATOR, EPASS->text()); // empty: the stored one stays
//   DOPERATOR->beforePost.add([](db::Dataset &d) { operators::requirePassword(d); });
#pragma once
#include <QString>

namespace db {
class Dataset;
}

namespace operators {

// The columns of `operator` the client reads, for a select list: the password as an empty column
// (typed into, written, never read back) and `adasandi` (1 when a password is stored). `alias`
// is the table's alias in the statement, if it has one.
QString columns(const QString &alias = QString());

// "select <columns> from operator <tail>".
QString select(const QString &tail = QString());

// The statements that write a row of such a dataset: every column by the row's id; an empty
// password keeps the stored one (the server's rule).
void useStatements(db::Dataset &ds);

// Whether the current row has a password: stored on the server, or typed and not yet saved.
bool hasPassword(const db::Dataset &ds);

// The hint of an empty password field or column.
QString unchangedHint();

// Puts a typed password into the current operator row (putting it into edit); an empty text
// leaves the stored one. Returns whether a password was put.
bool setTypedPassword(db::Dataset &ds, const QString &typed);

// Asks for a new password of the current operator row and puts it there; an empty answer is
// refused with "Kata Kunci Belum dibuat" and changes nothing. False when nothing was put.
bool askPassword(db::Dataset &ds);

// The rule before an operator row is posted: a row without any password asks for one; when none
// is given the post is refused ("Kata Kunci Belum dibuat").
void requirePassword(db::Dataset &ds);

} // namespace operators

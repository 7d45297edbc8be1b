// Operators' passwords, written the one way every window writes them: as typed. The server
// enciphers what the client writes, and the login compares the server's decryption with what the
// operator types, so a password scrambled on the client would lock him out. A stored password
// never shows: a password field or column stays empty with the hint "tidak diubah", and an empty
// field on saving keeps the stored password.
//
//   operators::setTypedPassword(*DOPERATOR, EPASS->text()); // empty: the stored one stays
//   DOPERATOR->beforePost.add([](db::Dataset &d) { operators::requirePassword(d); });
#pragma once
#include <QString>

namespace db {
class Dataset;
}

namespace operators {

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

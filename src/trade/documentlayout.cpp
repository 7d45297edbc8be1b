#include "trade/documentlayout.h"

namespace documents {

const char *const DateValue = ": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"TANGGAL\">)]";
// The paper number, or the transaction number where the ticket has none: a document always
// carries a number the customer can quote.
const char *const NumberValue = ": [IIF(Trim(<DSDATAT.\"NOBUKTI\">) = '', <DSDATAT.\"NOTRANS\">, "
                                "<DSDATAT.\"NOBUKTI\">)]";
const char *const SalesValue = ": [DSDATAT.\"PEGAWAI\"]";
const char *const OperatorValue = ": [Uppercase(<DSDATAT.\"OPERATOR\">)]";

QString amount(const char *column) {
  return QStringLiteral("[FormatFloat('#0,.# ',<DSDATAT.\"%1\">)]")
      .arg(QString::fromLatin1(column));
}

} // namespace documents

// Transaction codes: the code table, the list of each code, and transaction numbers from the
// server.
#include "dataservices/udm.h"

#include "common/textutils.h"

#include <exception>

namespace {

// Pairs a transaction code with the column list that is pasted verbatim after "select" in that
// code's list query.
struct ListColumns {
  const char *code;
  const char *columns;
};

// The columns of each code's list, as its window and grids read them (aliases included).
const ListColumns Lists[] = {
    {"PB", "id, notrans, kdtrans, kdpc, nobukti, tanggal, qty, nilai, biaya, diskon, nilaitotal, "
           "bayar, kredit, potongnota, pembayaran, saldo, tempo, keterangan, referensi, rek_kas, "
           "operator, hpp, dibuat, aksesakhir, volakses, catatan, pengirimantgl, termin, "
           "tgldibukukan, jharga, idkontak, kontak, idpegawai pegawai, idpengirim, pengirim"},
    {"PJ", "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, "
           "pengirim, tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, kredit, "
           "potongnota, pembayaran, saldo , tempo, poin, operator"},
    {"RB", "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, "
           "pengirim, tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, potongnota, "
           "operator"},
    {"RJ", "id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, "
           "pengirim, tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, potongnota, "
           "poin, operator"},
    {"KM", "id, notrans, kdtrans, kdpc, nobukti, tanggal, nilai, bayar, keterangan, referensi, "
           "rek_kas, operator, dibuat, aksesakhir, volakses, catatan, tgldibukukan, idkontak, "
           "idpegawai, catatan"},
    {"KK", "id, notrans, kdtrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, "
           "nilai, bayar, keterangan, referensi, rek_kas, operator, dibuat, aksesakhir, volakses, "
           "catatan, tgldibukukan, catatan"},
    {"HU", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idkontak, kontak, idpegawai, "
           "pegawai, rek_kredit, keterangan, kredit, pembayaran, potongnota, saldo, rek_kas, "
           "operator, dibuat, aksesakhir, volakses, tgldibukukan, catatan"},
    {"PI", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idkontak, kontak, idpegawai, "
           "pegawai, rek_kredit, keterangan, kredit, pembayaran, potongnota, saldo, rek_kas, "
           "operator, dibuat, aksesakhir, volakses, tgldibukukan, catatan"},
    {"PH", "id, notrans, kdtrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, "
           "nilai, keterangan, referensi, rek_kredit, rek_kas, operator, dibuat, aksesakhir, "
           "volakses, catatan, tgldibukukan"},
    {"PP", "id, notrans, kdtrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, "
           "nilai, keterangan, referensi, rek_kredit, rek_kas, operator, dibuat, aksesakhir, "
           "volakses, catatan, tgldibukukan"},
    {"PL",
     "id, notrans, kdpc, kdtrans, nobukti, idkontak, tanggal, kontak, idpegawai, pegawai, "
     "idpengirim, pengirim, qty, keterangan, idlokasi, lokasi asal, idlokasi2, lokasi2 tujuan"},
    {"OS", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idlokasi, lokasi, idkontak, "
           "kontak, idpegawai, pegawai, idpengirim, pengirim, keterangan, hpp nilai, rek_kas, "
           "operator, dibuat, aksesakhir, volakses, catatan, pengirimantgl, termin, tgldibukukan"},
    {"GP", "id, notrans, kdpc, nobukti, tanggal, idkontak, kontak, idpegawai, pegawai, nilai, "
           "biaya, diskon, nilaitotal, bayar, keterangan, rek_kas, operator, dibuat, aksesakhir, "
           "volakses, catatan, tgldibukukan"},
    // Opening balances of payables and receivables: what is owed, by whom and when it falls due.
    {"OH", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idkontak, kontak, idpegawai, "
           "pegawai, rek_kredit, keterangan, kredit, pembayaran, potongnota, saldo, operator, "
           "dibuat, aksesakhir, volakses, tgldibukukan, catatan"},
    {"OP", "id, notrans, kdtrans, kdpc, nobukti, referensi, tanggal, idkontak, kontak, idpegawai, "
           "pegawai, rek_kredit, keterangan, kredit, pembayaran, potongnota, saldo, operator, "
           "dibuat, aksesakhir, volakses, tgldibukukan, catatan"},
};

} // namespace

// Built once, on the first call, from Lists in table order, so the codes run PB, PJ, … OP. Later
// calls return the same list.
const QStringList &TDM::transactionCodes() {
  static const QStringList codes = [] {
    QStringList c;
    for (const ListColumns &l : Lists)
      c << QString::fromLatin1(l.code);
    return c;
  }();
  return codes;
}

// The lookup ignores case: "pb" becomes "PB" and returns dataset("PB"). A code that is not in
// Lists returns nullptr without calling dataset.
db::Dataset *TDM::transactionList(const QString &code) const {
  const QString upper = code.toUpper();
  return transactionCodes().contains(upper) ? dataset(upper) : nullptr;
}

// The members array must list the datasets in exactly the same order as Lists, because one counter
// i walks both. There are 15 entries each, so a new code must be added to both at the same
// position. Each list is registered under its own code, which is the name transactionList looks it
// up by.
void TDM::createTransactionLists() {
  DATAKODE = sharedDataset(QStringLiteral("DATAKODE"), QStringLiteral("Select * from datakode"));

  db::Dataset **members[] = {&PB, &PJ, &RB, &RJ, &KM, &KK, &HU, &PI,
                             &PH, &PP, &PL, &OS, &GP, &OH, &OP};
  const QDateTime now = QDateTime::currentDateTime();
  int i = 0;
  for (const ListColumns &l : Lists) {
    const QString code = QString::fromLatin1(l.code);
    // Rows are filtered by kdtrans and by the date part of tanggal, and both ends of the range are
    // inclusive.
    db::Dataset *list = sharedDataset(
        code, QStringLiteral("select ") + QLatin1String(l.columns) +
                  QStringLiteral(" from transaksi where kdtrans = :kode and cast(tanggal as date) "
                                 ">= :tgl1 and cast(tanggal as date) <= :tgl2"));
    // The transaction list window sets the range; until then the list shows this month.
    list->setParam(QStringLiteral("KODE"), code);
    list->setParam(QStringLiteral("TGL1"), monthStart(now).date());
    list->setParam(QStringLiteral("TGL2"), monthEnd(now).date());
    // Deletes go to table tr, keyed on the old row's id.
    list->setStatement(db::Dataset::Statement::Delete,
                       QStringLiteral("delete from tr where id = :OLD_ID;"));
    bindCommonRules(*list);
    // Every list shares the same delete, insert and edit handlers, after the common rules bound
    // just above.
    list->beforeDelete.add([this](db::Dataset &d) { DATAbdelete(d); });
    list->afterInsert.add([this](db::Dataset &d) { TRAfterInsert(d); });
    list->afterEdit.add([this](db::Dataset &d) { TRAfterEdit(d); });
    *members[i++] = list;
  }
}

// Asks the server for a transaction number. A failure while connecting is held back, and the
// statement still runs. The result is shown on the status line before the held-back failure is
// rethrown, so on that path the caller gets the exception instead of the number.
QString TDM::requestTransNumber(const QVariant &number, const QString &code) {
  // The statement runs even when connecting failed; that failure is raised afterwards.
  std::exception_ptr connectFailure;
  try {
    server.connectUntilConnected();
  } catch (...) {
    connectFailure = std::current_exception();
  }
  bantu.close();
  const QString upper = code.toUpper();
  // The codes KK, KM, PP, PH, PI and HU use callkas, GP uses callpoin with two extra null
  // arguments, and every other code uses calltrans. For example, "pp" becomes "PP" and picks
  // callkas. The match uses the upper-cased code, but kdtransx below is sent with the casing the
  // caller gave.
  if (textInList(upper, {QStringLiteral("KK"), QStringLiteral("KM"), QStringLiteral("PP"),
                         QStringLiteral("PH"), QStringLiteral("PI"), QStringLiteral("HU")}))
    bantu.setSql(QStringLiteral("CALL callkas(:notransx, :kdpcx, :kdtransx, :operatorx, @hasil)"));
  else if (upper == QLatin1String("GP"))
    bantu.setSql(QStringLiteral(
        "CALL callpoin(:notransx, :kdpcx, :kdtransx, :operatorx, null, null, @hasil)"));
  else
    bantu.setSql(
        QStringLiteral("CALL calltrans(:notransx, :kdpcx, :kdtransx, :operatorx, @hasil)"));
  // An invalid or null number is sent as a null parameter.
  const bool isNull = !number.isValid() || number.isNull();
  bantu.setParam(QStringLiteral("notransx"), isNull ? QVariant() : number);
  bantu.setParam(QStringLiteral("kdpcx"), workstationCode());
  bantu.setParam(QStringLiteral("kdtransx"), code);
  bantu.setParam(QStringLiteral("operatorx"), currentUserName());
  bantu.open();
  const QString result =
      bantu.isEmpty() || bantu.fieldCount() == 0 ? QString() : bantu.valueAt(0, 0).toString();
  showStatus(result);
  if (connectFailure)
    std::rethrow_exception(connectFailure);
  return result;
}

// The shared account lists the lookups, the master data and the account editor pick accounts from.
#include "dataservices/udm.h"

namespace {

// Every account list writes `rekening` itself: lists read through v_rekening carry columns of
// other tables, and a written row is read back through the list's own source.
void writeRekening(db::Dataset &ds, bool throughView) {
  using S = db::Dataset::Statement;
  ds.setStatement(
      S::Insert,
      QStringLiteral("insert into rekening (kode, akun, alias, v, dk, nosubklasifikasi)\n"
                     "values (:KODE, :AKUN, :ALIAS, coalesce(:V, 1), :DK, :NOSUBKLASIFIKASI)"));
  ds.setStatement(
      S::Update,
      QStringLiteral(
          "update rekening set kode = :KODE, akun = :AKUN, alias = :ALIAS, v = coalesce(:V, 1),\n"
          "  dk = :DK, nosubklasifikasi = :NOSUBKLASIFIKASI\nwhere kode = :OLD_KODE"));
  ds.setStatement(S::Delete, QStringLiteral("delete from rekening where kode = :OLD_KODE"));
  ds.setStatement(S::Refresh, throughView
                                  ? QStringLiteral("select * from v_rekening where kode = :KODE")
                                  : QStringLiteral("select * from rekening where kode = :KODE"));
  ds.setRefreshOptions(db::Dataset::RefreshAfterInsert | db::Dataset::RefreshAfterUpdate);
}

} // namespace

QString TDM::classSide(const QVariant &subclass) {
  if (subclass.isNull())
    return QString();
  db::Dataset q(
      &server, QStringLiteral("klasdk"),
      QStringLiteral(
          "select k.dk from subklas s inner join klas k on k.noklasifikasi = s.noklasifikasi\n"
          "where s.nosubklasifikasi = :SUB"));
  q.setParam(QStringLiteral("SUB"), subclass);
  server.connectUntilConnected();
  q.open();
  return q.isEmpty() ? QString() : q.value(QStringLiteral("dk")).toString();
}

QString TDM::costListStatement() {
  QStringList conditions;
  if (isRoleMK())
    conditions << QStringLiteral("NOSUBKLASIFIKASI=610");
  if (isRolePD())
    conditions << QStringLiteral("NOSUBKLASIFIKASI=500");
  if (isRoleAD())
    conditions << QStringLiteral("NOSUBKLASIFIKASI=620");
  QString sql = QStringLiteral("Select * from rekening");
  if (!conditions.isEmpty())
    sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" or "));
  return sql;
}

void TDM::createAccountLists() {
  enum Saving { Plain, NeedsCode };
  // `home`: the sub-class whose class gives a new row its side (DK); 0 for none.
  auto list = [this](const char *name, const QString &sql, Saving saving, int home) {
    db::Dataset *ds = sharedDataset(QString::fromLatin1(name), sql);
    writeRekening(*ds, sql.contains(QLatin1String("v_rekening"), Qt::CaseInsensitive));
    bindCommonRules(*ds);
    // Saving an account row needs the deletion code as well; deleting always does.
    if (saving == NeedsCode)
      ds->beforePost.add([this](db::Dataset &d) { DATAbdelete(d); });
    ds->beforeDelete.add([this](db::Dataset &d) { DATAbdelete(d); });
    // Every post and delete is on the server at once; the posted row is read back.
    ds->afterPost.add([this](db::Dataset &d) { DATAaPost(d); });
    ds->afterCancel.add([this](db::Dataset &d) { DATAaCancel(d); });
    ds->afterDelete.add([this](db::Dataset &d) { DATAaDelete(d); });
    if (home)
      ds->onNewRecord.add(
          [this, home](db::Dataset &d) { d.setValue(QStringLiteral("DK"), classSide(home)); });
    // A new account placed in another sub-class takes the side of that sub-class's class.
    ds->onFieldChange.add([this](db::Dataset &d, db::Field &f) {
      if (d.state() == db::Dataset::State::Insert &&
          f.name().compare(QLatin1String("NOSUBKLASIFIKASI"), Qt::CaseInsensitive) == 0) {
        const QString side = classSide(f.value());
        if (!side.isEmpty())
          d.setValue(QStringLiteral("DK"), side);
      }
    });
    return ds;
  };
  // The lists marked "in KODE order" say so in their statement.
  const QString byKode = QStringLiteral("\norder by KODE");
  const auto where = [](const char *condition) -> QString {
    return QStringLiteral("Select * from rekening where ") + QString::fromLatin1(condition);
  };

  REK = list("REK", QStringLiteral("Select * from v_rekening") + byKode, NeedsCode, 0);
  REK2 = list("REK2", QStringLiteral("Select * from v_rekening"), NeedsCode, 0);
  REKENING =
      list("REKENING", QStringLiteral("Select rekening.* from rekening") + byKode, NeedsCode, 0);
  REKKAS =
      list("REKKAS", where("NOSUBKLASIFIKASI>=110 and NOSUBKLASIFIKASI<130") + byKode, Plain, 110);
  REKKASOPR =
      list("REKKASOPR",
           QStringLiteral("select rekening.* from rekening inner join \n"
                          "(select distinct norek, namauser from rekeningakses \n"
                          "where subtype = :TIPE and namauser = :OPERATOR) k on k.norek = kode"),
           Plain, 110);
  REKKASOPR->setParam(QStringLiteral("TIPE"), QStringLiteral("KAS"));
  REKKASOPR->beforeOpen.add(
      [this](db::Dataset &d) { d.setParam(QStringLiteral("OPERATOR"), currentUserName()); });
  REKOPR = list(
      "REKOPR",
      QStringLiteral("Select r.* from rekening r inner join rekeningakses a on a.norek=r.kode \n"
                     "where a.NAMAUSER = :OPERATOR and a.TIPE = :TIPE and a.SUBTYPE = :SUBTYPE"),
      Plain, 0);
  REKHP = list("REKHP", QStringLiteral("select * from v_rekening where nosubklasifikasi = 210"),
               NeedsCode, 210);
  REKHUTANG = list("REKHUTANG", where("NOSUBKLASIFIKASI=210"), NeedsCode, 210);
  REKPIUTANG =
      list("REKPIUTANG", where("NOSUBKLASIFIKASI=130 or NOSUBKLASIFIKASI=132"), NeedsCode, 130);
  REKPERSEDIAAN = list("REKPERSEDIAAN", where("nosubklasifikasi=140 ") + byKode, NeedsCode, 140);
  REKHARTA = list("REKHARTA", where("NOSUBKLASIFIKASI=170"), NeedsCode, 170);
  REKMODAL =
      list("REKMODAL",
           where("(NOSUBKLASIFIKASI>=310 and NOSUBKLASIFIKASI<= 319) and system <> 1") + byKode,
           NeedsCode, 310);
  REKBIAYA = list("REKBIAYA", QStringLiteral("Select * from rekening"), NeedsCode, 0);
  REKBIAYAPRODUKSI = list("REKBIAYAPRODUKSI", where("NOSUBKLASIFIKASI=500"), NeedsCode, 500);
  REKBIAYAMARKETING = list("REKBIAYAMARKETING", where("NOSUBKLASIFIKASI=610"), NeedsCode, 610);
  REKBIAYAUMUM =
      list("REKBIAYAUMUM",
           QStringLiteral("Select * from v_rekening where NOSUBKLASIFIKASI=630 and V = 1"),
           NeedsCode, 630);
  REKBIAYALAIN = list("REKBIAYALAIN", where("NOSUBKLASIFIKASI=650") + byKode, NeedsCode, 650);
  REKPENDAPATANLAIN =
      list("REKPENDAPATANLAIN", where("NOSUBKLASIFIKASI=430") + byKode, NeedsCode, 430);

  // The cost list follows the operator's roles; it is rebuilt before it or the capital list opens.
  for (db::Dataset *ds : {REKBIAYA, REKMODAL})
    ds->beforeOpen.add([this](db::Dataset &) { REKBIAYA->setSql(costListStatement()); });
}

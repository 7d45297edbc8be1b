// The shared account lists the lookups and the master data pick accounts from.
#include "dataservices/udm.h"

void TDM::createAccountLists() {
  enum Saving { Plain, NeedsCode };
  enum FollowUp { KeepInCache, ApplyOnPost };
  auto list = [this](const char *name, const QString &sql, Saving saving, FollowUp followUp,
                     const char *dk) {
    db::Dataset *ds = sharedDataset(QString::fromLatin1(name), sql);
    ds->setUpdateTable(QStringLiteral("rekening"));
    ds->setCachedUpdates(true);
    bindCommonRules(*ds);
    if (saving == NeedsCode) {
      // saving an account row needs the deletion code as well
      ds->beforePost.add([this](db::Dataset &d) { DATAbdelete(d); });
      ds->beforeDelete.add([this](db::Dataset &d) { DATAbdelete(d); });
    }
    if (followUp == ApplyOnPost) {
      ds->afterPost.add([this](db::Dataset &d) { DATAaPost(d); });
      ds->afterCancel.add([this](db::Dataset &d) { DATAaCancel(d); });
      ds->afterDelete.add([this](db::Dataset &d) { DATAaDelete(d); });
    }
    if (dk)
      ds->onNewRecord.add([dk](db::Dataset &d) { d.setValue(QStringLiteral("DK"), QString::fromLatin1(dk)); });
    return ds;
  };
  // The lists marked "in KODE order" say so in their statement.
  const QString byKode = QStringLiteral("\norder by KODE");

  REKENING = list("REKENING", QStringLiteral("Select rekening.* from rekening") + byKode, NeedsCode,
                  ApplyOnPost, nullptr);
  REKKAS = list("REKKAS",
                QStringLiteral("Select * from rekening where NOSUBKLASIFIKASI>=110 and NOSUBKLASIFIKASI<130") + byKode,
                Plain, KeepInCache, "D");
  REKKASOPR = list("REKKASOPR",
                   QStringLiteral("select rekening.* from rekening inner join \n"
                                  "(select distinct norek, namauser from rekeningakses \n"
                                  "where subtype = :TIPE and namauser = :OPERATOR) k on k.norek = kode"),
                   Plain, KeepInCache, "K");
  REKKASOPR->setParam(QStringLiteral("TIPE"), QStringLiteral("KAS"));
  REKKASOPR->beforeOpen.add(
      [this](db::Dataset &d) { d.setParam(QStringLiteral("OPERATOR"), currentUserName()); });
  REKHUTANG = list("REKHUTANG", QStringLiteral("Select * from rekening where NOSUBKLASIFIKASI=210"),
                   NeedsCode, KeepInCache, "K");
  REKPIUTANG = list("REKPIUTANG",
                    QStringLiteral("Select * from rekening where NOSUBKLASIFIKASI=130 or NOSUBKLASIFIKASI=132"),
                    NeedsCode, KeepInCache, "D");
  REKPERSEDIAAN = list("REKPERSEDIAAN", QStringLiteral("Select * from rekening where nosubklasifikasi=140 ") + byKode,
                       NeedsCode, ApplyOnPost, "D");
}

// The common event rules of the shared datasets, and the windows they open.
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"

#include "ui/guard.h"
#include "ui/prompts.h"

#include <QPointer>
#include <QTimer>

namespace {

bool isContact(const db::Dataset &ds) {
  const QString n = ds.name();
  return n == QLatin1String("KONTAK") || n == QLatin1String("SUPPLIER") ||
         n == QLatin1String("PEGAWAI") || n == QLatin1String("CUSTOMER");
}

void postAndApply(db::Dataset &ds) {
  if (ds.isEditing())
    ds.post();
  if (ds.cachedUpdates())
    ds.applyUpdates();
}

} // namespace

void TDM::DATAbOpen(db::Dataset &) {
  server.connectUntilConnected();
}
void TDM::DATAbinsert(db::Dataset &) {
  server.connectUntilConnected();
}
void TDM::DATAbEdit(db::Dataset &) {
  server.connectUntilConnected();
}
void TDM::DATAbpost(db::Dataset &) {
  server.connectUntilConnected();
}
void TDM::DATAbRefresh(db::Dataset &) {
  server.connectUntilConnected();
}
void TDM::DATAbpostEx(db::Dataset &) {
  server.connectUntilConnected();
}

namespace {
// The row a deletion names in the supervisor-code log: its number, code or id.
QString rowLabel(const db::Dataset &ds) {
  for (const char *name : {"notrans", "kode", "id"})
    if (const db::Field *f = ds.findField(QLatin1String(name)); f && f->value().isValid())
      return f->name() + QStringLiteral(" = ") + f->asString();
  return QString();
}
} // namespace

void TDM::DATAbdelete(db::Dataset &ds) {
  server.connectUntilConnected();
  if (!askDeleteCode(ds.name(), rowLabel(ds)))
    throw db::Abort();
}

void TDM::DATAbdeleteEx(db::Dataset &ds) {
  DATAbdelete(ds);
  const db::Field *system = ds.findField(QStringLiteral("SYSTEM"));
  if (system && system->value().isValid() && system->asInt() == 1) {
    ui::showMessage(QStringLiteral(
        "Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya"));
    throw db::Abort();
  }
}

void TDM::followContactLists(db::Dataset &contact) {
  for (db::Dataset *list : {kontakalamat, kontakperson}) {
    list->close();
    list->setParam(QStringLiteral("id"), contact.value(QStringLiteral("id")));
    list->open();
  }
}

void TDM::DATAbEditEx(db::Dataset &ds) {
  server.connectUntilConnected();
  if (ds.tag() == 0)
    followContactLists(ds);
}

void TDM::DATAaEdit(db::Dataset &ds) {
  if (ds.tag() != 0) {
    ds.setTag(0);
    return;
  }
  if (ds.name() == QLatin1String("BARANG")) {
    barangsatuan->close();
    barangsatuan->setParam(QStringLiteral("idbarang"), ds.value(QStringLiteral("id")));
    barangsatuan->open();
  }
  const bool saved = m_editor && m_editor(ds);
  if (saved) {
    // The editor saves its record itself; what it left in edit is posted here, and only a row
    // that reached the server is reported as saved. A refused one has no editor left to correct
    // it in, so it goes back to what is stored.
    if (ds.isEditing()) {
      try {
        ds.post();
      } catch (...) {
        if (ds.isEditing())
          ds.cancel();
        throw;
      }
    }
    showStatus(ds.name() + QStringLiteral(" tersimpan"));
  } else if (ds.isEditing()) {
    ds.cancel();
  }
}

void TDM::DATAaPost(db::Dataset &ds) {
  showStatus(QStringLiteral("cek apost"));
  if (ds.cachedUpdates())
    ds.applyUpdates();
  // The server has carried the staging row over; the row is read back and the staging row goes.
  if (isContact(ds) && ds.tag() == 0) {
    postAndApply(*kontakalamat);
    postAndApply(*kontakperson);
    if (KONTAK->isActive())
      KONTAK->refreshRecord();
    deleteStagingRow("temp_kontak", ds.value(QStringLiteral("id")));
  } else if (ds.name() == QLatin1String("BARANG") && ds.tag() == 0) {
    postAndApply(*barangsatuan);
    if (ds.canRefreshRecord())
      ds.refreshRecord();
    deleteStagingRow("temp_barang", ds.value(QStringLiteral("id")));
  } else if (ds.canRefreshRecord()) {
    ds.refreshRecord();
  }
}

void TDM::DATAaCancel(db::Dataset &ds) {
  if (isContact(ds)) {
    kontakperson->close();
    kontakalamat->close();
  } else if (ds.name() == QLatin1String("BARANG")) {
    barangsatuan->close();
  }
  ds.setTag(0);
}

void TDM::DATAaDelete(db::Dataset &ds) {
  if (ds.cachedUpdates())
    ds.applyUpdates();
  server.commit();
}

void TDM::registerTransactionWindow(const QString &code, TransactionOpener opener) {
  windows::registerTransactionWindow(code, std::move(opener));
}

bool TDM::hasTransactionWindow(const QString &code) const {
  return bool(windows::transactionWindow(code));
}

void TDM::openTransactionWindow(db::Dataset &ds, bool existing) {
  const QString code = ds.name();
  const QVariant number = existing ? ds.value(QStringLiteral("NOTRANS")) : QVariant();
  ds.cancel(); // the list never keeps the row: the transaction window does the work
  const auto opener = windows::transactionWindow(code);
  if (!opener)
    return;
  opener(code, number);
  // A window that worked modally has posted or deleted by now: the list shows it. Later, once the
  // dataset's own event is over.
  QTimer::singleShot(0, &ds, [list = QPointer<db::Dataset>(&ds)] {
    if (list && list->isActive() && !list->isEditing())
      ui::guard([&] { list->refresh(); });
  });
}

void TDM::TRAfterInsert(db::Dataset &ds) {
  openTransactionWindow(ds, false);
}
void TDM::TRAfterEdit(db::Dataset &ds) {
  openTransactionWindow(ds, true);
}

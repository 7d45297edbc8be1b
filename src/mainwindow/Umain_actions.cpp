// The main window's actions (AC1) and their handlers.
#include "mainwindow/Umain.h"

#include "common/textutils.h"

#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "db/dataset.h"
#include "ui/guard.h"
#include "ui/programcontrol.h"
#include "ui/prompts.h"

#include <QAction>

namespace {

// Chooses the handler createActions connects: data lists go to ActDATA, transactions to
// ActTRANSAKSI, accounts to REKAKUN, and Command and None both to runCommand.
enum class Family { DataList, Transaction, Account, Command, None };

// One row of kActions, which becomes one QAction of AC1. name becomes the object name, hint the
// status tip and tool tip, and helpKeyword, tag and category become properties of those names.
struct ActionDef {
  const char *name;
  const char *caption;
  const char *hint;
  const char *helpKeyword;
  int tag;
  const char *category;
  Family family;
  // Rows that omit these two keep the action enabled and take its window name from name.
  bool enabled = true;
  // A command's window in the window registry; none: the command is registered by its own name.
  const char *window = "";
};

// In the order of the action list.
const ActionDef kActions[] = {
    // Data lists: the help keyword is the key column handed to the list.
    {"BARANG", "&1. Daftar Barang", "Daftar Barang", "ID", 0, "Data", Family::DataList},
    {"GOLBARANG", "&2. Kelompok Akuntansi Persediaan", "Kelompok Akuntansi Persediaan", "", 0,
     "Data", Family::DataList},
    {"KONTAK", "&3. Semua Kontak", "Semua Kontak", "ID", 0, "Data", Family::DataList},
    {"PEGAWAI", "&4. Daftar Pegawai", "Daftar Pegawai", "ID", 0, "Data", Family::DataList},
    {"SUPPLIER", "&5. Daftar Supplier", "Daftar Supplier", "ID", 0, "Data", Family::DataList},
    {"CUSTOMER", "&6. Daftar Pelanggan", "Daftar Pelanggan", "ID", 0, "Data", Family::DataList},
    {"HARTA", "&7. Harta", "Daftar Harta", "KODE", 0, "Data", Family::DataList},
    {"LOKASI", "8&. Lokasi", "Daftar Lokasi", "LOKASI", 0, "Data", Family::DataList},
    // Transaction lists: the help keyword is the transaction code.
    {"Pembelian", "&1. Pembelian", "Pembelian", "PB", 0, "Transaksi", Family::Transaction},
    {"Penjualan", "&1. Penjualan", "Penjualan", "PJ", 0, "Transaksi", Family::Transaction},
    {"ReturBeli", "&2. Retur Pembelian", "Retur Pembelian", "RB", 0, "Transaksi",
     Family::Transaction},
    {"Returjual", "&2. Return Penjualan", "Retur Penjualan", "RJ", 0, "Transaksi",
     Family::Transaction},
    {"ACHUTANG", "&3. Hutang", "Hutang", "HU", 0, "Transaksi", Family::Transaction},
    {"ACPIUTANG", "&3. Piutang", "Piutang", "PI", 0, "Transaksi", Family::Transaction},
    {"AcBAYARHUTANG", "&4. Pelunasan Hutang", "Pelunasan Hutang", "PH", 0, "Transaksi",
     Family::Transaction},
    {"ACBAYARPIUTANG", "&4. Pelunasan Piutang", "Pelunasan Piutang", "PP", 0, "Transaksi",
     Family::Transaction},
    {"KASMASUK", "&5. Kas Masuk", "Kas Masuk", "KM", 0, "Transaksi", Family::Transaction},
    {"KASKELUAR", "&6. Kas Keluar", "Kas Keluar", "KK", 0, "Transaksi", Family::Transaction},
    {"acHutangAwal", "Hutang Awal", "Hutang Awal", "OH", 0, "Transaksi", Family::Transaction},
    {"acPiutangAwal", "Piutang Awal", "Piutang Awal", "OP", 0, "Transaksi", Family::Transaction},
    {"POINSALES", "&7. Pembayaran Poin Sales / Bonus Penjualan",
     "Pembayaran Poin Sales / Bonus Penjualan", "GP", 0, "Transaksi", Family::Transaction},
    {"acOpnamestok", "Stok Opname (Penyesuaian)", "Stok Opname (Penyesuaian)", "OS", 0, "Transaksi",
     Family::Transaction},
    {"acMutasi", "Mutasi / Pindah Lokasi Barang", "Mutasi / Pindah Lokasi Barang", "PL", 0,
     "Transaksi", Family::Transaction},
    // Account lists: the tag is the class, the help keyword the sub-class condition.
    {"REKKAS", "Daftar Akun Kas && Bank", "Daftar Akun Kas && Bank",
     "110 or NOSUBKLASIFIKASI = 120", 1, "Akun", Family::Account},
    {"REKPIUTANG", "Daftar Akun Piutang", "Daftar Akun Piutang", "130", 1, "Akun", Family::Account},
    {"REKPERSEDIAAN", "Daftar Akun Persediaan", "Daftar Akun Persediaan", "140", 1, "Akun",
     Family::Account},
    {"REKHARTA", "Daftar Akun Harta", "Daftar Akun Harta",
     "170 or (NOSUBKLASIFIKASI >= 160 and NOSUBKLASIFIKASI <190)", 1, "Akun", Family::Account},
    {"REKHUTANG", "Daftar Akun Hutang Lancar", "Daftar Akun Hutang Lancar", "210", 2, "Akun",
     Family::Account},
    {"REKMODAL", "Daftar Akun Modal", "Daftar Akun Modal", "310", 3, "Akun", Family::Account},
    {"REKBIAYAPRODUKSI", "Daftar Akun Biaya Produksi", "Daftar Akun Biaya Produksi", "500", 5,
     "Akun", Family::Account},
    {"REKBIAYAMARKETING", "Daftar Akun Biaya Marketing", "Daftar Akun Biaya Marketing", "610", 6,
     "Akun", Family::Account},
    {"REKBIAYAUMUM", "Daftar Akun Biaya Administrasi && Umum",
     "Daftar Akun Biaya Administrasi && Umum", "630", 6, "Akun", Family::Account},
    {"REKBIAYALAIN", "Biaya Lain-Lain", "Biaya Lain-Lain", "650", 6, "Akun", Family::Account},
    {"REKPENDAPATANLAIN", "Daftar Akun Biaya Pendapatan Lain", "Daftar Akun Biaya Pendapatan Lain",
     "810", 8, "Akun", Family::Account},
    // Other commands: windows of their own, registered by name.
    {"acHakAkses", "Hak Akses", "Pengaturan Data Operator dan Hak Akses", "", 0, "Utility",
     Family::Command, true, "TFHakAkses"},
    {"acOperator", "Operator", "Data Operator", "", 0, "Utility", Family::Command},
    {"ACEdituser", "Ubah Data Operator", "Ubah Data Operator", "", 0, "Utility", Family::Command},
    {"ACREKAKSES", "Hak Akses Akun Rekening", "Hak Akses Akun Rekening", "", 0, "Utility",
     Family::Command, true, "TFREKAKSES"},
    {"ACLAPAKSESKAS", "Hak Akses Laporan Kas", "Hak Akses Laporan Kas", "", 0, "Utility",
     Family::Command, true, "TFLAPAKSESKAS"},
    {"ACGantiuser", "Pindah Operator", "Pindah Operator", "", 0, "Utility", Family::Command},
    {"ACSTOKLOKASI", "Stok Per Lokasi", "Stok Per Lokasi", "", 0, "Utility", Family::Command, true,
     "TFBLOKASI"},
    {"ACPenempatan", "Penataan / Penempatan Barang (Rak)", "Penataan / Penempatan Barang (Rak)", "",
     0, "Utility", Family::Command, true, "TFRAK"},
    {"acUPoin", "Perubahan Poin Sales", "Perubahan Poin Sales", "", 0, "Utility", Family::Command},
    {"acPenggabunganKode", "Penggabungan Kode Data", "Penggabungan Kode Data", "", 0, "Utility",
     Family::Command},
    {"acPerubahanListHarga", "Perubahan List Harga", "Perubahan List Harga", "", 0, "Utility",
     Family::Command, true, "TFHarga"},
    {"acLaporanKasHarian", "Laporan Kas Kecil Harian", "Laporan Kas Kecil Harian", "", 0, "Laporan",
     Family::Command, true, "TFLHarian"},
    {"ACKoneksi", "Koneksi", "Koneksi", "", 0, "Utility", Family::Command},
    {"acMenu", "Menu", "Menu", "", 0, "Utility", Family::Command},
    // Commands whose work is not settled: they are in the menu and say so when chosen.
    {"acPindahBarang", "Pindah Barang", "Pindah Barang", "", 0, "", Family::None, false},
    {"acPembayaranLain", "Pembayaran Lain", "Pembayaran Lain", "", 0, "", Family::None, false},
    {"acBukuKasBank", "Buku Kas dan Bank", "Buku Kas dan Bank", "", 0, "", Family::None},
    {"acSaldoAwalHP", "Saldo Awal && Penyesuaian Hutang - Piutang",
     "Saldo Awal && Penyesuaian Hutang - Piutang", "", 0, "", Family::None},
    {"acSaldoAwalStok", "Saldo Awal & Stok Opname", "Saldo Awal & Stok Opname", "", 0, "",
     Family::None},
    {"acPO", "Order Pembelian (PO)", "Order Pembelian (PO)", "", 0, "", Family::None},
    {"acSO", "Sales Order (SO)", "Sales Order (SO)", "", 0, "", Family::None},
    {"acSync", "Database Sync", "Database Sync", "", 0, "", Family::None},
    {"acSatuan", "&9. Satuan", "Satuan", "", 0, "", Family::None},
};

// The hint lives in the action's status tip, where createActions stores it.
QString hintOf(const QAction *a) {
  return a->statusTip();
}

} // namespace

void TFMAIN::createActions() {
  // Creates the actions in table order, each parented to AC1, so action() finds them by name among
  // AC1's direct children.
  for (const ActionDef &d : kActions) {
    auto *a = new QAction(QString::fromUtf8(d.caption), AC1);
    a->setObjectName(QString::fromLatin1(d.name));
    a->setStatusTip(QString::fromUtf8(d.hint));
    a->setToolTip(withoutAccelerators(QString::fromUtf8(d.hint)));
    a->setProperty("helpKeyword", QString::fromLatin1(d.helpKeyword));
    a->setProperty("tag", d.tag);
    a->setProperty("category", QString::fromLatin1(d.category));
    // An empty window string falls back to the action's own name: acHakAkses gets TFHakAkses,
    // while acOperator gets acOperator.
    a->setProperty("window", QString::fromLatin1(*d.window ? d.window : d.name));
    // Only acPindahBarang and acPembayaranLain are built disabled.
    a->setEnabled(d.enabled);
    std::function<void()> handler;
    switch (d.family) {
    case Family::DataList:
      handler = [this, a] { ActDATA(a); };
      break;
    case Family::Transaction:
      handler = [this, a] { ActTRANSAKSI(a); };
      break;
    case Family::Account:
      handler = [this, a] { REKAKUN(a); };
      break;
    case Family::Command:
    // Command and None share runCommand. A None action therefore still opens a window if one is
    // registered under its name, and otherwise reports that it is not available.
    case Family::None:
      handler = [this, a] { runCommand(a); };
      break;
    }
    // Each lambda captures its own action pointer, so every handler receives the action that was
    // triggered.
    connect(a, &QAction::triggered, this, ui::guarded(std::move(handler)));
  }
}

// Looks up the dataset named like the action in the data module; a missing data module or dataset
// shows a message and opens nothing. Without a registered data-list opener, the status line says
// the list is not available.
void TFMAIN::ActDATA(QAction *a) {
  const QString name = a->objectName();
  TDM *dm = DM();
  db::Dataset *dataset = dm ? dm->dataset(name) : nullptr;
  if (!dataset) {
    ui::showMessage(QStringLiteral("Data ") + name + QStringLiteral(" tidak ditemukan"));
    return;
  }
  const windows::DataListOpener &open = windows::dataListOpener();
  if (!open) {
    notAvailable(withoutAccelerators(hintOf(a)));
    return;
  }
  // For BARANG the request is name BARANG, list name FORMBARANG, title Daftar Barang and key
  // column ID. A tab is attached only if the opener returns a window.
  windows::DataListRequest request;
  request.name = name;
  request.listName = QStringLiteral("FORM") + name;
  request.title = hintOf(a);
  request.keyColumn = a->property("helpKeyword").toString();
  request.dataset = dataset;
  if (QWidget *list = open(request))
    attachTab(list);
}

void TFMAIN::ActTRANSAKSI(QAction *a) {
  // The transaction code comes from the help keyword, for example PB for Pembelian.
  const QString code = a->property("helpKeyword").toString();
  const windows::TransactionListOpener &open = windows::transactionListOpener();
  if (!open) {
    notAvailable(withoutAccelerators(hintOf(a)));
    return;
  }
  // tell reads failure by reference, so an error shows whichever text is current when it is
  // thrown. That is the dataset-not-found text until a data-module child named after the code is
  // found, and the form-creation text after that.
  QString failure = QStringLiteral("Dataset ") + code + QStringLiteral("Not Found");
  const auto tell = [&failure](const QString &error) {
    ui::showMessage(failure + QStringLiteral(" :") + u'\n' + error);
  };
  try {
    windows::TransactionListRequest request;
    request.code = code;
    request.title = hintOf(a);
    TDM *dm = DM();
    if (QObject *component =
            dm ? dm->findChild<QObject *>(code, Qt::FindDirectChildrenOnly) : nullptr) {
      failure = QStringLiteral("Pembuatan Form ") + hintOf(a) + QStringLiteral(" Gagal");
      auto *query = qobject_cast<db::Dataset *>(component);
      // Only a Dataset that is not a memory dataset is passed, and any other child gives a null
      // dataset. With no such child the field keeps its default, and the opener is called either
      // way.
      request.dataset = query && !query->isMemory() ? query : nullptr;
    }
    if (QWidget *list = open(request))
      attachTab(list);
  } catch (const db::Abort &) {
    // cancelled on purpose, or already told
  } catch (const db::DbError &e) {
    // Database errors and standard exceptions are shown with the current failure text; exceptions
    // of other types are not caught here.
    tell(e.text());
  } catch (const std::exception &e) {
    tell(QString::fromUtf8(e.what()));
  }
}

// Unlike ActDATA, no dataset is looked up. The opener gets the action's name, its text as set from
// the caption, the tag as account class and the help keyword as sub-class condition;
// REKPERSEDIAAN, for example, gives class 1 and condition 140. The opener's return value is not
// used.
void TFMAIN::REKAKUN(QAction *a) {
  const windows::AccountListOpener &open = windows::accountListOpener();
  if (!open) {
    notAvailable(withoutAccelerators(a->text()));
    return;
  }
  open({a->objectName(), a->text(), a->property("tag").toInt(),
        a->property("helpKeyword").toString()});
}

void TFMAIN::runCommand(QAction *a) {
  // Three names are handled here before the registry is asked. Every other command opens the
  // window registered under its window property; when there is none, the status line says it is
  // not available.
  const QString name = a->objectName();
  if (name == QLatin1String("ACGantiuser"))
    return ACGantiuserExecute();
  if (name == QLatin1String("ACKoneksi"))
    return ACKoneksiExecute();
  if (name == QLatin1String("acMenu"))
    return writeMenuCatalogue();
  // The window registry shares these with the start page: one registration reaches both.
  if (const windows::Opener open = windows::window(a->property("window").toString()))
    return open();
  notAvailable(withoutAccelerators(a->text()));
}

void TFMAIN::ACGantiuserExecute() {
  // The new instance shows the login window; this one ends once it has been started.
  ui::restartProgram();
}

// Opens the connection page with connection.ini's server values and their defaults; without a
// registered opener, only the status line changes.
void TFMAIN::ACKoneksiExecute() {
  const windows::ConnectionPageOpener &open = windows::connectionPage();
  if (!open) {
    notAvailable(QStringLiteral("Koneksi"));
    return;
  }
  open(connectionPageValues());
}

// The main menu MMENU1: the whole tree, each item by its component name.
#include "mainwindow/Umain.h"
#include "mainwindow/URestore.h"

#include "dataservices/udm.h"
#include "ui/guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the main menu for one TFMAIN: each item copies an existing action's caption, hint and
// enabled state, forwards its clicks to that action, and is recorded in the shared map as item to
// action.
class MenuBuilder {
public:
  // The map is held by reference, so items added here land in the window's own map for as long as
  // the builder is used.
  MenuBuilder(TFMAIN *w, QHash<QAction *, QAction *> &bound) : m_w(w), m_bound(bound) {}

  // A top-level entry on MMENU1, so later code can find it by its name and it counts as a
  // level-one item when the menu tree is walked.
  QMenu *top(const char *name, const char *caption, const char *hint) {
    QMenu *m = m_w->MMENU1->addMenu(QString::fromUtf8(caption));
    name_(m, name, hint);
    return m;
  }

  // A submenu uses its caption as its hint.
  QMenu *sub(QMenu *parent, const char *name, const char *caption) {
    QMenu *m = parent->addMenu(QString::fromUtf8(caption));
    name_(m, name, caption);
    return m;
  }

  // An item bound to an action: the action's caption (unless one is given) and hint.
  QAction *item(QMenu *menu, const char *name, const char *actionName,
                const char *caption = nullptr) {
    // The action must already exist by this name; only debug builds check this.
    QAction *a = m_w->action(QString::fromLatin1(actionName));
    Q_ASSERT(a);
    // The item is a separate QAction owned by the menu, so one action can appear under several
    // items, as KASMASUK does in both offices.
    auto *it = new QAction(caption ? QString::fromUtf8(caption) : a->text(), menu);
    it->setObjectName(QString::fromLatin1(name));
    it->setStatusTip(a->statusTip());
    it->setEnabled(a->isEnabled());
    // The action's enabled state is kept on the item from now on, since changed fires on every
    // change to the action.
    QObject::connect(a, &QAction::changed, it, [a, it] { it->setEnabled(a->isEnabled()); });
    QObject::connect(it, &QAction::triggered, a, [a] { a->trigger(); });
    menu->addAction(it);
    // Records which action the item forwards to; the catalogue writer reads the action's category
    // through this map.
    m_bound.insert(it, a);
    return it;
  }

  // An item with no action of its own.
  QAction *plain(QMenu *menu, const char *name, const char *caption) {
    // With no action behind it, the caption also serves as the hint, and the caller connects any
    // behaviour.
    auto *it = new QAction(QString::fromUtf8(caption), menu);
    it->setObjectName(QString::fromLatin1(name));
    it->setStatusTip(QString::fromUtf8(caption));
    menu->addAction(it);
    return it;
  }

  QAction *separator(QMenu *menu, const char *name) {
    QAction *it = menu->addSeparator();
    // Separators are named so that the menu walk, which skips unnamed items, lists them too.
    it->setObjectName(QString::fromLatin1(name));
    return it;
  }

private:
  static void name_(QMenu *m, const char *name, const char *hint) {
    m->setObjectName(QString::fromLatin1(name));
    // Both the menu and its menuAction get the name, because the menu walk and hideEmptyMenus look
    // at the menu actions.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setStatusTip(QString::fromUtf8(hint));
    m->setToolTipsVisible(false);
  }

  TFMAIN *m_w;
  QHash<QAction *, QAction *> &m_bound;
};

} // namespace

void TFMAIN::createMenus() {
  MenuBuilder b(this, m_bound);
  // Attaches a "not available" notice that uses the item's caption without its shortcut
  // ampersands; for example "&2. Retur Penjualan" becomes "2. Retur Penjualan".
  const auto notAvailableHere = [this](QAction *item) {
    connect(item, &QAction::triggered, this, [this, item] {
      QString title = item->text();
      notAvailable(title.remove(u'&'));
    });
  };

  QMenu *file = b.top("menu_file", "File", "File");
  b.item(file, "HakAkses1", "acHakAkses");
  b.item(file, "M_OPERATOR", "acOperator");
  b.item(file, "AcEdituser1", "ACEdituser");
  b.item(file, "HakAksesAkunRekening1", "ACREKAKSES");
  b.item(file, "HakAksesLaporanKas1", "ACLAPAKSESKAS");
  QMenu *mMenu = b.sub(file, "M_MENU", "Menu");
  for (QAction *hidden : {b.plain(mMenu, "LaporanAkunRekening1", "Laporan Akun Rekening"),
                          b.plain(mMenu, "MenuLaporan1", "Menu Laporan"),
                          b.plain(mMenu, "MenuDataTransaksi1", "Menu Data Transaksi")}) {
    hidden->setVisible(false);
    notAvailableHere(hidden);
  }
  // The submenu's own action stays hidden: getmenu sets visibility only for leaf and third-level
  // items, so the template can never reveal this second-level menu.
  mMenu->menuAction()->setVisible(false);
  b.separator(file, "N2");
  b.item(file, "PindahOperator1", "ACGantiuser");
  // Keluar closes the main window directly instead of going through an action.
  connect(b.plain(file, "KELUAR", "Keluar"), &QAction::triggered, this, &QWidget::close);

  QMenu *data = b.top("Daftar_Data", "&1. Daftar Data", "Daftar Data");
  b.item(data, "DaftarBarang1", "BARANG");
  b.item(data, "mniGolBarang", "GOLBARANG");
  b.separator(data, "N3");
  b.item(data, "KONTAK1", "KONTAK");
  b.item(data, "DaftarPegawai1", "PEGAWAI");
  b.item(data, "DaftarCustomer1", "SUPPLIER");
  b.item(data, "DaftarPelanggan1", "CUSTOMER");
  b.separator(data, "N9");
  b.item(data, "N5DaftarHarta1", "HARTA");
  b.item(data, "Lokasi1", "LOKASI");
  // Hidden as designed, but as a second-level item without sub-items, getmenu later sets its
  // visibility from the template for non-developers.
  b.item(data, "N6Satuan1", "acSatuan")->setVisible(false);
  b.separator(data, "N4");
  QMenu *accounts = b.sub(data, "AkunRekening1", "Akun Rek. Perkiraan");
  b.item(accounts, "DaftarRekeningKas1", "REKKAS");
  b.item(accounts, "BiayaLainLain1", "REKMODAL");
  b.item(accounts, "DaftarRekeningPersediaan1", "REKPERSEDIAAN");
  b.item(accounts, "AkunPiutang", "REKPIUTANG");
  b.item(accounts, "HartaTetapBerujud1", "REKHARTA");
  QMenu *costs = b.sub(accounts, "PengeluaranOperasional1", "Pengeluaran Operasional");
  b.item(costs, "DaftarAkunBiayaProduksi2", "REKBIAYAPRODUKSI");
  b.item(costs, "DaftarAkunBiayaOperasional2", "REKBIAYAMARKETING");
  b.item(costs, "DaftarAkunBiayaAdministrasiUmum1", "REKBIAYAUMUM");
  QMenu *liabilities = b.sub(accounts, "Kewajiban1", "Kewajiban");
  b.item(liabilities, "DaftarAkunHutangLancar1", "REKHUTANG");

  QMenu *back = b.top("BackOffice", "&2. Back Office", "Back Office");
  b.item(back, "ActBeli1", "Pembelian");
  b.item(back, "ActReturbeli1", "ReturBeli");
  b.separator(back, "N5");
  b.item(back, "Hutang1", "ACHUTANG");
  b.item(back, "PelunasanHutang1", "AcBAYARHUTANG");
  b.separator(back, "N6");
  b.item(back, "kasmasuk1", "KASMASUK");
  b.item(back, "Kaskeluar1", "KASKELUAR");
  b.separator(back, "N12");
  b.item(back, "StokOpnamePenyesuaian1", "acOpnamestok");
  b.item(back, "Mutasi1", "acMutasi");
  b.item(back, "PO", "acPO");

  QMenu *front = b.top("FrontOffice", "&3. Front Office", "Front Office");
  b.item(front, "SalesOrderSO1", "acSO");
  b.item(front, "ActJual1", "Penjualan");
  // Only here is the caption overridden; other items take their action's text.
  b.item(front, "ActReturJual1", "Returjual", "&2. Retur Penjualan");
  b.separator(front, "N7");
  b.item(front, "PIUTANG1", "ACPIUTANG");
  b.item(front, "Pelunasanpiutang", "ACBAYARPIUTANG");
  b.separator(front, "N8");
  // The second office reuses the same actions under different item names; getmenu checks both
  // names for the start page's cash-out button.
  b.item(front, "kasmasuk2", "KASMASUK");
  b.item(front, "kaskeluar2", "KASKELUAR");
  b.item(front, "PembayaranPoinSalesBonusPenjualan1", "POINSALES");
  b.separator(front, "N13");
  b.item(front, "Mutasi2", "acMutasi");
  b.item(front, "StokOpnamePenyesuaian2", "acOpnamestok");
  b.item(front, "stoklokasi2", "ACSTOKLOKASI");
  b.item(front, "N4PelunasanHutang1", "acLaporanKasHarian");

  // The report menu is built from the stored reports after login.
  b.top("Laporan2", "&4. Laporan", "Laporan");

  QMenu *utility = b.top("Utility", "&5. Utility", "Utility");
  // Restore Database runs through ui::guarded instead of through a bound action.
  connect(b.plain(utility, "Coba1", "Restore Database"), &QAction::triggered, this,
          ui::guarded([] { openRestoreDatabase(); }));
  b.item(utility, "HutangAwal", "acHutangAwal");
  b.item(utility, "PiutangAwal", "acPiutangAwal");
  b.separator(utility, "N11");
  b.item(utility, "StokPerLokasi", "ACSTOKLOKASI");
  b.item(utility, "StokOpname", "acSaldoAwalStok");
  b.item(utility, "MutasiPindahLokasiBarang", "acMutasi");
  b.separator(utility, "N1");
  b.item(utility, "Sync1", "acSync");
  b.item(utility, "Koneksi", "ACKoneksi");
  b.item(utility, "PenggabunganKodeData", "acPenggabunganKode");
  // This item is built disabled and has no handler.
  b.plain(utility, "mniSettingTanggal1", "Setting Tanggal")->setEnabled(false);
  b.item(utility, "PerubahanListHarga1", "acPerubahanListHarga");
  b.item(utility, "acUPoin1", "acUPoin");
  b.separator(utility, "N10");
  b.item(utility, "N3Piutang1", "ACPenempatan");
  b.item(utility, "Menu2", "acMenu");
  QMenu *skins = b.sub(utility, "S1", "Skin");
  // hasChoices treats a menu with this property as non-empty, so the Skin submenu, which has no
  // items until it opens, never causes Utility to be hidden.
  skins->setProperty("filledWhenOpened", true);
  // Listed when it opens: the skins folder may have changed since.
  connect(skins, &QMenu::aboutToShow, this, [this, skins] { fillSkinMenu(skins); });
}

// Reapplies the operator's templates: the main-menu template only for non-developers, and the
// report menu in every case, since getmenulaporan returns at once without a data module.
void TFMAIN::refreshMenus() {
  TDM *dm = DM();
  if (!dm || dm->isDeveloper())
    QCoreApplication::processEvents(); // the developer keeps every item as designed
  else
    getmenu();
  getmenulaporan();
  // The account menus are part of the designed menu: this step only reports itself.
  showStatus(QStringLiteral("Menyiapkan Menu Akun Perkiraan"));
  showStatus(QStringLiteral("Akun Perkiraan Siap"));
}

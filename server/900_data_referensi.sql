-- Reference data every shop starts with: chart of accounts, transaction codes, price levels,
-- units, the first workstation, operator and supervisor codes, the menu catalogue and the
-- templates of the administrator types.

INSERT INTO klas (noklasifikasi, aliasklasifikasi, dk) VALUES
  (1, 'AKTIVA', 'D'),
  (2, 'KEWAJIBAN', 'K'),
  (3, 'MODAL', 'K'),
  (4, 'PENDAPATAN', 'K'),
  (5, 'HARGA POKOK & BIAYA PRODUKSI', 'D'),
  (6, 'BIAYA OPERASIONAL', 'D'),
  (8, 'PENDAPATAN & BIAYA DI LUAR USAHA', 'K');

INSERT INTO subklas (nosubklasifikasi, aliassubklasifikasi, noklasifikasi) VALUES
  (110, 'Kas', 1),
  (120, 'Bank', 1),
  (130, 'Piutang Usaha', 1),
  (132, 'Piutang Lain-Lain', 1),
  (140, 'Persediaan', 1),
  (160, 'Tanah & Bangunan', 1),
  (170, 'Harta Tetap Berwujud', 1),
  (180, 'Akumulasi Penyusutan', 1),
  (210, 'Hutang Lancar', 2),
  (310, 'Modal', 3),
  (330, 'Penyesuaian & Saldo Awal', 3),
  (410, 'Penjualan', 4),
  (420, 'Potongan & Retur Penjualan', 4),
  (430, 'Pendapatan Lain-Lain', 4),
  (500, 'Biaya Produksi', 5),
  (510, 'Harga Pokok Penjualan', 5),
  (610, 'Biaya Marketing', 6),
  (620, 'Biaya Administrasi', 6),
  (630, 'Biaya Administrasi & Umum', 6),
  (650, 'Biaya Lain-Lain', 6),
  (810, 'Pendapatan Di Luar Usaha', 8);

-- Accounts marked system are those the posting books to; they cannot be deleted.
INSERT INTO rekening (kode, akun, v, dk, nosubklasifikasi, `system`) VALUES
  ('110.01', 'Kas Toko', 1, 'D', 110, 1),
  ('110.02', 'Kas Kecil', 1, 'D', 110, 0),
  ('120.01', 'Bank BCA', 1, 'D', 120, 0),
  ('120.02', 'Bank BRI', 1, 'D', 120, 0),
  ('130.01', 'Piutang Usaha', 1, 'D', 130, 1),
  ('132.01', 'Piutang Karyawan', 1, 'D', 132, 0),
  ('140.01', 'Persediaan Barang Dagang', 1, 'D', 140, 1),
  ('160.01', 'Bangunan Toko', 1, 'D', 160, 0),
  ('170.01', 'Peralatan Toko', 1, 'D', 170, 0),
  ('170.02', 'Kendaraan', 1, 'D', 170, 0),
  ('180.01', 'Akumulasi Penyusutan', 1, 'K', 180, 0),
  ('210.01', 'Hutang Usaha', 1, 'K', 210, 1),
  ('210.02', 'Hutang Lain-Lain', 1, 'K', 210, 0),
  ('310.01', 'Modal Pemilik', 1, 'K', 310, 0),
  ('310.02', 'Prive Pemilik', 1, 'D', 310, 0),
  ('310.99', 'Laba Ditahan', 1, 'K', 310, 1),
  ('330.01', 'Penyesuaian Hutang Piutang & Saldo Awal', 1, 'K', 330, 1),
  ('330.03', 'Penyesuaian Persediaan & Stok Opname', 1, 'K', 330, 1),
  ('410.01', 'Penjualan Barang', 1, 'K', 410, 1),
  ('420.01', 'Potongan Penjualan', 1, 'D', 420, 1),
  ('420.02', 'Retur Penjualan', 1, 'D', 420, 1),
  ('430.01', 'Pendapatan Lain-Lain', 1, 'K', 430, 0),
  ('430.02', 'Pendapatan Ongkos Kirim', 1, 'K', 430, 1),
  ('500.01', 'Biaya Perakitan & Servis', 1, 'D', 500, 0),
  ('510.01', 'Harga Pokok Penjualan', 1, 'D', 510, 1),
  ('610.01', 'Biaya Iklan & Promosi', 1, 'D', 610, 0),
  ('610.02', 'Bonus Poin Sales', 1, 'D', 610, 1),
  ('620.01', 'Gaji Karyawan', 1, 'D', 620, 0),
  ('620.02', 'Listrik, Air & Telepon', 1, 'D', 620, 0),
  ('630.01', 'Sewa Toko', 1, 'D', 630, 0),
  ('630.02', 'Alat Tulis & Cetakan', 1, 'D', 630, 0),
  ('630.03', 'Biaya Administrasi Bank', 1, 'D', 630, 0),
  ('650.01', 'Biaya Lain-Lain', 1, 'D', 650, 0),
  ('810.01', 'Pendapatan Bunga Bank', 1, 'K', 810, 0);

-- Transaction codes. KASDEBIT: money comes in; BARANGDEBIT: goods come in; HPPBELI: the line
-- carries its purchase cost. KLAS 'SALDO AWAL' marks the opening balances.
INSERT INTO datakode (id, kode, urut, nama, keterangan, debit, kasdebit, barangdebit, hppbeli, hpp,
                      klas, tipe, subtipe, rek, rekkredit, rekdiskon, rekbiaya, rekhpp,
                      rek_pembulatan, sistem, master, detail) VALUES
  (1, 'PB', 1, 'Pembelian', 'Pembelian', 1, 0, 1, 1, 0, 'TRANSAKSI', 'PEMBELIAN', 'BARANG',
      '140.01', '210.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempdet'),
  (2, 'PJ', 2, 'Penjualan', 'Penjualan', 0, 1, 0, 0, 1, 'TRANSAKSI', 'PENJUALAN', 'BARANG',
      '410.01', '130.01', '420.01', '430.02', '510.01', NULL, 1, 'temptrans', 'tempdet'),
  (3, 'RB', 3, 'Retur Pembelian', 'Retur Pembelian', 0, 1, 0, 1, 0, 'TRANSAKSI', 'PEMBELIAN', 'RETUR',
      '140.01', '210.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempdet'),
  (4, 'RJ', 4, 'Retur Penjualan', 'Retur Penjualan', 1, 0, 1, 0, 1, 'TRANSAKSI', 'PENJUALAN', 'RETUR',
      '420.02', '130.01', NULL, NULL, '510.01', NULL, 1, 'temptrans', 'tempdet'),
  (5, 'KM', 5, 'Kas Masuk', 'Kas Masuk', 1, 1, NULL, NULL, NULL, 'KAS', 'KAS', 'MASUK',
      NULL, NULL, NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (6, 'KK', 6, 'Kas Keluar', 'Kas Keluar', 0, 0, NULL, NULL, NULL, 'KAS', 'KAS', 'KELUAR',
      NULL, NULL, NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (7, 'HU', 7, 'Hutang', 'Hutang', 0, 1, NULL, NULL, NULL, 'KREDIT', 'HUTANG', 'HUTANG',
      '330.01', '210.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (8, 'PI', 8, 'Piutang', 'Piutang', 1, 0, NULL, NULL, NULL, 'KREDIT', 'PIUTANG', 'PIUTANG',
      '330.01', '130.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (9, 'PH', 9, 'Pelunasan Hutang', 'Pelunasan Hutang', 0, 0, NULL, NULL, NULL, 'PELUNASAN', 'HUTANG', 'PELUNASAN',
      NULL, '210.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (10, 'PP', 10, 'Pelunasan Piutang', 'Pelunasan Piutang', 1, 1, NULL, NULL, NULL, 'PELUNASAN', 'PIUTANG', 'PELUNASAN',
      NULL, '130.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (11, 'PL', 11, 'Mutasi Lokasi', 'Mutasi / Pindah Lokasi Barang', 0, NULL, 0, 0, 0, 'PERSEDIAAN', 'PERSEDIAAN', 'MUTASI',
      NULL, NULL, NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempdet'),
  (12, 'OS', 12, 'Stok Opname', 'Stok Opname (Penyesuaian)', 1, NULL, 1, 0, 0, 'PERSEDIAAN', 'PERSEDIAAN', 'OPNAME',
      '330.03', NULL, NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempdet'),
  (13, 'GP', 13, 'Poin Sales', 'Pembayaran Poin Sales / Bonus Penjualan', 0, 0, NULL, NULL, NULL, 'KAS', 'POIN', 'POIN',
      '610.02', NULL, NULL, NULL, NULL, '610.02', 1, 'temptrans', 'temppoin'),
  (14, 'OH', 14, 'Hutang Awal', 'Hutang Awal', 0, 0, NULL, NULL, NULL, 'SALDO AWAL', 'HUTANG', 'SALDO AWAL',
      '330.01', '210.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas'),
  (15, 'OP', 15, 'Piutang Awal', 'Piutang Awal', 1, 1, NULL, NULL, NULL, 'SALDO AWAL', 'PIUTANG', 'SALDO AWAL',
      '330.01', '130.01', NULL, NULL, NULL, NULL, 1, 'temptrans', 'tempkas');

-- Price levels: the five selling levels and the purchase price, which items may take as base.
INSERT INTO harga (kode, nama, urut) VALUES
  ('BELI', 'Harga Beli', 0),
  ('JUAL1', 'Eceran', 1),
  ('JUAL2', 'Partai', 2),
  ('JUAL3', 'Sales', 3),
  ('JUAL4', 'Grosir', 4),
  ('JUAL5', 'Member', 5);

INSERT INTO satuan (id, satuan, `system`) VALUES
  (1, 'PCS', 1), (2, 'SET', 0), (3, 'DUS', 0), (4, 'LUSIN', 0), (5, 'BOX', 0), (6, 'PACK', 0),
  (7, 'LITER', 0), (8, 'BOTOL', 0), (9, 'ROLL', 0), (10, 'METER', 0), (11, 'KG', 0),
  (12, 'PASANG', 0), (13, 'UNIT', 0), (14, 'KALENG', 0), (15, 'LEMBAR', 0);

INSERT INTO brggolongan (id, kode, nama, rek, rekhpp, rekpakai, rekrusak, rekopname, rekjual) VALUES
  (1, 'UMUM', 'PERSEDIAAN BARANG DAGANG', '140.01', '510.01', '650.01', '650.01', '330.03', '410.01');

INSERT INTO lokasi (id, kode, nama, aktif) VALUES (1, 'TOKO', 'Toko', 1);

-- The general customer: cash vouchers without a contact are booked on it, so the cash book lists
-- every line of an account.
INSERT INTO ktk (id, kode, nama, c, s, p, aktif, tipe) VALUES (1, 'UMUM', 'Pelanggan Umum', 1, 0, 0, 1, 'CUSTOMER');
INSERT INTO ktkinfo (id, alamat, kota) VALUES (1, '-', '-');

INSERT INTO konfigurasi (kode, nilai, keterangan) VALUES
  ('TUTUPBUKU', '', 'Buku ditutup sampai dengan tanggal ini (yyyy-mm-dd); kosong: belum ada'),
  ('KONTAK_UMUM', '1', 'Kontak bagi kas masuk / keluar tanpa kontak'),
  ('REKPERSEDIAAN', '140.01', 'Akun persediaan barang tanpa kelompok akuntansi'),
  ('REKPENYESUAIANHP', '330.01', 'Akun penyesuaian dan saldo awal hutang piutang'),
  ('REKPENYESUAIANSTOK', '330.03', 'Akun penyesuaian persediaan');

-- The developer always works as K00.
INSERT INTO klien (id, klien, nama, keterangan) VALUES (1, 'K00', '(developer)', 'Komputer pengembang');

-- The first administrator (password "admin") and the supervisor codes; change them after setup.
INSERT INTO operator (namauser, katakunci, tipe, aktif, edl, settingdata, ad, mk, pd, sp, `system`)
  VALUES ('ADMIN', 'admin', 'Administrator', 1, 1, 1, 1, 0, 0, 1, 1);
INSERT INTO operator_key (id, kunci, keterangan) VALUES
  ('setting', 'SETTING', 'Kode pengaturan'),
  ('hapus', 'HAPUS', 'Kode penghapusan');

INSERT INTO rekeningakses_klas (klasakses, subklasakses) VALUES
  ('KAS MASUK', 'KAS'), ('KAS KELUAR', 'KAS'), ('PEMBELIAN', 'KAS'), ('PENJUALAN', 'KAS'),
  ('PELUNASAN HUTANG', 'KAS'), ('PELUNASAN PIUTANG', 'KAS'), ('POIN SALES', 'KAS'),
  ('LAPORAN', 'KAS');

INSERT INTO rekeningakses (namauser, tipe, subtype, norek, akses)
SELECT 'ADMIN', 'KAS MASUK', 'KAS', kode, 1 FROM rekening WHERE nosubklasifikasi IN (110, 120);

-- The menu catalogue: the main menu's items by component name in menu order, each with its
-- top-level menu (KLAS) and, for third-level items, its second-level menu (SUBKLAS).
INSERT INTO menu (kode, caption, hint, urut, catagory, klas, subklas) VALUES
  ('menu_file', 'File', 'File', 1, NULL, NULL, NULL),
  ('HakAkses1', 'Hak Akses', 'Pengaturan Data Operator dan Hak Akses', 2, 'Utility', 'menu_file', NULL),
  ('M_OPERATOR', 'Operator', 'Data Operator', 3, 'Utility', 'menu_file', NULL),
  ('AcEdituser1', 'Ubah Data Operator', 'Ubah Data Operator', 4, 'Utility', 'menu_file', NULL),
  ('HakAksesAkunRekening1', 'Hak Akses Akun Rekening', 'Hak Akses Akun Rekening', 5, 'Utility', 'menu_file', NULL),
  ('HakAksesLaporanKas1', 'Hak Akses Laporan Kas', 'Hak Akses Laporan Kas', 6, 'Utility', 'menu_file', NULL),
  ('M_MENU', 'Menu', 'Menu', 7, NULL, 'menu_file', NULL),
  ('LaporanAkunRekening1', 'Laporan Akun Rekening', 'Laporan Akun Rekening', 8, NULL, 'menu_file', 'M_MENU'),
  ('MenuLaporan1', 'Menu Laporan', 'Menu Laporan', 9, NULL, 'menu_file', 'M_MENU'),
  ('MenuDataTransaksi1', 'Menu Data Transaksi', 'Menu Data Transaksi', 10, NULL, 'menu_file', 'M_MENU'),
  ('N2', '-', '', 11, NULL, 'menu_file', NULL),
  ('PindahOperator1', 'Pindah Operator', 'Pindah Operator', 12, 'Utility', 'menu_file', NULL),
  ('KELUAR', 'Keluar', 'Keluar', 13, NULL, 'menu_file', NULL),
  ('Daftar_Data', '&1. Daftar Data', 'Daftar Data', 14, NULL, NULL, NULL),
  ('DaftarBarang1', '&1. Daftar Barang', 'Daftar Barang', 15, 'Data', 'Daftar_Data', NULL),
  ('mniGolBarang', '&2. Kelompok Akuntansi Persediaan', 'Kelompok Akuntansi Persediaan', 16, 'Data', 'Daftar_Data', NULL),
  ('N3', '-', '', 17, NULL, 'Daftar_Data', NULL),
  ('KONTAK1', '&3. Semua Kontak', 'Semua Kontak', 18, 'Data', 'Daftar_Data', NULL),
  ('DaftarPegawai1', '&4. Daftar Pegawai', 'Daftar Pegawai', 19, 'Data', 'Daftar_Data', NULL),
  ('DaftarCustomer1', '&5. Daftar Supplier', 'Daftar Supplier', 20, 'Data', 'Daftar_Data', NULL),
  ('DaftarPelanggan1', '&6. Daftar Pelanggan', 'Daftar Pelanggan', 21, 'Data', 'Daftar_Data', NULL),
  ('N9', '-', '', 22, NULL, 'Daftar_Data', NULL),
  ('N5DaftarHarta1', '&7. Harta', 'Daftar Harta', 23, 'Data', 'Daftar_Data', NULL),
  ('Lokasi1', '8&. Lokasi', 'Daftar Lokasi', 24, 'Data', 'Daftar_Data', NULL),
  ('N6Satuan1', '&9. Satuan', 'Satuan', 25, NULL, 'Daftar_Data', NULL),
  ('N4', '-', '', 26, NULL, 'Daftar_Data', NULL),
  ('AkunRekening1', 'Akun Rek. Perkiraan', 'Akun Rek. Perkiraan', 27, NULL, 'Daftar_Data', NULL),
  ('DaftarRekeningKas1', 'Daftar Akun Kas && Bank', 'Daftar Akun Kas && Bank', 28, 'Akun', 'Daftar_Data', 'AkunRekening1'),
  ('BiayaLainLain1', 'Daftar Akun Modal', 'Daftar Akun Modal', 29, 'Akun', 'Daftar_Data', 'AkunRekening1'),
  ('DaftarRekeningPersediaan1', 'Daftar Akun Persediaan', 'Daftar Akun Persediaan', 30, 'Akun', 'Daftar_Data', 'AkunRekening1'),
  ('AkunPiutang', 'Daftar Akun Piutang', 'Daftar Akun Piutang', 31, 'Akun', 'Daftar_Data', 'AkunRekening1'),
  ('HartaTetapBerujud1', 'Daftar Akun Harta', 'Daftar Akun Harta', 32, 'Akun', 'Daftar_Data', 'AkunRekening1'),
  ('PengeluaranOperasional1', 'Pengeluaran Operasional', 'Pengeluaran Operasional', 33, NULL, 'Daftar_Data', 'AkunRekening1'),
  ('Kewajiban1', 'Kewajiban', 'Kewajiban', 34, NULL, 'Daftar_Data', 'AkunRekening1'),
  ('BackOffice', '&2. Back Office', 'Back Office', 35, NULL, NULL, NULL),
  ('ActBeli1', '&1. Pembelian', 'Pembelian', 36, 'Transaksi', 'BackOffice', NULL),
  ('ActReturbeli1', '&2. Retur Pembelian', 'Retur Pembelian', 37, 'Transaksi', 'BackOffice', NULL),
  ('N5', '-', '', 38, NULL, 'BackOffice', NULL),
  ('Hutang1', '&3. Hutang', 'Hutang', 39, 'Transaksi', 'BackOffice', NULL),
  ('PelunasanHutang1', '&4. Pelunasan Hutang', 'Pelunasan Hutang', 40, 'Transaksi', 'BackOffice', NULL),
  ('N6', '-', '', 41, NULL, 'BackOffice', NULL),
  ('kasmasuk1', '&5. Kas Masuk', 'Kas Masuk', 42, 'Transaksi', 'BackOffice', NULL),
  ('Kaskeluar1', '&6. Kas Keluar', 'Kas Keluar', 43, 'Transaksi', 'BackOffice', NULL),
  ('N12', '-', '', 44, NULL, 'BackOffice', NULL),
  ('StokOpnamePenyesuaian1', 'Stok Opname (Penyesuaian)', 'Stok Opname (Penyesuaian)', 45, 'Transaksi', 'BackOffice', NULL),
  ('Mutasi1', 'Mutasi / Pindah Lokasi Barang', 'Mutasi / Pindah Lokasi Barang', 46, 'Transaksi', 'BackOffice', NULL),
  ('PO', 'Order Pembelian (PO)', 'Order Pembelian (PO)', 47, NULL, 'BackOffice', NULL),
  ('FrontOffice', '&3. Front Office', 'Front Office', 48, NULL, NULL, NULL),
  ('SalesOrderSO1', 'Sales Order (SO)', 'Sales Order (SO)', 49, NULL, 'FrontOffice', NULL),
  ('ActJual1', '&1. Penjualan', 'Penjualan', 50, 'Transaksi', 'FrontOffice', NULL),
  ('ActReturJual1', '&2. Retur Penjualan', 'Retur Penjualan', 51, 'Transaksi', 'FrontOffice', NULL),
  ('N7', '-', '', 52, NULL, 'FrontOffice', NULL),
  ('PIUTANG1', '&3. Piutang', 'Piutang', 53, 'Transaksi', 'FrontOffice', NULL),
  ('Pelunasanpiutang', '&4. Pelunasan Piutang', 'Pelunasan Piutang', 54, 'Transaksi', 'FrontOffice', NULL),
  ('N8', '-', '', 55, NULL, 'FrontOffice', NULL),
  ('kasmasuk2', '&5. Kas Masuk', 'Kas Masuk', 56, 'Transaksi', 'FrontOffice', NULL),
  ('kaskeluar2', '&6. Kas Keluar', 'Kas Keluar', 57, 'Transaksi', 'FrontOffice', NULL),
  ('PembayaranPoinSalesBonusPenjualan1', '&7. Pembayaran Poin Sales / Bonus Penjualan', 'Pembayaran Poin Sales / Bonus Penjualan', 58, 'Transaksi', 'FrontOffice', NULL),
  ('N13', '-', '', 59, NULL, 'FrontOffice', NULL),
  ('Mutasi2', 'Mutasi / Pindah Lokasi Barang', 'Mutasi / Pindah Lokasi Barang', 60, 'Transaksi', 'FrontOffice', NULL),
  ('StokOpnamePenyesuaian2', 'Stok Opname (Penyesuaian)', 'Stok Opname (Penyesuaian)', 61, 'Transaksi', 'FrontOffice', NULL),
  ('stoklokasi2', 'Stok Per Lokasi', 'Stok Per Lokasi', 62, 'Utility', 'FrontOffice', NULL),
  ('N4PelunasanHutang1', 'Laporan Kas Kecil Harian', 'Laporan Kas Kecil Harian', 63, 'Laporan', 'FrontOffice', NULL),
  ('Utility', '&5. Utility', 'Utility', 64, NULL, NULL, NULL),
  ('Coba1', 'Restore Database', 'Restore Database', 65, NULL, 'Utility', NULL),
  ('HutangAwal', 'Hutang Awal', 'Hutang Awal', 66, 'Transaksi', 'Utility', NULL),
  ('PiutangAwal', 'Piutang Awal', 'Piutang Awal', 67, 'Transaksi', 'Utility', NULL),
  ('N11', '-', '', 68, NULL, 'Utility', NULL),
  ('StokPerLokasi', 'Stok Per Lokasi', 'Stok Per Lokasi', 69, 'Utility', 'Utility', NULL),
  ('StokOpname', 'Saldo Awal & Stok Opname', 'Saldo Awal & Stok Opname', 70, NULL, 'Utility', NULL),
  ('MutasiPindahLokasiBarang', 'Mutasi / Pindah Lokasi Barang', 'Mutasi / Pindah Lokasi Barang', 71, 'Transaksi', 'Utility', NULL),
  ('N1', '-', '', 72, NULL, 'Utility', NULL),
  ('Sync1', 'Database Sync', 'Database Sync', 73, NULL, 'Utility', NULL),
  ('Koneksi', 'Koneksi', 'Koneksi', 74, 'Utility', 'Utility', NULL),
  ('PenggabunganKodeData', 'Penggabungan Kode Data', 'Penggabungan Kode Data', 75, 'Utility', 'Utility', NULL),
  ('mniSettingTanggal1', 'Setting Tanggal', 'Setting Tanggal', 76, NULL, 'Utility', NULL),
  ('PerubahanListHarga1', 'Perubahan List Harga', 'Perubahan List Harga', 77, 'Utility', 'Utility', NULL),
  ('acUPoin1', 'Perubahan Poin Sales', 'Perubahan Poin Sales', 78, 'Utility', 'Utility', NULL),
  ('N10', '-', '', 79, NULL, 'Utility', NULL),
  ('N3Piutang1', 'Penataan / Penempatan Barang (Rak)', 'Penataan / Penempatan Barang (Rak)', 80, 'Utility', 'Utility', NULL),
  ('Menu2', 'Menu', 'Menu', 81, 'Utility', 'Utility', NULL),
  ('S1', 'Skin', 'Skin', 82, NULL, 'Utility', NULL);

-- Administrators and supervisors see the whole menu.
INSERT INTO menutemplate (namatemplate, kodemenu, klas, subklas, catagory, caption, judul, urut, tampil, tipe)
SELECT t.nama, m.kode, m.klas, m.subklas, m.catagory, m.caption, m.hint, m.urut, 1, 'MENU'
  FROM menu m CROSS JOIN (SELECT 'Administrator' AS nama UNION ALL SELECT 'SUPERVISOR') t;

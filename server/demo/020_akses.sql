-- The demo shop's people and rights: workstations, operators of four types with their menu and
-- report templates, the cash accounts granted to them, fixed assets and rack placements.

-- Workstations: K01 carries the name of the computer the demo server runs on, so Tokoria started
-- on that computer knows itself at once.
INSERT INTO klien (id, klien, nama, keterangan) VALUES
  (2, 'K01', @@hostname, 'Komputer kasir toko'),
  (3, 'K02', 'KASIR-2', 'Komputer kasir kedua'),
  (4, 'K03', 'GUDANG-PC', 'Komputer gudang'),
  (5, 'K04', 'CABANG-PC', 'Komputer cabang');

-- Operators (password in brackets): BUDI (budi123) supervisor, SITI (siti123) administrator,
-- RINA (rina123) cashier, DEDI (dedi123) warehouse, AGUS (agus123) marketing.
INSERT INTO operator (namauser, katakunci, tipe, aktif, edl, settingdata, ad, mk, pd, sp, ksr) VALUES
  ('BUDI', 'budi123', 'SUPERVISOR', 1, 1, 1, 1, 1, 0, 1, 0),
  ('SITI', 'siti123', 'Administrator', 1, 1, 0, 1, 0, 0, 0, 0),
  ('RINA', 'rina123', 'Kasir Penjualan', 1, 0, 0, 0, 0, 0, 0, 1),
  ('DEDI', 'dedi123', 'Gudang', 1, 0, 0, 0, 0, 0, 0, 0),
  ('AGUS', 'agus123', 'Marketing', 1, 0, 0, 0, 1, 0, 0, 0);

-- Menu templates of the cashier, warehouse and marketing types (administrators and supervisors
-- see everything, see the reference data).
CREATE TEMPORARY TABLE demo_menu (namatemplate VARCHAR(50), kodemenu VARCHAR(100));
INSERT INTO demo_menu VALUES
  ('Kasir Penjualan', 'AcEdituser1'), ('Kasir Penjualan', 'N2'), ('Kasir Penjualan', 'PindahOperator1'),
  ('Kasir Penjualan', 'KELUAR'), ('Kasir Penjualan', 'DaftarBarang1'), ('Kasir Penjualan', 'KONTAK1'),
  ('Kasir Penjualan', 'DaftarPelanggan1'), ('Kasir Penjualan', 'ActJual1'), ('Kasir Penjualan', 'ActReturJual1'),
  ('Kasir Penjualan', 'N7'), ('Kasir Penjualan', 'PIUTANG1'), ('Kasir Penjualan', 'Pelunasanpiutang'),
  ('Kasir Penjualan', 'N8'), ('Kasir Penjualan', 'kasmasuk2'), ('Kasir Penjualan', 'kaskeluar2'),
  ('Kasir Penjualan', 'N13'), ('Kasir Penjualan', 'stoklokasi2'), ('Kasir Penjualan', 'N4PelunasanHutang1'),
  ('Kasir Penjualan', 'StokPerLokasi'),
  ('Gudang', 'AcEdituser1'), ('Gudang', 'N2'), ('Gudang', 'PindahOperator1'), ('Gudang', 'KELUAR'),
  ('Gudang', 'DaftarBarang1'), ('Gudang', 'Lokasi1'), ('Gudang', 'StokOpnamePenyesuaian1'),
  ('Gudang', 'Mutasi1'), ('Gudang', 'Mutasi2'), ('Gudang', 'StokOpnamePenyesuaian2'),
  ('Gudang', 'stoklokasi2'), ('Gudang', 'StokPerLokasi'), ('Gudang', 'StokOpname'),
  ('Gudang', 'MutasiPindahLokasiBarang'), ('Gudang', 'N3Piutang1'),
  ('Marketing', 'AcEdituser1'), ('Marketing', 'N2'), ('Marketing', 'PindahOperator1'), ('Marketing', 'KELUAR'),
  ('Marketing', 'DaftarBarang1'), ('Marketing', 'KONTAK1'), ('Marketing', 'DaftarPegawai1'),
  ('Marketing', 'DaftarPelanggan1'), ('Marketing', 'ActJual1'), ('Marketing', 'PIUTANG1'),
  ('Marketing', 'PembayaranPoinSalesBonusPenjualan1'), ('Marketing', 'stoklokasi2'),
  ('Marketing', 'PerubahanListHarga1'), ('Marketing', 'acUPoin1');
INSERT INTO menutemplate (namatemplate, kodemenu, klas, subklas, catagory, caption, judul, urut, tampil, tipe)
SELECT d.namatemplate, m.kode, m.klas, m.subklas, m.catagory, m.caption, m.hint, m.urut, 1, 'MENU'
  FROM demo_menu d INNER JOIN menu m ON m.kode = d.kodemenu;
-- the cashier's template lists the purchase too, hidden
INSERT INTO menutemplate (namatemplate, kodemenu, klas, subklas, catagory, caption, judul, urut, tampil, tipe)
SELECT 'Kasir Penjualan', kode, klas, subklas, catagory, caption, hint, urut, 0, 'MENU'
  FROM menu WHERE kode = 'ActBeli1';
DROP TEMPORARY TABLE demo_menu;

-- Cash accounts per operator.
INSERT INTO rekeningakses (namauser, tipe, subtype, norek, akses)
SELECT o.namauser, 'KAS MASUK', 'KAS', r.kode, 1
  FROM operator o CROSS JOIN rekening r
 WHERE o.namauser IN ('BUDI', 'SITI') AND r.nosubklasifikasi IN (110, 120);
INSERT INTO rekeningakses (namauser, tipe, subtype, norek, akses) VALUES
  ('RINA', 'PENJUALAN', 'KAS', '110.01', 1),
  ('RINA', 'KAS MASUK', 'KAS', '110.01', 1),
  ('RINA', 'KAS KELUAR', 'KAS', '110.02', 1),
  ('AGUS', 'POIN SALES', 'KAS', '110.02', 1);

-- Fixed assets.
INSERT INTO harta (id, kode, nama, keterangan, rek, rekasal, umur, tglperolehan, harga, tgpemanfaatan) VALUES
  (1, 'HT-001', 'Etalase Kaca 2 m', 'Etalase depan toko', '170.01', '110.01', 60, '2022-03-01', 4500000, '2022-03-05'),
  (2, 'HT-002', 'Komputer Kasir', 'Komputer dan printer dot-matrix kasir', '170.01', '120.01', 48, '2023-01-10', 7250000, '2023-01-12'),
  (3, 'HT-003', 'Sepeda Motor Pengiriman', 'Motor bebek untuk antar barang', '170.02', '120.01', 60, '2023-06-15', 17800000, '2023-06-16');

-- Racks of the shop and the warehouse, with each item placed on its rack.
INSERT INTO rak (id, lokasi, kode)
SELECT DISTINCT CONCAT(l.kode, '.', b.rak), l.kode, b.rak
  FROM brg b CROSS JOIN lokasi l WHERE l.kode IN ('TOKO', 'GUDANG') AND b.rak IS NOT NULL;
INSERT INTO peletakan (id, kode)
SELECT CONCAT(l.kode, '.', b.rak), b.kode
  FROM brg b CROSS JOIN lokasi l WHERE l.kode IN ('TOKO', 'GUDANG') AND b.rak IS NOT NULL;

-- Billing addresses of the workshops.
INSERT INTO ktkalamat (id, idkontak, tipealamat, alamat, idprovinsi, idkota, idkecamatan, iddesa, kota1)
SELECT k.id, k.id, 2, CONCAT('Kantor ', k.nama, ', ', i.alamat), i.idprovinsi, i.idkabupaten,
       i.idkecamatan, i.iddesa, i.kota
  FROM ktk k INNER JOIN ktkinfo i ON i.id = k.id
 WHERE k.nama LIKE 'Bengkel%' OR k.nama LIKE 'AHASS%';

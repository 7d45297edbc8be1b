-- Views the client reads: items, contacts, transactions, accounts, regions and posted lines.
-- Names selected by the client unqualified next to these views (label, notrans, rek, saldo ...)
-- are left out of them on purpose.

-- Items with the unit, prices and points of their default unit, total stock in base units and
-- the weighted average cost per base unit.
CREATE VIEW barang AS
SELECT b.id, b.idgol, b.kode, b.nama, b.merk, b.golongan, b.kelompok, b.jenis, b.aktif,
       b.defsatuan, s.satuan, COALESCE(u.isi, b.isi, 1) AS isi,
       b.deskripsi, b.gambar, b.kd, b.kg, b.pembagi, b.qtydos, b.hdasar, b.stokminimal,
       b.supplier, b.minimal, b.rak,
       COALESCE(n.qty, 0) AS stok,
       COALESCE(u.beli, b.beli) AS beli, COALESCE(u.jual, b.jual) AS jual,
       COALESCE(u.jual1, b.jual1) AS jual1, COALESCE(u.jual2, b.jual2) AS jual2,
       COALESCE(u.jual3, b.jual3) AS jual3, COALESCE(u.jual4, b.jual4) AS jual4,
       COALESCE(u.jual5, b.jual5) AS jual5,
       COALESCE(u.markupbeli, b.markupbeli) AS markupbeli,
       COALESCE(u.markup1, b.markup1) AS markup1, COALESCE(u.markup2, b.markup2) AS markup2,
       COALESCE(u.markup3, b.markup3) AS markup3, COALESCE(u.markup4, b.markup4) AS markup4,
       COALESCE(u.markup5, b.markup5) AS markup5,
       COALESCE(u.poin, b.poin) AS poin,
       CASE WHEN n.qty > 0 THEN ROUND(n.nilai / n.qty, 6) END AS hpp,
       g.nama AS golbarang,
       b.dibuat, b.aksesakhir, b.volakses
FROM brg b
LEFT JOIN brgsatuan u ON u.id = b.id AND u.idsatuan = b.defsatuan
LEFT JOIN satuan s ON s.id = b.defsatuan
LEFT JOIN brgnilai n ON n.idbarang = b.id
LEFT JOIN brggolongan g ON g.id = b.idgol;

-- The item groups under the name the client numbers them by.
CREATE VIEW baranggolongan AS SELECT * FROM brggolongan;

-- Contacts with their further data, division, region names and contact channels.
CREATE VIEW kontak AS
SELECT k.id, k.kode, k.nama, k.c, k.s, k.p, k.golongan, k.jabatan, k.perusahaan, k.aktif,
       k.tampil, k.tipe,
       i.iddevisi, d.kode AS devisi, i.prosentase_sales, i.plafon, i.hutang, i.piutang,
       i.saldo_awal, i.saldo, i.defalamat, i.alamat, i.alamat_lama, i.kota,
       i.idprovinsi, i.idkabupaten, i.idkecamatan, i.iddesa,
       wp.provinsi, wk.kabupaten, wc.kecamatan, wd.desa,
       CONCAT_WS(', ', wd.desa, wc.kecamatan, wk.kabupaten, wp.provinsi) AS wilayah,
       i.tipealamat, i.alamat_kirim, i.defkontak, i.tipekontak, i.uraian,
       (SELECT GROUP_CONCAT(p.uraian ORDER BY p.id SEPARATOR ', ')
          FROM ktkkontak p WHERE p.idkontak = k.id) AS contact_persons,
       k.dibuat, k.aksesakhir, k.volakses
FROM ktk k
LEFT JOIN ktkinfo i ON i.id = k.id
LEFT JOIN ktk d ON d.id = i.iddevisi
LEFT JOIN wil_provinsi wp ON wp.id = i.idprovinsi
LEFT JOIN wil_kabupaten wk ON wk.id = i.idkabupaten
LEFT JOIN wil_kecamatan wc ON wc.id = i.idkecamatan
LEFT JOIN wil_desa wd ON wd.id = i.iddesa;

-- Posted transactions with their money, remainder and the codes of contact, employees and
-- locations. For a return, KREDIT and POTONGNOTA are what it deducted from earlier invoices.
CREATE VIEW transaksi AS
SELECT t.id, t.notrans, t.kdtrans, t.kdpc, t.nobukti, t.tipe, t.tanggal, t.qty, t.nilai,
       t.biaya, t.diskon, t.nilaitotal,
       COALESCE(b.bayar, 0) AS bayar,
       COALESCE(k.kredit, b.potong, 0) AS kredit,
       COALESCE(k.potongnota, b.potong, 0) AS potongnota,
       COALESCE(k.pembayaran, 0) AS pembayaran,
       COALESCE(k.saldo, 0) AS saldo,
       k.tempo, t.keterangan, t.referensi, t.rek_kas, t.rek_kas AS norek, k.rek_kredit,
       t.operator, t.hpp, t.poin, t.pointempo, t.notasales, t.pembulatan, t.dibuat,
       t.aksesakhir, t.volakses, t.catatan, t.pengirimantgl, t.termin, t.tgldibukukan, t.jharga,
       t.idkontak, kk.kode AS kontak, t.nama_kontak, t.alamat_kirim,
       t.idpegawai, kp.kode AS pegawai, t.idpengirim, kg.kode AS pengirim,
       t.idlokasi, l1.kode AS lokasi, t.idlokasi2, l2.kode AS lokasi2
FROM tr t
LEFT JOIN trkredit k ON k.id = t.id
LEFT JOIN trbayar b ON b.id = t.id
LEFT JOIN ktk kk ON kk.id = t.idkontak
LEFT JOIN ktk kp ON kp.id = t.idpegawai
LEFT JOIN ktk kg ON kg.id = t.idpengirim
LEFT JOIN lokasi l1 ON l1.id = t.idlokasi
LEFT JOIN lokasi l2 ON l2.id = t.idlokasi2;

-- Posted lines with their transaction, stock movement and points.
CREATE VIEW detail AS
SELECT d.*, t.notrans, t.kdtrans, t.tanggal, t.idkontak, t.idlokasi, t.idlokasi2,
       m.mutasi, m.nilai AS nilaimutasi, m.retur, p.poin2, p.poin
FROM trd d
INNER JOIN tr t ON t.id = d.idtrans
LEFT JOIN trdmutasi m ON m.id = d.id
LEFT JOIN trdpoin p ON p.id = d.id;

-- Accounts with their class.
CREATE VIEW v_rekening AS
SELECT r.kode, r.akun, r.alias, r.v, r.dk, r.nosubklasifikasi, r.`system`,
       s.noklasifikasi, s.aliassubklasifikasi, k.aliasklasifikasi
FROM rekening r
INNER JOIN subklas s ON s.nosubklasifikasi = r.nosubklasifikasi
INNER JOIN klas k ON k.noklasifikasi = s.noklasifikasi;

-- Every village with its district, regency and province.
CREATE VIEW v_wilayah AS
SELECT d.id AS iddesa, d.desa, c.id AS idkecamatan, c.kecamatan, k.id AS idkabupaten,
       k.kabupaten, p.id AS idprovinsi, p.provinsi,
       CONCAT(d.desa, ', ', c.kecamatan, ', ', k.kabupaten, ', ', p.provinsi) AS label
FROM wil_desa d
INNER JOIN wil_kecamatan c ON c.id = d.idkecamatan
INNER JOIN wil_kabupaten k ON k.id = c.idkabupaten
INNER JOIN wil_provinsi p ON p.id = k.idprovinsi;

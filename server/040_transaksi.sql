-- Transactions: the working rows of open tickets (temptrans and its lines) and the posted books
-- (tr with its lines, stock movements, points, credit, payment, journal and cash lines).

-- Working header of a ticket; OLEH is the workstation that holds it.
CREATE TABLE temptrans (
  id BIGINT NOT NULL PRIMARY KEY,
  notrans VARCHAR(50) NOT NULL,
  kdtrans VARCHAR(5) NOT NULL,
  kdpc VARCHAR(10) NULL,
  nobukti VARCHAR(50) NULL,
  tipe VARCHAR(30) NULL,
  tanggal DATETIME NULL,
  kontak VARCHAR(200) NULL,
  nama_kontak VARCHAR(200) NULL,
  qty DECIMAL(20,4) NULL,
  nilai DECIMAL(18,2) NULL,
  biaya DECIMAL(18,2) NULL,
  diskon DECIMAL(18,2) NULL,
  nilaitotal DECIMAL(18,2) NULL,
  bayar DECIMAL(18,2) NULL,
  kredit DECIMAL(18,2) NULL,
  potongnota DECIMAL(18,2) NULL,
  pembayaran DECIMAL(18,2) NULL,
  saldo DECIMAL(18,2) NULL,
  pegawai VARCHAR(200) NULL,
  debit DECIMAL(18,2) NULL,
  lokasi VARCHAR(20) NULL,
  lokasi2 VARCHAR(20) NULL,
  tempo DATETIME NULL,
  keterangan VARCHAR(255) NULL,
  referensi VARCHAR(100) NULL,
  norek VARCHAR(20) NULL,
  rek_kas VARCHAR(20) NULL,
  rek_kredit VARCHAR(20) NULL,
  operator VARCHAR(50) NULL,
  terpakai DECIMAL(20,4) NULL,
  proses DECIMAL(20,4) NULL,
  sisa DECIMAL(20,4) NULL,
  nilaisisa DECIMAL(18,2) NULL,
  gagal DECIMAL(20,4) NULL,
  selesai DECIMAL(20,4) NULL,
  hasil DECIMAL(20,4) NULL,
  hpp DECIMAL(18,2) NULL,
  hpproduksi DECIMAL(18,2) NULL,
  persen VARCHAR(50) NULL,
  poin DECIMAL(18,2) NULL,
  pointempo DATETIME NULL,
  alamat_kirim TEXT NULL,
  tipeopr VARCHAR(50) NULL,
  dibuat DATETIME NULL,
  aksesakhir DATETIME NULL,
  volakses INT NOT NULL DEFAULT 0,
  jurnal TINYINT NULL,
  catatan TEXT NULL,
  notasales INT NULL,
  pembulatan DECIMAL(18,2) NULL,
  pengirim VARCHAR(200) NULL,
  pengirimantgl DATETIME NULL,
  termin INT NULL,
  tutup TINYINT NULL,
  tgldibukukan DATETIME NULL,
  jharga VARCHAR(10) NULL,
  cek TINYINT NULL,
  idkontak INT NULL,
  idpegawai INT NULL,
  idpengirim INT NULL,
  idlokasi INT NULL,
  idlokasi2 INT NULL,
  idx INT NULL,
  cekout TINYINT NULL,
  oleh VARCHAR(10) NULL,
  -- kept by the server for printing (names of the code, the contact and its address)
  nmtrans VARCHAR(100) NULL,
  namakontak VARCHAR(200) NULL,
  alamat VARCHAR(255) NULL,
  kota VARCHAR(100) NULL,
  telp VARCHAR(200) NULL,
  devisi VARCHAR(50) NULL,
  UNIQUE KEY uk_temptrans_notrans (notrans),
  KEY ix_temptrans_oleh (oleh)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Working item lines. ID = header id "." item id (returns add the earlier transaction).
CREATE TABLE tempdet (
  idtrans BIGINT NULL,
  id VARCHAR(100) NOT NULL PRIMARY KEY,
  idbarang INT NULL,
  kode VARCHAR(50) NULL,
  tanggal DATETIME NULL,
  tipe VARCHAR(30) NULL,
  notrans VARCHAR(50) NULL,
  refdata VARCHAR(100) NULL,
  refnotrans VARCHAR(50) NULL,
  referensi VARCHAR(100) NULL,
  refid VARCHAR(100) NULL,
  nama VARCHAR(200) NULL,
  merk VARCHAR(100) NULL,
  qty DECIMAL(20,4) NULL,
  idsatuan INT NULL,
  satuan VARCHAR(30) NULL,
  harga DECIMAL(18,2) NULL,
  hpp DECIMAL(20,6) NULL,
  jumlah DECIMAL(18,2) NULL,
  diskon DECIMAL(18,2) NULL,
  biaya DECIMAL(18,2) NULL,
  total DECIMAL(18,2) NULL,
  keterangan VARCHAR(255) NULL,
  terpakai DECIMAL(20,4) NULL,
  proses DECIMAL(20,4) NULL,
  sisa DECIMAL(20,4) NULL,
  gagal DECIMAL(20,4) NULL,
  bahan VARCHAR(100) NULL,
  mutasi DECIMAL(20,4) NULL,
  idlokasi INT NULL,
  idlokasi2 INT NULL,
  debit TINYINT NULL,
  hppbeli TINYINT NULL,
  poin DECIMAL(18,2) NULL,
  qtynota DECIMAL(20,4) NULL,
  waktu DATETIME NULL,
  nokirim VARCHAR(50) NULL,
  tgl_kirim DATETIME NULL,
  tgl_pembuatan DATETIME NULL,
  retur DECIMAL(20,4) NULL,
  isi DECIMAL(18,4) NULL,
  diskon2 VARCHAR(50) NULL,
  potong_nota TINYINT NULL,
  poin2 VARCHAR(50) NULL,
  diskonnota DECIMAL(18,2) NULL,
  cek TINYINT NULL,
  refidtrans BIGINT NULL,
  pesan DECIMAL(20,4) NULL,
  stok DECIMAL(20,4) NULL,
  totalpoin DECIMAL(18,2) NULL,
  totalpotong DECIMAL(18,2) NULL,
  rak VARCHAR(50) NULL,
  urut INT NULL,
  jumlahhpp DECIMAL(18,2) NULL,
  KEY ix_tempdet_notrans (notrans),
  KEY ix_tempdet_idtrans (idtrans, urut),
  CONSTRAINT fk_tempdet_header FOREIGN KEY (idtrans) REFERENCES temptrans (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The highest line number given to the lines of each working ticket: a new line takes the next
-- one without scanning tempdet (a scan's range locks would reach the lines of other tickets).
CREATE TABLE tempurut (
  idtrans BIGINT NOT NULL PRIMARY KEY,
  urut INT NOT NULL DEFAULT 0,
  CONSTRAINT fk_tempurut_header FOREIGN KEY (idtrans) REFERENCES temptrans (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Working cash lines (cash vouchers, settlements, direct credit, opening balances).
CREATE TABLE tempkas (
  id BIGINT NOT NULL PRIMARY KEY,
  idtrans BIGINT NULL,
  referensi VARCHAR(100) NULL,
  refnotrans VARCHAR(50) NULL,
  refidtrans BIGINT NULL,
  rek VARCHAR(20) NULL,
  rekkas VARCHAR(20) NULL,
  perkiraan VARCHAR(100) NULL,
  uraian VARCHAR(255) NULL,
  nilai DECIMAL(18,2) NULL,
  debit DECIMAL(18,2) NULL,
  kredit DECIMAL(18,2) NULL,
  tempo DATETIME NULL,
  tanggal DATETIME NULL,
  dibayar TINYINT NULL,
  tipe VARCHAR(20) NULL,
  KEY ix_tempkas_idtrans (idtrans),
  CONSTRAINT fk_tempkas_header FOREIGN KEY (idtrans) REFERENCES temptrans (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Working point lines of a points payment: one row per sale whose points are paid.
CREATE TABLE temppoin (
  idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id BIGINT NULL,
  idtrans BIGINT NULL,
  refidtrans BIGINT NULL,
  notrans VARCHAR(50) NULL,
  tanggal DATETIME NULL,
  idlokasi INT NULL,
  lokasi VARCHAR(20) NULL,
  idpegawai INT NULL,
  pegawai VARCHAR(200) NULL,
  idkontak INT NULL,
  kontak VARCHAR(200) NULL,
  keterangan VARCHAR(255) NULL,
  nilaitotal DECIMAL(18,2) NULL,
  bayar DECIMAL(18,2) NULL,
  kredit DECIMAL(18,2) NULL,
  potongnota DECIMAL(18,2) NULL,
  terbayar DECIMAL(18,2) NULL,
  saldo DECIMAL(18,2) NULL,
  tempo DATETIME NULL,
  poin DECIMAL(18,2) NULL,
  KEY ix_temppoin_idtrans (idtrans),
  CONSTRAINT fk_temppoin_header FOREIGN KEY (idtrans) REFERENCES temptrans (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Posted transaction headers. Money of the unpaid remainder lives in trkredit, the payment in
-- trbayar; both share the header's id.
CREATE TABLE tr (
  id BIGINT NOT NULL PRIMARY KEY,
  notrans VARCHAR(50) NOT NULL,
  kdtrans VARCHAR(5) NOT NULL,
  kdpc VARCHAR(10) NULL,
  nobukti VARCHAR(50) NULL,
  tipe VARCHAR(30) NULL,
  tanggal DATETIME NOT NULL,
  idkontak INT NULL,
  nama_kontak VARCHAR(200) NULL,
  alamat_kirim TEXT NULL,
  idpegawai INT NULL,
  idpengirim INT NULL,
  idlokasi INT NULL,
  idlokasi2 INT NULL,
  qty DECIMAL(20,4) NULL,
  nilai DECIMAL(18,2) NULL,
  biaya DECIMAL(18,2) NULL,
  diskon DECIMAL(18,2) NULL,
  nilaitotal DECIMAL(18,2) NULL,
  pembulatan DECIMAL(18,2) NULL,
  hpp DECIMAL(18,2) NULL,
  poin DECIMAL(18,2) NULL,
  pointempo DATETIME NULL,
  notasales INT NULL,
  jharga VARCHAR(10) NULL,
  rek_kas VARCHAR(20) NULL,
  keterangan VARCHAR(255) NULL,
  referensi VARCHAR(100) NULL,
  catatan TEXT NULL,
  operator VARCHAR(50) NULL,
  pengirimantgl DATETIME NULL,
  termin INT NULL,
  tgldibukukan DATETIME NULL,
  dibuat DATETIME NULL,
  aksesakhir DATETIME NULL,
  volakses INT NOT NULL DEFAULT 0,
  UNIQUE KEY uk_tr_notrans (notrans),
  KEY ix_tr_kode_tanggal (kdtrans, tanggal),
  KEY ix_tr_tanggal (tanggal),
  KEY ix_tr_kontak (idkontak, kdtrans),
  KEY ix_tr_pegawai (idpegawai)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Posted lines; ID is the working line's ID.
CREATE TABLE trd (
  id VARCHAR(100) NOT NULL PRIMARY KEY,
  idtrans BIGINT NOT NULL,
  urut INT NULL,
  idbarang INT NULL,
  kode VARCHAR(50) NULL,
  nama VARCHAR(200) NULL,
  merk VARCHAR(100) NULL,
  rak VARCHAR(50) NULL,
  tipe VARCHAR(30) NULL,
  qtynota DECIMAL(20,4) NULL,
  qty DECIMAL(20,4) NULL,
  idsatuan INT NULL,
  satuan VARCHAR(30) NULL,
  isi DECIMAL(18,4) NULL,
  harga DECIMAL(18,2) NULL,
  jumlah DECIMAL(18,2) NULL,
  diskon2 VARCHAR(50) NULL,
  diskon DECIMAL(18,2) NULL,
  total DECIMAL(18,2) NULL,
  biaya DECIMAL(18,2) NULL,
  hpp DECIMAL(20,6) NULL,
  hppbeli TINYINT NULL,
  debit TINYINT NULL,
  proses DECIMAL(20,4) NULL,
  pesan DECIMAL(20,4) NULL,
  stok DECIMAL(20,4) NULL,
  refid VARCHAR(100) NULL,
  refidtrans BIGINT NULL,
  refnotrans VARCHAR(50) NULL,
  potong_nota TINYINT NULL,
  totalpotong DECIMAL(18,2) NULL,
  keterangan VARCHAR(255) NULL,
  cek TINYINT NULL,
  KEY ix_trd_idtrans (idtrans),
  KEY ix_trd_barang (idbarang),
  KEY ix_trd_refid (refid),
  KEY ix_trd_refidtrans (refidtrans)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Stock movements in base units with their value. ID is the line's ID; the second leg of a
-- transfer (into the target location) carries the line's ID followed by ">". RETUR counts what
-- was returned against the line, in the line's own unit.
CREATE TABLE trdmutasi (
  id VARCHAR(101) NOT NULL PRIMARY KEY,
  idtr BIGINT NOT NULL,
  idbarang INT NOT NULL,
  idlokasi INT NOT NULL,
  mutasi DECIMAL(20,4) NOT NULL,
  hpp DECIMAL(20,6) NULL,
  nilai DECIMAL(18,2) NOT NULL DEFAULT 0,
  retur DECIMAL(20,4) NOT NULL DEFAULT 0,
  KEY ix_trdmutasi_tr (idtr),
  KEY ix_trdmutasi_stok (idlokasi, idbarang),
  KEY ix_trdmutasi_barang (idbarang)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sales points per line, for the salesperson; IDBAYAR is the points payment that paid them.
CREATE TABLE trdpoin (
  id VARCHAR(100) NOT NULL PRIMARY KEY,
  idtr BIGINT NOT NULL,
  idpegawai INT NULL,
  idlokasi INT NULL,
  poin2 VARCHAR(50) NULL,
  poin DECIMAL(18,2) NOT NULL DEFAULT 0,
  idbayar BIGINT NULL,
  KEY ix_trdpoin_tr (idtr),
  KEY ix_trdpoin_pegawai (idpegawai, idbayar),
  KEY ix_trdpoin_bayar (idbayar)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The unpaid remainder of a transaction on its credit account (a payable or a receivable):
-- saldo = kredit - potongnota (deducted by returns) - pembayaran (settlements).
CREATE TABLE trkredit (
  id BIGINT NOT NULL PRIMARY KEY,
  rek_kredit VARCHAR(20) NOT NULL,
  kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
  potongnota DECIMAL(18,2) NOT NULL DEFAULT 0,
  pembayaran DECIMAL(18,2) NOT NULL DEFAULT 0,
  saldo DECIMAL(18,2) NOT NULL DEFAULT 0,
  tempo DATETIME NULL,
  KEY ix_trkredit_rek (rek_kredit),
  KEY ix_trkredit_tempo (tempo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- What was paid at once (or paid back), through which cash account; POTONG is what a return
-- deducted from earlier invoices.
CREATE TABLE trbayar (
  id BIGINT NOT NULL PRIMARY KEY,
  rek_kas VARCHAR(20) NULL,
  nilaitotal DECIMAL(18,2) NOT NULL DEFAULT 0,
  bayar DECIMAL(18,2) NOT NULL DEFAULT 0,
  potong DECIMAL(18,2) NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Deductions of a return from the remainder of the earlier transactions it refers to.
CREATE TABLE trpotong (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idtrans BIGINT NOT NULL,
  refidtrans BIGINT NOT NULL,
  nilai DECIMAL(18,2) NOT NULL,
  KEY ix_trpotong_idtrans (idtrans),
  KEY ix_trpotong_ref (refidtrans)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Journal lines; every posted transaction's lines balance.
CREATE TABLE j (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idtrans BIGINT NOT NULL,
  urut INT NULL,
  rek VARCHAR(20) NOT NULL,
  uraian VARCHAR(255) NULL,
  debit DECIMAL(18,2) NOT NULL DEFAULT 0,
  kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
  KEY ix_j_idtrans (idtrans),
  KEY ix_j_rek (rek, idtrans)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Posted cash lines. DEBIT is money into the line's cash (or counter) account REKKAS, KREDIT
-- money out of it; REFIDTRANS is the credit transaction a settlement line pays.
CREATE TABLE kas (
  id BIGINT NOT NULL PRIMARY KEY,
  idtrans BIGINT NOT NULL,
  urut INT NULL,
  referensi VARCHAR(100) NULL,
  rek VARCHAR(20) NULL,
  rekkas VARCHAR(20) NULL,
  perkiraan VARCHAR(100) NULL,
  uraian VARCHAR(255) NULL,
  nilai DECIMAL(18,2) NOT NULL DEFAULT 0,
  debit DECIMAL(18,2) NOT NULL DEFAULT 0,
  kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
  refidtrans BIGINT NULL,
  refnotrans VARCHAR(50) NULL,
  tempo DATETIME NULL,
  dibayar TINYINT NULL,
  tipe VARCHAR(20) NULL,
  KEY ix_kas_idtrans (idtrans),
  KEY ix_kas_ref (refidtrans)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

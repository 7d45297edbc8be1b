-- Master data: units, item groups, items with their units, contacts, locations, fixed assets,
-- racks, stock per location, and the staging tables the client writes items and contacts into.

CREATE TABLE satuan (
  id INT NOT NULL PRIMARY KEY,
  satuan VARCHAR(30) NOT NULL,
  `system` TINYINT NOT NULL DEFAULT 0,
  keterangan VARCHAR(100) NULL,
  UNIQUE KEY uk_satuan (satuan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Item groups for accounting: the accounts an item's stock, cost of goods and sales go to.
CREATE TABLE brggolongan (
  id INT NOT NULL PRIMARY KEY,
  kode VARCHAR(20) NOT NULL,
  nama VARCHAR(100) NULL,
  rek VARCHAR(20) NULL,
  rekhpp VARCHAR(20) NULL,
  rekpakai VARCHAR(20) NULL,
  rekrusak VARCHAR(20) NULL,
  rekopname VARCHAR(20) NULL,
  rekjual VARCHAR(20) NULL,
  UNIQUE KEY uk_brggolongan_kode (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Items. The price columns are the editor's buffer of the default unit; the prices per unit live
-- in brgsatuan, and the view barang shows those of the default unit.
CREATE TABLE brg (
  id INT NOT NULL PRIMARY KEY,
  idgol INT NULL,
  kode VARCHAR(50) NOT NULL,
  nama VARCHAR(200) NOT NULL DEFAULT '',
  merk VARCHAR(100) NULL,
  golongan VARCHAR(100) NULL,
  kelompok VARCHAR(100) NULL,
  jenis VARCHAR(100) NULL,
  aktif TINYINT NOT NULL DEFAULT 1,
  defsatuan INT NULL,
  deskripsi TEXT NULL,
  gambar MEDIUMBLOB NULL,
  kd VARCHAR(50) NULL,
  kg VARCHAR(50) NULL,
  pembagi DECIMAL(18,4) NULL,
  qtydos DECIMAL(18,4) NULL,
  hdasar VARCHAR(10) NULL,
  stokminimal TINYINT NOT NULL DEFAULT 0,
  supplier TEXT NULL,
  minimal DECIMAL(18,4) NULL,
  rak VARCHAR(50) NULL,
  isi DECIMAL(18,4) NULL,
  beli DECIMAL(18,2) NULL,
  jual DECIMAL(18,2) NULL,
  jual1 DECIMAL(18,2) NULL,
  jual2 DECIMAL(18,2) NULL,
  jual3 DECIMAL(18,2) NULL,
  jual4 DECIMAL(18,2) NULL,
  jual5 DECIMAL(18,2) NULL,
  markupbeli VARCHAR(50) NULL,
  markup1 VARCHAR(50) NULL,
  markup2 VARCHAR(50) NULL,
  markup3 VARCHAR(50) NULL,
  markup4 VARCHAR(50) NULL,
  markup5 VARCHAR(50) NULL,
  poin VARCHAR(50) NULL,
  dibuat DATETIME NULL,
  aksesakhir DATETIME NULL,
  volakses INT NOT NULL DEFAULT 0,
  UNIQUE KEY uk_brg_kode (kode),
  KEY ix_brg_merk (merk),
  KEY ix_brg_gol (idgol)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Units of an item: how many base pieces one unit holds, its prices, markups and points.
CREATE TABLE brgsatuan (
  id INT NOT NULL,
  idsatuan INT NOT NULL,
  isi DECIMAL(18,4) NOT NULL DEFAULT 1,
  beli DECIMAL(18,2) NULL,
  jual DECIMAL(18,2) NULL,
  jual1 DECIMAL(18,2) NULL,
  jual2 DECIMAL(18,2) NULL,
  jual3 DECIMAL(18,2) NULL,
  jual4 DECIMAL(18,2) NULL,
  jual5 DECIMAL(18,2) NULL,
  markupbeli VARCHAR(50) NULL,
  markup1 VARCHAR(50) NULL,
  markup2 VARCHAR(50) NULL,
  markup3 VARCHAR(50) NULL,
  markup4 VARCHAR(50) NULL,
  markup5 VARCHAR(50) NULL,
  aktif TINYINT NOT NULL DEFAULT 1,
  uraian VARCHAR(200) NULL,
  poin VARCHAR(50) NULL,
  def TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (id, idsatuan),
  CONSTRAINT fk_brgsatuan_brg FOREIGN KEY (id) REFERENCES brg (id) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Quantity and value of each item over all locations: the weighted average cost is nilai / qty.
-- Kept by posting; qty always equals the sum of the item's rows in stok.
CREATE TABLE brgnilai (
  idbarang INT NOT NULL PRIMARY KEY,
  qty DECIMAL(20,4) NOT NULL DEFAULT 0,
  nilai DECIMAL(20,2) NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Staging table of items: the client writes here, the server carries the row into brg.
CREATE TABLE temp_barang (
  id INT NOT NULL PRIMARY KEY,
  oldkode VARCHAR(50) NULL,
  idgol INT NULL,
  kode VARCHAR(50) NULL,
  nama VARCHAR(200) NULL,
  merk VARCHAR(100) NULL,
  golongan VARCHAR(100) NULL,
  kelompok VARCHAR(100) NULL,
  jenis VARCHAR(100) NULL,
  aktif TINYINT NULL,
  defsatuan INT NULL,
  deskripsi TEXT NULL,
  gambar MEDIUMBLOB NULL,
  kd VARCHAR(50) NULL,
  kg VARCHAR(50) NULL,
  pembagi DECIMAL(18,4) NULL,
  qtydos DECIMAL(18,4) NULL,
  hdasar VARCHAR(10) NULL,
  stokminimal TINYINT NULL,
  supplier TEXT NULL,
  minimal DECIMAL(18,4) NULL,
  stok DECIMAL(20,4) NULL,
  rak VARCHAR(50) NULL,
  isi DECIMAL(18,4) NULL,
  beli DECIMAL(18,2) NULL,
  jual DECIMAL(18,2) NULL,
  jual1 DECIMAL(18,2) NULL,
  jual2 DECIMAL(18,2) NULL,
  jual3 DECIMAL(18,2) NULL,
  jual4 DECIMAL(18,2) NULL,
  jual5 DECIMAL(18,2) NULL,
  markupbeli VARCHAR(50) NULL,
  markup1 VARCHAR(50) NULL,
  markup2 VARCHAR(50) NULL,
  markup3 VARCHAR(50) NULL,
  markup4 VARCHAR(50) NULL,
  markup5 VARCHAR(50) NULL,
  poin VARCHAR(50) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Contacts: customers (C), suppliers (S), employees (P); further data in ktkinfo.
CREATE TABLE ktk (
  id INT NOT NULL PRIMARY KEY,
  kode VARCHAR(50) NOT NULL,
  nama VARCHAR(200) NOT NULL DEFAULT '',
  c TINYINT NOT NULL DEFAULT 0,
  s TINYINT NOT NULL DEFAULT 0,
  p TINYINT NOT NULL DEFAULT 0,
  golongan VARCHAR(100) NULL,
  jabatan VARCHAR(100) NULL,
  perusahaan VARCHAR(200) NULL,
  aktif TINYINT NOT NULL DEFAULT 1,
  tampil TINYINT NOT NULL DEFAULT 1,
  tipe VARCHAR(20) NULL,
  dibuat DATETIME NULL,
  aksesakhir DATETIME NULL,
  volakses INT NOT NULL DEFAULT 0,
  UNIQUE KEY uk_ktk_kode (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ktkinfo (
  id INT NOT NULL PRIMARY KEY,
  iddevisi INT NULL,
  prosentase_sales VARCHAR(50) NULL,
  plafon DECIMAL(18,2) NULL,
  hutang VARCHAR(50) NULL,
  piutang VARCHAR(50) NULL,
  saldo_awal DECIMAL(18,2) NULL,
  saldo DECIMAL(18,2) NULL,
  defalamat VARCHAR(50) NULL,
  alamat VARCHAR(255) NULL,
  alamat_lama VARCHAR(255) NULL,
  kota VARCHAR(100) NULL,
  idprovinsi BIGINT NULL,
  idkabupaten BIGINT NULL,
  idkecamatan BIGINT NULL,
  iddesa BIGINT NULL,
  tipealamat INT NULL,
  alamat_kirim TEXT NULL,
  defkontak VARCHAR(100) NULL,
  tipekontak INT NULL,
  uraian VARCHAR(200) NULL,
  KEY ix_ktkinfo_devisi (iddevisi),
  CONSTRAINT fk_ktkinfo_ktk FOREIGN KEY (id) REFERENCES ktk (id) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Staging table of contacts: the client writes here, the server carries the row into ktk/ktkinfo.
CREATE TABLE temp_kontak (
  id INT NOT NULL PRIMARY KEY,
  kode VARCHAR(50) NULL,
  nama VARCHAR(200) NULL,
  -- the editor's check boxes send 1/0 or True/False
  c VARCHAR(5) NULL,
  s VARCHAR(5) NULL,
  p VARCHAR(5) NULL,
  golongan VARCHAR(100) NULL,
  jabatan VARCHAR(100) NULL,
  perusahaan VARCHAR(200) NULL,
  defalamat VARCHAR(50) NULL,
  alamat VARCHAR(255) NULL,
  kota VARCHAR(100) NULL,
  idprovinsi BIGINT NULL,
  idkabupaten BIGINT NULL,
  iddesa BIGINT NULL,
  tipealamat INT NULL,
  alamat_lama VARCHAR(255) NULL,
  idkecamatan BIGINT NULL,
  aktif TINYINT NULL,
  iddevisi INT NULL,
  prosentase_sales VARCHAR(50) NULL,
  hutang VARCHAR(50) NULL,
  piutang VARCHAR(50) NULL,
  saldo_awal DECIMAL(18,2) NULL,
  saldo DECIMAL(18,2) NULL,
  plafon DECIMAL(18,2) NULL,
  tipe VARCHAR(20) NULL,
  alamat_kirim TEXT NULL,
  defkontak VARCHAR(100) NULL,
  tipekontak INT NULL,
  uraian VARCHAR(200) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Further addresses and contact channels of a contact.
CREATE TABLE ktkalamat (
  id INT NOT NULL PRIMARY KEY,
  idkontak INT NOT NULL,
  tipealamat INT NULL,
  alamat VARCHAR(255) NULL,
  idprovinsi BIGINT NULL,
  idkota BIGINT NULL,
  idkecamatan BIGINT NULL,
  iddesa BIGINT NULL,
  kota1 VARCHAR(100) NULL,
  KEY ix_ktkalamat_kontak (idkontak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ktkkontak (
  id INT NOT NULL PRIMARY KEY,
  idkontak INT NOT NULL,
  tipekontak INT NULL,
  uraian VARCHAR(200) NULL,
  KEY ix_ktkkontak_kontak (idkontak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE lokasi (
  id INT NOT NULL PRIMARY KEY,
  kode VARCHAR(20) NOT NULL,
  nama VARCHAR(100) NULL,
  alamat VARCHAR(255) NULL,
  fax VARCHAR(50) NULL,
  pimpinan VARCHAR(100) NULL,
  telp VARCHAR(50) NULL,
  aktif TINYINT NOT NULL DEFAULT 1,
  UNIQUE KEY uk_lokasi_kode (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE harta (
  id INT NOT NULL PRIMARY KEY,
  kode VARCHAR(30) NULL,
  nama VARCHAR(200) NULL,
  keterangan TEXT NULL,
  rek VARCHAR(20) NULL,
  rekasal VARCHAR(20) NULL,
  umur INT NULL,
  tglperolehan DATETIME NULL,
  harga DECIMAL(18,2) NULL,
  tgpemanfaatan DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Racks of a location (ID = location code "." rack name) and the items placed on them.
CREATE TABLE rak (
  id VARCHAR(80) NOT NULL PRIMARY KEY,
  lokasi VARCHAR(20) NULL,
  kode VARCHAR(50) NULL,
  KEY ix_rak_lokasi (lokasi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE peletakan (
  id VARCHAR(80) NOT NULL,
  kode VARCHAR(50) NOT NULL,
  PRIMARY KEY (id, kode),
  KEY ix_peletakan_kode (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Stock per location in base units: always the sum of the movements in trdmutasi.
CREATE TABLE stok (
  idlokasi INT NOT NULL,
  idbarang INT NOT NULL,
  stok DECIMAL(20,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (idlokasi, idbarang),
  KEY ix_stok_barang (idbarang)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

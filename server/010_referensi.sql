-- Reference tables: workstations, price levels, transaction codes, chart of accounts, operators,
-- supervisor codes, menus, stored reports and the access tables that go with them.

-- Workstations. KLIEN is the code a workstation works under (temptrans.oleh), NAMA its computer name.
CREATE TABLE klien (
  id INT NOT NULL PRIMARY KEY,
  klien VARCHAR(10) NOT NULL,
  nama VARCHAR(256) NULL,
  keterangan VARCHAR(200) NULL,
  UNIQUE KEY uk_klien (klien)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Price levels. KODE names a price column of the item units (BELI, JUAL1 .. JUAL5).
CREATE TABLE harga (
  kode VARCHAR(10) NOT NULL PRIMARY KEY,
  nama VARCHAR(50) NULL,
  urut INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Settings the server itself reads (closing date of the books, default accounts, general contact).
CREATE TABLE konfigurasi (
  kode VARCHAR(40) NOT NULL PRIMARY KEY,
  nilai VARCHAR(200) NULL,
  keterangan VARCHAR(200) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Running counters: transaction numbers per code and month, and the ids of transaction headers.
CREATE TABLE penomoran (
  kode VARCHAR(40) NOT NULL PRIMARY KEY,
  nomor BIGINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Every number the server issued, with the header id it belongs to. A window may rewrite the
-- number of its header (settlements take the document number); posting still finds the ticket.
CREATE TABLE tiket (
  notrans VARCHAR(50) NOT NULL PRIMARY KEY,
  id BIGINT NOT NULL,
  kdtrans VARCHAR(5) NOT NULL,
  kdpc VARCHAR(10) NULL,
  operator VARCHAR(50) NULL,
  dibuat DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY ix_tiket_id (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Transaction codes. The windows read KETERANGAN (title), HPPBELI and BARANGDEBIT (lines), KLAS
-- ("SALDO AWAL" marks opening balances) and KASDEBIT (money comes in); posting reads the accounts:
-- REK (main account), REKKREDIT (unpaid remainder), REKDISKON, REKBIAYA, REKHPP, REK_PEMBULATAN.
CREATE TABLE datakode (
  id INT NOT NULL,
  kode VARCHAR(5) NOT NULL PRIMARY KEY,
  urut INT NULL,
  isi VARCHAR(100) NULL,
  menu1 VARCHAR(100) NULL,
  nama VARCHAR(100) NULL,
  keterangan VARCHAR(100) NULL,
  debit TINYINT NULL,
  kasdebit TINYINT NULL,
  barangdebit TINYINT NULL,
  hppbeli TINYINT NULL,
  hpp TINYINT NULL,
  klas VARCHAR(50) NULL,
  tipe VARCHAR(50) NULL,
  subtipe VARCHAR(50) NULL,
  rek VARCHAR(20) NULL,
  rekkredit VARCHAR(20) NULL,
  rekdiskon VARCHAR(20) NULL,
  rekbiaya VARCHAR(20) NULL,
  rekhpp VARCHAR(20) NULL,
  rek_pembulatan VARCHAR(20) NULL,
  lokasi VARCHAR(20) NULL,
  lap VARCHAR(100) NULL,
  sistem TINYINT NULL,
  sql_biaya TEXT NULL,
  master VARCHAR(100) NULL,
  detail VARCHAR(100) NULL,
  UNIQUE KEY uk_datakode_id (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Chart of accounts: classes, sub-classes and accounts (KODE = sub-class, a point, two digits).
CREATE TABLE klas (
  noklasifikasi INT NOT NULL PRIMARY KEY,
  aliasklasifikasi VARCHAR(100) NOT NULL,
  dk CHAR(1) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE subklas (
  nosubklasifikasi INT NOT NULL PRIMARY KEY,
  aliassubklasifikasi VARCHAR(100) NOT NULL,
  noklasifikasi INT NOT NULL,
  KEY ix_subklas_klas (noklasifikasi),
  CONSTRAINT fk_subklas_klas FOREIGN KEY (noklasifikasi) REFERENCES klas (noklasifikasi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE rekening (
  kode VARCHAR(20) NOT NULL PRIMARY KEY,
  akun VARCHAR(100) NOT NULL,
  alias VARCHAR(150) NULL,
  v TINYINT NOT NULL DEFAULT 1,
  dk CHAR(1) NULL,
  nosubklasifikasi INT NOT NULL,
  `system` TINYINT NOT NULL DEFAULT 0,
  KEY ix_rekening_subklas (nosubklasifikasi),
  CONSTRAINT fk_rekening_subklas FOREIGN KEY (nosubklasifikasi) REFERENCES subklas (nosubklasifikasi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Operators. KATAKUNCI holds the password enciphered by the server (aes, key of the login query).
CREATE TABLE operator (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  namauser VARCHAR(50) NOT NULL,
  katakunci VARBINARY(512) NULL,
  tipe VARCHAR(50) NULL,
  aktif TINYINT NOT NULL DEFAULT 1,
  edl TINYINT NOT NULL DEFAULT 0,
  settingdata TINYINT NOT NULL DEFAULT 0,
  ad TINYINT NOT NULL DEFAULT 0,
  mk TINYINT NOT NULL DEFAULT 0,
  pd TINYINT NOT NULL DEFAULT 0,
  sp TINYINT NOT NULL DEFAULT 0,
  ksr TINYINT NOT NULL DEFAULT 0,
  `system` TINYINT NOT NULL DEFAULT 0,
  UNIQUE KEY uk_operator_nama (namauser)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Supervisor codes: "setting" and "hapus", enciphered like the passwords.
CREATE TABLE operator_key (
  id VARCHAR(20) NOT NULL PRIMARY KEY,
  kunci VARBINARY(512) NULL,
  keterangan VARCHAR(100) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Menu catalogue and the menu templates per operator type.
CREATE TABLE menu (
  kode VARCHAR(100) NOT NULL PRIMARY KEY,
  caption VARCHAR(200) NULL,
  hint VARCHAR(200) NULL,
  urut INT NULL,
  catagory VARCHAR(100) NULL,
  klas VARCHAR(100) NULL,
  subklas VARCHAR(100) NULL,
  tag INT NULL,
  helpkeyword VARCHAR(200) NULL,
  imageindex INT NULL,
  helpcontext INT NULL,
  actionname VARCHAR(100) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE menutemplate (
  namatemplate VARCHAR(50) NOT NULL,
  kodemenu VARCHAR(100) NOT NULL,
  klas VARCHAR(100) NULL,
  subklas VARCHAR(100) NULL,
  catagory VARCHAR(100) NULL,
  caption VARCHAR(200) NULL,
  judul VARCHAR(200) NULL,
  urut INT NULL,
  tampil TINYINT NOT NULL DEFAULT 1,
  tipe VARCHAR(20) NULL DEFAULT 'MENU',
  PRIMARY KEY (namatemplate, kodemenu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Stored reports (their SQL text and named parameters) and the report templates per operator type.
CREATE TABLE laporan (
  id INT NOT NULL PRIMARY KEY,
  tipe VARCHAR(100) NULL,
  subtipe VARCHAR(100) NULL,
  urut INT NULL,
  judul VARCHAR(200) NOT NULL,
  isi MEDIUMTEXT NULL,
  param TEXT NULL,
  pd TINYINT NOT NULL DEFAULT 0,
  mk TINYINT NOT NULL DEFAULT 0,
  ad TINYINT NOT NULL DEFAULT 0,
  sp TINYINT NOT NULL DEFAULT 0,
  ksr TINYINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE laporantemplate (
  namatemplate VARCHAR(50) NOT NULL,
  idlaporan INT NOT NULL,
  klas VARCHAR(100) NULL,
  subklas VARCHAR(100) NULL,
  judul VARCHAR(200) NULL,
  tampil TINYINT NOT NULL DEFAULT 1,
  setting TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (namatemplate, idlaporan),
  KEY ix_laporantemplate_laporan (idlaporan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Accounts an operator may use (SUBTYPE "KAS": cash accounts) and the allowed pairs of
-- transaction type and account type.
CREATE TABLE rekeningakses (
  namauser VARCHAR(50) NOT NULL,
  tipe VARCHAR(50) NOT NULL,
  subtype VARCHAR(50) NOT NULL,
  norek VARCHAR(20) NOT NULL,
  akses TINYINT NULL,
  PRIMARY KEY (namauser, tipe, subtype, norek),
  KEY ix_rekeningakses_rek (norek)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE rekeningakses_klas (
  klasakses VARCHAR(50) NOT NULL,
  subklasakses VARCHAR(50) NOT NULL,
  PRIMARY KEY (klasakses, subklasakses)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cash accounts a stored report may show to an operator.
CREATE TABLE laporanakseskas (
  namauser VARCHAR(50) NOT NULL,
  idlaporan INT NOT NULL,
  rek VARCHAR(20) NOT NULL,
  tipe VARCHAR(50) NULL,
  akses TINYINT NOT NULL DEFAULT 1,
  setting TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (namauser, idlaporan, rek)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

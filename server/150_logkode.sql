-- Every use of a supervisor code (deletion or settings): who, on which workstation, when, in which
-- window or list, on which row, and whether the code was right. The server stamps the time and
-- the database account; the client's account may add rows, never change or remove them (it has
-- no right to TRUNCATE or DROP either).
CREATE TABLE log_kode_supervisor (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  waktu DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  kode VARCHAR(20) NOT NULL,               -- hapus, setting
  hasil VARCHAR(10) NOT NULL,              -- diterima, ditolak
  operator VARCHAR(50) NULL,
  kdpc VARCHAR(20) NULL,                   -- the workstation (klien)
  komputer VARCHAR(100) NULL,              -- its computer name
  jendela VARCHAR(200) NULL,               -- the window or list
  baris VARCHAR(200) NULL,                 -- the row, where there is one
  akun VARCHAR(100) NOT NULL DEFAULT '',   -- the database account that wrote it
  KEY ix_log_kode_waktu (waktu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

DELIMITER $$
CREATE TRIGGER log_kode_supervisor_bi BEFORE INSERT ON log_kode_supervisor FOR EACH ROW
BEGIN
  SET NEW.waktu = NOW(), NEW.akun = USER();
END$$
CREATE TRIGGER log_kode_supervisor_bu BEFORE UPDATE ON log_kode_supervisor FOR EACH ROW
BEGIN
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Log kode supervisor tidak dapat diubah';
END$$
CREATE TRIGGER log_kode_supervisor_bd BEFORE DELETE ON log_kode_supervisor FOR EACH ROW
BEGIN
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Log kode supervisor tidak dapat dihapus';
END$$
DELIMITER ;

-- The stored report that lists it, for supervisors (and administrators).
INSERT INTO laporan (id, tipe, subtipe, urut, judul, param, pd, mk, ad, sp, ksr, isi) VALUES
(900, 'Utility', 'Log', 900, 'Log Kode Supervisor', 'Periode', 0, 0, 1, 1, 0,
'select l.waktu, l.kode, l.hasil, l.operator, l.kdpc, l.komputer, l.jendela, l.baris
from log_kode_supervisor l
where cast(l.waktu as date) >= :TGL1 and cast(l.waktu as date) <= :TGL2
order by l.waktu desc, l.id desc');

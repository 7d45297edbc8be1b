-- What the program's own database account may do, and the routines that stand in for what it
-- may not. Passwords and supervisor codes never leave the server: the login, the code check and
-- the change of shop-wide settings are routines that run with their definer's rights. The books
-- (journal, movements, stock, values, credit, payments, cash, ticket lines, points) are written
-- only by the posting routines and the triggers; the client writes its working tables and the
-- master data, and reads the rest.

-- The client's rights per table beyond reading. A table not listed is read-only to the client;
-- `operator` is read without its password column, `operator_key` not at all.
CREATE TABLE hak_klien (
  tabel VARCHAR(64) NOT NULL PRIMARY KEY,
  hak VARCHAR(100) NOT NULL,
  keterangan VARCHAR(200) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO hak_klien (tabel, hak, keterangan) VALUES
-- master data and its editors
-- items and contacts are written through their staging tables; the client deletes them itself
('brg', 'DELETE', 'barang'),
('brgsatuan', 'INSERT, UPDATE, DELETE', 'satuan barang'),
('brggolongan', 'INSERT, UPDATE, DELETE', 'golongan barang'),
('satuan', 'INSERT, UPDATE, DELETE', 'satuan'),
('ktk', 'DELETE', 'kontak'),
('ktkinfo', 'INSERT, UPDATE, DELETE', 'info kontak'),
('ktkalamat', 'INSERT, UPDATE, DELETE', 'alamat kontak'),
('ktkkontak', 'INSERT, UPDATE, DELETE', 'orang kontak'),
('lokasi', 'INSERT, UPDATE, DELETE', 'lokasi'),
('rak', 'INSERT, UPDATE, DELETE', 'rak'),
('peletakan', 'INSERT, UPDATE, DELETE', 'peletakan barang'),
('harta', 'INSERT, UPDATE, DELETE', 'harta tetap'),
('klien', 'INSERT, UPDATE, DELETE', 'komputer kerja'),
('rekening', 'INSERT, UPDATE, DELETE', 'rekening'),
('harga', 'UPDATE', 'nama tingkat harga'),
-- access rights and stored reports
('operator', 'INSERT, UPDATE, DELETE', 'operator (kata kunci: tulis saja)'),
('menu', 'INSERT, UPDATE, DELETE', 'katalog menu'),
('menutemplate', 'INSERT, UPDATE, DELETE', 'template menu'),
('laporan', 'INSERT, UPDATE, DELETE', 'laporan tersimpan'),
('laporantemplate', 'INSERT, UPDATE, DELETE', 'template laporan'),
('rekeningakses', 'INSERT, UPDATE, DELETE', 'akses rekening'),
('rekeningakses_klas', 'INSERT, UPDATE, DELETE', 'akses klasifikasi rekening'),
('laporanakseskas', 'INSERT, UPDATE, DELETE', 'akses laporan kas'),
-- tickets being typed: the posting routines take them from here
('temp_barang', 'INSERT, UPDATE, DELETE', 'barang baru'),
('temp_kontak', 'INSERT, UPDATE, DELETE', 'kontak baru'),
('temptrans', 'INSERT, UPDATE, DELETE', 'kepala tiket'),
('tempdet', 'INSERT, UPDATE, DELETE', 'baris tiket'),
('tempurut', 'INSERT, UPDATE, DELETE', 'urutan tiket'),
('tempkas', 'INSERT, UPDATE, DELETE', 'baris kas'),
('temppoin', 'INSERT, UPDATE, DELETE', 'poin tiket'),
-- a posted transaction is removed whole (its triggers take back what it booked)
('tr', 'DELETE', 'hapus transaksi dengan kode'),
('log_kode_supervisor', 'INSERT', 'hanya menambah');

DELIMITER //

-- The operator whose name and password are these (both exact, letter case included), or NULL.
CREATE FUNCTION masuk_operator(p_nama VARCHAR(50), p_kata VARCHAR(512))
RETURNS INT
NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_id INT DEFAULT NULL;
  IF p_nama IS NULL OR p_kata IS NULL OR p_kata = '' THEN
    RETURN NULL;
  END IF;
  SELECT id INTO v_id FROM operator
   WHERE CAST(namauser AS BINARY) = CAST(CONVERT(p_nama USING utf8mb4) AS BINARY)
     AND katakunci IS NOT NULL
     AND AES_DECRYPT(katakunci, kunci_sandi()) = CAST(CONVERT(p_kata USING utf8mb4) AS BINARY)
   LIMIT 1;
  RETURN v_id;
END//

-- Whether the operator has a password (the client cannot read it, only know that it is there).
CREATE FUNCTION operator_bersandi(p_id INT)
RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT COUNT(*) FROM operator WHERE id = p_id AND katakunci IS NOT NULL AND LENGTH(katakunci) > 0);
END//

-- A supervisor code typed for `p_id` ('setting', 'hapus'): 1 right, 0 wrong, NULL when the
-- server has no such code.
CREATE FUNCTION cek_kode(p_id VARCHAR(20), p_kata VARCHAR(512))
RETURNS TINYINT
NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_kunci VARBINARY(512) DEFAULT NULL;
  DECLARE v_ada INT DEFAULT 0;
  SELECT COUNT(*), MAX(kunci) INTO v_ada, v_kunci FROM operator_key WHERE id = p_id COLLATE utf8mb4_bin;
  IF v_ada = 0 THEN
    RETURN NULL;
  END IF;
  RETURN IFNULL(AES_DECRYPT(v_kunci, kunci_sandi()) = CAST(CONVERT(IFNULL(p_kata, '') USING utf8mb4) AS BINARY), 0);
END//

-- Changes a shop-wide setting (`konfigurasi`: the closing date and the like) after the setting
-- code; a wrong code changes nothing.
CREATE PROCEDURE ubah_konfigurasi(IN p_kode VARCHAR(40), IN p_nilai VARCHAR(200), IN p_kode_setting VARCHAR(512))
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF IFNULL(cek_kode('setting', p_kode_setting), 0) <> 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kata kunci salah';
  END IF;
  IF p_kode IS NULL OR TRIM(p_kode) = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kode konfigurasi kosong';
  END IF;
  INSERT INTO konfigurasi (kode, nilai) VALUES (p_kode, p_nilai)
    ON DUPLICATE KEY UPDATE nilai = VALUES(nilai);
END//

-- Gives the program's account `p_user`@`p_host` its rights on this database, and only on it:
-- reading every table and view (operator without its password, operator_key not at all), the
-- writes of hak_klien, temporary tables, and running the routines except the cipher's own.
-- Run by an administrator (scripts/db, the test support) after loading or upgrading.
CREATE PROCEDURE beri_hak_klien(IN p_user VARCHAR(80), IN p_host VARCHAR(255))
MODIFIES SQL DATA SQL SECURITY INVOKER
BEGIN
  DECLARE v_selesai INT DEFAULT 0;
  DECLARE v_nama VARCHAR(64);
  DECLARE v_jenis VARCHAR(20);
  DECLARE v_hak VARCHAR(100);
  DECLARE v_akun VARCHAR(400);
  DECLARE v_db VARCHAR(64);
  DECLARE c_tabel CURSOR FOR
    SELECT t.table_name, t.table_type, h.hak
      FROM information_schema.tables t LEFT JOIN hak_klien h ON h.tabel = t.table_name
     WHERE t.table_schema = DATABASE();
  DECLARE c_rutin CURSOR FOR
    SELECT routine_name, routine_type FROM information_schema.routines
     WHERE routine_schema = DATABASE()
       AND routine_name NOT IN ('kunci_sandi', 'sandi', 'beri_hak_klien');
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = 1;

  SET v_db = DATABASE();
  SET v_akun = CONCAT(QUOTE(p_user), '@', QUOTE(p_host));
  SET @tk_sql = CONCAT('GRANT CREATE TEMPORARY TABLES, SHOW VIEW ON `', v_db, '`.* TO ', v_akun);
  PREPARE s FROM @tk_sql; EXECUTE s; DEALLOCATE PREPARE s;

  OPEN c_tabel;
  tabel: LOOP
    FETCH c_tabel INTO v_nama, v_jenis, v_hak;
    IF v_selesai THEN LEAVE tabel; END IF;
    IF v_nama = 'operator' THEN
      SET @tk_sql = (SELECT CONCAT('GRANT SELECT (', GROUP_CONCAT(CONCAT('`', column_name, '`') ORDER BY ordinal_position),
                                   '), INSERT, UPDATE ON `', v_db, '`.`operator` TO ', v_akun)
                       FROM information_schema.columns
                      WHERE table_schema = v_db AND table_name = 'operator' AND column_name <> 'katakunci');
      PREPARE s FROM @tk_sql; EXECUTE s; DEALLOCATE PREPARE s;
      SET @tk_sql = CONCAT('GRANT DELETE ON `', v_db, '`.`operator` TO ', v_akun);
    ELSEIF v_nama IN ('operator_key', 'hak_klien') THEN
      SET @tk_sql = NULL;
    ELSE
      SET @tk_sql = CONCAT('GRANT SELECT', IF(v_hak IS NULL OR v_jenis <> 'BASE TABLE', '', CONCAT(', ', v_hak)),
                           ' ON `', v_db, '`.`', v_nama, '` TO ', v_akun);
    END IF;
    IF @tk_sql IS NOT NULL THEN
      PREPARE s FROM @tk_sql; EXECUTE s; DEALLOCATE PREPARE s;
    END IF;
  END LOOP;
  CLOSE c_tabel;

  SET v_selesai = 0;
  OPEN c_rutin;
  rutin: LOOP
    FETCH c_rutin INTO v_nama, v_jenis;
    IF v_selesai THEN LEAVE rutin; END IF;
    SET @tk_sql = CONCAT('GRANT EXECUTE ON ', v_jenis, ' `', v_db, '`.`', v_nama, '` TO ', v_akun);
    PREPARE s FROM @tk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE c_rutin;
END//

-- Takes back every right `p_user`@`p_host` has on this database (before a new grant, or when a
-- test's database goes).
CREATE PROCEDURE cabut_hak_klien(IN p_user VARCHAR(80), IN p_host VARCHAR(255))
MODIFIES SQL DATA SQL SECURITY INVOKER
BEGIN
  DECLARE v_selesai INT DEFAULT 0;
  DECLARE v_sql TEXT;
  DECLARE c CURSOR FOR
    SELECT CONCAT('REVOKE ALL PRIVILEGES ON `', db, '`.`', table_name, '` FROM ', QUOTE(p_user), '@', QUOTE(p_host))
      FROM mysql.tables_priv WHERE db = DATABASE() AND user = p_user AND host = p_host
    UNION ALL
    SELECT CONCAT('REVOKE EXECUTE ON ', IF(routine_type = 'FUNCTION', 'FUNCTION', 'PROCEDURE'), ' `', db, '`.`',
                  routine_name, '` FROM ', QUOTE(p_user), '@', QUOTE(p_host))
      FROM mysql.procs_priv WHERE db = DATABASE() AND user = p_user AND host = p_host
    UNION ALL
    SELECT CONCAT('REVOKE ALL PRIVILEGES ON `', db, '`.* FROM ', QUOTE(p_user), '@', QUOTE(p_host))
      FROM mysql.db WHERE db = DATABASE() AND user = p_user AND host = p_host;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = 1;
  OPEN c;
  baris: LOOP
    FETCH c INTO v_sql;
    IF v_selesai THEN LEAVE baris; END IF;
    SET @tk_sql = v_sql;
    PREPARE s FROM @tk_sql; EXECUTE s; DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE c;
END//

DELIMITER ;

UPDATE schema_version SET versi = 5, keterangan = 'hak akun klien: login, kode supervisor dan konfigurasi lewat rutin server';

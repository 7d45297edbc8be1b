-- Rules of the master data: staged items and contacts are carried into their tables, the
-- server keeps the creation and change stamps, passwords are enciphered, and records that the
-- books refer to cannot be deleted.
DELIMITER //

-- A check box value as the client may send it: 1/0, True/False, Y/N.
CREATE FUNCTION bendera(p VARCHAR(10))
RETURNS TINYINT
DETERMINISTIC NO SQL
BEGIN
  IF p IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN IF(UPPER(TRIM(p)) IN ('1', 'TRUE', 'T', 'Y', 'YA', '-1'), 1, 0);
END//

-- Carries the staged item P_ID into brg and its default unit row into brgsatuan. The item is
-- found by its id; an update carries the old code, so a new code renames the item. A new item
-- that meets an existing one under the same id (two workstations numbering at once) is refused
-- instead of overwriting it.
CREATE PROCEDURE barang_dari_staging(IN p_id INT)
BEGIN
  DECLARE v_kode, v_oldkode, v_kodelama VARCHAR(50);
  DECLARE v_ada INT DEFAULT 0;
  DECLARE v_defsatuan INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TRIM(kode), NULLIF(TRIM(oldkode), ''), defsatuan INTO v_kode, v_oldkode, v_defsatuan
    FROM temp_barang WHERE id = p_id;
  IF v_kode IS NULL OR v_kode = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kode barang harus diisi';
  END IF;
  SELECT COUNT(*), MAX(kode) INTO v_ada, v_kodelama FROM brg WHERE id = p_id;
  IF v_ada > 0 AND v_oldkode IS NULL AND v_kodelama <> v_kode THEN
    SET @tk_pesan = CONCAT('Nomor barang ', p_id, ' sudah dipakai barang ', v_kodelama,
                           '; tutup data ini dan buat barang ', v_kode, ' kembali');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  IF EXISTS (SELECT 1 FROM brg WHERE kode = v_kode AND id <> p_id) THEN
    SET @tk_pesan = CONCAT('Kode barang ', v_kode, ' sudah dipakai barang lain');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  IF v_defsatuan IS NOT NULL AND NOT EXISTS (SELECT 1 FROM satuan WHERE id = v_defsatuan) THEN
    SET @tk_pesan = CONCAT('Satuan ', v_defsatuan, ' tidak dikenal');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;

  -- an empty unit in the staged row (the editor clears its buffer after adding a unit) keeps
  -- the item's default unit
  INSERT INTO brg (id, idgol, kode, nama, merk, golongan, kelompok, jenis, aktif, defsatuan,
                   deskripsi, gambar, kd, kg, pembagi, qtydos, hdasar, stokminimal, supplier,
                   minimal, rak, isi, beli, jual, jual1, jual2, jual3, jual4, jual5, markupbeli,
                   markup1, markup2, markup3, markup4, markup5, poin)
  SELECT t.id, t.idgol, v_kode, IFNULL(t.nama, ''), t.merk, t.golongan, t.kelompok, t.jenis,
         IFNULL(t.aktif, 1), t.defsatuan, t.deskripsi, t.gambar, t.kd, t.kg, t.pembagi,
         t.qtydos, t.hdasar, IFNULL(t.stokminimal, 0), t.supplier, t.minimal, t.rak, t.isi,
         t.beli, t.jual, t.jual1, t.jual2, t.jual3, t.jual4, t.jual5, t.markupbeli, t.markup1,
         t.markup2, t.markup3, t.markup4, t.markup5, t.poin
    FROM temp_barang t WHERE t.id = p_id
  ON DUPLICATE KEY UPDATE
    idgol = VALUES(idgol), kode = VALUES(kode), nama = VALUES(nama), merk = VALUES(merk),
    golongan = VALUES(golongan), kelompok = VALUES(kelompok), jenis = VALUES(jenis),
    aktif = VALUES(aktif), defsatuan = IFNULL(VALUES(defsatuan), brg.defsatuan),
    deskripsi = VALUES(deskripsi), gambar = VALUES(gambar), kd = VALUES(kd), kg = VALUES(kg),
    pembagi = VALUES(pembagi), qtydos = VALUES(qtydos), hdasar = VALUES(hdasar),
    stokminimal = VALUES(stokminimal), supplier = VALUES(supplier), minimal = VALUES(minimal),
    rak = VALUES(rak),
    isi = IF(VALUES(defsatuan) IS NULL, brg.isi, VALUES(isi)),
    beli = IF(VALUES(defsatuan) IS NULL, brg.beli, VALUES(beli)),
    jual = IF(VALUES(defsatuan) IS NULL, brg.jual, VALUES(jual)),
    jual1 = IF(VALUES(defsatuan) IS NULL, brg.jual1, VALUES(jual1)),
    jual2 = IF(VALUES(defsatuan) IS NULL, brg.jual2, VALUES(jual2)),
    jual3 = IF(VALUES(defsatuan) IS NULL, brg.jual3, VALUES(jual3)),
    jual4 = IF(VALUES(defsatuan) IS NULL, brg.jual4, VALUES(jual4)),
    jual5 = IF(VALUES(defsatuan) IS NULL, brg.jual5, VALUES(jual5)),
    markupbeli = IF(VALUES(defsatuan) IS NULL, brg.markupbeli, VALUES(markupbeli)),
    markup1 = IF(VALUES(defsatuan) IS NULL, brg.markup1, VALUES(markup1)),
    markup2 = IF(VALUES(defsatuan) IS NULL, brg.markup2, VALUES(markup2)),
    markup3 = IF(VALUES(defsatuan) IS NULL, brg.markup3, VALUES(markup3)),
    markup4 = IF(VALUES(defsatuan) IS NULL, brg.markup4, VALUES(markup4)),
    markup5 = IF(VALUES(defsatuan) IS NULL, brg.markup5, VALUES(markup5)),
    poin = IF(VALUES(defsatuan) IS NULL, brg.poin, VALUES(poin));

  -- the staged prices are those of the default unit, as the editor showed them
  IF v_defsatuan IS NOT NULL THEN
    INSERT INTO brgsatuan (id, idsatuan, isi, beli, jual, jual1, jual2, jual3, jual4, jual5,
                           markupbeli, markup1, markup2, markup3, markup4, markup5, poin, aktif, def)
    SELECT t.id, t.defsatuan, IF(IFNULL(t.isi, 0) = 0, 1, t.isi), t.beli, t.jual, t.jual1,
           t.jual2, t.jual3, t.jual4, t.jual5, t.markupbeli, t.markup1, t.markup2, t.markup3,
           t.markup4, t.markup5, t.poin, 1, 1
      FROM temp_barang t WHERE t.id = p_id
    ON DUPLICATE KEY UPDATE
      isi = VALUES(isi), beli = VALUES(beli), jual = VALUES(jual), jual1 = VALUES(jual1),
      jual2 = VALUES(jual2), jual3 = VALUES(jual3), jual4 = VALUES(jual4), jual5 = VALUES(jual5),
      markupbeli = VALUES(markupbeli), markup1 = VALUES(markup1), markup2 = VALUES(markup2),
      markup3 = VALUES(markup3), markup4 = VALUES(markup4), markup5 = VALUES(markup5),
      poin = VALUES(poin), def = 1;
    UPDATE brgsatuan SET def = 0 WHERE id = p_id AND idsatuan <> v_defsatuan AND def <> 0;
  END IF;
END//

CREATE TRIGGER temp_barang_ai AFTER INSERT ON temp_barang FOR EACH ROW
BEGIN
  CALL barang_dari_staging(NEW.id);
END//

CREATE TRIGGER temp_barang_au AFTER UPDATE ON temp_barang FOR EACH ROW
BEGIN
  CALL barang_dari_staging(NEW.id);
END//

-- Carries the staged contact P_ID into ktk and ktkinfo. A contact's code is given once; a staged
-- row whose code differs from the contact stored under its id is a second contact numbered at
-- the same moment and is refused.
CREATE PROCEDURE kontak_dari_staging(IN p_id INT)
BEGIN
  DECLARE v_kode, v_kodelama VARCHAR(50);
  DECLARE v_ada INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TRIM(kode) INTO v_kode FROM temp_kontak WHERE id = p_id;
  IF v_kode IS NULL OR v_kode = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kode kontak harus diisi';
  END IF;
  SELECT COUNT(*), MAX(kode) INTO v_ada, v_kodelama FROM ktk WHERE id = p_id;
  IF v_ada > 0 AND v_kodelama <> v_kode THEN
    SET @tk_pesan = CONCAT('Nomor kontak ', p_id, ' sudah dipakai kontak ', v_kodelama,
                           '; tutup data ini dan buat kontak ', v_kode, ' kembali');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  IF EXISTS (SELECT 1 FROM ktk WHERE kode = v_kode AND id <> p_id) THEN
    SET @tk_pesan = CONCAT('Kode kontak ', v_kode, ' sudah dipakai kontak lain');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;

  INSERT INTO ktk (id, kode, nama, c, s, p, golongan, jabatan, perusahaan, aktif, tipe)
  SELECT t.id, v_kode, IFNULL(t.nama, ''), IFNULL(bendera(t.c), 0), IFNULL(bendera(t.s), 0),
         IFNULL(bendera(t.p), 0), t.golongan, t.jabatan, t.perusahaan, IFNULL(t.aktif, 1), t.tipe
    FROM temp_kontak t WHERE t.id = p_id
  ON DUPLICATE KEY UPDATE
    nama = VALUES(nama), c = VALUES(c), s = VALUES(s), p = VALUES(p),
    golongan = VALUES(golongan), jabatan = VALUES(jabatan), perusahaan = VALUES(perusahaan),
    aktif = VALUES(aktif), tipe = IFNULL(VALUES(tipe), ktk.tipe);

  INSERT INTO ktkinfo (id, iddevisi, prosentase_sales, plafon, hutang, piutang, saldo_awal,
                       saldo, defalamat, alamat, alamat_lama, kota, idprovinsi, idkabupaten,
                       idkecamatan, iddesa, tipealamat, alamat_kirim, defkontak, tipekontak, uraian)
  SELECT t.id, t.iddevisi, t.prosentase_sales, t.plafon, t.hutang, t.piutang, t.saldo_awal,
         t.saldo, t.defalamat, t.alamat, t.alamat_lama, t.kota, t.idprovinsi, t.idkabupaten,
         t.idkecamatan, t.iddesa, t.tipealamat, t.alamat_kirim, t.defkontak, t.tipekontak, t.uraian
    FROM temp_kontak t WHERE t.id = p_id
  ON DUPLICATE KEY UPDATE
    iddevisi = VALUES(iddevisi), prosentase_sales = VALUES(prosentase_sales),
    plafon = VALUES(plafon), hutang = VALUES(hutang), piutang = VALUES(piutang),
    saldo_awal = VALUES(saldo_awal), saldo = VALUES(saldo), defalamat = VALUES(defalamat),
    alamat = VALUES(alamat), alamat_lama = VALUES(alamat_lama), kota = VALUES(kota),
    idprovinsi = VALUES(idprovinsi), idkabupaten = VALUES(idkabupaten),
    idkecamatan = VALUES(idkecamatan), iddesa = VALUES(iddesa), tipealamat = VALUES(tipealamat),
    alamat_kirim = VALUES(alamat_kirim), defkontak = VALUES(defkontak),
    tipekontak = VALUES(tipekontak), uraian = VALUES(uraian);
END//

CREATE TRIGGER temp_kontak_ai AFTER INSERT ON temp_kontak FOR EACH ROW
BEGIN
  CALL kontak_dari_staging(NEW.id);
END//

CREATE TRIGGER temp_kontak_au AFTER UPDATE ON temp_kontak FOR EACH ROW
BEGIN
  CALL kontak_dari_staging(NEW.id);
END//

-- Creation and change stamps of items and contacts.
CREATE TRIGGER brg_bi BEFORE INSERT ON brg FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(NEW.dibuat, NOW()), NEW.aksesakhir = NOW(), NEW.volakses = 1;
END//

CREATE TRIGGER brg_bu BEFORE UPDATE ON brg FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(OLD.dibuat, NOW()), NEW.aksesakhir = NOW(),
      NEW.volakses = IFNULL(OLD.volakses, 0) + 1;
END//

CREATE TRIGGER ktk_bi BEFORE INSERT ON ktk FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(NEW.dibuat, NOW()), NEW.aksesakhir = NOW(), NEW.volakses = 1;
END//

CREATE TRIGGER ktk_bu BEFORE UPDATE ON ktk FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(OLD.dibuat, NOW()), NEW.aksesakhir = NOW(),
      NEW.volakses = IFNULL(OLD.volakses, 0) + 1;
END//

-- Items, contacts and locations that the books or an open ticket refer to stay.
CREATE TRIGGER brg_bd BEFORE DELETE ON brg FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM trd WHERE idbarang = OLD.id)
     OR EXISTS (SELECT 1 FROM trdmutasi WHERE idbarang = OLD.id)
     OR EXISTS (SELECT 1 FROM tempdet WHERE idbarang = OLD.id) THEN
    SET @tk_pesan = CONCAT('Barang ', OLD.kode, ' tercatat dalam transaksi, tidak dapat dihapus');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  DELETE FROM stok WHERE idbarang = OLD.id;
  DELETE FROM brgnilai WHERE idbarang = OLD.id;
END//

CREATE TRIGGER ktk_bd BEFORE DELETE ON ktk FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr WHERE idkontak = OLD.id)
     OR EXISTS (SELECT 1 FROM tr WHERE idpegawai = OLD.id)
     OR EXISTS (SELECT 1 FROM tr WHERE idpengirim = OLD.id)
     OR EXISTS (SELECT 1 FROM temptrans WHERE OLD.id IN (idkontak, idpegawai, idpengirim)) THEN
    SET @tk_pesan = CONCAT('Kontak ', OLD.kode, ' tercatat dalam transaksi, tidak dapat dihapus');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  IF OLD.id = (SELECT nilai FROM konfigurasi WHERE kode = 'KONTAK_UMUM') THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya';
  END IF;
  DELETE FROM ktkalamat WHERE idkontak = OLD.id;
  DELETE FROM ktkkontak WHERE idkontak = OLD.id;
END//

CREATE TRIGGER lokasi_bd BEFORE DELETE ON lokasi FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM trdmutasi WHERE idlokasi = OLD.id)
     OR EXISTS (SELECT 1 FROM tr WHERE idlokasi = OLD.id OR idlokasi2 = OLD.id)
     OR EXISTS (SELECT 1 FROM temptrans WHERE idlokasi = OLD.id OR idlokasi2 = OLD.id) THEN
    SET @tk_pesan = CONCAT('Lokasi ', OLD.kode, ' tercatat dalam transaksi, tidak dapat dihapus');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
  DELETE FROM stok WHERE idlokasi = OLD.id;
END//

-- Units marked as system data and units in use stay.
CREATE TRIGGER satuan_bd BEFORE DELETE ON satuan FOR EACH ROW
BEGIN
  IF OLD.`system` = 1 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya';
  END IF;
  IF EXISTS (SELECT 1 FROM brgsatuan WHERE idsatuan = OLD.id)
     OR EXISTS (SELECT 1 FROM trd WHERE idsatuan = OLD.id) THEN
    SET @tk_pesan = CONCAT('Satuan ', OLD.satuan, ' masih dipakai, tidak dapat dihapus');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
END//

-- Accounts: the alias is the code and the name unless one was given; accounts the journal uses
-- stay.
CREATE TRIGGER rekening_bi BEFORE INSERT ON rekening FOR EACH ROW
BEGIN
  IF NEW.alias IS NULL OR TRIM(NEW.alias) = '' THEN
    SET NEW.alias = CONCAT(NEW.kode, ' - ', NEW.akun);
  END IF;
END//

CREATE TRIGGER rekening_bu BEFORE UPDATE ON rekening FOR EACH ROW
BEGIN
  IF NEW.alias IS NULL OR TRIM(NEW.alias) = ''
     OR (NEW.alias <=> OLD.alias AND OLD.alias = CONCAT(OLD.kode, ' - ', OLD.akun)) THEN
    SET NEW.alias = CONCAT(NEW.kode, ' - ', NEW.akun);
  END IF;
  IF NEW.kode <> OLD.kode AND EXISTS (SELECT 1 FROM j WHERE rek = OLD.kode) THEN
    SET @tk_pesan = CONCAT('Akun ', OLD.kode, ' tercatat dalam jurnal, kodenya tidak dapat diubah');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
END//

CREATE TRIGGER rekening_bd BEFORE DELETE ON rekening FOR EACH ROW
BEGIN
  IF OLD.`system` = 1 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya';
  END IF;
  IF EXISTS (SELECT 1 FROM j WHERE rek = OLD.kode) THEN
    SET @tk_pesan = CONCAT('Akun ', OLD.kode, ' tercatat dalam jurnal, tidak dapat dihapus');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @tk_pesan;
  END IF;
END//

-- Passwords and supervisor codes are kept enciphered: a plain text written by the client (the
-- login's own password change writes plain text) is enciphered here.
CREATE TRIGGER operator_bi BEFORE INSERT ON operator FOR EACH ROW
BEGIN
  SET NEW.katakunci = sandi(NEW.katakunci);
END//

-- The client cannot read a stored password, so it writes none back: an empty one keeps it.
CREATE TRIGGER operator_bu BEFORE UPDATE ON operator FOR EACH ROW
BEGIN
  IF NEW.katakunci IS NULL OR LENGTH(NEW.katakunci) = 0 THEN
    SET NEW.katakunci = OLD.katakunci;
  ELSEIF NOT (NEW.katakunci <=> OLD.katakunci) THEN
    SET NEW.katakunci = sandi(NEW.katakunci);
  END IF;
END//

CREATE TRIGGER operator_key_bi BEFORE INSERT ON operator_key FOR EACH ROW
BEGIN
  SET NEW.kunci = sandi(NEW.kunci);
END//

CREATE TRIGGER operator_key_bu BEFORE UPDATE ON operator_key FOR EACH ROW
BEGIN
  IF NOT (NEW.kunci <=> OLD.kunci) THEN
    SET NEW.kunci = sandi(NEW.kunci);
  END IF;
END//

DELIMITER ;

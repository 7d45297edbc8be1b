-- Tools: recomputing stock from the movements, and merging two codes of one item, contact or
-- location.
DELIMITER //

-- Recomputes the stock of every item at every location, and the quantity and value of every
-- item, from the stock movements.
CREATE PROCEDURE PR_STOKLOKASI()
BEGIN
  DECLARE v_n INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;
  START TRANSACTION;
  SELECT COUNT(*) INTO v_n FROM brgnilai FOR UPDATE;
  SELECT COUNT(*) INTO v_n FROM stok FOR UPDATE;
  INSERT INTO stok (idlokasi, idbarang, stok)
    SELECT idlokasi, idbarang, SUM(mutasi) FROM trdmutasi GROUP BY idlokasi, idbarang
  ON DUPLICATE KEY UPDATE stok = VALUES(stok);
  UPDATE stok s
    LEFT JOIN (SELECT DISTINCT idlokasi, idbarang FROM trdmutasi) m
           ON m.idlokasi = s.idlokasi AND m.idbarang = s.idbarang
     SET s.stok = 0
   WHERE m.idbarang IS NULL AND s.stok <> 0;
  INSERT INTO brgnilai (idbarang, qty, nilai)
    SELECT idbarang, SUM(mutasi), SUM(nilai) FROM trdmutasi GROUP BY idbarang
  ON DUPLICATE KEY UPDATE qty = VALUES(qty), nilai = VALUES(nilai);
  UPDATE brgnilai n
    LEFT JOIN (SELECT DISTINCT idbarang FROM trdmutasi) m ON m.idbarang = n.idbarang
     SET n.qty = 0, n.nilai = 0
   WHERE m.idbarang IS NULL AND (n.qty <> 0 OR n.nilai <> 0);
  COMMIT;
END//

-- Finds the record of a merge argument: by its code, or by its id.
CREATE FUNCTION gabung_cari(p_jenis VARCHAR(20), p_nilai VARCHAR(100))
RETURNS INT
READS SQL DATA
BEGIN
  DECLARE v_id INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  IF p_jenis = 'BARANG' THEN
    SELECT id INTO v_id FROM brg WHERE kode = p_nilai;
    IF v_id IS NULL AND p_nilai REGEXP '^[0-9]+$' THEN
      SELECT id INTO v_id FROM brg WHERE id = CAST(p_nilai AS UNSIGNED);
    END IF;
  ELSEIF p_jenis = 'KONTAK' THEN
    SELECT id INTO v_id FROM ktk WHERE kode = p_nilai;
    IF v_id IS NULL AND p_nilai REGEXP '^[0-9]+$' THEN
      SELECT id INTO v_id FROM ktk WHERE id = CAST(p_nilai AS UNSIGNED);
    END IF;
  ELSEIF p_jenis = 'LOKASI' THEN
    SELECT id INTO v_id FROM lokasi WHERE kode = p_nilai;
    IF v_id IS NULL AND p_nilai REGEXP '^[0-9]+$' THEN
      SELECT id INTO v_id FROM lokasi WHERE id = CAST(p_nilai AS UNSIGNED);
    END IF;
  END IF;
  RETURN v_id;
END//

-- Moves every reference of the first code to the second and removes the first. The codes may
-- be given as codes or as ids; the kind is BARANG, KONTAK or LOKASI. Stock, credit and journal
-- stay as they are: movements move with their item and location.
CREATE PROCEDURE GABUNGKODE(IN p_kode1 VARCHAR(100), IN p_kode2 VARCHAR(100), IN p_jenis VARCHAR(20))
BEGIN
  DECLARE v_jenis VARCHAR(20) DEFAULT UPPER(TRIM(p_jenis));
  DECLARE v_id1, v_id2 INT;
  DECLARE v_kode1, v_kode2 VARCHAR(50);
  DECLARE v_pesan VARCHAR(300);
  DECLARE v_n INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;

  IF v_jenis NOT IN ('BARANG', 'KONTAK', 'LOKASI') THEN
    SET v_pesan = CONCAT('GABUNGKODE: jenis data ', IFNULL(p_jenis, ''), ' tidak dikenal');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  SET v_id1 = gabung_cari(v_jenis, TRIM(p_kode1)), v_id2 = gabung_cari(v_jenis, TRIM(p_kode2));
  IF v_id1 IS NULL OR v_id2 IS NULL THEN
    SET v_pesan = CONCAT('GABUNGKODE: ', v_jenis, ' ', IF(v_id1 IS NULL, p_kode1, p_kode2), ' tidak terdaftar');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_id1 = v_id2 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'GABUNGKODE: kode 1 dan kode 2 sama';
  END IF;

  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  IF v_jenis = 'BARANG' THEN
    SELECT kode INTO v_kode1 FROM brg WHERE id = v_id1;
    SELECT kode INTO v_kode2 FROM brg WHERE id = v_id2;
    IF EXISTS (SELECT 1 FROM tempdet WHERE idbarang = v_id1) THEN
      SET v_pesan = CONCAT('GABUNGKODE: barang ', v_kode1, ' masih dipakai transaksi yang sedang dibuka');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT COUNT(*) INTO v_n FROM brgnilai WHERE idbarang IN (v_id1, v_id2) ORDER BY idbarang FOR UPDATE;
    UPDATE trd SET idbarang = v_id2, kode = v_kode2 WHERE idbarang = v_id1;
    UPDATE trdmutasi SET idbarang = v_id2 WHERE idbarang = v_id1;
    INSERT INTO stok (idlokasi, idbarang, stok)
      SELECT x.idlokasi, v_id2, x.jumlah FROM (SELECT idlokasi, stok jumlah FROM stok WHERE idbarang = v_id1) x
    ON DUPLICATE KEY UPDATE stok = stok + VALUES(stok);
    DELETE FROM stok WHERE idbarang = v_id1;
    INSERT INTO brgnilai (idbarang, qty, nilai)
      SELECT v_id2, x.q, x.v FROM (SELECT qty q, nilai v FROM brgnilai WHERE idbarang = v_id1) x
    ON DUPLICATE KEY UPDATE qty = qty + VALUES(qty), nilai = nilai + VALUES(nilai);
    DELETE FROM brgnilai WHERE idbarang = v_id1;
    UPDATE IGNORE brgsatuan SET id = v_id2, def = 0 WHERE id = v_id1;
    UPDATE IGNORE peletakan SET kode = v_kode2 WHERE kode = v_kode1;
    DELETE FROM peletakan WHERE kode = v_kode1;
    DELETE FROM temp_barang WHERE id = v_id1;
    DELETE FROM brg WHERE id = v_id1;
  ELSEIF v_jenis = 'KONTAK' THEN
    SELECT kode INTO v_kode1 FROM ktk WHERE id = v_id1;
    IF EXISTS (SELECT 1 FROM temptrans WHERE v_id1 IN (idkontak, idpegawai, idpengirim)) THEN
      SET v_pesan = CONCAT('GABUNGKODE: kontak ', v_kode1, ' masih dipakai transaksi yang sedang dibuka');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    UPDATE tr SET idkontak = v_id2 WHERE idkontak = v_id1;
    UPDATE tr SET idpegawai = v_id2 WHERE idpegawai = v_id1;
    UPDATE tr SET idpengirim = v_id2 WHERE idpengirim = v_id1;
    UPDATE trdpoin SET idpegawai = v_id2 WHERE idpegawai = v_id1;
    UPDATE ktkinfo SET iddevisi = v_id2 WHERE iddevisi = v_id1;
    UPDATE ktkalamat SET idkontak = v_id2 WHERE idkontak = v_id1;
    UPDATE ktkkontak SET idkontak = v_id2 WHERE idkontak = v_id1;
    UPDATE ktk k2 INNER JOIN ktk k1 ON k1.id = v_id1
       SET k2.c = GREATEST(k2.c, k1.c), k2.s = GREATEST(k2.s, k1.s), k2.p = GREATEST(k2.p, k1.p)
     WHERE k2.id = v_id2;
    DELETE FROM temp_kontak WHERE id = v_id1;
    DELETE FROM ktk WHERE id = v_id1;
  ELSE
    SELECT kode INTO v_kode1 FROM lokasi WHERE id = v_id1;
    SELECT kode INTO v_kode2 FROM lokasi WHERE id = v_id2;
    IF EXISTS (SELECT 1 FROM temptrans WHERE v_id1 IN (idlokasi, idlokasi2))
       OR EXISTS (SELECT 1 FROM tempdet WHERE v_id1 IN (idlokasi, idlokasi2)) THEN
      SET v_pesan = CONCAT('GABUNGKODE: lokasi ', v_kode1, ' masih dipakai transaksi yang sedang dibuka');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT COUNT(*) INTO v_n FROM brgnilai
     WHERE idbarang IN (SELECT idbarang FROM stok WHERE idlokasi = v_id1) ORDER BY idbarang FOR UPDATE;
    UPDATE tr SET idlokasi = v_id2 WHERE idlokasi = v_id1;
    UPDATE tr SET idlokasi2 = v_id2 WHERE idlokasi2 = v_id1;
    UPDATE trdmutasi SET idlokasi = v_id2 WHERE idlokasi = v_id1;
    UPDATE trdpoin SET idlokasi = v_id2 WHERE idlokasi = v_id1;
    INSERT INTO stok (idlokasi, idbarang, stok)
      SELECT v_id2, x.idbarang, x.jumlah FROM (SELECT idbarang, stok jumlah FROM stok WHERE idlokasi = v_id1) x
    ON DUPLICATE KEY UPDATE stok = stok + VALUES(stok);
    DELETE FROM stok WHERE idlokasi = v_id1;
    INSERT IGNORE INTO rak (id, lokasi, kode)
      SELECT CONCAT(v_kode2, '.', kode), v_kode2, kode FROM rak WHERE lokasi = v_kode1;
    INSERT IGNORE INTO peletakan (id, kode)
      SELECT CONCAT(v_kode2, '.', r.kode), p.kode FROM peletakan p INNER JOIN rak r ON r.id = p.id
       WHERE r.lokasi = v_kode1;
    DELETE p FROM peletakan p INNER JOIN rak r ON r.id = p.id WHERE r.lokasi = v_kode1;
    DELETE FROM rak WHERE lokasi = v_kode1;
    DELETE FROM lokasi WHERE id = v_id1;
  END IF;
  COMMIT;
END//

DELIMITER ;

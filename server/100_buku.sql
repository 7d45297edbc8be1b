-- The books: helpers shared by posting and by the deletion of posted transactions, the
-- reversal of a posted transaction, and the stamps of posted headers.
DELIMITER //

CREATE FUNCTION konfig(p_kode VARCHAR(40))
RETURNS VARCHAR(200)
READS SQL DATA
BEGIN
  RETURN (SELECT NULLIF(TRIM(nilai), '') FROM konfigurasi WHERE kode = p_kode);
END//

-- Refuses a change to a transaction dated in a closed booking period.
CREATE PROCEDURE periode_cek(IN p_tanggal DATETIME, IN p_notrans VARCHAR(50))
BEGIN
  DECLARE v_tutup DATE DEFAULT CAST(konfig('TUTUPBUKU') AS DATE);
  DECLARE v_pesan VARCHAR(300);
  IF v_tutup IS NOT NULL AND CAST(p_tanggal AS DATE) <= v_tutup THEN
    SET v_pesan = CONCAT('Perubahan data tidak dizinkan: buku sudah ditutup sampai ',
                         DATE_FORMAT(v_tutup, '%d/%m/%Y'), ' (transaksi ', IFNULL(p_notrans, '-'),
                         ' tanggal ', DATE_FORMAT(p_tanggal, '%d/%m/%Y'), ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END//

-- Refuses a transaction date that is no date (zero parts) or lies more than a year ahead of the
-- server's date.
CREATE PROCEDURE tanggal_cek(IN p_tanggal DATETIME, IN p_notrans VARCHAR(50))
BEGIN
  DECLARE v_pesan VARCHAR(300);
  IF p_tanggal IS NULL OR YEAR(p_tanggal) = 0 OR MONTH(p_tanggal) = 0 OR DAYOFMONTH(p_tanggal) = 0 THEN
    SET v_pesan = CONCAT('Tanggal transaksi ', IFNULL(p_notrans, '-'), ' tidak valid');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF p_tanggal > NOW() + INTERVAL 1 YEAR THEN
    SET v_pesan = CONCAT('Tanggal transaksi ', IFNULL(p_notrans, '-'), ' (', DATE_FORMAT(p_tanggal, '%d/%m/%Y'),
                         ') lebih dari satu tahun ke depan');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END//

-- Locks the value rows of the items a transaction moves, in item order, so that postings of the
-- same items follow one another instead of crossing.
CREATE PROCEDURE kunci_barang_tr(IN p_idtr BIGINT)
BEGIN
  DECLARE v_selesai BOOLEAN DEFAULT FALSE;
  DECLARE v_barang INT;
  DECLARE v_qty DECIMAL(20,4);
  DECLARE c CURSOR FOR SELECT DISTINCT idbarang FROM trdmutasi WHERE idtr = p_idtr ORDER BY idbarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = TRUE;
  OPEN c;
  baca: LOOP
    FETCH c INTO v_barang;
    IF v_selesai THEN
      LEAVE baca;
    END IF;
    SELECT qty INTO v_qty FROM brgnilai WHERE idbarang = v_barang FOR UPDATE;
  END LOOP;
  CLOSE c;
END//

-- Undoes every effect of the posted transaction P_ID: stock and its value, the return counts and
-- deductions it made, the settlements it paid, the points it paid, its lines, credit, payment and
-- journal. The header row stays (the caller deletes or rewrites it). Refused for a closed period,
-- for a sale or purchase with returns against it, for points already paid and, unless the
-- transaction is being posted again (P_ULANG), for a credit that settlements have paid.
CREATE PROCEDURE tr_balik(IN p_id BIGINT, IN p_ulang BOOLEAN)
BEGIN
  DECLARE v_kd VARCHAR(5);
  DECLARE v_notrans, v_lain VARCHAR(50);
  DECLARE v_tanggal DATETIME;
  DECLARE v_pesan VARCHAR(500);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT kdtrans, notrans, tanggal INTO v_kd, v_notrans, v_tanggal FROM tr WHERE id = p_id;
  IF v_kd IS NOT NULL THEN
    -- the items first, as every posting takes them: a return being posted against this
    -- transaction at this moment is then either committed and seen below, or waits for us
    CALL kunci_barang_tr(p_id);
    CALL periode_cek(v_tanggal, v_notrans);

    SELECT t.notrans INTO v_lain
      FROM trd d INNER JOIN tr t ON t.id = d.idtrans
     WHERE d.refidtrans = p_id AND d.idtrans <> p_id AND t.kdtrans IN ('RB', 'RJ')
     LIMIT 1;
    IF v_lain IS NOT NULL THEN
      SET v_pesan = CONCAT('Transaksi ', v_notrans, ' tercatat ada retur (', v_lain,
                           '), tidak dapat diubah atau dihapus');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;

    SELECT t.notrans INTO v_lain
      FROM trdpoin p INNER JOIN tr t ON t.id = p.idbayar
     WHERE p.idtr = p_id AND p.idbayar IS NOT NULL
     LIMIT 1;
    IF v_lain IS NOT NULL THEN
      SET v_pesan = CONCAT('Poin sudah terbayar (', v_lain, '), transaksi ', v_notrans,
                           ' tidak dapat diubah atau dihapus');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;

    IF NOT p_ulang THEN
      SELECT t.notrans INTO v_lain
        FROM kas k INNER JOIN tr t ON t.id = k.idtrans
       WHERE k.refidtrans = p_id AND k.idtrans <> p_id
       LIMIT 1;
      IF v_lain IS NOT NULL THEN
        SET v_pesan = CONCAT('Perubahan data tidak dizinkan: transaksi ', v_notrans,
                             ' sudah ada pelunasan (', v_lain, ')');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
      END IF;
    END IF;

    -- stock: what the transaction brought in must still be there
    SELECT CONCAT('CEKSTOK: stok ', b.kode, ' ', b.nama, ' di lokasi ', l.kode, ' tersedia ',
                  angka(s.stok), ', diminta ', angka(x.m), ' untuk membatalkan ', v_notrans)
      INTO v_pesan
      FROM (SELECT idlokasi, idbarang, SUM(mutasi) m FROM trdmutasi WHERE idtr = p_id
             GROUP BY idlokasi, idbarang) x
      STRAIGHT_JOIN stok s ON s.idlokasi = x.idlokasi AND s.idbarang = x.idbarang
      STRAIGHT_JOIN brg b ON b.id = x.idbarang
      STRAIGHT_JOIN lokasi l ON l.id = x.idlokasi
     WHERE x.m > 0 AND s.stok - x.m < 0
     LIMIT 1;
    IF v_pesan IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    UPDATE (SELECT idlokasi, idbarang, SUM(mutasi) m FROM trdmutasi WHERE idtr = p_id
             GROUP BY idlokasi, idbarang) x
      STRAIGHT_JOIN stok s ON s.idlokasi = x.idlokasi AND s.idbarang = x.idbarang
       SET s.stok = s.stok - x.m;
    UPDATE (SELECT idbarang, SUM(mutasi) m, SUM(nilai) v FROM trdmutasi WHERE idtr = p_id
             GROUP BY idbarang) x
      STRAIGHT_JOIN brgnilai n ON n.idbarang = x.idbarang
       SET n.qty = n.qty - x.m, n.nilai = n.nilai - x.v;

    -- a return gives back what it counted against the earlier lines and deducted from them
    UPDATE (SELECT d.refid, SUM(d.qty / IF(IFNULL(o.isi, 0) = 0, 1, o.isi)) r
              FROM trd d STRAIGHT_JOIN trd o ON o.id = d.refid
             WHERE d.idtrans = p_id GROUP BY d.refid) x
      STRAIGHT_JOIN trdmutasi m ON m.id = x.refid
       SET m.retur = m.retur - x.r;
    UPDATE (SELECT refidtrans, SUM(nilai) v FROM trpotong WHERE idtrans = p_id GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       SET k.potongnota = k.potongnota - x.v, k.saldo = k.saldo + x.v;
    DELETE FROM trpotong WHERE idtrans = p_id;

    -- a settlement gives back what it paid
    UPDATE (SELECT refidtrans, SUM(nilai) v FROM kas WHERE idtrans = p_id AND refidtrans IS NOT NULL
             GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       SET k.pembayaran = k.pembayaran - x.v, k.saldo = k.saldo + x.v;
    DELETE FROM kas WHERE idtrans = p_id;

    -- a points payment leaves its points unpaid again
    UPDATE trdpoin SET idbayar = NULL WHERE idbayar = p_id;

    DELETE FROM trdpoin WHERE idtr = p_id;
    DELETE FROM trdmutasi WHERE idtr = p_id;
    DELETE FROM trd WHERE idtrans = p_id;
    DELETE FROM j WHERE idtrans = p_id;
    DELETE FROM trkredit WHERE id = p_id;
    DELETE FROM trbayar WHERE id = p_id;
  END IF;
END//

-- Deleting a posted transaction ("delete from tr where ...") reverses all its effects first.
CREATE TRIGGER tr_bd BEFORE DELETE ON tr FOR EACH ROW
BEGIN
  CALL tr_balik(OLD.id, FALSE);
END//

CREATE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(NEW.dibuat, NOW()), NEW.aksesakhir = NOW(), NEW.volakses = 1;
END//

CREATE TRIGGER tr_bu BEFORE UPDATE ON tr FOR EACH ROW
BEGIN
  SET NEW.dibuat = IFNULL(OLD.dibuat, NOW()), NEW.aksesakhir = NOW(),
      NEW.volakses = IFNULL(OLD.volakses, 0) + 1;
END//

-- Scratch tables of one posting, private to the session.
CREATE PROCEDURE posting_siapkan()
BEGIN
  DECLARE v_notes INT DEFAULT @@sql_notes;
  SET sql_notes = 0;
  CREATE TEMPORARY TABLE IF NOT EXISTS tk_baris (
    id VARCHAR(100) NOT NULL PRIMARY KEY,
    urut INT NULL,
    idbarang INT NULL,
    kode VARCHAR(50) NULL,
    nama VARCHAR(200) NULL,
    merk VARCHAR(100) NULL,
    rak VARCHAR(50) NULL,
    tipe VARCHAR(30) NULL,
    qtynota DECIMAL(20,4) NOT NULL DEFAULT 0,
    isi DECIMAL(18,4) NOT NULL DEFAULT 1,
    qty DECIMAL(20,4) NOT NULL DEFAULT 0,
    idsatuan INT NULL,
    satuan VARCHAR(30) NULL,
    harga DECIMAL(18,2) NOT NULL DEFAULT 0,
    jumlah DECIMAL(18,2) NOT NULL DEFAULT 0,
    diskon2 VARCHAR(50) NULL,
    diskon DECIMAL(18,2) NOT NULL DEFAULT 0,
    total DECIMAL(18,2) NOT NULL DEFAULT 0,
    biaya DECIMAL(18,2) NULL,
    nilai DECIMAL(18,2) NOT NULL DEFAULT 0,
    biayabarang DECIMAL(18,2) NOT NULL DEFAULT 0,
    hpp DECIMAL(20,6) NULL,
    proses DECIMAL(20,4) NULL,
    pesan DECIMAL(20,4) NULL,
    stok DECIMAL(20,4) NULL,
    refid VARCHAR(100) NULL,
    refidtrans BIGINT NULL,
    refnotrans VARCHAR(50) NULL,
    potong_nota TINYINT NOT NULL DEFAULT 0,
    totalpotong DECIMAL(18,2) NULL,
    poin2 VARCHAR(50) NULL,
    poin DECIMAL(18,2) NOT NULL DEFAULT 0,
    keterangan VARCHAR(255) NULL,
    cek TINYINT NULL,
    hppbeli TINYINT NULL,
    debit TINYINT NULL,
    rekpersediaan VARCHAR(20) NULL,
    rekhpp VARCHAR(20) NULL,
    rekjual VARCHAR(20) NULL,
    rekopname VARCHAR(20) NULL,
    dasar DECIMAL(20,6) NULL
  ) ENGINE=MEMORY;
  CREATE TEMPORARY TABLE IF NOT EXISTS tk_gerak (
    idlokasi INT NOT NULL,
    idbarang INT NOT NULL,
    mutasi DECIMAL(20,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (idlokasi, idbarang)
  ) ENGINE=MEMORY;
  CREATE TEMPORARY TABLE IF NOT EXISTS tk_kunci (
    idbarang INT NOT NULL PRIMARY KEY
  ) ENGINE=MEMORY;
  CREATE TEMPORARY TABLE IF NOT EXISTS tk_jurnal (
    urut INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    rek VARCHAR(20) NULL,
    uraian VARCHAR(255) NULL,
    debit DECIMAL(18,2) NOT NULL DEFAULT 0,
    kredit DECIMAL(18,2) NOT NULL DEFAULT 0
  ) ENGINE=MEMORY;
  SET sql_notes = v_notes;
  DELETE FROM tk_baris;
  DELETE FROM tk_gerak;
  DELETE FROM tk_kunci;
  DELETE FROM tk_jurnal;
END//

-- Locks the value rows of the items in tk_kunci, in item order, creating those that are missing
-- with the lock of the row itself (never a shared lock first, which two postings could both hold
-- while each waits to write), and with each item the stock rows tk_gerak names for it.
CREATE PROCEDURE kunci_barang()
BEGIN
  DECLARE v_selesai BOOLEAN DEFAULT FALSE;
  DECLARE v_barang INT;
  DECLARE v_qty DECIMAL(20,4);
  DECLARE c CURSOR FOR SELECT idbarang FROM tk_kunci ORDER BY idbarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_selesai = TRUE;
  OPEN c;
  baca: LOOP
    FETCH c INTO v_barang;
    IF v_selesai THEN
      LEAVE baca;
    END IF;
    SET v_qty = NULL;
    SELECT qty INTO v_qty FROM brgnilai WHERE idbarang = v_barang FOR UPDATE;
    IF v_qty IS NULL THEN
      INSERT INTO brgnilai (idbarang) VALUES (v_barang) ON DUPLICATE KEY UPDATE qty = qty;
    END IF;
    SET v_selesai = FALSE;
    IF EXISTS (SELECT 1 FROM tk_gerak WHERE idbarang = v_barang) THEN
      INSERT INTO stok (idlokasi, idbarang, stok)
        SELECT idlokasi, idbarang, 0 FROM tk_gerak WHERE idbarang = v_barang ORDER BY idlokasi
        ON DUPLICATE KEY UPDATE stok = stok;
    END IF;
  END LOOP;
  CLOSE c;
END//

-- Locks the items and stock rows a posting moves (tk_gerak), in item order.
CREATE PROCEDURE kunci_barang_gerak()
BEGIN
  INSERT IGNORE INTO tk_kunci (idbarang) SELECT DISTINCT idbarang FROM tk_gerak;
  CALL kunci_barang();
END//

-- Writes the journal gathered in tk_jurnal as the journal of P_ID: one line per account (debit
-- and credit of an account are netted), refusing unknown accounts and an unbalanced journal.
CREATE PROCEDURE jurnal_tulis(IN p_id BIGINT, IN p_notrans VARCHAR(50))
BEGIN
  DECLARE v_rek VARCHAR(20);
  DECLARE v_selisih DECIMAL(18,2);
  DECLARE v_pesan VARCHAR(300);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT j.rek INTO v_rek FROM tk_jurnal j LEFT JOIN rekening r ON r.kode = j.rek
   WHERE (j.debit <> 0 OR j.kredit <> 0) AND r.kode IS NULL LIMIT 1;
  IF v_rek IS NOT NULL OR EXISTS (SELECT 1 FROM tk_jurnal WHERE rek IS NULL AND (debit <> 0 OR kredit <> 0)) THEN
    SET v_pesan = CONCAT('Akun Rek. Perkiraan ', IFNULL(v_rek, '(kosong)'), ' tidak dikenal (transaksi ', p_notrans, ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  INSERT INTO j (idtrans, urut, rek, uraian, debit, kredit)
  SELECT p_id, ROW_NUMBER() OVER (ORDER BY IF(SUM(debit) - SUM(kredit) > 0, 0, 1), MIN(urut)), rek,
         LEFT(MIN(uraian), 255),
         GREATEST(SUM(debit) - SUM(kredit), 0), GREATEST(SUM(kredit) - SUM(debit), 0)
    FROM tk_jurnal
   GROUP BY rek
  HAVING SUM(debit) <> SUM(kredit);
  SELECT IFNULL(SUM(debit), 0) - IFNULL(SUM(kredit), 0) INTO v_selisih FROM j WHERE idtrans = p_id;
  IF v_selisih <> 0 THEN
    SET v_pesan = CONCAT('Jurnal transaksi ', p_notrans, ' tidak seimbang (selisih ', angka(v_selisih), ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END//

-- Refuses a number that another posted transaction already carries.
CREATE PROCEDURE nomor_cek(IN p_id BIGINT, IN p_notrans VARCHAR(50))
BEGIN
  DECLARE v_pesan VARCHAR(300);
  IF EXISTS (SELECT 1 FROM tr WHERE notrans = p_notrans AND id <> p_id) THEN
    SET v_pesan = CONCAT('Nomor transaksi ', p_notrans, ' sudah dipakai transaksi lain');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END//

-- The text of a transaction's journal lines: the name of its code (else the code), its number
-- and its contact's name.
CREATE FUNCTION jurnal_uraian(p_ket VARCHAR(100), p_kd VARCHAR(5), p_notrans VARCHAR(50), p_idkontak INT)
RETURNS VARCHAR(255)
READS SQL DATA
BEGIN
  RETURN LEFT(CONCAT(IFNULL(p_ket, p_kd), ' ', p_notrans,
                     IFNULL(CONCAT(' - ', (SELECT nama FROM ktk WHERE id = p_idkontak)), '')), 255);
END//

-- Writes the credit of P_ID: P_KREDIT on the account P_REK, due P_TEMPO, less what settlements
-- paid against it before (they stay with it: P_LUNAS). Refused when they paid more than the credit
-- now is; nothing is written when there is neither credit nor a settlement.
CREATE PROCEDURE kredit_tulis(IN p_id BIGINT, IN p_notrans VARCHAR(50), IN p_rek VARCHAR(20),
                              IN p_kredit DECIMAL(18,2), IN p_tempo DATETIME,
                              OUT p_lunas DECIMAL(18,2))
BEGIN
  DECLARE v_pesan VARCHAR(500);
  SELECT IFNULL(SUM(nilai), 0) INTO p_lunas FROM kas WHERE refidtrans = p_id;
  IF p_kredit <> 0 OR p_lunas <> 0 THEN
    IF p_kredit - p_lunas < 0 THEN
      SET v_pesan = CONCAT('Perubahan data tidak dizinkan: transaksi ', p_notrans, ' sudah dilunasi ',
                           angka(p_lunas), ', lebih dari kreditnya ', angka(p_kredit));
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    INSERT INTO trkredit (id, rek_kredit, kredit, potongnota, pembayaran, saldo, tempo)
      VALUES (p_id, p_rek, p_kredit, 0, p_lunas, p_kredit - p_lunas, p_tempo);
  END IF;
END//

-- Posts the ticket P_NOTRANS with the posting of its kind (BARANG, KAS or POIN) in one
-- transaction; a refusal rolls everything back. Postings that meet on the same items or credits
-- are serialised by row locks; one that lost a deadlock is tried again.
CREATE PROCEDURE posting_jalan(IN p_notrans VARCHAR(50), IN p_jenis VARCHAR(10))
BEGIN
  DECLARE v_id BIGINT;
  DECLARE v_kd VARCHAR(5);
  DECLARE v_coba INT DEFAULT 0;
  DECLARE v_selesai BOOLEAN DEFAULT FALSE;
  DECLARE v_pesan VARCHAR(300);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SET v_id = tiket_id(p_notrans);
  SELECT kdtrans INTO v_kd FROM temptrans WHERE id = v_id;
  IF v_id IS NULL THEN
    SET v_pesan = CONCAT('Tiket ', IFNULL(p_notrans, ''), ' tidak ditemukan');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF NOT ((p_jenis = 'BARANG' AND v_kd IN ('PB', 'PJ', 'RB', 'RJ', 'PL', 'OS'))
          OR (p_jenis = 'KAS' AND v_kd IN ('KM', 'KK', 'HU', 'PI', 'PH', 'PP', 'OH', 'OP'))
          OR (p_jenis = 'POIN' AND v_kd = 'GP')) THEN
    SET v_pesan = CONCAT('Transaksi ', p_notrans, ' (', v_kd, ') tidak diposting dengan ',
                         ELT(FIELD(p_jenis, 'BARANG', 'KAS', 'POIN'), 'posttrans', 'postkas', 'postpoin'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  WHILE NOT v_selesai DO
    BEGIN
      DECLARE EXIT HANDLER FOR 1213, 1205
      BEGIN
        ROLLBACK;
        SET v_coba = v_coba + 1;
        IF v_coba >= 3 THEN
          RESIGNAL;
        END IF;
      END;
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        ROLLBACK;
        RESIGNAL;
      END;
      SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
      START TRANSACTION;
      IF p_jenis = 'BARANG' THEN
        CALL posting_barang(v_id);
      ELSEIF p_jenis = 'KAS' THEN
        CALL posting_kas(v_id);
      ELSE
        CALL posting_poin(v_id);
      END IF;
      COMMIT;
      SET v_selesai = TRUE;
    END;
  END WHILE;
END//

DELIMITER ;

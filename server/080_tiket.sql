-- Tickets: numbers issued by the server, the working header row of a new ticket, and a posted
-- transaction loaded back into the working rows so a window can edit it.
DELIMITER //

-- The next value of a running counter; safe when several workstations ask at the same moment
-- (the counter row is locked only for the one statement).
CREATE PROCEDURE nomor_berikut(IN p_kode VARCHAR(40), OUT p_nomor BIGINT)
BEGIN
  INSERT INTO penomoran (kode, nomor) VALUES (p_kode, LAST_INSERT_ID(1))
    ON DUPLICATE KEY UPDATE nomor = LAST_INSERT_ID(nomor + 1);
  SET p_nomor = LAST_INSERT_ID();
END//

-- A new id for a transaction header, above every header id in use.
CREATE PROCEDURE id_transaksi_baru(OUT p_id BIGINT)
BEGIN
  CALL nomor_berikut('ID', p_id);
  WHILE EXISTS (SELECT 1 FROM tr WHERE id = p_id) OR EXISTS (SELECT 1 FROM temptrans WHERE id = p_id) DO
    UPDATE penomoran
       SET nomor = GREATEST(nomor, (SELECT IFNULL(MAX(id), 0) FROM tr),
                            (SELECT IFNULL(MAX(id), 0) FROM temptrans))
     WHERE kode = 'ID';
    CALL nomor_berikut('ID', p_id);
  END WHILE;
END//

-- A new transaction number: the code, the year and month, a running number of that month,
-- for example PJ-2408-00017.
CREATE PROCEDURE notrans_baru(IN p_kdtrans VARCHAR(5), OUT p_notrans VARCHAR(50))
BEGIN
  DECLARE v_bulan VARCHAR(4) DEFAULT DATE_FORMAT(NOW(), '%y%m');
  DECLARE v_nomor BIGINT;
  REPEAT
    CALL nomor_berikut(CONCAT(p_kdtrans, v_bulan), v_nomor);
    SET p_notrans = CONCAT(p_kdtrans, '-', v_bulan, '-', IF(v_nomor > 99999, v_nomor, LPAD(v_nomor, 5, '0')));
  UNTIL NOT EXISTS (SELECT 1 FROM tr WHERE notrans = p_notrans)
    AND NOT EXISTS (SELECT 1 FROM temptrans WHERE notrans = p_notrans)
    AND NOT EXISTS (SELECT 1 FROM tiket WHERE notrans = p_notrans)
  END REPEAT;
END//

-- The header id of a ticket number: its working row, else the number as it was issued (a
-- settlement window may have rewritten the number of its working row).
CREATE FUNCTION tiket_id(p_notrans VARCHAR(50))
RETURNS BIGINT
READS SQL DATA
BEGIN
  DECLARE v_id BIGINT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT id INTO v_id FROM temptrans WHERE notrans = p_notrans;
  IF v_id IS NULL THEN
    SELECT t.id INTO v_id FROM tiket k INNER JOIN temptrans t ON t.id = k.id
     WHERE k.notrans = p_notrans;
  END IF;
  RETURN v_id;
END//

-- Loads the posted transaction P_ID into the working rows for workstation P_KDPC: the header
-- into temptrans, its lines into tempdet, tempkas or temppoin by its code.
CREATE PROCEDURE tiket_muat(IN p_id BIGINT, IN p_kdpc VARCHAR(10))
BEGIN
  DECLARE v_kd VARCHAR(5);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT kdtrans INTO v_kd FROM tr WHERE id = p_id;

  INSERT INTO temptrans (id, notrans, kdtrans, kdpc, nobukti, tipe, tanggal, idkontak, nama_kontak,
                         alamat_kirim, idpegawai, idpengirim, idlokasi, idlokasi2, qty, nilai, biaya,
                         diskon, nilaitotal, bayar, kredit, potongnota, pembayaran, saldo, tempo,
                         pembulatan, hpp, poin, pointempo, notasales, jharga, rek_kas, norek,
                         rek_kredit, keterangan, referensi, catatan, operator, pengirimantgl, termin,
                         tgldibukukan, oleh)
  SELECT t.id, t.notrans, t.kdtrans, t.kdpc, t.nobukti, t.tipe, t.tanggal, t.idkontak, t.nama_kontak,
         t.alamat_kirim, t.idpegawai, t.idpengirim, t.idlokasi, t.idlokasi2, t.qty, t.nilai, t.biaya,
         t.diskon, t.nilaitotal, IFNULL(b.bayar, 0),
         CASE WHEN t.kdtrans IN ('RB', 'RJ') THEN IFNULL(b.potong, 0)
              WHEN t.kdtrans IN ('HU', 'PI', 'OH', 'OP') THEN IFNULL(k.kredit, t.nilaitotal)
              ELSE IFNULL(k.kredit, 0) END,
         IF(t.kdtrans IN ('RB', 'RJ'), IFNULL(b.potong, 0), IFNULL(k.potongnota, 0)),
         IFNULL(k.pembayaran, 0), IFNULL(k.saldo, 0), k.tempo,
         t.pembulatan, t.hpp, t.poin, t.pointempo, t.notasales, t.jharga, t.rek_kas, t.rek_kas,
         k.rek_kredit, t.keterangan, t.referensi, t.catatan, t.operator, t.pengirimantgl, t.termin,
         t.tgldibukukan, p_kdpc
    FROM tr t
    LEFT JOIN trbayar b ON b.id = t.id
    LEFT JOIN trkredit k ON k.id = t.id
   WHERE t.id = p_id;

  IF v_kd IN ('KM', 'KK', 'HU', 'PI', 'PH', 'PP', 'OH', 'OP') THEN
    INSERT INTO tempkas (id, idtrans, referensi, refnotrans, refidtrans, rek, rekkas, perkiraan,
                         uraian, nilai, debit, kredit, tempo, tanggal, dibayar, tipe)
    SELECT k.id, k.idtrans, k.referensi, k.refnotrans, k.refidtrans, k.rek, k.rekkas, k.perkiraan,
           k.uraian, k.nilai, k.debit, k.kredit, k.tempo, r.tanggal, k.dibayar, k.tipe
      FROM kas k LEFT JOIN tr r ON r.id = k.refidtrans
     WHERE k.idtrans = p_id
     ORDER BY k.urut, k.id;
  ELSEIF v_kd = 'GP' THEN
    CALL poin_muat(p_id, p_id, NULL, NULL, TRUE);
  ELSE
    INSERT INTO tempdet (idtrans, id, idbarang, kode, tanggal, tipe, notrans, refnotrans, refid,
                         refidtrans, nama, merk, qty, idsatuan, satuan, harga, hpp, jumlah, diskon,
                         biaya, total, keterangan, proses, pesan, stok, mutasi, idlokasi, idlokasi2,
                         debit, hppbeli, poin, poin2, qtynota, isi, diskon2, potong_nota,
                         totalpotong, totalpoin, cek, rak, urut)
    SELECT d.idtrans, d.id, d.idbarang, d.kode, t.tanggal, d.tipe, t.notrans, d.refnotrans, d.refid,
           d.refidtrans, d.nama, d.merk, d.qty, d.idsatuan, d.satuan, d.harga, d.hpp, d.jumlah,
           d.diskon, d.biaya, d.total, d.keterangan, d.proses, d.pesan, d.stok, m.mutasi,
           t.idlokasi, t.idlokasi2, d.debit, d.hppbeli, p.poin, p.poin2, d.qtynota, d.isi, d.diskon2,
           d.potong_nota, d.totalpotong, d.total - IFNULL(p.poin, 0), d.cek, d.rak, d.urut
      FROM trd d
      INNER JOIN tr t ON t.id = d.idtrans
      LEFT JOIN trdmutasi m ON m.id = d.id
      LEFT JOIN trdpoin p ON p.id = d.id
     WHERE d.idtrans = p_id
     ORDER BY d.urut, d.id;
  END IF;
END//

-- Opens a ticket: a null or empty number issues a new ticket and creates its working header row;
-- the number of a posted transaction loads it into the working rows; a number the server does
-- not know gives an empty number.
CREATE PROCEDURE tiket_minta_isi(IN p_notrans VARCHAR(50), IN p_kdpc VARCHAR(10),
                             IN p_kdtrans VARCHAR(5), IN p_operator VARCHAR(50),
                             OUT p_hasil VARCHAR(50))
BEGIN
  DECLARE v_kd VARCHAR(5) DEFAULT UPPER(TRIM(p_kdtrans));
  DECLARE v_no VARCHAR(50) DEFAULT NULLIF(TRIM(p_notrans), '');
  DECLARE v_id BIGINT;
  DECLARE v_oleh VARCHAR(10);
  DECLARE v_kdada VARCHAR(5);
  DECLARE v_hasil VARCHAR(50) DEFAULT '';
  DECLARE v_pesan VARCHAR(300);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  IF v_no IS NULL THEN
    IF NOT EXISTS (SELECT 1 FROM datakode WHERE kode = v_kd) THEN
      SET v_pesan = CONCAT('Kode transaksi ', IFNULL(p_kdtrans, ''), ' tidak dikenal');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    CALL id_transaksi_baru(v_id);
    CALL notrans_baru(v_kd, v_hasil);
    INSERT INTO temptrans (id, notrans, kdtrans, kdpc, oleh, operator, tanggal)
      VALUES (v_id, v_hasil, v_kd, p_kdpc, p_kdpc, p_operator, NOW());
    INSERT INTO tiket (notrans, id, kdtrans, kdpc, operator) VALUES (v_hasil, v_id, v_kd, p_kdpc, p_operator);
  ELSE
    SELECT id, oleh, kdtrans INTO v_id, v_oleh, v_kdada FROM temptrans WHERE notrans = v_no;
    IF v_id IS NOT NULL THEN
      -- an open ticket belongs to the workstation that holds it
      IF NOT (v_oleh <=> p_kdpc) THEN
        SET v_pesan = CONCAT('Transaksi ', v_no, ' sedang dibuka di komputer ', IFNULL(v_oleh, '-'));
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
      END IF;
      IF v_kd = '' OR v_kdada = v_kd THEN
        SET v_hasil = v_no;
      END IF;
    ELSE
      -- the posted row locked first: two workstations opening it at once follow one another, and
      -- the second is told where it is open instead of failing on the first one's header
      SELECT id, kdtrans INTO v_id, v_kdada FROM tr WHERE notrans = v_no FOR UPDATE;
      IF v_id IS NOT NULL AND (v_kd = '' OR v_kdada = v_kd) THEN
        IF EXISTS (SELECT 1 FROM temptrans WHERE id = v_id) THEN
          SET v_pesan = CONCAT('Transaksi ', v_no, ' sedang dibuka di komputer ',
                               (SELECT IFNULL(oleh, '-') FROM temptrans WHERE id = v_id));
          SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
        END IF;
        CALL tiket_muat(v_id, p_kdpc);
        INSERT IGNORE INTO tiket (notrans, id, kdtrans, kdpc, operator)
          VALUES (v_no, v_id, v_kdada, p_kdpc, p_operator);
        SET v_hasil = v_no;
      END IF;
    END IF;
  END IF;
  SET p_hasil = v_hasil;
END//

-- Opening a ticket is all or nothing: a load that fails (a lock wait) leaves no header behind
-- that would tell others the ticket is open here. Inside a caller's transaction it is part of it.
-- Every new ticket draws from the same counter rows: on a cluster two workstations on two nodes
-- drawing at the same moment meet at commit, and the one that lost (a deadlock) draws again.
CREATE PROCEDURE tiket_minta(IN p_notrans VARCHAR(50), IN p_kdpc VARCHAR(10),
                             IN p_kdtrans VARCHAR(5), IN p_operator VARCHAR(50),
                             OUT p_hasil VARCHAR(50))
BEGIN
  DECLARE v_coba INT DEFAULT 0;
  DECLARE v_selesai BOOLEAN DEFAULT FALSE;
  IF @@in_transaction THEN
    CALL tiket_minta_isi(p_notrans, p_kdpc, p_kdtrans, p_operator, p_hasil);
  ELSE
    WHILE NOT v_selesai DO
      BEGIN
        DECLARE EXIT HANDLER FOR 1213
        BEGIN
          ROLLBACK;
          SET v_coba = v_coba + 1;
          IF v_coba >= 5 THEN
            RESIGNAL;
          END IF;
        END;
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          ROLLBACK;
          RESIGNAL;
        END;
        START TRANSACTION;
        CALL tiket_minta_isi(p_notrans, p_kdpc, p_kdtrans, p_operator, p_hasil);
        COMMIT;
        SET v_selesai = TRUE;
      END;
    END WHILE;
  END IF;
END//

-- The ticket procedures of the three kinds of windows: one row whose first column is the
-- number; the out parameter carries it as well.
CREATE PROCEDURE calltrans(IN notransx VARCHAR(50), IN kdpcx VARCHAR(10), IN kdtransx VARCHAR(5),
                           IN operatorx VARCHAR(50), OUT hasil VARCHAR(50))
BEGIN
  CALL tiket_minta(notransx, kdpcx, kdtransx, operatorx, hasil);
  SELECT hasil AS notrans;
END//

CREATE PROCEDURE callkas(IN notransx VARCHAR(50), IN kdpcx VARCHAR(10), IN kdtransx VARCHAR(5),
                         IN operatorx VARCHAR(50), OUT hasil VARCHAR(50))
BEGIN
  CALL tiket_minta(notransx, kdpcx, kdtransx, operatorx, hasil);
  SELECT hasil AS notrans;
END//

-- The points payment asks with two further arguments that it always leaves null.
CREATE PROCEDURE callpoin(IN notransx VARCHAR(50), IN kdpcx VARCHAR(10), IN kdtransx VARCHAR(5),
                          IN operatorx VARCHAR(50), IN idlokasix INT, IN idpegawaix INT,
                          OUT hasil VARCHAR(50))
BEGIN
  CALL tiket_minta(notransx, kdpcx, kdtransx, operatorx, hasil);
  SELECT hasil AS notrans;
END//

DELIMITER ;

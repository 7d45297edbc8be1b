-- Sales points: gathering a salesperson's unpaid points into the working point lines of a
-- points payment (GP), and posting the payment.
DELIMITER //

-- Fills temppoin of the header P_HEADER: one row per sale with points. P_TERBAYAR: the points
-- the payment P_GP paid (a posted payment opened again); otherwise the unpaid points (and those
-- of P_GP itself) of the salesperson and location (null or 0: all) whose points are due by the
-- payment's date.
CREATE PROCEDURE poin_muat(IN p_header BIGINT, IN p_gp BIGINT, IN p_idlokasi INT, IN p_idpegawai INT,
                           IN p_terbayar BOOLEAN)
BEGIN
  DECLARE v_tanggal DATETIME;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT IFNULL(tanggal, NOW()) INTO v_tanggal FROM temptrans WHERE id = p_header;
  DELETE FROM temppoin WHERE idtrans = p_header;
  INSERT INTO temppoin (id, idtrans, refidtrans, notrans, tanggal, idlokasi, lokasi, idpegawai, pegawai,
                        idkontak, kontak, keterangan, nilaitotal, bayar, kredit, potongnota, terbayar,
                        saldo, tempo, poin)
  SELECT t.id, p_header, t.id, t.notrans, t.tanggal, p.idlokasi, MIN(l.kode), p.idpegawai, MIN(s.nama),
         t.idkontak, MIN(k.nama), MIN(t.keterangan), MIN(t.nilaitotal), MIN(IFNULL(b.bayar, 0)),
         MIN(IFNULL(kr.kredit, 0)), MIN(IFNULL(kr.potongnota, 0)), MIN(IFNULL(kr.pembayaran, 0)),
         MIN(IFNULL(kr.saldo, 0)), MIN(kr.tempo), SUM(p.poin)
    FROM trdpoin p
    INNER JOIN tr t ON t.id = p.idtr
    LEFT JOIN lokasi l ON l.id = p.idlokasi
    LEFT JOIN ktk s ON s.id = p.idpegawai
    LEFT JOIN ktk k ON k.id = t.idkontak
    LEFT JOIN trbayar b ON b.id = t.id
    LEFT JOIN trkredit kr ON kr.id = t.id
   WHERE IF(p_terbayar, p.idbayar = p_gp,
            (p.idbayar IS NULL OR p.idbayar = p_gp)
            AND (IFNULL(p_idpegawai, 0) = 0 OR p.idpegawai = p_idpegawai)
            AND (IFNULL(p_idlokasi, 0) = 0 OR p.idlokasi = p_idlokasi)
            AND (t.pointempo IS NULL OR t.pointempo <= v_tanggal))
   GROUP BY t.id, t.notrans, t.tanggal, t.idkontak, p.idpegawai, p.idlokasi
   ORDER BY t.tanggal, t.id;
END//

-- The points payment window's calculation: the unpaid points of the salesperson at the location.
CREATE PROCEDURE callpoind(IN p_notrans VARCHAR(50), IN p_idlokasi VARCHAR(20), IN p_idpegawai VARCHAR(20))
BEGIN
  DECLARE v_id BIGINT DEFAULT tiket_id(p_notrans);
  DECLARE v_pesan VARCHAR(300);
  IF v_id IS NULL THEN
    SET v_pesan = CONCAT('Tiket ', IFNULL(p_notrans, ''), ' tidak ditemukan');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  CALL poin_muat(v_id, v_id, CAST(NULLIF(TRIM(p_idlokasi), '') AS SIGNED),
                 CAST(NULLIF(TRIM(p_idpegawai), '') AS SIGNED), FALSE);
END//

CREATE PROCEDURE posting_poin(IN p_id BIGINT)
BEGIN
  DECLARE v_notrans VARCHAR(50);
  DECLARE v_tanggal, v_tgldibukukan DATETIME;
  DECLARE v_idkontak INT;
  DECLARE v_kas, v_rek, v_rekbulat VARCHAR(20);
  DECLARE v_ket VARCHAR(100);
  DECLARE v_uraian VARCHAR(255);
  DECLARE v_pesan VARCHAR(300);
  DECLARE v_poin, v_biaya, v_diskon, v_s, v_bulat, v_total DECIMAL(18,2) DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT notrans, IFNULL(tanggal, NOW()), tgldibukukan, idkontak, NULLIF(TRIM(rek_kas), ''),
         IFNULL(biaya, 0), IFNULL(diskon, 0)
    INTO v_notrans, v_tanggal, v_tgldibukukan, v_idkontak, v_kas, v_biaya, v_diskon
    FROM temptrans WHERE id = p_id FOR UPDATE;
  SELECT keterangan, rek, COALESCE(rek_pembulatan, rek) INTO v_ket, v_rek, v_rekbulat FROM datakode WHERE kode = 'GP';
  CALL periode_cek(v_tanggal, v_notrans);
  CALL tanggal_cek(v_tanggal, v_notrans);
  CALL nomor_cek(p_id, v_notrans);
  SET v_uraian = jurnal_uraian(v_ket, 'GP', v_notrans, v_idkontak);
  CALL posting_siapkan();
  IF EXISTS (SELECT 1 FROM tr WHERE id = p_id) THEN
    CALL tr_balik(p_id, TRUE);
  END IF;

  -- the points of the sales in the working point lines, unless another payment paid them
  UPDATE trdpoin p
    INNER JOIN temppoin w ON w.idtrans = p_id AND w.refidtrans = p.idtr
                         AND (w.idpegawai IS NULL OR w.idpegawai = p.idpegawai)
                         AND (w.idlokasi IS NULL OR w.idlokasi = p.idlokasi)
     SET p.idbayar = p_id
   WHERE p.idbayar IS NULL;
  SELECT IFNULL(SUM(poin), 0) INTO v_poin FROM trdpoin WHERE idbayar = p_id;
  SET v_s = v_poin + v_biaya - v_diskon;
  SET v_bulat = roundtostep(v_s, 100) - v_s;
  SET v_total = v_s + v_bulat;
  IF v_total < 0 THEN
    SET v_pesan = CONCAT('Nilai pembayaran poin ', v_notrans, ' tidak boleh negatif');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_total = 0 AND v_poin = 0 THEN
    SET v_pesan = CONCAT('Tidak ada poin yang dibayar pada ', v_notrans);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_total <> 0 AND (v_kas IS NULL OR NOT EXISTS (SELECT 1 FROM rekening WHERE kode = v_kas)) THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong';
  END IF;

  SET v_tgldibukukan = IFNULL(v_tgldibukukan, NOW());
  INSERT INTO tr (id, notrans, kdtrans, kdpc, nobukti, tipe, tanggal, idkontak, nama_kontak, idpegawai,
                  idlokasi, nilai, biaya, diskon, nilaitotal, pembulatan, poin, notasales, rek_kas,
                  keterangan, referensi, catatan, operator, tgldibukukan)
  SELECT p_id, v_notrans, 'GP', h.kdpc, h.nobukti, h.tipe, v_tanggal, h.idkontak, h.nama_kontak, h.idpegawai,
         h.idlokasi, v_poin, v_biaya, v_diskon, v_total, v_bulat, v_poin, h.notasales, v_kas, h.keterangan,
         h.referensi, h.catatan, h.operator, v_tgldibukukan
    FROM temptrans h WHERE h.id = p_id
  ON DUPLICATE KEY UPDATE
    notrans = VALUES(notrans), kdpc = VALUES(kdpc), nobukti = VALUES(nobukti), tipe = VALUES(tipe),
    tanggal = VALUES(tanggal), idkontak = VALUES(idkontak), nama_kontak = VALUES(nama_kontak),
    idpegawai = VALUES(idpegawai), idlokasi = VALUES(idlokasi), nilai = VALUES(nilai),
    biaya = VALUES(biaya), diskon = VALUES(diskon), nilaitotal = VALUES(nilaitotal),
    pembulatan = VALUES(pembulatan), poin = VALUES(poin), notasales = VALUES(notasales),
    rek_kas = VALUES(rek_kas), keterangan = VALUES(keterangan), referensi = VALUES(referensi),
    catatan = VALUES(catatan), operator = VALUES(operator), tgldibukukan = VALUES(tgldibukukan);
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong) VALUES (p_id, v_kas, v_total, v_total, 0);
  INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES
    (v_rek, v_uraian, v_s, 0), (v_rekbulat, v_uraian, v_bulat, 0), (v_kas, v_uraian, 0, v_total);
  DELETE FROM tk_jurnal WHERE debit = 0 AND kredit = 0;
  CALL jurnal_tulis(p_id, v_notrans);

  UPDATE temptrans
     SET tanggal = v_tanggal, nilai = v_poin, pembulatan = v_bulat, nilaitotal = v_total, bayar = v_total,
         poin = v_poin, tgldibukukan = v_tgldibukukan
   WHERE id = p_id;
  CALL poin_muat(p_id, p_id, NULL, NULL, TRUE);
END//

-- Posts a points payment.
CREATE PROCEDURE postpoin(IN p_notrans VARCHAR(50))
BEGIN
  CALL posting_jalan(p_notrans, 'POIN');
END//

DELIMITER ;

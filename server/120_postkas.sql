-- Posting of cash and credit vouchers: cash in and out (KM, KK), direct payables and
-- receivables (HU, PI), their settlement (PH, PP) and opening balances (OH, OP).
DELIMITER //

CREATE PROCEDURE posting_kas(IN p_id BIGINT)
BEGIN
  DECLARE v_kd VARCHAR(5);
  DECLARE v_notrans VARCHAR(50);
  DECLARE v_tanggal, v_tempo, v_tgldibukukan, v_tempomin DATETIME;
  DECLARE v_idkontak, v_idpegawai INT;
  DECLARE v_kas, v_norek, v_rekk, v_lawan, v_rek, v_rekkredit VARCHAR(20);
  DECLARE v_ket VARCHAR(100);
  DECLARE v_uraian VARCHAR(255);
  DECLARE v_pesan VARCHAR(500);
  DECLARE v_jumlah, v_lunas, v_bayar DECIMAL(18,2) DEFAULT 0;
  DECLARE v_klas INT;
  DECLARE v_n INT DEFAULT 0;
  DECLARE v_x VARCHAR(100);
  DECLARE v_masuk BOOLEAN;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT kdtrans, notrans, IFNULL(tanggal, NOW()), tempo, tgldibukukan, idkontak,
         -- the credit window keeps its admin's id in PEGAWAI
         COALESCE(idpegawai, IF(pegawai REGEXP '^[0-9]+$', CAST(pegawai AS UNSIGNED), NULL)),
         NULLIF(TRIM(rek_kas), ''), NULLIF(TRIM(norek), ''), NULLIF(TRIM(rek_kredit), ''),
         COALESCE(kredit, nilaitotal, nilai, 0)
    INTO v_kd, v_notrans, v_tanggal, v_tempo, v_tgldibukukan, v_idkontak, v_idpegawai, v_kas, v_norek, v_rekk, v_jumlah
    FROM temptrans WHERE id = p_id FOR UPDATE;
  SELECT keterangan, rek, rekkredit INTO v_ket, v_rek, v_rekkredit FROM datakode WHERE kode = v_kd;
  CALL periode_cek(v_tanggal, v_notrans);
  CALL tanggal_cek(v_tanggal, v_notrans);
  CALL nomor_cek(p_id, v_notrans);
  -- a cash voucher without a contact is booked on the general contact
  IF v_kd IN ('KM', 'KK') AND v_idkontak IS NULL THEN
    SET v_idkontak = CAST(konfig('KONTAK_UMUM') AS UNSIGNED);
  END IF;
  IF v_kd NOT IN ('KM', 'KK') AND NOT EXISTS (SELECT 1 FROM ktk WHERE id = v_idkontak) THEN
    SET v_pesan = CONCAT('Kontak transaksi ', v_notrans, ' belum ditentukan');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  SET v_uraian = jurnal_uraian(v_ket, v_kd, v_notrans, v_idkontak);

  CALL posting_siapkan();
  IF EXISTS (SELECT 1 FROM tr WHERE id = p_id) THEN
    CALL tr_balik(p_id, TRUE);
  END IF;
  SET v_kas = COALESCE(v_kas, v_norek);

  IF v_kd IN ('KM', 'KK') THEN
    SET v_masuk = v_kd = 'KM';
    IF v_kas IS NULL OR NOT EXISTS (SELECT 1 FROM rekening WHERE kode = v_kas) THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong';
    END IF;
    SELECT CONCAT(IFNULL(t.rek, '(kosong)'), ' baris ', t.id) INTO v_x
      FROM tempkas t LEFT JOIN rekening r ON r.kode = t.rek
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0 AND r.kode IS NULL LIMIT 1;
    IF v_x IS NOT NULL THEN
      SET v_pesan = CONCAT('Akun Rek. Perkiraan ', v_x, ' tidak dikenal');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT IFNULL(SUM(nilai), 0), COUNT(*) INTO v_jumlah, v_n FROM tempkas WHERE idtrans = p_id AND IFNULL(nilai, 0) <> 0;
    IF v_n = 0 THEN
      SET v_pesan = CONCAT('Transaksi ', v_notrans, ' tidak memiliki nilai');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    CALL kas_baris_cek(p_id);
    INSERT INTO kas (id, idtrans, urut, referensi, rek, rekkas, perkiraan, uraian, nilai, debit, kredit,
                     refidtrans, refnotrans, tempo, dibayar, tipe)
    SELECT t.id, p_id, ROW_NUMBER() OVER (ORDER BY t.id), t.referensi, t.rek, v_kas, r.akun,
           IFNULL(NULLIF(TRIM(t.uraian), ''), r.akun), t.nilai,
           IF(v_masuk, GREATEST(t.nilai, 0), GREATEST(-t.nilai, 0)),
           IF(v_masuk, GREATEST(-t.nilai, 0), GREATEST(t.nilai, 0)),
           NULL, t.refnotrans, t.tempo, IFNULL(t.dibayar, 1), IFNULL(t.tipe, 'KAS')
      FROM tempkas t INNER JOIN rekening r ON r.kode = t.rek
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rek, uraian, IF(v_masuk, 0, nilai), IF(v_masuk, nilai, 0) FROM kas WHERE idtrans = p_id;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      VALUES (v_kas, v_uraian, IF(v_masuk, v_jumlah, 0), IF(v_masuk, 0, v_jumlah));
    SET v_bayar = v_jumlah;

  ELSEIF v_kd IN ('HU', 'PI') THEN
    SET v_klas = IF(v_kd = 'HU', 2, 1);
    SET v_rekk = COALESCE(v_rekk, v_rekkredit);
    IF NOT EXISTS (SELECT 1 FROM v_rekening WHERE kode = v_rekk AND noklasifikasi = v_klas) THEN
      SET v_pesan = CONCAT('Akun kredit ', IFNULL(v_rekk, '(kosong)'), ' bukan akun ',
                           IF(v_kd = 'HU', 'hutang', 'piutang'));
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF v_jumlah <= 0 THEN
      SET v_pesan = CONCAT('Nilai kredit transaksi ', v_notrans, ' harus lebih dari 0');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF v_tempo IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong';
    END IF;
    -- the money went through a cash account, else the amount is an adjustment
    SET v_lawan = COALESCE(v_kas, konfig('REKPENYESUAIANHP'), v_rek);
    CALL kredit_tulis(p_id, v_notrans, v_rekk, v_jumlah, v_tempo, v_lunas);
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES
      (IF(v_kd = 'HU', v_lawan, v_rekk), v_uraian, v_jumlah, 0),
      (IF(v_kd = 'HU', v_rekk, v_lawan), v_uraian, 0, v_jumlah);
    SET v_bayar = IF(v_kas IS NULL, 0, v_jumlah);

  ELSEIF v_kd IN ('PP', 'PH') THEN
    SET v_klas = IF(v_kd = 'PH', 2, 1);
    SELECT t.id INTO v_x FROM tempkas t
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0
       AND (t.refidtrans IS NULL OR NOT EXISTS (SELECT 1 FROM trkredit k WHERE k.id = t.refidtrans))
     LIMIT 1;
    IF v_x IS NOT NULL THEN
      SET v_pesan = CONCAT('Baris pelunasan ', v_x, ' tidak menunjuk transaksi kredit');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT COUNT(*) INTO v_n
      FROM (SELECT DISTINCT refidtrans FROM tempkas WHERE idtrans = p_id AND IFNULL(nilai, 0) <> 0) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       FOR UPDATE;
    SELECT t0.notrans INTO v_x
      FROM tempkas t INNER JOIN tr t0 ON t0.id = t.refidtrans
      INNER JOIN trkredit k ON k.id = t0.id
      LEFT JOIN v_rekening r ON r.kode = k.rek_kredit
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0
       AND (NOT (t0.idkontak <=> v_idkontak) OR NOT (r.noklasifikasi <=> v_klas) OR t0.kdtrans IN ('RB', 'RJ'))
     LIMIT 1;
    IF v_x IS NOT NULL THEN
      SET v_pesan = CONCAT('Nota ', v_x, ' bukan ', IF(v_kd = 'PH', 'hutang', 'piutang'), ' kontak ini');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF EXISTS (SELECT 1 FROM tempkas WHERE idtrans = p_id AND nilai < 0) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nilai pelunasan tidak boleh negatif';
    END IF;
    SELECT CONCAT(IFNULL(COALESCE(NULLIF(TRIM(t.rekkas), ''), v_kas), '(kosong)'), ' baris ', t.id) INTO v_x
      FROM tempkas t LEFT JOIN rekening r ON r.kode = COALESCE(NULLIF(TRIM(t.rekkas), ''), v_kas)
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0 AND r.kode IS NULL LIMIT 1;
    IF v_x IS NOT NULL THEN
      SET v_pesan = CONCAT('Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong: ', v_x);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT CONCAT('Pelunasan nota ', t0.notrans, ' melebihi sisanya: sisa ', angka(k.saldo), ', dibayar ', angka(x.v))
      INTO v_pesan
      FROM (SELECT refidtrans, SUM(nilai) v FROM tempkas WHERE idtrans = p_id AND IFNULL(nilai, 0) <> 0
             GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans STRAIGHT_JOIN tr t0 ON t0.id = k.id
     WHERE x.v > k.saldo LIMIT 1;
    IF v_pesan IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    CALL kas_baris_cek(p_id);
    INSERT INTO kas (id, idtrans, urut, referensi, rek, rekkas, perkiraan, uraian, nilai, debit, kredit,
                     refidtrans, refnotrans, tempo, dibayar, tipe)
    SELECT t.id, p_id, ROW_NUMBER() OVER (ORDER BY t.id), t.referensi, k.rek_kredit,
           COALESCE(NULLIF(TRIM(t.rekkas), ''), v_kas), r.akun,
           IFNULL(NULLIF(TRIM(t.uraian), ''), CONCAT(v_ket, ': ', t0.notrans)), t.nilai,
           IF(v_kd = 'PP', t.nilai, 0), IF(v_kd = 'PH', t.nilai, 0),
           t0.id, t0.notrans, k.tempo, IFNULL(t.dibayar, 1), IFNULL(t.tipe, 'KREDIT')
      FROM tempkas t INNER JOIN tr t0 ON t0.id = t.refidtrans INNER JOIN trkredit k ON k.id = t0.id
      LEFT JOIN rekening r ON r.kode = k.rek_kredit
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0;
    UPDATE (SELECT refidtrans, SUM(nilai) v FROM kas WHERE idtrans = p_id GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       SET k.pembayaran = k.pembayaran + x.v, k.saldo = k.saldo - x.v;
    SELECT IFNULL(SUM(nilai), 0) INTO v_jumlah FROM kas WHERE idtrans = p_id;
    IF v_jumlah = 0 THEN
      SET v_pesan = CONCAT('Transaksi ', v_notrans, ' tidak memiliki nilai');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekkas, v_uraian, IF(v_kd = 'PP', nilai, 0), IF(v_kd = 'PH', nilai, 0) FROM kas WHERE idtrans = p_id;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rek, v_uraian, IF(v_kd = 'PH', nilai, 0), IF(v_kd = 'PP', nilai, 0) FROM kas WHERE idtrans = p_id;
    SET v_bayar = v_jumlah;

  ELSE
    -- opening balances: the voucher is itself the payable or receivable, against the adjustment account
    SET v_klas = IF(v_kd = 'OH', 2, 1);
    SELECT COUNT(DISTINCT COALESCE(NULLIF(TRIM(rek), ''), v_rekk, v_rekkredit)), IFNULL(SUM(nilai), 0),
           MIN(COALESCE(NULLIF(TRIM(rek), ''), v_rekk, v_rekkredit)), MIN(tempo)
      INTO v_n, v_jumlah, v_x, v_tempomin
      FROM tempkas WHERE idtrans = p_id AND IFNULL(nilai, 0) <> 0;
    SET v_tempo = COALESCE(v_tempo, v_tempomin, v_tanggal);
    IF v_n = 0 OR v_jumlah <= 0 THEN
      SET v_pesan = CONCAT('Saldo awal ', v_notrans, ' harus lebih dari 0');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF v_n > 1 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Saldo awal: semua baris harus memakai akun kredit yang sama';
    END IF;
    SET v_rekk = v_x;
    IF NOT EXISTS (SELECT 1 FROM v_rekening WHERE kode = v_rekk AND noklasifikasi = v_klas) THEN
      SET v_pesan = CONCAT('Akun kredit ', IFNULL(v_rekk, '(kosong)'), ' bukan akun ', IF(v_kd = 'OH', 'hutang', 'piutang'));
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF EXISTS (SELECT 1 FROM tempkas WHERE idtrans = p_id AND nilai < 0) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nilai saldo awal tidak boleh negatif';
    END IF;
    SET v_lawan = COALESCE(konfig('REKPENYESUAIANHP'), v_rek);
    CALL kas_baris_cek(p_id);
    INSERT INTO kas (id, idtrans, urut, referensi, rek, rekkas, perkiraan, uraian, nilai, debit, kredit,
                     refidtrans, refnotrans, tempo, dibayar, tipe)
    SELECT t.id, p_id, ROW_NUMBER() OVER (ORDER BY t.id), t.referensi, v_rekk,
           COALESCE(NULLIF(TRIM(t.rekkas), ''), v_lawan), r.akun,
           IFNULL(NULLIF(TRIM(t.uraian), ''), r.akun), t.nilai,
           IF(v_kd = 'OH', t.nilai, 0), IF(v_kd = 'OP', t.nilai, 0),
           NULL, t.refnotrans, IFNULL(t.tempo, v_tempo), IFNULL(t.dibayar, 1), IFNULL(t.tipe, 'KREDIT')
      FROM tempkas t LEFT JOIN rekening r ON r.kode = v_rekk
     WHERE t.idtrans = p_id AND IFNULL(t.nilai, 0) <> 0;
    CALL kredit_tulis(p_id, v_notrans, v_rekk, v_jumlah, v_tempo, v_lunas);
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekkas, v_uraian, IF(v_kd = 'OH', nilai, 0), IF(v_kd = 'OP', nilai, 0) FROM kas WHERE idtrans = p_id;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      VALUES (v_rekk, v_uraian, IF(v_kd = 'OP', v_jumlah, 0), IF(v_kd = 'OH', v_jumlah, 0));
    SET v_bayar = 0, v_kas = NULL;
  END IF;

  SET v_tgldibukukan = IFNULL(v_tgldibukukan, NOW());
  INSERT INTO tr (id, notrans, kdtrans, kdpc, nobukti, tipe, tanggal, idkontak, nama_kontak, alamat_kirim,
                  idpegawai, idpengirim, idlokasi, qty, nilai, biaya, diskon, nilaitotal, rek_kas, keterangan,
                  referensi, catatan, operator, termin, tgldibukukan)
  SELECT p_id, v_notrans, v_kd, h.kdpc, h.nobukti, h.tipe, v_tanggal, v_idkontak, h.nama_kontak,
         h.alamat_kirim, IF(EXISTS (SELECT 1 FROM ktk WHERE id = v_idpegawai), v_idpegawai, NULL), h.idpengirim, h.idlokasi, NULL, v_jumlah, 0, 0, v_jumlah, v_kas,
         h.keterangan, h.referensi, h.catatan, h.operator, h.termin, v_tgldibukukan
    FROM temptrans h WHERE h.id = p_id
  ON DUPLICATE KEY UPDATE
    notrans = VALUES(notrans), kdtrans = VALUES(kdtrans), kdpc = VALUES(kdpc), nobukti = VALUES(nobukti),
    tipe = VALUES(tipe), tanggal = VALUES(tanggal), idkontak = VALUES(idkontak),
    nama_kontak = VALUES(nama_kontak), alamat_kirim = VALUES(alamat_kirim), idpegawai = VALUES(idpegawai),
    idpengirim = VALUES(idpengirim), idlokasi = VALUES(idlokasi), nilai = VALUES(nilai),
    nilaitotal = VALUES(nilaitotal), rek_kas = VALUES(rek_kas), keterangan = VALUES(keterangan),
    referensi = VALUES(referensi), catatan = VALUES(catatan), operator = VALUES(operator),
    termin = VALUES(termin), tgldibukukan = VALUES(tgldibukukan);
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong) VALUES (p_id, v_kas, v_jumlah, v_bayar, 0);

  DELETE FROM tk_jurnal WHERE debit = 0 AND kredit = 0;
  CALL jurnal_tulis(p_id, v_notrans);

  UPDATE temptrans
     SET tanggal = v_tanggal, idkontak = v_idkontak, nilai = v_jumlah, nilaitotal = v_jumlah,
         bayar = v_bayar, tgldibukukan = v_tgldibukukan,
         kredit = IF(v_kd IN ('HU', 'PI', 'OH', 'OP'), v_jumlah, kredit),
         rek_kredit = IF(v_kd IN ('HU', 'PI', 'OH', 'OP'), v_rekk, rek_kredit),
         tempo = IF(v_kd IN ('HU', 'PI', 'OH', 'OP'), v_tempo, tempo)
   WHERE id = p_id;
  UPDATE tempkas t INNER JOIN kas k ON k.id = t.id AND k.idtrans = p_id
     SET t.rek = k.rek, t.rekkas = k.rekkas, t.perkiraan = k.perkiraan, t.uraian = k.uraian,
         t.debit = k.debit, t.kredit = k.kredit, t.refnotrans = k.refnotrans;
END//

-- Line keys of cash lines are numbered on the workstations; two may take the same key.
CREATE PROCEDURE kas_baris_cek(IN p_id BIGINT)
BEGIN
  DECLARE v_x VARCHAR(100);
  DECLARE v_pesan VARCHAR(300);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT CONCAT(k.id, ' (', t0.notrans, ')') INTO v_x
    FROM tempkas t INNER JOIN kas k ON k.id = t.id INNER JOIN tr t0 ON t0.id = k.idtrans
   WHERE t.idtrans = p_id AND k.idtrans <> p_id LIMIT 1;
  IF v_x IS NOT NULL THEN
    SET v_pesan = CONCAT('Nomor baris kas ', v_x, ' sudah dipakai transaksi lain; hapus baris itu dan isi kembali');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END//

-- Posts a cash or credit voucher.
CREATE PROCEDURE postkas(IN p_notrans VARCHAR(50))
BEGIN
  CALL posting_jalan(p_notrans, 'KAS');
END//

DELIMITER ;

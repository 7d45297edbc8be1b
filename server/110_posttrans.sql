-- Posting of goods transactions: purchases (PB), sales (PJ), purchase and sales returns (RB, RJ),
-- transfers between locations (PL) and stock opname (OS). The rules are written down in
-- server/README.md.
DELIMITER //

CREATE PROCEDURE posting_barang(IN p_id BIGINT)
BEGIN
  DECLARE v_kd VARCHAR(5);
  DECLARE v_notrans VARCHAR(50);
  DECLARE v_tanggal, v_tempo, v_tgldibukukan DATETIME;
  DECLARE v_idkontak, v_idpegawai, v_idlokasi, v_idlokasi2 INT;
  DECLARE v_reklkas, v_rekkredit_h VARCHAR(20);
  DECLARE v_diskon, v_biaya, v_bayar, v_nilai, v_nilaitotal, v_kredit, v_potong, v_lunas,
          v_kembali, v_hpp, v_poin, v_diskonbaris, v_jumlah, v_sisa DECIMAL(18,2) DEFAULT 0;
  DECLARE v_qty DECIMAL(20,4) DEFAULT 0;
  DECLARE v_rek, v_rekkredit, v_rekdiskon, v_rekbiaya, v_rekhpp VARCHAR(20);
  DECLARE v_ket VARCHAR(100);
  DECLARE v_uraian VARCHAR(255);
  DECLARE v_pesan VARCHAR(500);
  DECLARE v_baris VARCHAR(100);
  DECLARE v_asal VARCHAR(5);
  DECLARE v_n INT DEFAULT 0;
  DECLARE v_ada BOOLEAN DEFAULT FALSE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT kdtrans, notrans, IFNULL(tanggal, NOW()), tempo, tgldibukukan, idkontak, idpegawai,
         idlokasi, idlokasi2, IFNULL(diskon, 0), IFNULL(biaya, 0), IFNULL(bayar, 0),
         NULLIF(TRIM(rek_kas), ''), NULLIF(TRIM(rek_kredit), '')
    INTO v_kd, v_notrans, v_tanggal, v_tempo, v_tgldibukukan, v_idkontak, v_idpegawai,
         v_idlokasi, v_idlokasi2, v_diskon, v_biaya, v_bayar, v_reklkas, v_rekkredit_h
    FROM temptrans WHERE id = p_id FOR UPDATE;
  SELECT keterangan, rek, rekkredit, rekdiskon, rekbiaya, rekhpp
    INTO v_ket, v_rek, v_rekkredit, v_rekdiskon, v_rekbiaya, v_rekhpp
    FROM datakode WHERE kode = v_kd;
  IF v_kd IN ('PB', 'PJ') AND v_rekkredit_h IS NOT NULL THEN
    SET v_rekkredit = v_rekkredit_h;
  END IF;
  SET v_uraian = jurnal_uraian(v_ket, v_kd, v_notrans, v_idkontak);

  CALL periode_cek(v_tanggal, v_notrans);
  IF v_idlokasi IS NULL OR NOT EXISTS (SELECT 1 FROM lokasi WHERE id = v_idlokasi) THEN
    SET v_pesan = CONCAT('Lokasi barang belum ditentukan (transaksi ', v_notrans, ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_kd = 'PL' AND (v_idlokasi2 IS NULL OR v_idlokasi2 = v_idlokasi
                      OR NOT EXISTS (SELECT 1 FROM lokasi WHERE id = v_idlokasi2)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Lokasi tujuan harus diisi dan berbeda dari lokasi asal';
  END IF;
  IF v_kd IN ('PB', 'PJ', 'RB', 'RJ') AND NOT EXISTS (SELECT 1 FROM ktk WHERE id = v_idkontak) THEN
    SET v_pesan = CONCAT('Kontak transaksi ', v_notrans, ' belum ditentukan');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  CALL nomor_cek(p_id, v_notrans);
  CALL tanggal_cek(v_tanggal, v_notrans);
  IF v_diskon < 0 THEN
    SET v_pesan = CONCAT('Diskon transaksi ', v_notrans, ' tidak boleh negatif');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_biaya < 0 THEN
    SET v_pesan = CONCAT('Biaya transaksi ', v_notrans, ' tidak boleh negatif');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  -- lines the books cannot take as they stand: a quantity without its count on the invoice, a
  -- price or an item; a unit holding nothing or less; a location other than the ticket's; an
  -- amount beyond what the books can hold
  SELECT CONCAT(CASE x.masalah
                  WHEN 1 THEN 'Qty nota belum diisi: barang '
                  WHEN 2 THEN 'Barang belum diisi pada baris '
                  WHEN 3 THEN 'Isi satuan harus lebih dari 0: barang '
                  WHEN 4 THEN 'Harga belum diisi: barang '
                  WHEN 5 THEN 'Lokasi baris berbeda dari lokasi transaksi: barang '
                  ELSE 'Nilai terlalu besar: barang ' END,
                x.nama, ' (transaksi ', v_notrans, ')')
    INTO v_pesan
    FROM (SELECT d.urut, d.id, IFNULL(b.kode, IFNULL(d.kode, d.id)) nama,
                 CASE
                   WHEN d.qtynota IS NULL AND IFNULL(d.qty, 0) <> 0 AND v_kd <> 'OS' THEN 1
                   WHEN d.idbarang IS NULL AND (IFNULL(d.qtynota, 0) <> 0 OR IFNULL(d.qty, 0) <> 0) THEN 2
                   WHEN d.idbarang IS NOT NULL AND d.isi <= 0 THEN 3
                   WHEN d.harga IS NULL AND IFNULL(d.qtynota, 0) <> 0 AND v_kd IN ('PB', 'PJ', 'RB', 'RJ') THEN 4
                   WHEN d.idlokasi <> v_idlokasi THEN 5
                   WHEN ABS(IFNULL(d.qtynota, 0) * IF(IFNULL(d.isi, 0) = 0, 1, d.isi)) >= 1e15
                     OR ABS(IFNULL(d.proses, 0) * IF(IFNULL(d.isi, 0) = 0, 1, d.isi)) >= 1e15
                     OR ABS(IFNULL(d.qtynota, 0) * IFNULL(d.harga, 0)) >= 1e15 THEN 6
                   ELSE 0 END masalah
            FROM tempdet d LEFT JOIN brg b ON b.id = d.idbarang
           WHERE d.idtrans = p_id) x
   WHERE x.masalah <> 0
   ORDER BY x.urut, x.id
   LIMIT 1;
  IF v_pesan IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  -- the lines, with the accounts of their item group
  CALL posting_siapkan();
  INSERT INTO tk_baris (id, urut, idbarang, kode, nama, merk, rak, tipe, qtynota, isi, idsatuan, satuan,
                        harga, diskon2, diskon, biaya, proses, pesan, stok, refid, refidtrans,
                        refnotrans, potong_nota, poin2, poin, keterangan, cek, hppbeli, debit,
                        rekpersediaan, rekhpp, rekjual, rekopname)
  SELECT d.id, d.urut, d.idbarang, IFNULL(b.kode, d.kode), IFNULL(d.nama, b.nama), IFNULL(d.merk, b.merk),
         IFNULL(d.rak, b.rak), IFNULL(d.tipe, 'DETAIL'), IFNULL(d.qtynota, 0),
         IF(IFNULL(d.isi, 0) = 0, 1, d.isi), d.idsatuan, IFNULL(d.satuan, s.satuan),
         IFNULL(d.harga, 0), d.diskon2, IFNULL(d.diskon, 0), d.biaya, d.proses, d.pesan, d.stok,
         NULLIF(TRIM(d.refid), ''), d.refidtrans, d.refnotrans, IF(IFNULL(d.potong_nota, 0) = 1, 1, 0),
         d.poin2, IFNULL(d.poin, 0), d.keterangan, d.cek, d.hppbeli, d.debit,
         COALESCE(g.rek, konfig('REKPERSEDIAAN'), '140.01'), COALESCE(g.rekhpp, v_rekhpp, '510.01'),
         COALESCE(g.rekjual, IF(v_kd = 'PJ', v_rek, NULL), '410.01'), COALESCE(g.rekopname, v_rek, '330.03')
    FROM tempdet d
    LEFT JOIN brg b ON b.id = d.idbarang
    LEFT JOIN brggolongan g ON g.id = b.idgol
    LEFT JOIN satuan s ON s.id = d.idsatuan
   WHERE d.idtrans = p_id;

  SELECT id INTO v_baris FROM tk_baris
   WHERE (idbarang IS NULL OR idbarang NOT IN (SELECT id FROM brg))
     AND (qtynota <> 0 OR IFNULL(proses, 0) <> 0) LIMIT 1;
  IF v_baris IS NOT NULL THEN
    SET v_pesan = CONCAT('Barang baris ', v_baris, ' tidak dikenal (transaksi ', v_notrans, ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  DELETE FROM tk_baris WHERE idbarang IS NULL OR idbarang NOT IN (SELECT id FROM brg);
  IF NOT EXISTS (SELECT 1 FROM tk_baris) THEN
    SET v_pesan = CONCAT('Transaksi ', v_notrans, ' tidak memiliki baris barang');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  SELECT kode INTO v_baris FROM tk_baris
   WHERE (v_kd <> 'OS' AND qtynota < 0) OR (v_kd = 'OS' AND IFNULL(proses, 0) < 0) LIMIT 1;
  IF v_baris IS NOT NULL THEN
    SET v_pesan = CONCAT('Qty barang ', v_baris, ' tidak boleh negatif (transaksi ', v_notrans, ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  -- line values: quantity in base units, amount, discount from its chained text, total, points
  UPDATE tk_baris SET qty = qtynota * isi, jumlah = ROUND(qtynota * harga, 2);
  UPDATE tk_baris SET diskon = ROUND(nilaimultidiskon(jumlah, diskon2), 2);
  UPDATE tk_baris SET total = jumlah - diskon;
  IF v_kd IN ('PB', 'PJ', 'RB', 'RJ') THEN
    SELECT CONCAT('Diskon barang ', kode, ' (', angka(diskon), ') melebihi jumlahnya (', angka(jumlah),
                  '), transaksi ', v_notrans)
      INTO v_pesan FROM tk_baris WHERE diskon > jumlah ORDER BY urut, id LIMIT 1;
    IF v_pesan IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
  END IF;
  IF (SELECT IFNULL(SUM(ABS(total)), 0) FROM tk_baris) + v_biaya >= 1e15 THEN
    SET v_pesan = CONCAT('Nilai transaksi ', v_notrans, ' terlalu besar');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF v_kd = 'PB' THEN
    SELECT kode INTO v_baris FROM tk_baris WHERE qty = 0 AND total <> 0 LIMIT 1;
    IF v_baris IS NOT NULL THEN
      SET v_pesan = CONCAT('Qty barang ', v_baris, ' tidak boleh 0 pada pembelian yang bernilai');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
  END IF;
  IF v_kd = 'PJ' THEN
    UPDATE tk_baris SET poin = ROUND(nilaimultidiskon(total, poin2), 2);
  ELSE
    UPDATE tk_baris SET poin = 0;
  END IF;
  IF v_kd IN ('PL', 'OS') THEN
    UPDATE tk_baris SET jumlah = IF(v_kd = 'OS', jumlah, 0), diskon = 0, total = IF(v_kd = 'OS', jumlah, 0);
    SET v_nilai = 0, v_diskon = 0, v_biaya = 0;
  ELSE
    SELECT IFNULL(SUM(total), 0), IFNULL(SUM(diskon), 0) INTO v_nilai, v_diskonbaris FROM tk_baris;
  END IF;
  SET v_nilaitotal = v_nilai - v_diskon + v_biaya;
  IF v_nilaitotal < 0 THEN
    SET v_pesan = CONCAT('Nilai transaksi ', v_notrans, ' tidak boleh negatif');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  -- what the ticket pays now and leaves on credit
  IF v_kd IN ('PB', 'PJ') THEN
    IF v_bayar < 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pembayaran tidak boleh negatif';
    END IF;
    IF v_bayar > v_nilaitotal THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'pembayaran melebihi jumlah transaksi tidak diijinkan';
    END IF;
    IF v_bayar <> 0 AND v_reklkas IS NULL THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong';
    END IF;
    SET v_kredit = v_nilaitotal - v_bayar;
    IF v_kredit <> 0 AND v_tempo IS NULL THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong';
    END IF;
  END IF;

  -- the items of the new lines and of the earlier posting, in item order, before anything is
  -- read that another posting of these items could change
  INSERT IGNORE INTO tk_kunci (idbarang) SELECT DISTINCT idbarang FROM tk_baris;
  INSERT IGNORE INTO tk_kunci (idbarang) SELECT DISTINCT idbarang FROM trdmutasi WHERE idtr = p_id;
  CALL kunci_barang();

  -- a transaction posted before: its earlier effects go first
  IF EXISTS (SELECT 1 FROM tr WHERE id = p_id) THEN
    CALL tr_balik(p_id, TRUE);
  END IF;

  -- returns: each line refers to a line of an earlier purchase or sale of the same contact
  IF v_kd IN ('RB', 'RJ') THEN
    SET v_asal = IF(v_kd = 'RB', 'PB', 'PJ');
    SELECT b.kode INTO v_baris FROM tk_baris b LEFT JOIN trd o ON o.id = b.refid
     WHERE b.refid IS NOT NULL AND o.id IS NULL LIMIT 1;
    IF v_baris IS NOT NULL THEN
      SET v_pesan = CONCAT('Nota asal retur barang ', v_baris, ' tidak ditemukan');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    SELECT CONCAT(b.kode, ' (', t0.notrans, ')') INTO v_baris
      FROM tk_baris b STRAIGHT_JOIN trd o ON o.id = b.refid STRAIGHT_JOIN tr t0 ON t0.id = o.idtrans
     WHERE t0.kdtrans <> v_asal OR NOT (t0.idkontak <=> v_idkontak) OR NOT (o.idbarang <=> b.idbarang)
     LIMIT 1;
    IF v_baris IS NOT NULL THEN
      SET v_pesan = CONCAT('Retur barang ', v_baris, ' tidak sesuai nota asalnya (kode, kontak atau barang)');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    -- the earlier transaction as the books hold it
    UPDATE tk_baris b STRAIGHT_JOIN trd o ON o.id = b.refid STRAIGHT_JOIN tr t0 ON t0.id = o.idtrans
       SET b.refidtrans = t0.id, b.refnotrans = t0.notrans;
    UPDATE tk_baris SET refidtrans = NULL, refnotrans = NULL, potong_nota = 0 WHERE refid IS NULL;
    -- count what is returned against each earlier line; never more than it held
    SELECT CONCAT('Retur barang ', b.kode, ' melebihi qty nota ', b.refnotrans, ': sisa 0') INTO v_pesan
      FROM tk_baris b LEFT JOIN trdmutasi m ON m.id = b.refid
     WHERE b.refid IS NOT NULL AND b.qty > 0 AND m.id IS NULL LIMIT 1;
    IF v_pesan IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    UPDATE (SELECT b.refid, SUM(b.qty / IF(o.isi = 0 OR o.isi IS NULL, 1, o.isi)) r
              FROM tk_baris b STRAIGHT_JOIN trd o ON o.id = b.refid GROUP BY b.refid) x
      STRAIGHT_JOIN trdmutasi m ON m.id = x.refid
       SET m.retur = m.retur + x.r;
    SELECT CONCAT('Retur barang ', o.kode, ' melebihi qty nota ', t0.notrans, ': sisa ',
                  angka(o.qtynota - (m.retur - x.r)), ', diretur ', angka(x.r))
      INTO v_pesan
      FROM (SELECT b.refid, SUM(b.qty / IF(o2.isi = 0 OR o2.isi IS NULL, 1, o2.isi)) r
              FROM tk_baris b STRAIGHT_JOIN trd o2 ON o2.id = b.refid GROUP BY b.refid) x
      STRAIGHT_JOIN trd o ON o.id = x.refid
      STRAIGHT_JOIN trdmutasi m ON m.id = o.id
      STRAIGHT_JOIN tr t0 ON t0.id = o.idtrans
     WHERE m.retur > o.qtynota + 0.00005
     LIMIT 1;
    IF v_pesan IS NOT NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
  END IF;

  -- the header discount and costs spread over the lines by their totals: the purchase cost of
  -- each line, the value of each returned line
  IF v_kd IN ('PB', 'RB', 'RJ') THEN
    IF v_nilai <> 0 THEN
      UPDATE tk_baris SET nilai = ROUND(total * v_nilaitotal / v_nilai, 2);
    ELSE
      UPDATE tk_baris SET nilai = 0;
    END IF;
    SELECT IFNULL(SUM(nilai), 0) INTO v_sisa FROM tk_baris;
    IF v_sisa <> v_nilaitotal THEN
      -- the rounding rest goes to a line that moves stock: a purchase's cost is stock value
      IF v_kd = 'PB' AND NOT EXISTS (SELECT 1 FROM tk_baris WHERE qty <> 0) THEN
        SET v_pesan = CONCAT('Biaya dan diskon pembelian ', v_notrans,
                             ' tidak dapat dibebankan: tidak ada barang yang masuk');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
      END IF;
      SELECT id INTO v_baris FROM tk_baris ORDER BY qty <> 0 DESC, total DESC, id LIMIT 1;
      UPDATE tk_baris SET nilai = nilai + (v_nilaitotal - v_sisa) WHERE id = v_baris;
    END IF;
  ELSE
    UPDATE tk_baris SET nilai = total;
  END IF;

  -- stock movements, under the locks of the items they touch
  IF v_kd = 'PL' THEN
    INSERT INTO tk_gerak (idlokasi, idbarang, mutasi)
      SELECT v_idlokasi, idbarang, -SUM(qty) FROM tk_baris GROUP BY idbarang;
    INSERT INTO tk_gerak (idlokasi, idbarang, mutasi)
      SELECT v_idlokasi2, idbarang, SUM(qty) FROM tk_baris GROUP BY idbarang;
  ELSE
    INSERT INTO tk_gerak (idlokasi, idbarang, mutasi)
      SELECT v_idlokasi, idbarang, IF(v_kd IN ('PJ', 'RB'), -SUM(qty), IF(v_kd = 'OS', 0, SUM(qty)))
        FROM tk_baris GROUP BY idbarang;
  END IF;
  CALL kunci_barang_gerak();

  IF v_kd = 'OS' THEN
    -- the counted quantity becomes the stock: the adjustment is counted less what is there now
    UPDATE tk_baris b STRAIGHT_JOIN stok s ON s.idlokasi = v_idlokasi AND s.idbarang = b.idbarang
       SET b.stok = s.stok / b.isi,
           b.qty = IF(b.proses IS NULL, 0, b.proses * b.isi - s.stok),
           b.qtynota = IF(b.proses IS NULL, 0, b.proses - s.stok / b.isi);
    UPDATE tk_gerak g
      INNER JOIN (SELECT idbarang, SUM(qty) q FROM tk_baris GROUP BY idbarang) x ON x.idbarang = g.idbarang
       SET g.mutasi = x.q;
    UPDATE tk_baris SET jumlah = ROUND(qtynota * harga, 2), total = ROUND(qtynota * harga, 2);
  END IF;

  SELECT CONCAT('CEKSTOK: stok ', b.kode, ' ', b.nama, ' di lokasi ', l.kode, ' tersedia ', angka(s.stok),
                ', diminta ', angka(-g.mutasi))
    INTO v_pesan
    FROM tk_gerak g
    STRAIGHT_JOIN stok s ON s.idlokasi = g.idlokasi AND s.idbarang = g.idbarang
    STRAIGHT_JOIN brg b ON b.id = g.idbarang
    STRAIGHT_JOIN lokasi l ON l.id = g.idlokasi
   WHERE g.mutasi < 0 AND s.stok + g.mutasi < 0
   ORDER BY g.idbarang
   LIMIT 1;
  IF v_pesan IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  -- the value each line moves: purchases at their cost, sales returns at the cost the sale took
  -- out, everything else at the item's weighted average cost
  IF v_kd = 'PB' THEN
    UPDATE tk_baris SET biayabarang = nilai;
  ELSEIF v_kd = 'RJ' THEN
    UPDATE tk_baris b STRAIGHT_JOIN trdmutasi m ON m.id = b.refid
       SET b.biayabarang = ROUND(b.qty * IFNULL(m.hpp, 0), 2);
    UPDATE tk_baris b STRAIGHT_JOIN brgnilai n ON n.idbarang = b.idbarang
       SET b.biayabarang = IF(n.qty > 0, ROUND(b.qty * n.nilai / n.qty, 2), 0)
     WHERE b.refid IS NULL;
  ELSE
    UPDATE tk_baris b STRAIGHT_JOIN brgnilai n ON n.idbarang = b.idbarang
       SET b.dasar = IF(n.qty > 0, n.nilai / n.qty, NULL),
           b.biayabarang = IF(n.qty > 0,
                              IF(ABS(b.qty) >= n.qty AND v_kd IN ('PJ', 'OS'), n.nilai * SIGN(b.qty),
                                 ROUND(b.qty * n.nilai / n.qty, 2)), 0);
    IF v_kd = 'OS' THEN
      -- stock found: at the price counted with it, else the average, else the purchase price
      UPDATE tk_baris b
        LEFT JOIN brg i ON i.id = b.idbarang
        LEFT JOIN brgsatuan u ON u.id = i.id AND u.idsatuan = i.defsatuan
         SET b.biayabarang = ROUND(b.qty * COALESCE(IF(b.harga > 0, b.harga / b.isi, NULL), b.dasar,
                                                   IFNULL(u.beli, i.beli) / IF(IFNULL(u.isi, 0) = 0, 1, u.isi), 0), 2)
       WHERE b.qty > 0;
    END IF;
  END IF;
  UPDATE tk_baris SET hpp = IF(qty <> 0, biayabarang / qty, hpp);

  -- returns: deduct from the remainder of the earlier invoices, pay back the rest
  SET v_potong = 0, v_kembali = 0;
  IF v_kd IN ('RB', 'RJ') THEN
    SELECT COUNT(*) INTO v_n
      FROM (SELECT DISTINCT refidtrans FROM tk_baris WHERE potong_nota = 1 AND refidtrans IS NOT NULL) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       FOR UPDATE;
    INSERT INTO trpotong (idtrans, refidtrans, nilai)
    SELECT p_id, x.ref, LEAST(x.v, GREATEST(k.saldo, 0))
      FROM (SELECT refidtrans ref, SUM(nilai) v FROM tk_baris
             WHERE potong_nota = 1 AND refidtrans IS NOT NULL GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.ref
     WHERE LEAST(x.v, GREATEST(k.saldo, 0)) > 0;
    UPDATE (SELECT refidtrans, SUM(nilai) v FROM trpotong WHERE idtrans = p_id GROUP BY refidtrans) x
      STRAIGHT_JOIN trkredit k ON k.id = x.refidtrans
       SET k.potongnota = k.potongnota + x.v, k.saldo = k.saldo - x.v;
    SELECT IFNULL(SUM(nilai), 0) INTO v_potong FROM trpotong WHERE idtrans = p_id;
    SET v_kembali = v_nilaitotal - v_potong;
    IF v_kembali <> 0 AND v_reklkas IS NULL THEN
      SET v_pesan = CONCAT('Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong: ',
                           'retur ', v_notrans, ' dibayar kembali ', angka(v_kembali));
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    UPDATE tk_baris SET totalpotong = IF(potong_nota = 1, 0, nilai);
  END IF;

  -- stock movements and their value
  INSERT INTO trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai)
  SELECT id, p_id, idbarang, v_idlokasi,
         IF(v_kd IN ('PJ', 'RB', 'PL'), -qty, qty), hpp,
         IF(v_kd IN ('PJ', 'RB', 'PL'), -biayabarang, biayabarang)
    FROM tk_baris WHERE qty <> 0;
  IF v_kd = 'PL' THEN
    INSERT INTO trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai)
    SELECT CONCAT(id, '>'), p_id, idbarang, v_idlokasi2, qty, hpp, biayabarang
      FROM tk_baris WHERE qty <> 0;
  END IF;
  UPDATE (SELECT idlokasi, idbarang, SUM(mutasi) m FROM trdmutasi WHERE idtr = p_id
           GROUP BY idlokasi, idbarang) x
    STRAIGHT_JOIN stok s ON s.idlokasi = x.idlokasi AND s.idbarang = x.idbarang
     SET s.stok = s.stok + x.m;
  UPDATE (SELECT idbarang, SUM(mutasi) m, SUM(nilai) v FROM trdmutasi WHERE idtr = p_id GROUP BY idbarang) x
    STRAIGHT_JOIN brgnilai n ON n.idbarang = x.idbarang
     SET n.qty = n.qty + x.m, n.nilai = n.nilai + x.v;

  -- the header and its lines as the books keep them
  SELECT IFNULL(SUM(qty), 0), IFNULL(SUM(biayabarang), 0), IFNULL(SUM(poin), 0)
    INTO v_qty, v_hpp, v_poin FROM tk_baris;
  SET v_tgldibukukan = IFNULL(v_tgldibukukan, NOW());
  INSERT INTO tr (id, notrans, kdtrans, kdpc, nobukti, tipe, tanggal, idkontak, nama_kontak, alamat_kirim,
                  idpegawai, idpengirim, idlokasi, idlokasi2, qty, nilai, biaya, diskon, nilaitotal,
                  pembulatan, hpp, poin, pointempo, notasales, jharga, rek_kas, keterangan, referensi,
                  catatan, operator, pengirimantgl, termin, tgldibukukan)
  SELECT p_id, v_notrans, v_kd, h.kdpc, h.nobukti, h.tipe, v_tanggal, h.idkontak, h.nama_kontak,
         h.alamat_kirim, h.idpegawai, h.idpengirim, v_idlokasi, IF(v_kd = 'PL', v_idlokasi2, h.idlokasi2),
         v_qty, v_nilai, v_biaya, v_diskon, v_nilaitotal, h.pembulatan, v_hpp, v_poin, h.pointempo,
         h.notasales, h.jharga, v_reklkas, h.keterangan, h.referensi, h.catatan, h.operator,
         h.pengirimantgl, h.termin, v_tgldibukukan
    FROM temptrans h WHERE h.id = p_id
  ON DUPLICATE KEY UPDATE
    notrans = VALUES(notrans), kdtrans = VALUES(kdtrans), kdpc = VALUES(kdpc), nobukti = VALUES(nobukti),
    tipe = VALUES(tipe), tanggal = VALUES(tanggal), idkontak = VALUES(idkontak),
    nama_kontak = VALUES(nama_kontak), alamat_kirim = VALUES(alamat_kirim), idpegawai = VALUES(idpegawai),
    idpengirim = VALUES(idpengirim), idlokasi = VALUES(idlokasi), idlokasi2 = VALUES(idlokasi2),
    qty = VALUES(qty), nilai = VALUES(nilai), biaya = VALUES(biaya), diskon = VALUES(diskon),
    nilaitotal = VALUES(nilaitotal), pembulatan = VALUES(pembulatan), hpp = VALUES(hpp), poin = VALUES(poin),
    pointempo = VALUES(pointempo), notasales = VALUES(notasales), jharga = VALUES(jharga),
    rek_kas = VALUES(rek_kas), keterangan = VALUES(keterangan), referensi = VALUES(referensi),
    catatan = VALUES(catatan), operator = VALUES(operator), pengirimantgl = VALUES(pengirimantgl),
    termin = VALUES(termin), tgldibukukan = VALUES(tgldibukukan);

  INSERT INTO trd (id, idtrans, urut, idbarang, kode, nama, merk, rak, tipe, qtynota, qty, idsatuan, satuan,
                   isi, harga, jumlah, diskon2, diskon, total, biaya, hpp, hppbeli, debit, proses, pesan,
                   stok, refid, refidtrans, refnotrans, potong_nota, totalpotong, keterangan, cek)
  SELECT id, p_id, urut, idbarang, kode, nama, merk, rak, tipe, qtynota, qty, idsatuan, satuan, isi, harga,
         jumlah, diskon2, diskon, total, biaya, hpp, hppbeli, debit, proses, pesan, stok, refid, refidtrans,
         refnotrans, potong_nota, totalpotong, keterangan, cek
    FROM tk_baris;

  -- sales points for the salesperson; a sales return takes back the points of what it returns
  IF v_kd = 'PJ' THEN
    INSERT INTO trdpoin (id, idtr, idpegawai, idlokasi, poin2, poin)
    SELECT id, p_id, v_idpegawai, v_idlokasi, poin2, poin FROM tk_baris WHERE poin <> 0;
  ELSEIF v_kd = 'RJ' THEN
    UPDATE tk_baris b STRAIGHT_JOIN trd o ON o.id = b.refid STRAIGHT_JOIN trdpoin p ON p.id = o.id
       SET b.poin = -ROUND(p.poin * b.qty / o.qty, 2), b.poin2 = p.poin2
     WHERE o.qty <> 0;
    INSERT INTO trdpoin (id, idtr, idpegawai, idlokasi, poin2, poin)
    SELECT b.id, p_id, p.idpegawai, p.idlokasi, b.poin2, b.poin
      FROM tk_baris b STRAIGHT_JOIN trdpoin p ON p.id = b.refid
     WHERE b.poin <> 0;
    SELECT IFNULL(SUM(poin), 0) INTO v_poin FROM tk_baris;
    UPDATE tr SET poin = v_poin WHERE id = p_id;
  END IF;

  -- the unpaid remainder on its credit account; settlements made earlier stay with it
  IF v_kd IN ('PB', 'PJ') THEN
    CALL kredit_tulis(p_id, v_notrans, v_rekkredit, v_kredit, v_tempo, v_lunas);
    INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong) VALUES (p_id, v_reklkas, v_nilaitotal, v_bayar, 0);
  ELSEIF v_kd IN ('RB', 'RJ') THEN
    SET v_bayar = v_kembali;
    INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong) VALUES (p_id, v_reklkas, v_nilaitotal, v_kembali, v_potong);
  END IF;

  -- the journal
  IF v_kd = 'PB' THEN
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekpersediaan, v_uraian, SUM(biayabarang), 0 FROM tk_baris GROUP BY rekpersediaan;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES
      (v_reklkas, v_uraian, 0, v_bayar), (v_rekkredit, v_uraian, 0, v_kredit);
  ELSEIF v_kd = 'PJ' THEN
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES
      (v_reklkas, v_uraian, v_bayar, 0), (v_rekkredit, v_uraian, v_kredit, 0),
      (COALESCE(v_rekdiskon, v_rek), v_uraian, v_diskonbaris + v_diskon, 0),
      (COALESCE(v_rekbiaya, v_rek), v_uraian, 0, v_biaya);
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekjual, v_uraian, 0, SUM(jumlah) FROM tk_baris GROUP BY rekjual;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekhpp, v_uraian, SUM(biayabarang), 0 FROM tk_baris GROUP BY rekhpp;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekpersediaan, v_uraian, 0, SUM(biayabarang) FROM tk_baris GROUP BY rekpersediaan;
  ELSEIF v_kd = 'RB' THEN
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES (v_reklkas, v_uraian, v_kembali, 0);
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT k.rek_kredit, v_uraian, SUM(p.nilai), 0 FROM trpotong p INNER JOIN trkredit k ON k.id = p.refidtrans
       WHERE p.idtrans = p_id GROUP BY k.rek_kredit;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekpersediaan, v_uraian, 0, SUM(biayabarang) FROM tk_baris GROUP BY rekpersediaan;
    -- the difference between the value at cost and the value credited by the supplier
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekhpp, v_uraian, SUM(biayabarang - nilai), 0 FROM tk_baris GROUP BY rekhpp;
  ELSEIF v_kd = 'RJ' THEN
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit) VALUES
      (v_rek, v_uraian, v_nilaitotal, 0), (v_reklkas, v_uraian, 0, v_kembali);
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT k.rek_kredit, v_uraian, 0, SUM(p.nilai) FROM trpotong p INNER JOIN trkredit k ON k.id = p.refidtrans
       WHERE p.idtrans = p_id GROUP BY k.rek_kredit;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekpersediaan, v_uraian, SUM(biayabarang), 0 FROM tk_baris GROUP BY rekpersediaan;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekhpp, v_uraian, 0, SUM(biayabarang) FROM tk_baris GROUP BY rekhpp;
  ELSEIF v_kd = 'OS' THEN
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekpersediaan, v_uraian, SUM(biayabarang), 0 FROM tk_baris GROUP BY rekpersediaan;
    INSERT INTO tk_jurnal (rek, uraian, debit, kredit)
      SELECT rekopname, v_uraian, 0, SUM(biayabarang) FROM tk_baris GROUP BY rekopname;
  END IF;
  DELETE FROM tk_jurnal WHERE debit = 0 AND kredit = 0;
  CALL jurnal_tulis(p_id, v_notrans);

  -- the working rows show what was booked
  UPDATE temptrans
     SET tanggal = v_tanggal, qty = v_qty, nilai = v_nilai, diskon = v_diskon, biaya = v_biaya,
         nilaitotal = v_nilaitotal, bayar = v_bayar,
         kredit = IF(v_kd IN ('RB', 'RJ'), v_potong, v_kredit),
         potongnota = IF(v_kd IN ('RB', 'RJ'), v_potong, 0),
         pembayaran = IF(v_kd IN ('PB', 'PJ'), v_lunas, 0),
         saldo = IF(v_kd IN ('PB', 'PJ'), v_kredit - v_lunas, 0),
         rek_kredit = IF(v_kredit <> 0, v_rekkredit, rek_kredit),
         hpp = v_hpp, poin = v_poin, tgldibukukan = v_tgldibukukan
   WHERE id = p_id;
  UPDATE tk_baris b STRAIGHT_JOIN tempdet d ON d.id = b.id
     SET d.qty = b.qty, d.qtynota = b.qtynota, d.jumlah = b.jumlah, d.diskon = b.diskon, d.total = b.total,
         d.hpp = b.hpp, d.poin = b.poin, d.totalpoin = b.total - b.poin,
         d.mutasi = IF(v_kd IN ('PJ', 'RB', 'PL'), -b.qty, b.qty),
         d.stok = IF(v_kd = 'OS', b.stok, d.stok),
         d.totalpotong = IF(v_kd IN ('RB', 'RJ'), b.totalpotong, d.totalpotong),
         d.refidtrans = b.refidtrans, d.jumlahhpp = b.biayabarang;
END//

-- Posts a goods ticket.
CREATE PROCEDURE posttrans(IN p_notrans VARCHAR(50))
BEGIN
  CALL posting_jalan(p_notrans, 'BARANG');
END//

DELIMITER ;

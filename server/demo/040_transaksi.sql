-- Three months of the demo shop's business, entered through the same tickets and postings the
-- windows use: stock bought into the warehouse and moved to the shop and the branch, daily sales
-- (cash to walk-in customers, on credit to workshops), returns, settlements, expenses, monthly
-- opname and points payments. Dates run up to yesterday, so lists and the dashboard show them.
DELIMITER //

CREATE PROCEDURE demo_tiket(IN p_kode VARCHAR(5), IN p_tanggal DATETIME, IN p_operator VARCHAR(50),
                            OUT p_notrans VARCHAR(50), OUT p_id BIGINT)
BEGIN
  CALL tiket_minta(NULL, 'K01', p_kode, p_operator, p_notrans);
  SELECT id INTO p_id FROM temptrans WHERE notrans = p_notrans;
  UPDATE temptrans SET tanggal = p_tanggal, kdpc = IF(p_kode IN ('PJ', 'RJ', 'KM', 'PP'), 'K01', 'K03')
   WHERE id = p_id;
END//

-- A purchase from the supplier of a group of items, into a location, on credit or paid.
CREATE PROCEDURE demo_beli(IN p_tanggal DATETIME, IN p_supplier INT, IN p_gol INT, IN p_lokasi INT,
                           IN p_hanya_kurang BOOLEAN, IN p_qty INT, IN p_tunai BOOLEAN)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  CALL demo_tiket('PB', p_tanggal, 'DEDI', v_no, v_id);
  UPDATE temptrans SET idkontak = p_supplier, idpegawai = 4, idpengirim = 9, idlokasi = p_lokasi,
                       nobukti = CONCAT('INV/', DATE_FORMAT(p_tanggal, '%y%m%d'), '/', p_supplier),
                       tempo = DATE_ADD(p_tanggal, INTERVAL 30 DAY), pengirimantgl = p_tanggal,
                       keterangan = 'Pembelian stok'
   WHERE id = v_id;
  INSERT INTO tempdet (idtrans, id, notrans, idbarang, kode, nama, merk, idsatuan, isi, qtynota, qty, harga,
                       diskon2, idlokasi, tipe, hppbeli, debit)
  SELECT v_id, CONCAT(v_id, '.', b.id), v_no, b.id, b.kode, b.nama, b.merk, b.defsatuan, 1,
         p_qty + (b.id % 5) * 4, p_qty + (b.id % 5) * 4, b.beli, IF(b.id % 7 = 0, '2', ''), p_lokasi,
         'DETAIL', 1, 1
    FROM barang b
    LEFT JOIN stok s ON s.idbarang = b.id AND s.idlokasi = p_lokasi
   WHERE b.idgol = p_gol AND (NOT p_hanya_kurang OR IFNULL(s.stok, 0) < 8);
  IF EXISTS (SELECT 1 FROM tempdet WHERE idtrans = v_id) THEN
    IF p_tunai THEN
      UPDATE temptrans
         SET bayar = (SELECT SUM(ROUND(qtynota * harga, 2) - ROUND(nilaimultidiskon(ROUND(qtynota * harga, 2), diskon2), 2))
                        FROM tempdet WHERE idtrans = v_id),
             rek_kas = '120.01'
       WHERE id = v_id;
    END IF;
    CALL posttrans(v_no);
  END IF;
  DELETE FROM temptrans WHERE id = v_id;
END//

-- Moves what a location lacks from the warehouse.
CREATE PROCEDURE demo_mutasi(IN p_tanggal DATETIME, IN p_tujuan INT, IN p_batas INT, IN p_qty INT)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  CALL demo_tiket('PL', p_tanggal, 'DEDI', v_no, v_id);
  UPDATE temptrans SET idlokasi = 2, idlokasi2 = p_tujuan, idkontak = 3, idpegawai = 4,
                       keterangan = 'Pengisian stok' WHERE id = v_id;
  INSERT INTO tempdet (idtrans, id, notrans, idbarang, kode, nama, merk, idsatuan, isi, qtynota, qty, mutasi,
                       idlokasi, idlokasi2, tipe)
  SELECT v_id, CONCAT(v_id, '.', g.idbarang), v_no, b.id, b.kode, b.nama, b.merk, b.defsatuan, 1,
         LEAST(g.stok, p_qty), LEAST(g.stok, p_qty), -LEAST(g.stok, p_qty), 2, p_tujuan, 'MUTASI'
    FROM stok g
    INNER JOIN brg b ON b.id = g.idbarang
    LEFT JOIN stok t ON t.idbarang = g.idbarang AND t.idlokasi = p_tujuan
   WHERE g.idlokasi = 2 AND g.stok > 0 AND IFNULL(t.stok, 0) < p_batas;
  IF EXISTS (SELECT 1 FROM tempdet WHERE idtrans = v_id) THEN
    CALL posttrans(v_no);
  END IF;
  DELETE FROM temptrans WHERE id = v_id;
END//

-- A sale at a location: workshops buy at the workshop level, half on credit; walk-in customers
-- pay cash at the retail level.
CREATE PROCEDURE demo_jual(IN p_tanggal DATETIME, IN p_lokasi INT, IN p_kontak INT, IN p_baris INT)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  DECLARE v_bengkel BOOLEAN;
  DECLARE v_sales INT;
  DECLARE v_total DECIMAL(18,2);
  SELECT k.nama LIKE 'Bengkel%' OR k.nama LIKE 'AHASS%', IFNULL(i.iddevisi, 2)
    INTO v_bengkel, v_sales FROM ktk k LEFT JOIN ktkinfo i ON i.id = k.id WHERE k.id = p_kontak;
  CALL demo_tiket('PJ', p_tanggal, IF(p_lokasi = 3, 'AGUS', 'RINA'), v_no, v_id);
  UPDATE temptrans
     SET idkontak = p_kontak, idpegawai = v_sales, idlokasi = p_lokasi,
         jharga = IF(v_bengkel, 'JUAL2', 'JUAL1'), notasales = IF(v_bengkel, 1, 0),
         nobukti = CONCAT(IF(p_lokasi = 3, 'CB', 'TK'), DATE_FORMAT(p_tanggal, '%y%m%d%H%i')),
         pointempo = DATE_ADD(LAST_DAY(p_tanggal), INTERVAL 1 DAY), idpengirim = IF(v_bengkel, 9, NULL),
         pengirimantgl = IF(v_bengkel, p_tanggal, NULL)
   WHERE id = v_id;
  INSERT INTO tempdet (idtrans, id, notrans, idbarang, kode, nama, merk, rak, idsatuan, isi, qtynota, qty,
                       harga, diskon2, poin2, idlokasi, tipe, hppbeli, debit)
  SELECT v_id, CONCAT(v_id, '.', x.id), v_no, x.id, x.kode, x.nama, x.merk, x.rak, x.defsatuan, 1, x.q, x.q,
         IF(v_bengkel, x.jual2, x.jual1), IF(v_bengkel AND x.id % 3 = 0, '5', ''), IF(v_bengkel, x.poin, NULL),
         p_lokasi, 'DETAIL', 0, 0
    FROM (SELECT b.id, b.kode, b.nama, b.merk, b.rak, b.defsatuan, b.jual1, b.jual2, b.poin,
                 LEAST(s.stok, 1 + FLOOR(RAND() * IF(v_bengkel, 4, 2))) q
            FROM barang b INNER JOIN stok s ON s.idbarang = b.id AND s.idlokasi = p_lokasi AND s.stok >= 1
           ORDER BY RAND() LIMIT p_baris) x;
  SELECT SUM(ROUND(qtynota * harga, 2) - ROUND(nilaimultidiskon(ROUND(qtynota * harga, 2), diskon2), 2))
    INTO v_total FROM tempdet WHERE idtrans = v_id;
  IF v_total IS NOT NULL THEN
    IF v_bengkel AND RAND() < 0.6 THEN
      -- on credit, some paying a part now
      UPDATE temptrans SET tempo = DATE_ADD(p_tanggal, INTERVAL 30 DAY),
                           bayar = IF(RAND() < 0.3, ROUND(v_total / 2, -3), 0), rek_kas = '110.01'
       WHERE id = v_id;
    ELSE
      UPDATE temptrans SET bayar = v_total, rek_kas = IF(RAND() < 0.15, '120.01', '110.01') WHERE id = v_id;
    END IF;
    CALL posttrans(v_no);
  END IF;
  DELETE FROM temptrans WHERE id = v_id;
END//

-- A cash voucher of one line.
CREATE PROCEDURE demo_kas(IN p_kode VARCHAR(5), IN p_tanggal DATETIME, IN p_rekkas VARCHAR(20),
                          IN p_rek VARCHAR(20), IN p_nilai DECIMAL(18,2), IN p_uraian VARCHAR(200))
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  CALL demo_tiket(p_kode, p_tanggal, 'SITI', v_no, v_id);
  UPDATE temptrans SET rek_kas = p_rekkas, idpegawai = 5, keterangan = p_uraian, nilai = p_nilai,
                       bayar = p_nilai WHERE id = v_id;
  INSERT INTO tempkas (id, idtrans, referensi, rek, uraian, nilai, dibayar, tipe)
    SELECT IFNULL(MAX(id), 0) + 1, v_id, NULL, p_rek, p_uraian, p_nilai, 1, 'KAS'
      FROM (SELECT id FROM kas UNION ALL SELECT id FROM tempkas) x;
  CALL postkas(v_no);
  DELETE FROM temptrans WHERE id = v_id;
END//

-- Settles the open credit of a contact that fell due by the date (receivables or payables).
CREATE PROCEDURE demo_lunas(IN p_kode VARCHAR(5), IN p_tanggal DATETIME, IN p_kontak INT, IN p_rekkas VARCHAR(20))
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  DECLARE v_baris BIGINT;
  SELECT IFNULL(MAX(id), 0) INTO v_baris FROM (SELECT id FROM kas UNION ALL SELECT id FROM tempkas) x;
  CALL demo_tiket(p_kode, p_tanggal, 'SITI', v_no, v_id);
  UPDATE temptrans SET idkontak = p_kontak, idpegawai = 5, rek_kas = p_rekkas, tipe = 'KREDIT',
                       keterangan = 'Pelunasan nota jatuh tempo' WHERE id = v_id;
  INSERT INTO tempkas (id, idtrans, refidtrans, refnotrans, rek, rekkas, nilai, dibayar, tipe)
  SELECT v_baris + ROW_NUMBER() OVER (ORDER BY t.id), v_id, t.id, t.notrans, k.rek_kredit, p_rekkas,
         k.saldo, 1, 'KREDIT'
    FROM tr t INNER JOIN trkredit k ON k.id = t.id
   WHERE t.idkontak = p_kontak AND k.saldo > 0 AND k.tempo <= p_tanggal AND t.kdtrans NOT IN ('RB', 'RJ');
  IF EXISTS (SELECT 1 FROM tempkas WHERE idtrans = v_id) THEN
    CALL postkas(v_no);
  END IF;
  DELETE FROM temptrans WHERE id = v_id;
END//

-- A customer brings back one piece of a recent sale: deducted from the invoice when it is open.
CREATE PROCEDURE demo_retur(IN p_tanggal DATETIME)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  DECLARE v_baris VARCHAR(100);
  DECLARE v_kontak, v_lokasi, v_sales INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT d.id, t.idkontak, t.idlokasi, t.idpegawai INTO v_baris, v_kontak, v_lokasi, v_sales
    FROM trd d INNER JOIN tr t ON t.id = d.idtrans INNER JOIN trdmutasi m ON m.id = d.id
   WHERE t.kdtrans = 'PJ' AND t.tanggal < p_tanggal AND t.tanggal > DATE_SUB(p_tanggal, INTERVAL 10 DAY)
     AND m.retur = 0 AND d.qtynota >= 1
   ORDER BY RAND() LIMIT 1;
  IF v_baris IS NOT NULL THEN
    CALL demo_tiket('RJ', p_tanggal, 'RINA', v_no, v_id);
    UPDATE temptrans SET idkontak = v_kontak, idlokasi = v_lokasi, idpegawai = v_sales, rek_kas = '110.01',
                         keterangan = 'Barang tidak cocok' WHERE id = v_id;
    INSERT INTO tempdet (idtrans, id, notrans, idbarang, kode, nama, idsatuan, isi, qtynota, qty, harga, diskon2,
                         poin2, refid, refidtrans, refnotrans, potong_nota, idlokasi, tipe)
    SELECT v_id, CONCAT(v_id, '.', d.idbarang, '.', d.idtrans), v_no, d.idbarang, d.kode, d.nama, d.idsatuan,
           d.isi, 1, d.isi, d.harga, d.diskon2, p.poin2, d.id, d.idtrans, t.notrans,
           IF(IFNULL(k.saldo, 0) > 0, 1, 0), v_lokasi, 'DETAIL'
      FROM trd d INNER JOIN tr t ON t.id = d.idtrans LEFT JOIN trkredit k ON k.id = t.id
      LEFT JOIN trdpoin p ON p.id = d.id
     WHERE d.id = v_baris;
    CALL posttrans(v_no);
    DELETE FROM temptrans WHERE id = v_id;
  END IF;
END//

-- The monthly count at the shop: a few items found one short or one over.
CREATE PROCEDURE demo_opname(IN p_tanggal DATETIME)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  CALL demo_tiket('OS', p_tanggal, 'DEDI', v_no, v_id);
  UPDATE temptrans SET idlokasi = 1, idpegawai = 4, catatan = 'Opname bulanan rak depan' WHERE id = v_id;
  INSERT INTO tempdet (idtrans, id, notrans, idbarang, kode, nama, idsatuan, isi, stok, proses, qtynota, qty,
                       mutasi, idlokasi, tipe)
  SELECT v_id, CONCAT(v_id, '.', x.idbarang), v_no, x.idbarang, x.kode, x.nama, x.defsatuan, 1, x.stok,
         x.stok + x.d, x.d, x.d, x.d, 1, 'DETAIL'
    FROM (SELECT s.idbarang, b.kode, b.nama, b.defsatuan, s.stok, IF(RAND() < 0.7, -1, 1) d
            FROM stok s INNER JOIN brg b ON b.id = s.idbarang
           WHERE s.idlokasi = 1 AND s.stok > 2 ORDER BY RAND() LIMIT 6) x;
  CALL posttrans(v_no);
  DELETE FROM temptrans WHERE id = v_id;
END//

-- The monthly points payment of a salesperson.
CREATE PROCEDURE demo_poin(IN p_tanggal DATETIME, IN p_sales INT)
BEGIN
  DECLARE v_no VARCHAR(50);
  DECLARE v_id BIGINT;
  CALL demo_tiket('GP', p_tanggal, 'AGUS', v_no, v_id);
  UPDATE temptrans SET idkontak = p_sales, idpegawai = 5, rek_kas = '110.02', notasales = 1,
                       biaya = IF(p_sales = 2, 50000, 0), catatan = 'Bonus penjualan bulanan' WHERE id = v_id;
  CALL callpoind(v_no, NULL, p_sales);
  IF EXISTS (SELECT 1 FROM temppoin WHERE idtrans = v_id AND poin > 0) THEN
    CALL postpoin(v_no);
  END IF;
  DELETE FROM temptrans WHERE id = v_id;
END//

CREATE PROCEDURE demo_isi()
BEGIN
  DECLARE v_awal DATE DEFAULT DATE_SUB(CURDATE(), INTERVAL 92 DAY);
  DECLARE v_hari INT DEFAULT 0;
  DECLARE v_tgl DATE;
  DECLARE v_jual INT;
  DECLARE v_kontak INT;
  DECLARE v_ws INT;

  -- the owner's capital in the bank and the shop's till
  CALL demo_kas('KM', v_awal, '120.01', '310.01', 950000000, 'Setoran modal awal');
  CALL demo_kas('KM', v_awal, '110.01', '310.01', 25000000, 'Modal kas toko');
  CALL demo_kas('KM', v_awal, '110.02', '310.01', 2500000, 'Modal kas kecil');
  -- opening balances of two workshops and a supplier
  CALL demo_tiket('OP', v_awal, 'SITI', @no, @id);
  UPDATE temptrans SET idkontak = 40, idpegawai = 5, tempo = DATE_ADD(v_awal, INTERVAL 14 DAY) WHERE id = @id;
  INSERT INTO tempkas (id, idtrans, rek, rekkas, nilai, uraian, tipe)
    SELECT IFNULL(MAX(id), 0) + 1, @id, '130.01', '330.01', 2750000, 'Saldo awal piutang', 'KREDIT' FROM kas;
  CALL postkas(@no);
  DELETE FROM temptrans WHERE id = @id;
  CALL demo_tiket('OH', v_awal, 'SITI', @no, @id);
  UPDATE temptrans SET idkontak = 21, idpegawai = 5, tempo = DATE_ADD(v_awal, INTERVAL 21 DAY) WHERE id = @id;
  INSERT INTO tempkas (id, idtrans, rek, rekkas, nilai, uraian, tipe)
    SELECT IFNULL(MAX(id), 0) + 1, @id, '210.01', '330.01', 4500000, 'Saldo awal hutang', 'KREDIT' FROM kas;
  CALL postkas(@no);
  DELETE FROM temptrans WHERE id = @id;

  -- stock for the warehouse, then the shop and the branch
  CALL demo_beli(v_awal, 20, 2, 2, FALSE, 30, FALSE);
  CALL demo_beli(v_awal, 22, 3, 2, FALSE, 48, FALSE);
  CALL demo_beli(v_awal, 23, 4, 2, FALSE, 16, TRUE);
  CALL demo_beli(v_awal, 26, 5, 2, FALSE, 20, FALSE);
  CALL demo_beli(v_awal, 27, 1, 2, FALSE, 24, TRUE);
  CALL demo_mutasi(DATE_ADD(v_awal, INTERVAL 9 HOUR), 1, 5, 12);
  CALL demo_mutasi(DATE_ADD(v_awal, INTERVAL 10 HOUR), 3, 3, 6);

  WHILE v_hari < 91 DO
    SET v_hari = v_hari + 1;
    SET v_tgl = DATE_ADD(v_awal, INTERVAL v_hari DAY);
    IF DAYOFWEEK(v_tgl) <> 1 THEN
      SET v_jual = 2 + FLOOR(RAND() * 3);
      WHILE v_jual > 0 DO
        SET v_ws = RAND() < 0.45;
        SET v_kontak = IF(v_ws, 40 + FLOOR(RAND() * 16), 56 + FLOOR(RAND() * 29));
        IF v_jual = 1 AND RAND() < 0.4 THEN
          SET v_kontak = 1;
        END IF;
        CALL demo_jual(DATE_ADD(v_tgl, INTERVAL 8 * 60 + v_jual * 97 + FLOOR(RAND() * 60) MINUTE),
                       IF(RAND() < 0.7, 1, 3), v_kontak, 1 + FLOOR(RAND() * IF(v_ws, 5, 2)));
        SET v_jual = v_jual - 1;
      END WHILE;
    END IF;
    IF v_hari % 10 = 4 THEN
      CALL demo_retur(DATE_ADD(v_tgl, INTERVAL 15 HOUR));
    END IF;
    IF DAYOFWEEK(v_tgl) = 2 THEN
      -- Monday: restock the warehouse, fill the shop and the branch, pay what fell due
      CALL demo_beli(DATE_ADD(v_tgl, INTERVAL 8 HOUR), 21, 2, 2, TRUE, 20, FALSE);
      CALL demo_beli(DATE_ADD(v_tgl, INTERVAL 8 HOUR), 22, 3, 2, TRUE, 24, TRUE);
      CALL demo_mutasi(DATE_ADD(v_tgl, INTERVAL 9 HOUR), 1, 4, 10);
      CALL demo_mutasi(DATE_ADD(v_tgl, INTERVAL 10 HOUR), 3, 2, 5);
      CALL demo_lunas('PH', DATE_ADD(v_tgl, INTERVAL 11 HOUR), 20, '120.01');
      CALL demo_lunas('PH', DATE_ADD(v_tgl, INTERVAL 11 HOUR), 21, '120.01');
      CALL demo_lunas('PH', DATE_ADD(v_tgl, INTERVAL 11 HOUR), 22, '120.01');
      CALL demo_kas('KK', DATE_ADD(v_tgl, INTERVAL 12 HOUR), '110.02', '630.02', 85000 + 5000 * (v_hari % 4), 'Alat tulis dan nota');
    END IF;
    IF DAYOFWEEK(v_tgl) = 6 THEN
      -- Friday: workshops pay their due invoices
      SET v_kontak = 40 + FLOOR(RAND() * 16);
      CALL demo_lunas('PP', DATE_ADD(v_tgl, INTERVAL 16 HOUR), v_kontak, '110.01');
      CALL demo_lunas('PP', DATE_ADD(v_tgl, INTERVAL 16 HOUR), 40 + (v_kontak + 5) % 16, '120.01');
    END IF;
    IF DAY(v_tgl) = 1 THEN
      CALL demo_kas('KK', DATE_ADD(v_tgl, INTERVAL 9 HOUR), '120.01', '620.01', 12500000, 'Gaji karyawan');
      CALL demo_kas('KK', DATE_ADD(v_tgl, INTERVAL 9 HOUR), '120.01', '630.01', 3500000, 'Sewa toko cabang');
      CALL demo_kas('KM', DATE_ADD(v_tgl, INTERVAL 10 HOUR), '120.01', '810.01', 125000 + 1000 * v_hari, 'Bunga tabungan');
      CALL demo_poin(DATE_ADD(v_tgl, INTERVAL 14 HOUR), 2);
      CALL demo_poin(DATE_ADD(v_tgl, INTERVAL 14 HOUR), 6);
      CALL demo_poin(DATE_ADD(v_tgl, INTERVAL 14 HOUR), 7);
    END IF;
    IF DAY(v_tgl) = 15 THEN
      CALL demo_kas('KK', DATE_ADD(v_tgl, INTERVAL 9 HOUR), '110.01', '620.02', 1850000, 'Listrik, air dan telepon');
      CALL demo_kas('KM', DATE_ADD(v_tgl, INTERVAL 9 HOUR), '110.01', '430.01', 250000, 'Sewa etalase titipan');
      CALL demo_opname(DATE_ADD(v_tgl, INTERVAL 17 HOUR));
    END IF;
  END WHILE;
END//

DELIMITER ;

-- the same business every time the demo is loaded
SET @@rand_seed1 = 20240817, @@rand_seed2 = 1987;
CALL demo_isi();

DROP PROCEDURE demo_isi;
DROP PROCEDURE demo_poin;
DROP PROCEDURE demo_opname;
DROP PROCEDURE demo_retur;
DROP PROCEDURE demo_lunas;
DROP PROCEDURE demo_kas;
DROP PROCEDURE demo_jual;
DROP PROCEDURE demo_mutasi;
DROP PROCEDURE demo_beli;
DROP PROCEDURE demo_tiket;

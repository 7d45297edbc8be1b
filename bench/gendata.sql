-- Large data for benchmarks, loaded after server/ (without the demo shop): 50,000 items with
-- three units and five price levels, 5,000 contacts in real villages, and, unless @tanpa_transaksi
-- is set, a year of business with about 200,000 posted lines: purchases, sales (cash and credit,
-- with points), sales and purchase returns, cash vouchers and settlements. Written set-based into
-- the tables posting fills, with the books' invariants kept: every sale line sells from an earlier
-- purchase of the same item at the same location (at that purchase's cost), every journal
-- balances, every credit is its amount less its payments; stock and item values are recomputed
-- from the movements at the end.

SET @mulai = CURDATE() - INTERVAL 365 DAY;

-- ---------------------------------------------------------------- master data
INSERT INTO lokasi (id, kode, nama) VALUES (2, 'GUDANG', 'Gudang'), (3, 'CABANG', 'Cabang');
INSERT INTO brggolongan (id, kode, nama, rek, rekhpp, rekjual, rekopname)
  VALUES (2, 'SPAREPART', 'PERSEDIAAN SUKU CADANG', '140.01', '510.01', '410.01', '330.03');

INSERT INTO brg (id, idgol, kode, nama, merk, golongan, kelompok, jenis, aktif, defsatuan, isi, hdasar, qtydos,
                 stokminimal, minimal, rak, beli, jual1, jual2, jual3, jual4, jual5, markup1, markup2, markup3,
                 markup4, markup5, poin)
SELECT seq, 1 + seq % 2, CONCAT('BR', LPAD(seq, 6, '0')),
       CONCAT(ELT(1 + seq % 12, 'Kampas Rem', 'Busi', 'Oli Mesin', 'V-Belt', 'Ban Luar', 'Ban Dalam', 'Aki',
                  'Lampu', 'Kabel Gas', 'Filter Udara', 'Baut', 'Spion'), ' Tipe ', seq),
       ELT(1 + seq % 9, 'Aspira', 'Federal', 'NGK', 'IRC', 'Yuasa', 'Osram', 'Enduro', 'Denso', 'Bando'),
       'SPAREPART', ELT(1 + seq % 5, 'REM', 'MESIN', 'KELISTRIKAN', 'KAKI-KAKI', 'BODY'),
       ELT(1 + seq % 3, 'HONDA', 'YAMAHA', 'UNIVERSAL'), 1, 1, 1, 'BELI', 12, 1, 5, CONCAT('R-', seq % 200),
       1000 * (5 + seq % 250), 1250 * (5 + seq % 250), 1150 * (5 + seq % 250), 1180 * (5 + seq % 250),
       1120 * (5 + seq % 250), 1200 * (5 + seq % 250), '25', '15', '18', '12', '20', IF(seq % 4 = 0, '2', NULL)
  FROM seq_1_to_50000;
INSERT INTO brgsatuan (id, idsatuan, isi, beli, jual1, jual2, jual3, jual4, jual5, markup1, markup2, markup3, markup4,
                       markup5, poin, aktif, def)
SELECT b.id, u.idsatuan, u.isi, b.beli * u.isi, b.jual1 * u.isi, b.jual2 * u.isi, b.jual3 * u.isi, b.jual4 * u.isi,
       b.jual5 * u.isi, '25', '15', '18', '12', '20', b.poin, 1, u.idsatuan = 1
  FROM brg b CROSS JOIN (SELECT 1 idsatuan, 1 isi UNION ALL SELECT 3, 12 UNION ALL SELECT 6, 6) u;

-- 5,000 contacts: 60 employees, 240 suppliers, the rest customers, in villages spread over the country
INSERT INTO ktk (id, kode, nama, c, s, p, jabatan, aktif, tipe)
SELECT seq + 1, CONCAT(IF(seq <= 60, 'P', IF(seq <= 300, 'S', 'C')), LPAD(seq, 5, '0')),
       CONCAT(IF(seq <= 300 AND seq > 60, 'CV Pemasok ', IF(seq <= 60, 'Pegawai ', 'Pelanggan ')), seq),
       seq > 300, seq BETWEEN 61 AND 300, seq <= 60, IF(seq <= 60, 'Sales', NULL), 1,
       IF(seq <= 60, 'PEGAWAI', IF(seq <= 300, 'SUPPLIER', 'CUSTOMER'))
  FROM seq_1_to_5000;
INSERT INTO ktkinfo (id, iddevisi, alamat, kota, idprovinsi, idkabupaten, idkecamatan, iddesa, tipealamat)
SELECT k.id, IF(k.id > 301, 2 + k.id % 60, NULL), CONCAT('Jl. Raya No. ', k.id % 200), w.kabupaten,
       w.idprovinsi, w.idkabupaten, w.idkecamatan, w.iddesa, 1
  FROM ktk k
  INNER JOIN (SELECT ROW_NUMBER() OVER (ORDER BY iddesa) n, v.* FROM v_wilayah v) w ON w.n = 1 + FLOOR(k.id * 16.7) % 83000
 WHERE k.id > 1;

-- ---------------------------------------------------------------- a year of business
DELIMITER //
CREATE PROCEDURE gendata_transaksi()
BEGIN
  -- scratch tables of the generator, dropped at the end
  SET SESSION max_heap_table_size = 512 * 1024 * 1024;
  -- purchases: 2,000 tickets of 30 lines at the three locations, over the first 300 days
  CREATE TABLE g_beli (
    k INT PRIMARY KEY, t INT, idbarang INT, idlokasi INT, hari INT, qty INT, harga DECIMAL(18,2),
    KEY (t)) ENGINE=MEMORY;
  INSERT INTO g_beli
  SELECT seq, seq DIV 30, (seq * 7919) % 50000 + 1, 1 + (seq DIV 30) % 3, 1 + FLOOR((seq DIV 30) * 300 / 2000),
         12 + seq % 31, 0
    FROM seq_0_to_59999;
  UPDATE g_beli g INNER JOIN brg b ON b.id = g.idbarang SET g.harga = b.beli;

  -- sales: two or three lines sell each purchase line's lot, later, at the same location
  CREATE TABLE g_jual (
    n INT AUTO_INCREMENT PRIMARY KEY, k INT, idbarang INT, idlokasi INT, hari INT, qty INT, harga DECIMAL(18,2),
    t INT NULL, KEY (t)) ENGINE=MEMORY;
  INSERT INTO g_jual (k, idbarang, idlokasi, hari, qty, harga)
  SELECT g.k, g.idbarang, g.idlokasi, LEAST(364, g.hari + 1 + s.seq * 12 + g.k % 11), g.qty DIV 3, b.jual1
    FROM g_beli g INNER JOIN brg b ON b.id = g.idbarang
    INNER JOIN seq_0_to_2 s ON s.seq < 2 + (g.k % 3 = 0);
  -- tickets of about three lines of one location and day
  UPDATE g_jual j INNER JOIN (
      SELECT n, DENSE_RANK() OVER (ORDER BY idlokasi, hari, grp) - 1 AS t
        FROM (SELECT n, idlokasi, hari, (ROW_NUMBER() OVER (PARTITION BY idlokasi, hari ORDER BY n) - 1) DIV 3 AS grp
                FROM g_jual) a) x ON x.n = j.n
     SET j.t = x.t;

  -- headers: purchases get ids 1..2000, sales follow
  INSERT INTO tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, idpegawai, idlokasi, qty, nilai, biaya, diskon,
                  nilaitotal, hpp, rek_kas, operator, tgldibukukan)
  SELECT t + 1, CONCAT('PB-GEN-', LPAD(t + 1, 7, '0')), 'PB', 'K03',
         @mulai + INTERVAL MIN(hari) DAY + INTERVAL 9 HOUR, 62 + t % 240, 2 + t % 60, MIN(idlokasi),
         SUM(qty), SUM(qty * harga), 0, 0, SUM(qty * harga), SUM(qty * harga), '120.01', 'DEDI', NOW()
    FROM g_beli GROUP BY t;
  SET @sale0 = 2000;
  INSERT INTO tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, idpegawai, idlokasi, qty, nilai, biaya, diskon,
                  nilaitotal, hpp, poin, pointempo, jharga, notasales, rek_kas, operator, tgldibukukan)
  SELECT @sale0 + t + 1, CONCAT('PJ-GEN-', LPAD(t + 1, 7, '0')), 'PJ', 'K01',
         @mulai + INTERVAL MIN(hari) DAY + INTERVAL (8 * 60 + t % 540) MINUTE, 302 + t % 4699, 2 + t % 60,
         MIN(idlokasi), 0, 0, 0, 0, 0, 0, 0, @mulai + INTERVAL MIN(hari) + 30 DAY, 'JUAL1', 0, '110.01', 'RINA', NOW()
    FROM g_jual GROUP BY t;

  -- purchase lines, movements at cost
  INSERT INTO trd (id, idtrans, urut, idbarang, kode, nama, merk, tipe, qtynota, qty, idsatuan, satuan, isi, harga,
                   jumlah, diskon2, diskon, total, hpp, hppbeli, debit)
  SELECT CONCAT(g.t + 1, '.', g.idbarang), g.t + 1, g.k % 30 + 1, g.idbarang, b.kode, b.nama, b.merk, 'DETAIL',
         g.qty, g.qty, 1, 'PCS', 1, g.harga, g.qty * g.harga, '', 0, g.qty * g.harga, g.harga, 1, 1
    FROM g_beli g INNER JOIN brg b ON b.id = g.idbarang;
  INSERT INTO trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai)
  SELECT CONCAT(t + 1, '.', idbarang), t + 1, idbarang, idlokasi, qty, harga, qty * harga FROM g_beli;

  -- sale lines (a ticket never holds an item twice), movements at the lot's cost, points
  INSERT IGNORE INTO trd (id, idtrans, urut, idbarang, kode, nama, merk, tipe, qtynota, qty, idsatuan, satuan, isi,
                          harga, jumlah, diskon2, diskon, total, hpp, hppbeli, debit)
  SELECT CONCAT(@sale0 + j.t + 1, '.', j.idbarang), @sale0 + j.t + 1, j.n % 3 + 1, j.idbarang, b.kode, b.nama,
         b.merk, 'DETAIL', j.qty, j.qty, 1, 'PCS', 1, j.harga, j.qty * j.harga, '', 0, j.qty * j.harga, g.harga, 0, 0
    FROM g_jual j INNER JOIN brg b ON b.id = j.idbarang INNER JOIN g_beli g ON g.k = j.k;
  INSERT INTO trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai)
  SELECT d.id, d.idtrans, d.idbarang, t.idlokasi, -d.qty, d.hpp, -d.qty * d.hpp
    FROM trd d INNER JOIN tr t ON t.id = d.idtrans WHERE t.kdtrans = 'PJ';
  INSERT INTO trdpoin (id, idtr, idpegawai, idlokasi, poin2, poin)
  SELECT d.id, d.idtrans, t.idpegawai, t.idlokasi, '2', ROUND(d.total * 0.02, 2)
    FROM trd d INNER JOIN tr t ON t.id = d.idtrans INNER JOIN brg b ON b.id = d.idbarang
   WHERE t.kdtrans = 'PJ' AND b.poin IS NOT NULL;
  UPDATE tr t INNER JOIN (SELECT idtrans, SUM(qty) q, SUM(total) v FROM trd WHERE idtrans > @sale0 GROUP BY idtrans) x
             ON x.idtrans = t.id
     SET t.qty = x.q, t.nilai = x.v, t.nilaitotal = x.v;
  UPDATE tr t INNER JOIN (SELECT idtr, -SUM(nilai) c FROM trdmutasi WHERE idtr > @sale0 GROUP BY idtr) x ON x.idtr = t.id
     SET t.hpp = x.c;
  UPDATE tr t INNER JOIN (SELECT idtr, SUM(poin) p FROM trdpoin GROUP BY idtr) x ON x.idtr = t.id SET t.poin = x.p;

  -- payments: purchases one in three paid, the rest on credit; sales seven in ten cash
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong)
  SELECT id, rek_kas, nilaitotal, IF(kdtrans = 'PB', IF(id % 3 = 0, nilaitotal, 0), IF(id % 10 < 7, nilaitotal, 0)), 0
    FROM tr WHERE kdtrans IN ('PB', 'PJ');
  INSERT INTO trkredit (id, rek_kredit, kredit, potongnota, pembayaran, saldo, tempo)
  SELECT t.id, IF(t.kdtrans = 'PB', '210.01', '130.01'), t.nilaitotal - b.bayar, 0, 0, t.nilaitotal - b.bayar,
         t.tanggal + INTERVAL 30 DAY
    FROM tr t INNER JOIN trbayar b ON b.id = t.id WHERE t.nilaitotal - b.bayar <> 0;

  -- settlements: most credit sales are paid within two months, a voucher per sale
  SET @pp0 = (SELECT MAX(id) FROM tr);
  CREATE TABLE g_lunas (n INT AUTO_INCREMENT PRIMARY KEY, idtrans BIGINT, hari DATETIME) ENGINE=MEMORY;
  INSERT INTO g_lunas (idtrans, hari)
  SELECT t.id, t.tanggal + INTERVAL (20 + t.id % 40) DAY FROM tr t INNER JOIN trkredit k ON k.id = t.id
   WHERE t.kdtrans = 'PJ' AND t.id % 5 <> 0 AND t.tanggal + INTERVAL (20 + t.id % 40) DAY < CURDATE();
  INSERT INTO tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, idpegawai, nilai, biaya, diskon, nilaitotal, rek_kas,
                  operator, tgldibukukan)
  SELECT @pp0 + g.n, CONCAT('PP-GEN-', LPAD(g.n, 7, '0')), 'PP', 'K01', g.hari, t.idkontak, 2, k.kredit, 0, 0,
         k.kredit, '110.01', 'SITI', NOW()
    FROM g_lunas g INNER JOIN tr t ON t.id = g.idtrans INNER JOIN trkredit k ON k.id = t.id;
  INSERT INTO kas (id, idtrans, urut, rek, rekkas, perkiraan, uraian, nilai, debit, kredit, refidtrans, refnotrans,
                   tempo, dibayar, tipe)
  SELECT g.n, @pp0 + g.n, 1, '130.01', '110.01', 'Piutang Usaha', CONCAT('Pelunasan ', t.notrans), k.kredit,
         k.kredit, 0, t.id, t.notrans, k.tempo, 1, 'KREDIT'
    FROM g_lunas g INNER JOIN tr t ON t.id = g.idtrans INNER JOIN trkredit k ON k.id = t.id;
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong)
  SELECT idtrans, rekkas, nilai, nilai, 0 FROM kas WHERE idtrans > @pp0;
  UPDATE trkredit k INNER JOIN kas c ON c.refidtrans = k.id
     SET k.pembayaran = c.nilai, k.saldo = k.kredit - c.nilai;

  -- sales returns: one piece of a cash sale line paid back; purchase returns: one piece of a
  -- purchase line sold only twice, paid back by the supplier
  SET @rj0 = (SELECT MAX(id) FROM tr);
  CREATE TABLE g_retur (n INT AUTO_INCREMENT PRIMARY KEY, refid VARCHAR(100), kd VARCHAR(2)) ENGINE=MEMORY;
  INSERT INTO g_retur (refid, kd)
  SELECT d.id, 'RJ' FROM trd d INNER JOIN tr t ON t.id = d.idtrans INNER JOIN trbayar b ON b.id = t.id
   WHERE t.kdtrans = 'PJ' AND b.bayar = t.nilaitotal AND d.qty >= 2 AND CRC32(d.id) % 90 = 0 LIMIT 1500;
  INSERT INTO g_retur (refid, kd)
  SELECT CONCAT(g.t + 1, '.', g.idbarang), 'RB' FROM g_beli g WHERE g.k % 3 <> 0 AND g.qty DIV 3 * 2 < g.qty
     AND CRC32(g.k) % 40 = 0 LIMIT 500;
  INSERT INTO tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, idpegawai, idlokasi, qty, nilai, biaya, diskon,
                  nilaitotal, hpp, rek_kas, operator, tgldibukukan)
  SELECT @rj0 + r.n, CONCAT(r.kd, '-GEN-', LPAD(r.n, 7, '0')), r.kd, 'K01', LEAST(t.tanggal + INTERVAL 1 DAY, CURDATE() - INTERVAL 1 DAY),
         t.idkontak, t.idpegawai, t.idlokasi, 1, d.harga, 0, 0, d.harga, d.hpp, '110.01', 'RINA', NOW()
    FROM g_retur r INNER JOIN trd d ON d.id = r.refid INNER JOIN tr t ON t.id = d.idtrans;
  INSERT INTO trd (id, idtrans, urut, idbarang, kode, nama, merk, tipe, qtynota, qty, idsatuan, satuan, isi, harga,
                   jumlah, diskon2, diskon, total, hpp, refid, refidtrans, refnotrans, potong_nota, totalpotong)
  SELECT CONCAT(@rj0 + r.n, '.', d.idbarang, '.', d.idtrans), @rj0 + r.n, 1, d.idbarang, d.kode, d.nama, d.merk,
         'DETAIL', 1, 1, 1, 'PCS', 1, d.harga, d.harga, '', 0, d.harga, d.hpp, d.id, d.idtrans, t.notrans, 0, d.harga
    FROM g_retur r INNER JOIN trd d ON d.id = r.refid INNER JOIN tr t ON t.id = d.idtrans;
  INSERT INTO trdmutasi (id, idtr, idbarang, idlokasi, mutasi, hpp, nilai)
  SELECT d.id, d.idtrans, d.idbarang, t.idlokasi, IF(t.kdtrans = 'RJ', 1, -1), d.hpp,
         IF(t.kdtrans = 'RJ', d.hpp, -d.hpp)
    FROM trd d INNER JOIN tr t ON t.id = d.idtrans WHERE t.id > @rj0;
  UPDATE trdmutasi m INNER JOIN g_retur r ON r.refid = m.id SET m.retur = m.retur + 1;
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong)
  SELECT id, rek_kas, nilaitotal, nilaitotal, 0 FROM tr WHERE id > @rj0;

  -- cash vouchers: expenses out of the till and other income into it, two lines each
  SET @kas0 = (SELECT MAX(id) FROM tr), @kasbaris = (SELECT MAX(id) FROM kas);
  INSERT INTO tr (id, notrans, kdtrans, kdpc, tanggal, idkontak, nilai, biaya, diskon, nilaitotal, rek_kas, operator,
                  keterangan, tgldibukukan)
  SELECT @kas0 + seq, CONCAT(IF(seq % 4 = 0, 'KM', 'KK'), '-GEN-', LPAD(seq, 7, '0')), IF(seq % 4 = 0, 'KM', 'KK'),
         'K01', @mulai + INTERVAL (seq % 364) DAY + INTERVAL 12 HOUR, 1, 150000, 0, 0, 150000, '110.01', 'SITI',
         'Kas harian', NOW()
    FROM seq_1_to_1500;
  INSERT INTO kas (id, idtrans, urut, rek, rekkas, perkiraan, uraian, nilai, debit, kredit, dibayar, tipe)
  SELECT @kasbaris + (t.id - @kas0) * 2 + s.seq, t.id, s.seq + 1, IF(t.kdtrans = 'KM', '430.01', ELT(s.seq + 1, '620.02', '630.02')),
         '110.01', NULL, 'Kas harian', 75000, IF(t.kdtrans = 'KM', 75000, 0), IF(t.kdtrans = 'KK', 75000, 0), 1, 'KAS'
    FROM tr t CROSS JOIN seq_0_to_1 s WHERE t.id > @kas0;
  INSERT INTO trbayar (id, rek_kas, nilaitotal, bayar, potong)
  SELECT id, rek_kas, nilaitotal, nilaitotal, 0 FROM tr WHERE id > @kas0;

  -- the journal of everything above
  INSERT INTO j (idtrans, urut, rek, uraian, debit, kredit)
  SELECT t.id, 1, '140.01', t.notrans, t.nilaitotal, 0 FROM tr t WHERE t.kdtrans = 'PB'
  UNION ALL SELECT t.id, 2, '120.01', t.notrans, 0, b.bayar FROM tr t INNER JOIN trbayar b ON b.id = t.id WHERE t.kdtrans = 'PB' AND b.bayar <> 0
  UNION ALL SELECT t.id, 3, '210.01', t.notrans, 0, k.kredit FROM tr t INNER JOIN trkredit k ON k.id = t.id WHERE t.kdtrans = 'PB'
  UNION ALL SELECT t.id, 1, '110.01', t.notrans, b.bayar, 0 FROM tr t INNER JOIN trbayar b ON b.id = t.id WHERE t.kdtrans = 'PJ' AND b.bayar <> 0
  UNION ALL SELECT t.id, 2, '130.01', t.notrans, k.kredit, 0 FROM tr t INNER JOIN trkredit k ON k.id = t.id WHERE t.kdtrans = 'PJ'
  UNION ALL SELECT t.id, 3, '410.01', t.notrans, 0, t.nilaitotal FROM tr t WHERE t.kdtrans = 'PJ'
  UNION ALL SELECT t.id, 4, '510.01', t.notrans, t.hpp, 0 FROM tr t WHERE t.kdtrans = 'PJ'
  UNION ALL SELECT t.id, 5, '140.01', t.notrans, 0, t.hpp FROM tr t WHERE t.kdtrans = 'PJ'
  UNION ALL SELECT t.id, 1, '110.01', t.notrans, t.nilaitotal, 0 FROM tr t WHERE t.kdtrans = 'PP'
  UNION ALL SELECT t.id, 2, '130.01', t.notrans, 0, t.nilaitotal FROM tr t WHERE t.kdtrans = 'PP'
  UNION ALL SELECT t.id, 1, '420.02', t.notrans, t.nilaitotal, 0 FROM tr t WHERE t.kdtrans = 'RJ'
  UNION ALL SELECT t.id, 2, '110.01', t.notrans, 0, t.nilaitotal FROM tr t WHERE t.kdtrans = 'RJ'
  UNION ALL SELECT t.id, 3, '140.01', t.notrans, t.hpp, 0 FROM tr t WHERE t.kdtrans = 'RJ'
  UNION ALL SELECT t.id, 4, '510.01', t.notrans, 0, t.hpp FROM tr t WHERE t.kdtrans = 'RJ'
  UNION ALL SELECT t.id, 1, '110.01', t.notrans, t.nilaitotal, 0 FROM tr t WHERE t.kdtrans = 'RB'
  UNION ALL SELECT t.id, 2, '140.01', t.notrans, 0, t.hpp FROM tr t WHERE t.kdtrans = 'RB'
  UNION ALL SELECT t.id, 3, '510.01', t.notrans, t.hpp - t.nilaitotal, 0 FROM tr t WHERE t.kdtrans = 'RB'
  UNION ALL SELECT t.id, 1, '110.01', t.notrans, IF(t.kdtrans = 'KM', t.nilaitotal, 0), IF(t.kdtrans = 'KK', t.nilaitotal, 0)
              FROM tr t WHERE t.kdtrans IN ('KM', 'KK')
  UNION ALL SELECT k.idtrans, k.urut + 1, k.rek, k.uraian, k.kredit, k.debit FROM kas k INNER JOIN tr t ON t.id = k.idtrans
             WHERE t.kdtrans IN ('KM', 'KK');
  -- a purchase return's difference to cost may go either way: keep each line on its side
  UPDATE j SET kredit = -debit, debit = 0 WHERE debit < 0;

  -- the next ticket takes an id after all of these
  INSERT INTO penomoran (kode, nomor) SELECT 'ID', MAX(id) FROM tr ON DUPLICATE KEY UPDATE nomor = VALUES(nomor);
  DROP TABLE g_beli;
  DROP TABLE g_jual;
  DROP TABLE g_lunas;
  DROP TABLE g_retur;
END//
DELIMITER ;

-- @tanpa_transaksi = 1 keeps only the master data (the same database with no history)
SET @tanpa_transaksi = IFNULL(@tanpa_transaksi, 0);
DELIMITER //
CREATE PROCEDURE gendata_jalan()
BEGIN
  IF @tanpa_transaksi = 0 THEN
    CALL gendata_transaksi();
  END IF;
END//
DELIMITER ;
CALL gendata_jalan();
DROP PROCEDURE gendata_jalan;
DROP PROCEDURE gendata_transaksi;
CALL PR_STOKLOKASI();

SELECT (SELECT COUNT(*) FROM brg) barang, (SELECT COUNT(*) FROM brgsatuan) satuan, (SELECT COUNT(*) FROM ktk) kontak,
       (SELECT COUNT(*) FROM tr) transaksi, (SELECT COUNT(*) FROM trd) baris, (SELECT COUNT(*) FROM j) jurnal;

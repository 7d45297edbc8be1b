-- Rules of the working rows: the header keeps the names the windows print, and a line is
-- refused when its item is already in the ticket or its location has too little stock.
DELIMITER //

CREATE PROCEDURE temptrans_isi_nama(IN p_kdtrans VARCHAR(5), IN p_idkontak INT, IN p_idpegawai INT,
                                    IN p_idpengirim INT, IN p_idlokasi INT, IN p_idlokasi2 INT,
                                    OUT o_kontak VARCHAR(200), OUT o_pegawai VARCHAR(200),
                                    OUT o_pengirim VARCHAR(200), OUT o_lokasi VARCHAR(20),
                                    OUT o_lokasi2 VARCHAR(20), OUT o_nmtrans VARCHAR(100),
                                    OUT o_alamat VARCHAR(255), OUT o_kota VARCHAR(100),
                                    OUT o_telp VARCHAR(200), OUT o_devisi VARCHAR(50))
BEGIN
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SET o_kontak = NULL, o_alamat = NULL, o_kota = NULL, o_devisi = NULL, o_telp = NULL;
  IF p_idkontak IS NOT NULL THEN
    SELECT k.nama, i.alamat, i.kota, d.kode
      INTO o_kontak, o_alamat, o_kota, o_devisi
      FROM ktk k LEFT JOIN ktkinfo i ON i.id = k.id LEFT JOIN ktk d ON d.id = i.iddevisi
     WHERE k.id = p_idkontak;
    SELECT GROUP_CONCAT(uraian ORDER BY id SEPARATOR ', ') INTO o_telp
      FROM ktkkontak WHERE idkontak = p_idkontak AND tipekontak IN (1, 2, 3, 6);
    IF o_telp IS NULL THEN
      SELECT uraian INTO o_telp FROM ktkinfo WHERE id = p_idkontak AND tipekontak IN (1, 2, 3, 6);
    END IF;
  END IF;
  SET o_pegawai = (SELECT nama FROM ktk WHERE id = p_idpegawai);
  SET o_pengirim = (SELECT nama FROM ktk WHERE id = p_idpengirim);
  SET o_lokasi = (SELECT kode FROM lokasi WHERE id = p_idlokasi);
  SET o_lokasi2 = (SELECT kode FROM lokasi WHERE id = p_idlokasi2);
  SET o_nmtrans = (SELECT keterangan FROM datakode WHERE kode = p_kdtrans);
END//

-- Names follow their ids: on a new row when the id is given, on a change when the id changed.
-- A name column written directly with no id behind it (the credit window keeps its admin in
-- PEGAWAI) stays as written.
CREATE TRIGGER temptrans_bi BEFORE INSERT ON temptrans FOR EACH ROW
BEGIN
  DECLARE v_kontak, v_pegawai, v_pengirim VARCHAR(200);
  DECLARE v_lokasi, v_lokasi2 VARCHAR(20);
  DECLARE v_nmtrans VARCHAR(100);
  DECLARE v_alamat VARCHAR(255);
  DECLARE v_kota VARCHAR(100);
  DECLARE v_telp VARCHAR(200);
  DECLARE v_devisi VARCHAR(50);
  CALL temptrans_isi_nama(NEW.kdtrans, NEW.idkontak, NEW.idpegawai, NEW.idpengirim, NEW.idlokasi,
                          NEW.idlokasi2, v_kontak, v_pegawai, v_pengirim, v_lokasi, v_lokasi2,
                          v_nmtrans, v_alamat, v_kota, v_telp, v_devisi);
  IF NEW.idkontak IS NOT NULL THEN
    SET NEW.kontak = v_kontak, NEW.namakontak = v_kontak, NEW.alamat = v_alamat, NEW.kota = v_kota,
        NEW.telp = v_telp, NEW.devisi = v_devisi;
  END IF;
  IF NEW.idpegawai IS NOT NULL THEN
    SET NEW.pegawai = v_pegawai;
  END IF;
  IF NEW.idpengirim IS NOT NULL THEN
    SET NEW.pengirim = v_pengirim;
  END IF;
  IF NEW.idlokasi IS NOT NULL THEN
    SET NEW.lokasi = v_lokasi;
  END IF;
  IF NEW.idlokasi2 IS NOT NULL THEN
    SET NEW.lokasi2 = v_lokasi2;
  END IF;
  SET NEW.nmtrans = v_nmtrans, NEW.dibuat = IFNULL(NEW.dibuat, NOW()), NEW.aksesakhir = NOW(),
      NEW.volakses = 1;
END//

CREATE TRIGGER temptrans_bu BEFORE UPDATE ON temptrans FOR EACH ROW
BEGIN
  DECLARE v_kontak, v_pegawai, v_pengirim VARCHAR(200);
  DECLARE v_lokasi, v_lokasi2 VARCHAR(20);
  DECLARE v_nmtrans VARCHAR(100);
  DECLARE v_alamat VARCHAR(255);
  DECLARE v_kota VARCHAR(100);
  DECLARE v_telp VARCHAR(200);
  DECLARE v_devisi VARCHAR(50);
  IF NOT (NEW.idkontak <=> OLD.idkontak AND NEW.idpegawai <=> OLD.idpegawai
          AND NEW.idpengirim <=> OLD.idpengirim AND NEW.idlokasi <=> OLD.idlokasi
          AND NEW.idlokasi2 <=> OLD.idlokasi2 AND NEW.kdtrans <=> OLD.kdtrans) THEN
    CALL temptrans_isi_nama(NEW.kdtrans, NEW.idkontak, NEW.idpegawai, NEW.idpengirim, NEW.idlokasi,
                            NEW.idlokasi2, v_kontak, v_pegawai, v_pengirim, v_lokasi, v_lokasi2,
                            v_nmtrans, v_alamat, v_kota, v_telp, v_devisi);
    IF NOT (NEW.idkontak <=> OLD.idkontak) THEN
      SET NEW.kontak = v_kontak, NEW.namakontak = v_kontak, NEW.alamat = v_alamat, NEW.kota = v_kota,
          NEW.telp = v_telp, NEW.devisi = v_devisi;
    END IF;
    IF NOT (NEW.idpegawai <=> OLD.idpegawai) THEN
      SET NEW.pegawai = v_pegawai;
    END IF;
    IF NOT (NEW.idpengirim <=> OLD.idpengirim) THEN
      SET NEW.pengirim = v_pengirim;
    END IF;
    IF NOT (NEW.idlokasi <=> OLD.idlokasi) THEN
      SET NEW.lokasi = v_lokasi;
    END IF;
    IF NOT (NEW.idlokasi2 <=> OLD.idlokasi2) THEN
      SET NEW.lokasi2 = v_lokasi2;
    END IF;
    SET NEW.nmtrans = v_nmtrans;
  END IF;
  SET NEW.dibuat = IFNULL(OLD.dibuat, NOW()), NEW.aksesakhir = NOW(),
      NEW.volakses = IFNULL(OLD.volakses, 0) + 1;
END//

-- Refuses a line that takes more stock out of its location than is there. The ticket's own
-- posted movement counts back (an edited sale may sell again what it sold before).
CREATE PROCEDURE cekstok_baris(IN p_idtrans BIGINT, IN p_idlokasi INT, IN p_idbarang INT,
                               IN p_keluar DECIMAL(20,4))
BEGIN
  DECLARE v_kd VARCHAR(5);
  DECLARE v_stok, v_milik DECIMAL(20,4) DEFAULT 0;
  DECLARE v_pesan VARCHAR(500);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT kdtrans INTO v_kd FROM temptrans WHERE id = p_idtrans;
  IF v_kd IN ('PJ', 'RB', 'PL') AND p_idbarang IS NOT NULL AND p_idlokasi IS NOT NULL
     AND IFNULL(p_keluar, 0) > 0 THEN
    SELECT IFNULL(SUM(stok), 0) INTO v_stok FROM stok
     WHERE idlokasi = p_idlokasi AND idbarang = p_idbarang;
    SELECT IFNULL(SUM(mutasi), 0) INTO v_milik FROM trdmutasi
     WHERE idtr = p_idtrans AND idlokasi = p_idlokasi AND idbarang = p_idbarang;
    IF v_stok - v_milik < p_keluar THEN
      SELECT CONCAT('CEKSTOK: stok ', IFNULL(b.kode, p_idbarang), ' ', IFNULL(b.nama, ''),
                    ' di lokasi ', IFNULL(l.kode, p_idlokasi), ' tersedia ', angka(v_stok - v_milik),
                    ', diminta ', angka(p_keluar), IFNULL(CONCAT(' ', s.satuan), ''))
        INTO v_pesan
        FROM (SELECT 1) x
        LEFT JOIN brg b ON b.id = p_idbarang
        LEFT JOIN lokasi l ON l.id = p_idlokasi
        LEFT JOIN brgsatuan u ON u.id = p_idbarang AND u.isi = 1
        LEFT JOIN satuan s ON s.id = u.idsatuan
       LIMIT 1;
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
  END IF;
END//

-- Completes a line from its header and item and refuses a second line of the same item.
CREATE PROCEDURE tempdet_periksa(IN p_baru BOOLEAN, IN p_id VARCHAR(100), IN p_idlama VARCHAR(100),
                                 IN p_idtrans BIGINT, IN p_idbarang INT, IN p_kode VARCHAR(50),
                                 IN p_idlokasi INT, IN p_keluar DECIMAL(20,4))
BEGIN
  DECLARE v_pesan VARCHAR(500);
  IF (p_baru OR NOT (p_id <=> p_idlama)) AND EXISTS (SELECT 1 FROM tempdet WHERE id = p_id) THEN
    SELECT CONCAT('UNIQUE KEY: barang ', IFNULL(p_kode, ''), ' ', IFNULL(b.nama, ''),
                  ' sudah ada dalam nota ', IFNULL(t.notrans, ''))
      INTO v_pesan
      FROM (SELECT 1) x
      LEFT JOIN brg b ON b.id = p_idbarang
      LEFT JOIN temptrans t ON t.id = p_idtrans
     LIMIT 1;
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  CALL cekstok_baris(p_idtrans, p_idlokasi, p_idbarang, p_keluar);
END//

CREATE TRIGGER tempdet_bi BEFORE INSERT ON tempdet FOR EACH ROW
BEGIN
  DECLARE v_notrans VARCHAR(50);
  DECLARE v_lokasi INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT notrans, idlokasi INTO v_notrans, v_lokasi FROM temptrans WHERE id = NEW.idtrans;
  IF NEW.notrans IS NULL THEN
    SET NEW.notrans = v_notrans;
  END IF;
  -- line numbers come from the ticket's own counter row, not from a scan of tempdet
  IF NEW.urut IS NULL THEN
    INSERT INTO tempurut (idtrans, urut) VALUES (NEW.idtrans, 1) ON DUPLICATE KEY UPDATE urut = urut + 1;
    SET NEW.urut = (SELECT urut FROM tempurut WHERE idtrans = NEW.idtrans);
  ELSE
    INSERT INTO tempurut (idtrans, urut) VALUES (NEW.idtrans, NEW.urut)
      ON DUPLICATE KEY UPDATE urut = GREATEST(urut, NEW.urut);
  END IF;
  IF NEW.satuan IS NULL AND NEW.idsatuan IS NOT NULL THEN
    SET NEW.satuan = (SELECT satuan FROM satuan WHERE id = NEW.idsatuan);
  END IF;
  CALL tempdet_periksa(TRUE, NEW.id, NULL, NEW.idtrans, NEW.idbarang, NEW.kode,
                       IFNULL(NEW.idlokasi, v_lokasi),
                       IF(NEW.qtynota IS NULL, NEW.qty,
                          NEW.qtynota * IF(IFNULL(NEW.isi, 0) = 0, 1, NEW.isi)));
END//

CREATE TRIGGER tempdet_bu BEFORE UPDATE ON tempdet FOR EACH ROW
BEGIN
  DECLARE v_lokasi INT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  IF NEW.urut > OLD.urut THEN
    UPDATE tempurut SET urut = GREATEST(urut, NEW.urut) WHERE idtrans = NEW.idtrans;
  END IF;
  SELECT idlokasi INTO v_lokasi FROM temptrans WHERE id = NEW.idtrans;
  IF NOT (NEW.idsatuan <=> OLD.idsatuan) AND NEW.idsatuan IS NOT NULL
     AND NEW.satuan <=> OLD.satuan THEN
    SET NEW.satuan = (SELECT satuan FROM satuan WHERE id = NEW.idsatuan);
  END IF;
  -- a line whose item, quantity and location stay is not checked again (posting checks anyway)
  IF NOT (NEW.id <=> OLD.id AND NEW.idbarang <=> OLD.idbarang AND NEW.qtynota <=> OLD.qtynota
          AND NEW.qty <=> OLD.qty AND NEW.isi <=> OLD.isi AND NEW.idlokasi <=> OLD.idlokasi) THEN
    CALL tempdet_periksa(FALSE, NEW.id, OLD.id, NEW.idtrans, NEW.idbarang, NEW.kode,
                         IFNULL(NEW.idlokasi, v_lokasi),
                         IF(NEW.qtynota IS NULL, NEW.qty,
                            NEW.qtynota * IF(IFNULL(NEW.isi, 0) = 0, 1, NEW.isi)));
  END IF;
END//

DELIMITER ;

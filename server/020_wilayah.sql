-- Indonesian administrative regions (province, regency, district, village) with their
-- Kemendagri codes as ids; village codes exceed 32 bits. Loaded from data/wilayah/ of the
-- repository (see its SOURCE.md for origin and licence).
CREATE TABLE wil_provinsi (
  id BIGINT NOT NULL PRIMARY KEY,
  provinsi VARCHAR(100) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE wil_kabupaten (
  id BIGINT NOT NULL PRIMARY KEY,
  idprovinsi BIGINT NOT NULL,
  kabupaten VARCHAR(100) NOT NULL,
  KEY ix_kabupaten_provinsi (idprovinsi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE wil_kecamatan (
  id BIGINT NOT NULL PRIMARY KEY,
  idkabupaten BIGINT NOT NULL,
  kecamatan VARCHAR(100) NOT NULL,
  KEY ix_kecamatan_kabupaten (idkabupaten)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE wil_desa (
  id BIGINT NOT NULL PRIMARY KEY,
  idkecamatan BIGINT NOT NULL,
  desa VARCHAR(100) NOT NULL,
  KEY ix_desa_kecamatan (idkecamatan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- scripts/db loads each file from its own folder, so the region files are one level up.
LOAD DATA LOCAL INFILE '../data/wilayah/provinsi.csv' INTO TABLE wil_provinsi
  CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '"'
  LINES TERMINATED BY '\n' IGNORE 1 LINES (id, provinsi);
LOAD DATA LOCAL INFILE '../data/wilayah/kabupaten.csv' INTO TABLE wil_kabupaten
  CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '"'
  LINES TERMINATED BY '\n' IGNORE 1 LINES (id, idprovinsi, kabupaten);
LOAD DATA LOCAL INFILE '../data/wilayah/kecamatan.csv' INTO TABLE wil_kecamatan
  CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '"'
  LINES TERMINATED BY '\n' IGNORE 1 LINES (id, idkabupaten, kecamatan);
LOAD DATA LOCAL INFILE '../data/wilayah/desa.csv' INTO TABLE wil_desa
  CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '"'
  LINES TERMINATED BY '\n' IGNORE 1 LINES (id, idkecamatan, desa);

-- The release of the database. A later release reads it to upgrade a live database in place.
CREATE TABLE schema_version (
  id INT NOT NULL PRIMARY KEY,
  versi INT NOT NULL,
  keterangan VARCHAR(200) NOT NULL DEFAULT '',
  dipasang DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
INSERT INTO schema_version (id, versi, keterangan) VALUES (1, 4, 'posting: stok, kredit, jurnal; nomor baris tiket');

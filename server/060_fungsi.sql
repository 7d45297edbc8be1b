-- Functions: chained percentages, number texts for messages, and the key the passwords are
-- enciphered with.
DELIMITER //

-- The amount a chained-percentage text stands for on a base, read as the client reads it:
-- digits build a number ("." and "," are the decimal mark; a second mark ends it), each of % * + - / : = ends a term,
-- a term n is n percent of what the earlier terms left of the base and joins the total by the
-- sign that ended the term before it; a leading "-" makes the result negative.
-- (10000, '10+5') = 1450; (10000, '-10') = -1000; (10000, '10-5') = 550.
CREATE FUNCTION nilaimultidiskon(p_dasar DECIMAL(30,6), p_teks VARCHAR(255))
RETURNS DECIMAL(30,6)
DETERMINISTIC NO SQL
BEGIN
  DECLARE v_sisa DECIMAL(40,12) DEFAULT p_dasar;
  DECLARE v_total DECIMAL(40,12) DEFAULT 0;
  DECLARE v_angka DECIMAL(40,12) DEFAULT 0;
  DECLARE v_skala DECIMAL(40,12) DEFAULT 1;
  DECLARE v_bagian DECIMAL(40,12);
  DECLARE v_desimal BOOLEAN DEFAULT FALSE;
  DECLARE v_abaikan BOOLEAN DEFAULT FALSE;
  DECLARE v_pertama BOOLEAN DEFAULT TRUE;
  DECLARE v_negatif BOOLEAN DEFAULT FALSE;
  DECLARE v_tanda INT DEFAULT 0;
  DECLARE v_c INT;
  DECLARE v_i INT DEFAULT 1;
  DECLARE v_n INT;

  IF p_dasar IS NULL OR p_dasar = 0 OR p_teks IS NULL OR REPLACE(p_teks, ' ', '') = '' THEN
    RETURN 0;
  END IF;
  SET v_n = CHAR_LENGTH(p_teks);
  -- characters are told apart by their code, never by the collation
  IF ASCII(p_teks) = 45 THEN
    SET v_negatif = TRUE, v_i = 2;
  END IF;
  WHILE v_i <= v_n + 1 DO
    SET v_c = IF(v_i <= v_n, ASCII(SUBSTRING(p_teks, v_i, 1)), -1);
    IF v_c BETWEEN 48 AND 57 THEN
      IF NOT v_abaikan THEN
        IF v_desimal THEN
          SET v_skala = v_skala / 10;
          SET v_angka = v_angka + (v_c - 48) * v_skala;
        ELSE
          SET v_angka = v_angka * 10 + (v_c - 48);
        END IF;
      END IF;
    ELSEIF v_c IN (44, 46) THEN
      -- a second mark ends the number: what follows up to the next operator is not read
      SET v_abaikan = v_desimal, v_desimal = TRUE;
    ELSEIF v_c IN (-1, 37, 42, 43, 45, 47, 58, 61) THEN
      SET v_bagian = v_angka * v_sisa / 100;
      IF v_pertama THEN
        SET v_total = v_bagian, v_pertama = FALSE;
      ELSEIF v_tanda = 43 THEN
        SET v_total = v_total + v_bagian;
      ELSEIF v_tanda = 45 THEN
        SET v_total = v_total - v_bagian;
      ELSEIF v_tanda = 42 THEN
        SET v_total = v_total * v_bagian;
      ELSEIF v_tanda IN (47, 58) AND v_bagian <> 0 THEN
        SET v_total = v_total / v_bagian;
      END IF;
      SET v_sisa = v_sisa - v_bagian;
      SET v_tanda = v_c, v_angka = 0, v_skala = 1, v_desimal = FALSE, v_abaikan = FALSE;
    END IF;
    SET v_i = v_i + 1;
  END WHILE;
  RETURN ROUND(IF(v_negatif, -v_total, v_total), 6);
END//

-- A price from a base price and a markup text: base plus the chained percentage on it.
-- (10000, '10+5') = 11450; (10000, '-10') = 9000; (10000, '') = 10000.
CREATE FUNCTION hasilmultidiskon(p_dasar DECIMAL(30,6), p_teks VARCHAR(255))
RETURNS DECIMAL(30,6)
DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(p_dasar, 0) + nilaimultidiskon(p_dasar, p_teks);
END//

-- A number as an operator reads it in a message: no trailing zeros after the decimal point.
CREATE FUNCTION angka(p_nilai DECIMAL(40,6))
RETURNS VARCHAR(60)
DETERMINISTIC NO SQL
BEGIN
  DECLARE v VARCHAR(60);
  IF p_nilai IS NULL THEN
    RETURN '0';
  END IF;
  SET v = CAST(p_nilai AS CHAR);
  IF LOCATE('.', v) > 0 THEN
    SET v = TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM v));
  END IF;
  RETURN v;
END//

-- The value rounded up to the next step (1234 -> 1300, 1200 -> 1300, 99 -> 99 with step 100),
-- as the points payment rounds its total.
CREATE FUNCTION roundtostep(p_nilai DECIMAL(30,6), p_step DECIMAL(30,6))
RETURNS DECIMAL(30,6)
DETERMINISTIC NO SQL
BEGIN
  DECLARE v DECIMAL(30,6);
  DECLARE q DECIMAL(30,6);
  IF p_step IS NULL OR p_step = 0 OR p_nilai IS NULL THEN
    RETURN 0;
  END IF;
  SET v = ROUND(p_nilai, 0);
  SET q = TRUNCATE(v / p_step, 0);
  RETURN IF(q > 0, q * p_step + p_step, v);
END//

-- The key of the enciphered passwords and supervisor codes (the login query uses the same).
CREATE FUNCTION kunci_sandi()
RETURNS VARBINARY(64)
DETERMINISTIC NO SQL
BEGIN
  RETURN UNHEX(SHA2('qarvelt', 512));
END//

-- Enciphers a plain text; a value that is already enciphered with the key stays as it is.
CREATE FUNCTION sandi(p_teks VARBINARY(512))
RETURNS VARBINARY(512)
DETERMINISTIC NO SQL
BEGIN
  DECLARE v_buka VARBINARY(512);
  IF p_teks IS NULL THEN
    RETURN NULL;
  END IF;
  IF LENGTH(p_teks) > 0 AND LENGTH(p_teks) % 16 = 0 THEN
    SET v_buka = AES_DECRYPT(p_teks, kunci_sandi());
    -- a readable text inside means the value was enciphered already
    IF v_buka IS NOT NULL AND HEX(v_buka) REGEXP '^(([2-6][0-9A-F])|(7[0-9A-E])|([89A-F][0-9A-F]))*$' THEN
      RETURN p_teks;
    END IF;
  END IF;
  RETURN AES_ENCRYPT(p_teks, kunci_sandi());
END//

DELIMITER ;

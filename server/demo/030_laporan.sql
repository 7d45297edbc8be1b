-- The demo shop's stored reports. Each report's SQL names the parameters whose filter fields the
-- report window shows (TGL1, TGL2, IDKONTAK, IDLOKASI, IDPEGAWAI, REKKAS, IDBARANG); an empty
-- contact, location or employee field means all of them.

INSERT INTO laporan (id, tipe, subtipe, urut, judul, param, pd, mk, ad, sp, ksr, isi) VALUES
(1, 'Penjualan', 'Harian', 1, 'Penjualan Harian', 'Periode, lokasi (kosong: semua lokasi)', 0, 1, 1, 1, 1,
'select cast(t.tanggal as date) tanggal, count(*) jumlah_nota, sum(t.nilai) subtotal, sum(t.diskon) diskon,
  sum(t.nilaitotal) total, sum(t.bayar) tunai, sum(t.kredit) kredit, sum(t.hpp) hpp,
  sum(t.nilaitotal - t.hpp) laba_kotor
from transaksi t
where t.kdtrans = ''PJ'' and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  and (coalesce(:IDLOKASI, '''') = '''' or t.idlokasi = :IDLOKASI)
group by cast(t.tanggal as date)
order by 1'),

(2, 'Penjualan', 'Barang', 2, 'Penjualan per Barang', 'Periode, lokasi (kosong: semua lokasi)', 0, 1, 1, 1, 1,
'select d.kode, d.nama, d.merk, sum(d.qty) qty, b.satuan, sum(d.total) total, -sum(m.nilai) hpp,
  sum(d.total) + sum(m.nilai) laba_kotor
from trd d
inner join tr t on t.id = d.idtrans
inner join trdmutasi m on m.id = d.id
left join barang b on b.id = d.idbarang
where t.kdtrans = ''PJ'' and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  and (coalesce(:IDLOKASI, '''') = '''' or t.idlokasi = :IDLOKASI)
group by d.idbarang, d.kode, d.nama, d.merk, b.satuan
order by total desc'),

(3, 'Penjualan', 'Sales', 3, 'Penjualan per Sales', 'Periode, sales (kosong: semua sales)', 0, 1, 1, 1, 0,
'select p.kode sales, p.nama, count(*) jumlah_nota, sum(t.nilaitotal) total, sum(t.bayar) tunai,
  sum(t.kredit) kredit, sum(t.saldo) sisa_piutang, sum(t.poin) poin
from transaksi t
inner join ktk p on p.id = t.idpegawai
where t.kdtrans = ''PJ'' and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  and (coalesce(:IDPEGAWAI, '''') = '''' or t.idpegawai = :IDPEGAWAI)
group by p.kode, p.nama
order by total desc'),

(4, 'Penjualan', 'Pelanggan', 4, 'Penjualan per Pelanggan', 'Periode, pelanggan (kosong: semua pelanggan)', 0, 1, 1, 1, 1,
'select k.kode, k.nama, count(*) jumlah_nota, sum(t.nilaitotal) total, sum(t.bayar) tunai,
  sum(t.kredit) kredit, sum(t.saldo) sisa_piutang
from transaksi t
inner join ktk k on k.id = t.idkontak
where t.kdtrans = ''PJ'' and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  and (coalesce(:IDKONTAK, '''') = '''' or t.idkontak = :IDKONTAK)
group by k.kode, k.nama
order by total desc'),

(5, 'Penjualan', 'Laba', 5, 'Laba Kotor per Hari', 'Periode; penjualan dikurangi retur penjualan', 0, 0, 1, 1, 0,
'select cast(t.tanggal as date) tanggal,
  sum(if(t.kdtrans = ''PJ'', t.nilaitotal, -t.nilaitotal)) penjualan_bersih,
  sum(if(t.kdtrans = ''PJ'', t.hpp, -t.hpp)) hpp,
  sum(if(t.kdtrans = ''PJ'', t.nilaitotal - t.hpp, t.hpp - t.nilaitotal)) laba_kotor
from transaksi t
where t.kdtrans in (''PJ'', ''RJ'') and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
group by cast(t.tanggal as date)
order by 1'),

(6, 'Persediaan', '', 1, 'Kartu Stok', 'Barang, lokasi, periode; baris pertama saldo awal', 0, 0, 1, 1, 0,
'with gerak as (
  select t.tanggal, t.notrans, t.kdtrans, coalesce(k.nama, t.keterangan) keterangan, m.mutasi
  from trdmutasi m
  inner join tr t on t.id = m.idtr
  left join ktk k on k.id = t.idkontak
  where m.idbarang = :IDBARANG and m.idlokasi = :IDLOKASI
    and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  union all
  select cast(:TGL1 as datetime), '''', '''', ''SALDO AWAL'', coalesce(sum(m.mutasi), 0)
  from trdmutasi m
  inner join tr t on t.id = m.idtr
  where m.idbarang = :IDBARANG and m.idlokasi = :IDLOKASI and cast(t.tanggal as date) < :TGL1
)
select tanggal, notrans, kdtrans, keterangan, if(mutasi > 0, mutasi, 0) masuk,
  if(mutasi < 0, -mutasi, 0) keluar, sum(mutasi) over (order by tanggal, notrans) saldo
from gerak
order by tanggal, notrans'),

(7, 'Persediaan', '', 2, 'Stok dan Nilai Persediaan per Lokasi', 'Lokasi', 0, 0, 1, 1, 1,
'select b.kode, b.nama, b.merk, b.golongan, s.stok, b.satuan, b.hpp, round(s.stok * coalesce(b.hpp, 0), 2) nilai
from stok s
inner join barang b on b.id = s.idbarang
where s.idlokasi = :IDLOKASI and s.stok <> 0
order by b.kode'),

(8, 'Persediaan', '', 3, 'Barang di Bawah Stok Minimal', 'Tanpa parameter', 0, 0, 1, 1, 0,
'select b.kode, b.nama, b.merk, b.stok, b.minimal, b.satuan, b.beli
from barang b
where b.aktif = 1 and b.stokminimal = 1 and b.stok < b.minimal
order by b.kode'),

(9, 'Hutang Piutang', '', 1, 'Piutang per Jatuh Tempo', 'Per tanggal, pelanggan (kosong: semua)', 0, 1, 1, 1, 1,
'select t.tempo, k.kode, k.nama, t.notrans, t.tanggal, t.kredit, t.potongnota, t.pembayaran, t.saldo,
  datediff(cast(:TGL2 as date), cast(t.tempo as date)) hari_lewat_tempo
from transaksi t
inner join ktk k on k.id = t.idkontak
inner join v_rekening r on r.kode = t.rek_kredit
where r.noklasifikasi = 1 and t.saldo <> 0 and t.kdtrans not in (''RJ'', ''RB'')
  and (coalesce(:IDKONTAK, '''') = '''' or t.idkontak = :IDKONTAK)
order by t.tempo, k.kode'),

(10, 'Hutang Piutang', '', 2, 'Hutang per Jatuh Tempo', 'Per tanggal', 0, 0, 1, 1, 0,
'select t.tempo, k.kode, k.nama, t.notrans, t.tanggal, t.kredit, t.potongnota, t.pembayaran, t.saldo,
  datediff(cast(:TGL2 as date), cast(t.tempo as date)) hari_lewat_tempo
from transaksi t
inner join ktk k on k.id = t.idkontak
inner join v_rekening r on r.kode = t.rek_kredit
where r.noklasifikasi = 2 and t.saldo <> 0 and t.kdtrans not in (''RJ'', ''RB'')
order by t.tempo, k.kode'),

(11, 'Kas & Bank', '', 1, 'Buku Kas dan Bank', 'Akun kas / bank, periode; baris pertama saldo awal', 0, 0, 1, 1, 1,
'with ju as (
  select t.tanggal, t.notrans, t.kdtrans, j.uraian, j.debit, j.kredit, j.debit - j.kredit mutasi
  from tr t
  inner join j on j.idtrans = t.id
  where j.rek = :REKKAS and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  union all
  select cast(:TGL1 as datetime), '''', '''', ''SALDO AWAL'', null, null, coalesce(sum(j.debit - j.kredit), 0)
  from tr t
  inner join j on j.idtrans = t.id
  where j.rek = :REKKAS and cast(t.tanggal as date) < :TGL1
)
select tanggal, notrans, kdtrans, uraian, debit, kredit, sum(mutasi) over (order by tanggal, notrans) saldo
from ju
order by tanggal, notrans'),

(12, 'Kas & Bank', '', 2, 'Rekap Kas Masuk dan Keluar per Akun', 'Akun kas / bank, periode', 0, 0, 1, 1, 1,
'select k.rek, r.akun, sum(k.debit) masuk, sum(k.kredit) keluar, count(*) jumlah_baris
from kas k
inner join tr t on t.id = k.idtrans
left join rekening r on r.kode = k.rek
where t.kdtrans in (''KM'', ''KK'') and t.rek_kas = :REKKAS
  and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
group by k.rek, r.akun
order by k.rek'),

(13, 'Pembelian', '', 1, 'Pembelian per Supplier', 'Periode, supplier (kosong: semua supplier)', 0, 0, 1, 1, 0,
'select k.kode, k.nama, count(*) jumlah_nota, sum(t.nilaitotal) total, sum(t.bayar) tunai,
  sum(t.kredit) kredit, sum(t.saldo) sisa_hutang
from transaksi t
inner join ktk k on k.id = t.idkontak
where t.kdtrans = ''PB'' and cast(t.tanggal as date) >= :TGL1 and cast(t.tanggal as date) <= :TGL2
  and (coalesce(:IDKONTAK, '''') = '''' or t.idkontak = :IDKONTAK)
group by k.kode, k.nama
order by total desc'),

(14, 'Penjualan', 'Sales', 6, 'Poin Sales Belum Dibayar', 'Sales (kosong: semua sales)', 0, 1, 1, 1, 0,
'select s.kode sales, s.nama, t.notrans, t.tanggal, t.pointempo, sum(p.poin) poin
from trdpoin p
inner join tr t on t.id = p.idtr
inner join ktk s on s.id = p.idpegawai
where p.idbayar is null and (coalesce(:IDPEGAWAI, '''') = '''' or p.idpegawai = :IDPEGAWAI)
group by s.kode, s.nama, t.notrans, t.tanggal, t.pointempo
order by s.kode, t.tanggal'),

(15, 'Akuntansi', '', 1, 'Neraca Saldo', 'Sampai dengan tanggal', 0, 0, 1, 1, 0,
'select r.kode, r.akun, r.aliasklasifikasi klas, sum(j.debit) debit, sum(j.kredit) kredit,
  sum(j.debit) - sum(j.kredit) saldo
from j
inner join tr t on t.id = j.idtrans
inner join v_rekening r on r.kode = j.rek
where cast(t.tanggal as date) <= :TGL2
group by r.kode, r.akun, r.aliasklasifikasi
order by r.kode');

-- Report templates: administrators and supervisors get every report; the other types their own.
INSERT INTO laporantemplate (namatemplate, idlaporan, klas, subklas, judul, tampil)
SELECT t.nama, l.id, l.tipe, l.subtipe, l.judul, 1
  FROM laporan l CROSS JOIN (SELECT 'Administrator' AS nama UNION ALL SELECT 'SUPERVISOR') t;
INSERT INTO laporantemplate (namatemplate, idlaporan, klas, subklas, judul, tampil)
SELECT 'Kasir Penjualan', id, tipe, subtipe, judul, IF(id IN (1, 2, 4, 7, 9, 11), 1, 0)
  FROM laporan WHERE id IN (1, 2, 4, 5, 7, 9, 11);
INSERT INTO laporantemplate (namatemplate, idlaporan, klas, subklas, judul, tampil)
SELECT 'Gudang', id, tipe, subtipe, judul, 1 FROM laporan WHERE id IN (6, 7, 8);
INSERT INTO laporantemplate (namatemplate, idlaporan, klas, subklas, judul, tampil)
SELECT 'Marketing', id, tipe, subtipe, IF(id = 3, 'Omset Sales', judul), 1
  FROM laporan WHERE id IN (1, 2, 3, 4, 14);

-- The cashier's cash book shows the shop's cash account.
INSERT INTO laporanakseskas (namauser, idlaporan, rek, tipe, akses, setting) VALUES
  ('RINA', 11, '110.01', 'KAS', 1, 0),
  ('RINA', 12, '110.01', 'KAS', 1, 0);

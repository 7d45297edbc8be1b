// TK: a label that shows an amount as digits or in Indonesian words, keeps a reference date with
// the first and last moment of its month and the month's name, builds SQL date-range conditions,
// and can run as a one-second clock.
#pragma once
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

class QTimer;

class TK : public QLabel {
  Q_OBJECT
  // In the order a form sets them.
  Q_PROPERTY(QString Terbilang READ Terbilang WRITE setTerbilang)
  Q_PROPERTY(double Nilai READ Nilai WRITE setNilai)
  Q_PROPERTY(QString Matauang READ Matauang WRITE setMatauang)
  Q_PROPERTY(bool MtUang READ MtUang WRITE setMtUang STORED true)
  Q_PROPERTY(QString Displayformat READ Displayformat WRITE setDisplayformat)
  Q_PROPERTY(bool CapAngka READ CapAngka WRITE setCapAngka STORED true)
  Q_PROPERTY(QDateTime Tanggal READ Tanggal WRITE setTanggal)
  Q_PROPERTY(QDateTime AwalBulan READ AwalBulan WRITE setAwalBulan)
  Q_PROPERTY(QDateTime akhirBulan READ akhirBulan WRITE setAkhirBulan)
  Q_PROPERTY(QString NamaBulan READ NamaBulan WRITE setNamaBulan)
  Q_PROPERTY(QLabel *TerbilangLabel READ TerbilangLabel WRITE setTerbilangLabel)
  Q_PROPERTY(QPlainTextEdit *TerbilangMemo READ TerbilangMemo WRITE setTerbilangMemo)
  Q_PROPERTY(QStringList Mystrings READ Mystrings WRITE setMystrings)
  Q_PROPERTY(bool WaktuAktif READ WaktuAktif WRITE setWaktuAktif)
  Q_PROPERTY(QString Waktu READ Waktu WRITE setWaktu)
  Q_PROPERTY(QString FormatWaktu READ FormatWaktu WRITE setFormatWaktu)

public:
  // Month names by number; July is spelt "juli".
  static QString monthName(int month);

  // Tanggal starts at the current date-time (with its month start, end and name); the clock is
  // off.
  explicit TK(QWidget *parent = nullptr);

  QString Terbilang() const { return FTerbilang; }
  void setTerbilang(const QString &words) { FTerbilang = words; }

  double Nilai() const { return FNilai; }
  // Stores the value and rebuilds the words ("Nol" for an amount that rounds to zero, "minus "
  // before a negative one, then the currency name when MtUang is on and Matauang is not blank),
  // the label's text (digits in Displayformat when CapAngka, else the words), and the words of
  // TerbilangLabel and TerbilangMemo.
  void setNilai(double value);

  QString Matauang() const { return Fmatauang; }
  void setMatauang(const QString &currency) { Fmatauang = currency; } // at the next setNilai

  bool MtUang() const { return FMTUang; }
  void setMtUang(bool on);

  QString Displayformat() const { return FDisplayformat; }
  void setDisplayformat(const QString &pattern) { FDisplayformat = pattern; } // at the next refresh

  bool CapAngka() const { return FCapAngka; }
  void setCapAngka(bool digits); // shows digits or words at once

  QDateTime Tanggal() const { return FTanggal; }
  // Stores the date, its month's first and last moment and the month's name.
  void setTanggal(const QDateTime &date);

  QDateTime AwalBulan() const { return FAwalbulan; }
  void setAwalBulan(const QDateTime &value) { FAwalbulan = value; }
  QDateTime akhirBulan() const { return fakhirbulan; }
  void setAkhirBulan(const QDateTime &value) { fakhirbulan = value; }
  QString NamaBulan() const { return FNamabulan; }
  void setNamaBulan(const QString &name) { FNamabulan = name; }

  QLabel *TerbilangLabel() const { return FLabel; }
  void setTerbilangLabel(QLabel *label) { FLabel = label; }
  QPlainTextEdit *TerbilangMemo() const { return Fmemo; }
  void setTerbilangMemo(QPlainTextEdit *memo) { Fmemo = memo; }

  // A free list for the owner's use.
  QStringList &Mystrings() { return fmystrings; }
  const QStringList &Mystrings() const { return fmystrings; }
  void setMystrings(const QStringList &strings) { fmystrings = strings; }

  bool WaktuAktif() const { return FWaktuAktif; }
  void setWaktuAktif(bool on); // starts or stops the clock
  QString Waktu() const { return FWaktu; }
  void setWaktu(const QString &text) { FWaktu = text; }
  // Date-time pattern of the clock; empty means dd/mm/yyyy hh:nn:ss.
  QString FormatWaktu() const { return FFormatWaktu; }
  void setFormatWaktu(const QString &pattern) { FFormatWaktu = pattern; }

  QTimer *timer() const { return FTimer; }

  // 1 January of Tanggal's year at 00:00:00 and 31 December at 23:59:59.000.
  QDateTime Awaltahun() const;
  QDateTime Akhirtahun() const;

  // The SQL condition namafield>=A and namafield<=B, A and B being the two dates in the pattern
  // format; when PakePetek is not 0 each is put in single quotes (inner quotes doubled).
  QString AntaraTGL(const QString &namafield, const QString &format, const QDateTime &Tgl,
                    const QDateTime &Tgl2, int PakePetek) const;
  QString AntaraTGL(const QString &namafield, const QString &format, const QDate &Tgl,
                    const QDate &Tgl2, int PakePetek) const;

public Q_SLOTS:
  // One clock tick: Tanggal advances by one second of its own count (the system clock is not read
  // again) and the label shows it.
  void tick();

private:
  void showValue();

  QString FDisplayformat;
  QDateTime FAwalbulan;
  QDateTime fakhirbulan;
  double FNilai = 0;
  QString FTerbilang;
  QString Fmatauang;
  QDateTime FTanggal;
  bool FMTUang = false;
  bool FCapAngka = false;
  QPointer<QLabel> FLabel;
  QPointer<QPlainTextEdit> Fmemo;
  QStringList fmystrings;
  bool FWaktuAktif = false;
  QString FWaktu;
  QString FFormatWaktu;
  QString FNamabulan;
  QTimer *FTimer = nullptr;
};

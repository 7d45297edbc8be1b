/*
 * Implements TK, whose setters keep the shown text in step with the stored amount and date.
 * setNilai rebuilds the words and pushes them to the label, the linked label and the memo, while
 * setCapAngka and setMtUang re-render from the stored amount. setTanggal derives the month's
 * bounds and name, and the timer created in the constructor drives tick, which advances that
 * stored date.
 */
#include "common/UTK.h"

#include "common/displayformat.h"
#include "common/numberutils.h"
#include "common/textutils.h"
#include "db/sqltext.h"

#include <QTimer>

#include <array>
#include <cmath>

QString TK::monthName(int month) {
  static const std::array<QString, 12> names = {
      QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),
      QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
      QStringLiteral("juli"),    QStringLiteral("Agustus"),  QStringLiteral("September"),
      QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};
  // A number outside 1..12 gives an empty name.
  return month >= 1 && month <= 12 ? names[size_t(month - 1)] : QString();
}

TK::TK(QWidget *parent) : QLabel(parent) {
  FTimer = new QTimer(this);
  // The timer is created but not started; setWaktuAktif starts it.
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, &TK::tick);
  setTanggal(QDateTime::currentDateTime());
}

void TK::setNilai(double value) {
  const QString suffix = FMTUang && !removeSpaces(Fmatauang).isEmpty()
                             ? QString(QLatin1Char(' ') + Fmatauang)
                             : QString();
  FNilai = value;
  // The words round to a whole number, so the sign and "Nol" follow the rounded amount: 0,3
  // reads as Nol, not as nothing.
  const double whole = std::nearbyint(value);
  if (!std::isfinite(value))
    FTerbilang.clear();
  else if (whole > 0)
    FTerbilang = terbilang(value) + suffix;
  else if (whole == 0)
    FTerbilang = QStringLiteral("Nol") + suffix;
  else
    FTerbilang = QStringLiteral("minus ") + terbilang(-value) + suffix;
  showValue();
  if (FLabel)
    FLabel->setText(FTerbilang);
  if (Fmemo)
    Fmemo->setPlainText(FTerbilang);
}

void TK::showValue() {
  setText(FCapAngka ? formatFloat(FDisplayformat, FNilai) : FTerbilang);
}

void TK::setMtUang(bool on) {
  FMTUang = on;
  // Re-running setNilai with the stored amount adds or drops the currency name at once.
  setNilai(FNilai);
}

void TK::setCapAngka(bool digits) {
  FCapAngka = digits;
  showValue();
}

void TK::setTanggal(const QDateTime &date) {
  FTanggal = date;
  // Every call, each clock tick included, recomputes the month bounds and name, so they roll over
  // when the ticking date crosses a month end.
  fakhirbulan = monthEnd(date);
  FAwalbulan = monthStart(date);
  FNamabulan = date.isValid() ? monthName(date.date().month()) : QString();
}

void TK::setWaktuAktif(bool on) {
  FWaktuAktif = on;
  if (on)
    FTimer->start();
  else
    FTimer->stop();
}

QDateTime TK::Awaltahun() const {
  return QDateTime(QDate(FTanggal.date().year(), 1, 1), QTime(0, 0));
}

QDateTime TK::Akhirtahun() const {
  return QDateTime(QDate(FTanggal.date().year(), 12, 31), QTime(23, 59, 59, 0));
}

QString TK::AntaraTGL(const QString &namafield, const QString &format, const QDateTime &Tgl,
                      const QDateTime &Tgl2, int PakePetek) const {
  QString a = formatDateTime(format, Tgl);
  QString b = formatDateTime(format, Tgl2);
  // Any nonzero PakePetek quotes both bounds; with 0 they are inserted exactly as formatted.
  if (PakePetek != 0) {
    a = db::sql::quoted(a);
    b = db::sql::quoted(b);
  }
  return namafield + QStringLiteral(">=") + a + QStringLiteral(" and ") + namafield +
         QStringLiteral("<=") + b;
}

QString TK::AntaraTGL(const QString &namafield, const QString &format, const QDate &Tgl,
                      const QDate &Tgl2, int PakePetek) const {
  // Both dates are taken at midnight, so a pattern with a time part makes the upper bound the
  // start of Tgl2's day.
  return AntaraTGL(namafield, format, QDateTime(Tgl, QTime(0, 0)), QDateTime(Tgl2, QTime(0, 0)),
                   PakePetek);
}

void TK::tick() {
  setTanggal(FTanggal.addMSecs(1000));
  FWaktu = formatDateTime(
      FFormatWaktu.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : FFormatWaktu, FTanggal);
  setText(FWaktu);
}

// Small memory datasets for the widget kit's tests: items with codes, names and brands, prices,
// stock and an active flag; the program's formatter and Indonesian settings installed.
#pragma once
#include "common/datasethelpers.h"
#include "db/dataset.h"

#include <QLocale>
#include <memory>

namespace samples {

// Sets the default locale before installing the formatter, because the grid tests compare texts
// written with comma decimals and dot grouping, such as 1250,5 and 9.000.
inline void installSettings() {
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  installFieldFormatter();
}

// One row of the items dataset; the strings are read as UTF-8, and aktif holds "1" or "0" as text
// to fit its one-character String field.
struct Item {
  int id;
  const char *kode, *nama, *merk;
  double harga, stok;
  const char *aktif;
};

// Adds seven fixed fields, opens the dataset, then appends and posts each row in vector order. An
// empty vector gives an open, empty dataset. The caller owns the result.
inline std::unique_ptr<db::Dataset> items(const std::vector<Item> &rows,
                                          const QString &name = QStringLiteral("BARANG")) {
  auto ds = std::make_unique<db::Dataset>(nullptr, name);
  ds->addField(QStringLiteral("id"), db::FieldType::Integer);
  ds->addField(QStringLiteral("kode"), db::FieldType::String, 20);
  ds->addField(QStringLiteral("nama"), db::FieldType::String, 60);
  ds->addField(QStringLiteral("merk"), db::FieldType::String, 30);
  ds->addField(QStringLiteral("harga"), db::FieldType::Decimal, 18, 2);
  ds->addField(QStringLiteral("stok"), db::FieldType::Float);
  ds->addField(QStringLiteral("aktif"), db::FieldType::String, 1);
  ds->open();
  for (const Item &r : rows) {
    ds->append();
    ds->setValue(QStringLiteral("id"), r.id);
    ds->setValue(QStringLiteral("kode"), QString::fromUtf8(r.kode));
    ds->setValue(QStringLiteral("nama"), QString::fromUtf8(r.nama));
    ds->setValue(QStringLiteral("merk"), QString::fromUtf8(r.merk));
    ds->setValue(QStringLiteral("harga"), r.harga);
    ds->setValue(QStringLiteral("stok"), r.stok);
    ds->setValue(QStringLiteral("aktif"), QString::fromUtf8(r.aktif));
    ds->post();
  }
  // Returns the dataset on its first row, so a test starts at row 0 and not on the last row
  // appended.
  ds->first();
  return ds;
}

// Six items: two tyres, a soy sauce, cables and a lamp.
inline std::unique_ptr<db::Dataset> shopItems() {
  // Only row 4 is inactive and only row 6 has zero stock. The brands Bango and "ABC Ban" let a
  // search for "ban" match four rows: BN-01, BN-02, KC-01 and KC-02.
  return items({
      {1, "BN-01", "Ban Dalam Motor", "IRC", 35000, 12, "1"},
      {2, "BN-02", "Ban Luar Motor 80/90", "Swallow", 185000, 4, "1"},
      {3, "KC-01", "Kecap Manis 600 ml", "Bango", 23500.5, 40, "1"},
      {4, "KB-01", "Kabel Listrik 2x1,5", "Eterna", 1250000, 3, "0"},
      {5, "LP-01", "Lampu LED 12 Watt", "Philips", 45000, 25, "1"},
      {6, "KC-02", "Kecap Asin", "ABC Ban", 9000, 0, "1"},
  });
}

} // namespace samples

// A picture bound to a blob field (an item's `gambar`): kept as PNG bytes, shown scaled to the
// control with its proportions. The operator loads a file (the button or Ctrl+O), pastes from the
// clipboard (Ctrl+V) or clears it (Delete); each writes the field at once.
//
//   auto *egambar = new ui::DBImage(QStringLiteral("egambar"), this);
//   egambar->bind(dsbarang, QStringLiteral("gambar"));
#pragma once
#include "ui/dbedits.h"

#include <QFrame>
#include <QImage>

class QLabel;

namespace ui {

class DBImage : public QFrame, public DataEdit {
  Q_OBJECT
public:
  explicit DBImage(const QString &name, QWidget *parent = nullptr);
  // The picture as shown; null when there is none or the bytes are not a picture.
  QImage image() const { return m_image; }
  QByteArray pngBytes() const { return m_bytes; }

  // Each writes the field at once; false when the picture could not be read or the record
  // refused the change (the picture then stays as it was).
  bool loadFile(const QString &path);
  bool setImage(const QImage &image);
  bool pasteFromClipboard();
  bool clearImage();
  // Asks the operator for a picture file and loads it.
  void chooseFile();

Q_SIGNALS:
  void editValueChanged();

protected:
  QVariant pendingValue(bool *ok) const override;
  void showValue(const QVariant &value) override;
  void valueCommitted() override { Q_EMIT editValueChanged(); }
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  bool write(const QByteArray &bytes);
  void showScaled();
  QLabel *m_view;
  QImage m_image;
  QByteArray m_bytes;
};

} // namespace ui

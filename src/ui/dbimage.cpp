/*
 * Carries a picture between the operator and a blob field. Loading a file, pasting from the
 * clipboard and clearing all lead to write, which puts the record into edit, keeps the bytes,
 * shows them scaled and, when bound, commits at once. showValue takes the field's bytes back and
 * decodes them in any format Qt reads. Key and double-click actions run inside guard.
 */
#include "ui/dbimage.h"

#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace ui {

namespace {

QByteArray toPng(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

DBImage::DBImage(const QString &name, QWidget *parent) : QFrame(parent) {
  setObjectName(name);
  setFrameShape(QFrame::StyledPanel);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(64, 64);
  m_view = new QLabel(this);
  m_view->setAlignment(Qt::AlignCenter);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_view);
}

bool DBImage::write(const QByteArray &bytes) {
  // When the dataset refuses to edit, the control shows the field's value again, so the picture
  // stays as it was.
  if (!startEditing()) {
    refresh(true);
    return false;
  }
  m_bytes = bytes;
  // Only PNG is decoded here because the bytes come from toPng or are empty, and empty bytes mean
  // no picture.
  m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG");
  showScaled();
  // Unbound, the bytes become the control's own value and valueCommitted still signals the change.
  if (!link().isBound()) {
    setModified(false);
    valueCommitted();
    return true;
  }
  // Returns false when the field refuses the value. The edit may be gone once commit returns.
  return commit();
}

bool DBImage::setImage(const QImage &image) {
  if (image.isNull())
    return false;
  return write(toPng(image));
}

bool DBImage::loadFile(const QString &path) {
  QImage image;
  if (path.isEmpty() || !image.load(path)) {
    if (!path.isEmpty())
      showMessage(QStringLiteral("Gambar tidak dapat dibaca: ") + path);
    return false;
  }
  return setImage(image);
}

bool DBImage::pasteFromClipboard() {
  const QMimeData *data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasImage())
    return false;
  return setImage(qvariant_cast<QImage>(data->imageData()));
}

bool DBImage::clearImage() {
  // Already empty: nothing is written, and the record is not put into edit.
  if (m_bytes.isEmpty())
    return true;
  return write(QByteArray());
}

void DBImage::chooseFile() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Gambar"), QString(),
      QStringLiteral("Gambar (*.png *.jpg *.jpeg *.bmp *.gif);;Semua (*)"));
  loadFile(path);
}

QVariant DBImage::pendingValue(bool *ok) const {
  *ok = true;
  // No picture goes to the field as null, not as an empty blob.
  return m_bytes.isEmpty() ? QVariant() : QVariant(m_bytes);
}

void DBImage::showValue(const QVariant &value) {
  m_bytes = value.isNull() ? QByteArray() : value.toByteArray();
  // A picture stored in another format by an older release still shows.
  m_image = m_bytes.isEmpty() ? QImage() : QImage::fromData(m_bytes);
  showScaled();
}

void DBImage::showScaled() {
  if (m_image.isNull()) {
    m_view->setPixmap(QPixmap());
    return;
  }
  // The picture is never scaled up, because the room is the smaller of label and picture in each
  // direction. A 300x200 picture in a 120x400 label gets room 120x200, which KeepAspectRatio turns
  // into 120x80. A label not yet laid out has an empty size, and then the picture is shown at full
  // size.
  const QSize room = m_view->size().boundedTo(m_image.size());
  m_view->setPixmap(QPixmap::fromImage(m_image.scaled(
      room.isEmpty() ? m_image.size() : room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DBImage::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  // Rescaled on every resize, from m_image rather than from the shown pixmap, so shrinking and
  // growing again loses no detail.
  showScaled();
}

void DBImage::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Paste)) {
    guard([this] { pasteFromClipboard(); });
    return;
  }
  if (event->matches(QKeySequence::Open)) {
    guard([this] { chooseFile(); });
    return;
  }
  // Delete and Backspace both clear the picture and write the field.
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
    guard([this] { clearImage(); });
    return;
  }
  QFrame::keyPressEvent(event);
}

void DBImage::mouseDoubleClickEvent(QMouseEvent *) {
  guard([this] { chooseFile(); });
}

} // namespace ui

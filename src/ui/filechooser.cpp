/*
 * Routes each file question through one stored chooser: askFilePath calls it when one is installed
 * and otherwise opens Qt's open or save dialog, and setFileChooser swaps the chooser and returns
 * the one it replaced.
 */
#include "ui/filechooser.h"

#include <QFileDialog>

namespace ui {

namespace {
// A function-local static, made on first use and shared by both functions.
FileChooser &installed() {
  static FileChooser chooser;
  return chooser;
}
} // namespace

QString askFilePath(const FileRequest &request) {
  // An empty std::function tests false, so after installing an empty chooser the dialogs are used
  // again.
  if (installed())
    return installed()(request);
  if (request.mode == FileRequest::Open)
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.suggested,
                                        request.filter);
  return QFileDialog::getSaveFileName(request.parent, request.caption, request.suggested,
                                      request.filter);
}

FileChooser setFileChooser(FileChooser chooser) {
  FileChooser previous = std::move(installed());
  installed() = std::move(chooser);
  return previous;
}

} // namespace ui

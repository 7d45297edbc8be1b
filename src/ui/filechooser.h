// Asking the operator for a file to write or to read, behind one replaceable function, so tests
// (and scripted sessions) answer without a blocking file dialog.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ui {

struct FileRequest {
  enum Mode { Save, Open };
  Mode mode = Save;
  QString caption;
  QString suggested; // a file name or a path
  QString filter;    // "Excel (*.xlsx)"
  QWidget *parent = nullptr;
};

// The path chosen; empty when the operator cancelled. A file dialog unless a chooser was
// installed.
QString askFilePath(const FileRequest &request);

using FileChooser = std::function<QString(const FileRequest &)>;
// Installs a chooser; an empty one restores the file dialog. Returns the previous chooser.
FileChooser setFileChooser(FileChooser chooser);

} // namespace ui

// Settings files beside the program (connection.ini, setting.ini, the files in Grids): the classic
// INI layout, read and written by our own code because QSettings rewrites such files in its own
// layout.
//
// Layout: "[name]" opens a section; "key=value" lines hold values (key and value trimmed); lines
// starting with ";" or "#" are comments. Section and key names compare without regard to case
// (A-Z/a-z); the first of several equal sections or keys is the one that counts. A write replaces
// the value in place and keeps every other line as it was (comments, blank lines, order, line
// ends); a new key goes after the last key of its section, a new section at the end of the file.
// Files are read and written as UTF-8 and saved atomically.
//
// File names: a relative name is taken from the program directory (appDir) and may use "\" or "/"
// ("Grids\stoklokasi.prn"); an absolute path is used as it is. When the name does not exist as
// spelt but a file or folder differing only in letter case does ("Setting.ini" for "setting.ini"),
// that one is used, so the workstation keeps one file whatever spelling a caller uses.
//
// Failures: a missing file reads as empty (every read gives its default). A file that exists but
// cannot be read, and any failure to write, throws SettingsFileError, except in iniReadInteger,
// which gives its default on any failure.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

class SettingsFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The directory of the program's executable, with a trailing separator.
QString appDir();

// The path a settings routine uses for fileName (see above).
QString settingsFilePath(const QString &fileName);

// One settings file held in memory: load it, read and write as often as needed, save it once.
// Writes change only the copy in memory until save() is called; nothing is saved on destruction.
class IniFile {
public:
  IniFile() = default;
  // Loads fileName (resolved by settingsFilePath); a missing file gives an empty one that save()
  // creates. Throws SettingsFileError when the file exists but cannot be read.
  explicit IniFile(const QString &fileName);

  void load(const QString &fileName);
  // Writes the file atomically, creating its folder when missing. Throws SettingsFileError.
  void save();

  QString fileName() const { return path_; }
  bool existed() const { return existed_; } // the file was there when loaded
  bool isModified() const { return modified_; }

  QStringList sections() const; // in file order, as spelt in the file
  QStringList keys(const QString &section) const;
  bool hasSection(const QString &section) const;
  bool contains(const QString &section, const QString &key) const;

  std::optional<QString> value(const QString &section, const QString &key) const;
  QString readString(const QString &section, const QString &key,
                     const QString &defaultValue = QString()) const;
  // The stored integer; the default when the key is absent or its value is not a whole number.
  int readInteger(const QString &section, const QString &key, int defaultValue) const;
  // True exactly when the stored integer is 1; the default when absent or not a whole number.
  bool readBool(const QString &section, const QString &key, bool defaultValue) const;

  // Line breaks inside value are written as blanks: the layout has one value per line.
  void writeString(const QString &section, const QString &key, const QString &value);
  void writeInteger(const QString &section, const QString &key, int value);
  void writeBool(const QString &section, const QString &key, bool value); // 1 or 0

  void removeKey(const QString &section, const QString &key);
  void removeSection(const QString &section);

  QString toText() const; // the file's content as save() writes it

private:
  struct Line {
    QString text;  // the line as it stands in the file
    QString key;   // the key of a key=value line, else empty
    QString value; // its value
  };
  struct Section {
    QString name;            // as spelt in the file; empty for the lines before the first section
    QString header;          // the "[name]" line as it stands
    std::vector<Line> lines; // the lines after the header up to the next section
    QHash<QString, qsizetype> keyIndex; // upper-cased key -> first line holding it
  };

  void parse(const QString &text);
  void reindex(Section &section);
  void reindexSections();
  Section *findSection(const QString &name);
  const Section *findSection(const QString &name) const;

  QString path_;
  bool existed_ = false;
  bool modified_ = false;
  bool byteOrderMark_ = false;
  bool finalLineEnd_ = true;
  QString lineEnd_ = QStringLiteral("\n");
  std::vector<Section> sections_{Section{}}; // sections_[0]: lines before the first section
  QHash<QString, qsizetype> sectionIndex_;   // upper-cased name -> first section of that name
};

// One operation each on a file named relative to the program directory --------------------------

QString iniReadString(const QString &fileName, const QString &section, const QString &key,
                      const QString &defaultValue);
void iniWriteString(const QString &fileName, const QString &section, const QString &key,
                    const QString &value);
bool iniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue);
void iniWriteBool(const QString &fileName, const QString &section, const QString &key, bool value);
// Never throws: any failure gives the default.
int iniReadInteger(const QString &fileName, const QString &section, const QString &key,
                   int defaultValue);
void iniWriteInteger(const QString &fileName, const QString &section, const QString &key,
                     int value);
// The section names of the file in file order (empty for a missing file).
QStringList iniReadSections(const QString &fileName);

// The same on an open settings file ------------------------------------------------------------

// The default when no file is given.
QString readStringFrom(const IniFile *file, const QString &section, const QString &key,
                       const QString &defaultValue);
void writeStringTo(IniFile &file, const QString &section, const QString &key, const QString &value);
bool readBoolFrom(const IniFile *file, const QString &section, const QString &key,
                  bool defaultValue);
void writeBoolTo(IniFile &file, const QString &section, const QString &key, bool value);
int readIntegerFrom(const IniFile *file, const QString &section, const QString &key,
                    int defaultValue);
void writeIntegerTo(IniFile &file, const QString &section, const QString &key, int value);

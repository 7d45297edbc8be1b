/*
 * Reads and edits INI-style settings files while keeping every line as it was written. load
 * resolves the name against the program folder and falls back to a case-insensitive path match,
 * strips a UTF-8 byte order mark, and parse splits the text into sections of verbatim lines.
 * Lookups go through indexes keyed by asciiUpper of the section or key name, each pointing at the
 * first occurrence. A write rewrites only the affected line, and save rejoins the lines with the
 * detected line ending and the same byte order mark. The free functions either open the file for
 * one call or work on an IniFile that is already open.
 */
#include "common/inifile.h"

#include "common/textutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Both parse and lookups go through this, so a section is found whatever its letter case or
// surrounding blanks.
QString sectionKey(const QString &name) {
  return asciiUpper(name.trimmed());
}

// An empty dir gives the part alone, so relative paths stay relative; ("/", "etc") gives "/etc",
// not "//etc".
QString joinPath(const QString &dir, const QString &part) {
  if (dir.isEmpty())
    return part;
  if (dir.endsWith(QLatin1Char('/')))
    return dir + part;
  return dir + QLatin1Char('/') + part;
}

// An existing path whose components differ from path only in letter case; where nothing matches,
// the rest of the path stays as spelt.
QString resolveLetterCase(const QString &path) {
  // SkipEmptyParts drops the empty piece before a leading slash and any doubled slashes, so the
  // root is put back by hand on the next line.
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString resolved = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString &part = parts.at(i);
    const QString candidate = joinPath(resolved, part);
    // A component spelt exactly as on disk is kept without listing the folder; otherwise the first
    // listed entry equal apart from case is used.
    if (QFileInfo::exists(candidate)) {
      resolved = candidate;
      continue;
    }
    QString match;
    const QDir dir(resolved.isEmpty() ? QStringLiteral(".") : resolved);
    if (dir.exists()) {
      const QStringList entries =
          dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
          match = entry;
          break;
        }
      }
    }
    // Once one component has no match, nothing below it can be listed, so the remainder is
    // appended as spelt.
    if (match.isEmpty())
      return joinPath(resolved, parts.mid(i).join(QLatin1Char('/')));
    resolved = joinPath(resolved, match);
  }
  return resolved;
}

// Accepts only a base-10 whole number after trimming; "12abc" or "1.5" fail and leave *result
// untouched, which is what lets callers keep their default.
bool parseWholeNumber(const QString &text, int *result) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok, 10);
  if (ok)
    *result = number;
  return ok;
}

} // namespace

// The result always ends in a native separator, so a file name can be appended directly; without a
// QCoreApplication the current folder is used.
QString appDir() {
  QString dir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  dir = QDir::toNativeSeparators(dir);
  if (!dir.endsWith(QDir::separator()))
    dir += QDir::separator();
  return dir;
}

QString settingsFilePath(const QString &fileName) {
  QString name = fileName;
  // Backslashes become slashes first, so a Windows-style relative name such as "conf\\app.ini"
  // resolves on any platform.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = QDir::cleanPath(
      QDir::isAbsolutePath(name) ? name : QString(QDir::fromNativeSeparators(appDir()) + name));
  if (QFileInfo::exists(path))
    return path;
  // The folder listing is only done when the exact path does not exist.
  return resolveLetterCase(path);
}

// IniFile ---------------------------------------------------------------------------------------

IniFile::IniFile(const QString &fileName) {
  load(fileName);
}

// All flags are reset before reading so a reused object carries nothing over. A missing file is
// not an error: it loads as empty with existed_ false, and save will create it. An existing file
// that cannot be opened throws.
void IniFile::load(const QString &fileName) {
  path_ = settingsFilePath(fileName);
  existed_ = false;
  modified_ = false;
  byteOrderMark_ = false;
  QFile file(path_);
  if (!file.exists()) {
    parse(QString());
    return;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw SettingsFileError(QStringLiteral("File pengaturan %1 tidak dapat dibaca: %2")
                                .arg(path_, file.errorString())
                                .toStdString());
  }
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    byteOrderMark_ = true;
    bytes.remove(0, 3);
  }
  existed_ = true;
  parse(QString::fromUtf8(bytes));
}

void IniFile::parse(const QString &text) {
  // Section 0 holds the lines before the first header; it has no header line and is never entered
  // in sectionIndex_, so keys there cannot be read or written by name.
  sections_.assign(1, Section{});
  sectionIndex_.clear();
  lineEnd_ = QStringLiteral("\n");
  finalLineEnd_ = true;
  if (text.isEmpty())
    return;

  QStringList lines = text.split(QLatin1Char('\n'));
  // Splitting "a=1\r\n[S]\r\nb=2\r\n" gives "a=1\r", "[S]\r", "b=2\r" and "", so the file ends
  // with a line break and CRLF is taken as the line ending; only the first line decides it.
  finalLineEnd_ = lines.last().isEmpty();
  if (finalLineEnd_)
    lines.removeLast();
  if (!lines.isEmpty() && lines.first().endsWith(QLatin1Char('\r')))
    lineEnd_ = QStringLiteral("\r\n");

  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
      const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
      Section section;
      // The name is the text between '[' and the first ']', or the rest of the line when there is
      // none: "[ Db ] ;x" gives "Db". The raw line is kept as the header for output.
      section.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
      section.header = line;
      sections_.push_back(std::move(section));
      continue;
    }
    Line entry{line, QString(), QString()};
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line with '=' after its first character that is not a ';' or '#' comment becomes a key
    // line: " Name = Budi " gives key "Name" and value "Budi". Every other line is kept with an
    // empty key, so it is written back unchanged.
    if (equals > 0 && !trimmed.startsWith(QLatin1Char(';')) &&
        !trimmed.startsWith(QLatin1Char('#'))) {
      entry.key = line.left(equals).trimmed();
      entry.value = line.mid(equals + 1).trimmed();
    }
    sections_.back().lines.push_back(std::move(entry));
  }
  for (qsizetype i = 1; i < qsizetype(sections_.size()); ++i)
    reindex(sections_[i]);
  reindexSections();
}

// When a section name appears twice, only the first is indexed; the later one stays in the text
// but cannot be reached by name.
void IniFile::reindexSections() {
  sectionIndex_.clear();
  for (qsizetype i = 1; i < qsizetype(sections_.size()); ++i) {
    const QString name = sectionKey(sections_[i].name);
    if (!sectionIndex_.contains(name))
      sectionIndex_.insert(name, i);
  }
}

// Positions shift on every insert or erase, so the index must be rebuilt after each; for duplicate
// keys the first line wins.
void IniFile::reindex(Section &section) {
  section.keyIndex.clear();
  for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i) {
    const Line &line = section.lines[i];
    if (line.key.isEmpty())
      continue;
    const QString key = asciiUpper(line.key);
    if (!section.keyIndex.contains(key))
      section.keyIndex.insert(key, i);
  }
}

IniFile::Section *IniFile::findSection(const QString &name) {
  const auto it = sectionIndex_.constFind(sectionKey(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

const IniFile::Section *IniFile::findSection(const QString &name) const {
  const auto it = sectionIndex_.constFind(sectionKey(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

// Section 0 contributes only its lines, later sections their header followed by their lines, all
// joined with the line ending found on load.
QString IniFile::toText() const {
  QStringList lines;
  for (qsizetype i = 0; i < qsizetype(sections_.size()); ++i) {
    if (i > 0)
      lines.append(sections_[i].header);
    for (const Line &line : sections_[i].lines)
      lines.append(line.text);
  }
  QString text = lines.join(lineEnd_);
  if (finalLineEnd_ && !lines.isEmpty())
    text += lineEnd_;
  return text;
}

void IniFile::save() {
  if (path_.isEmpty())
    throw SettingsFileError("File pengaturan tanpa nama tidak dapat disimpan");
  const QFileInfo info(path_);
  // The folder is created first because a new settings file may live in a folder that does not
  // exist yet.
  if (!QDir().mkpath(info.absolutePath())) {
    throw SettingsFileError(
        QStringLiteral("Folder %1 tidak dapat dibuat").arg(info.absolutePath()).toStdString());
  }
  // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
  // write leaves the previous file in place.
  QSaveFile file(path_);
  QByteArray bytes = toText().toUtf8();
  if (byteOrderMark_)
    bytes.prepend("\xEF\xBB\xBF");
  // The checks run in order, so the error message comes from whichever step failed first.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw SettingsFileError(QStringLiteral("File pengaturan %1 tidak dapat disimpan: %2")
                                .arg(path_, file.errorString())
                                .toStdString());
  }
  existed_ = true;
  modified_ = false;
}

QStringList IniFile::sections() const {
  QStringList names;
  for (qsizetype i = 1; i < qsizetype(sections_.size()); ++i) {
    // Only the first of several equal sections counts.
    if (sectionIndex_.value(sectionKey(sections_[i].name)) == i)
      names.append(sections_[i].name);
  }
  return names;
}

QStringList IniFile::keys(const QString &section) const {
  QStringList names;
  if (const Section *s = findSection(section)) {
    for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
      const Line &line = s->lines[i];
      // Each key is listed once, in file order, spelt as in its first line.
      if (!line.key.isEmpty() && s->keyIndex.value(asciiUpper(line.key)) == i)
        names.append(line.key);
    }
  }
  return names;
}

bool IniFile::hasSection(const QString &section) const {
  return findSection(section) != nullptr;
}

bool IniFile::contains(const QString &section, const QString &key) const {
  return value(section, key).has_value();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
  const Section *s = findSection(section);
  if (!s)
    return std::nullopt;
  // An existing key with an empty value gives "", which differs from nullopt for a missing key;
  // contains relies on that distinction.
  const auto it = s->keyIndex.constFind(asciiUpper(key.trimmed()));
  if (it == s->keyIndex.cend())
    return std::nullopt;
  return s->lines[*it].value;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
  return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
  int number = defaultValue;
  const auto stored = value(section, key);
  if (stored && parseWholeNumber(*stored, &number))
    return number;
  return defaultValue;
}

// Only a stored 1 reads as true; 0 or 2 read as false, while text such as "yes" gives the default.
bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
  int number = 0;
  const auto stored = value(section, key);
  if (stored && parseWholeNumber(*stored, &number))
    return number == 1;
  return defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  // Line breaks are flattened to spaces because they would split the entry into separate lines on
  // the next parse; CRLF is replaced first so it turns into one space, not two.
  QString oneLine = value;
  oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
  oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString keyName = key.trimmed();

  Section *s = findSection(section);
  // A missing section is appended at the end of the file with a plain "[name]" header.
  if (!s) {
    Section added;
    added.name = section.trimmed();
    added.header = QLatin1Char('[') + added.name + QLatin1Char(']');
    sections_.push_back(std::move(added));
    sectionIndex_.insert(sectionKey(section), qsizetype(sections_.size()) - 1);
    s = &sections_.back();
  }
  const auto it = s->keyIndex.constFind(asciiUpper(keyName));
  if (it != s->keyIndex.cend()) {
    Line &line = s->lines[*it];
    // An unchanged value leaves modified_ false, so iniWriteString does not rewrite the file; a
    // changed value loses the line's original blanks, " Name = Budi " becoming "Name=Baru".
    if (line.value == oneLine && line.text == line.key + QLatin1Char('=') + oneLine)
      return;
    line.value = oneLine;
    line.text = line.key + QLatin1Char('=') + oneLine; // the key keeps its spelling in the file
    modified_ = true;
    return;
  }
  // With lines "a=1", "" and ";note", at is 1, so the new key goes before the blank line and
  // comment that lead to the next section.
  qsizetype at = 0; // after the last key of the section, or right after its header
  for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
    if (!s->lines[i].key.isEmpty())
      at = i + 1;
  }
  s->lines.insert(s->lines.begin() + at,
                  Line{keyName + QLatin1Char('=') + oneLine, keyName, oneLine});
  reindex(*s);
  modified_ = true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString &section, const QString &key) {
  Section *s = findSection(section);
  if (!s)
    return;
  const auto it = s->keyIndex.constFind(asciiUpper(key.trimmed()));
  if (it == s->keyIndex.cend())
    return;
  // Only the first line with the key is removed; a later duplicate becomes the visible one after
  // reindexing.
  s->lines.erase(s->lines.begin() + *it);
  reindex(*s);
  modified_ = true;
}

void IniFile::removeSection(const QString &section) {
  const auto it = sectionIndex_.constFind(sectionKey(section));
  if (it == sectionIndex_.cend())
    return;
  // The whole first section of that name goes, header and lines; a later duplicate then takes its
  // place in the index.
  sections_.erase(sections_.begin() + *it);
  reindexSections();
  modified_ = true;
}

// One operation each ----------------------------------------------------------------------------

QString iniReadString(const QString &fileName, const QString &section, const QString &key,
                      const QString &defaultValue) {
  // Each call loads the file afresh; an unreadable file throws SettingsFileError to the caller.
  return IniFile(fileName).readString(section, key, defaultValue);
}

void iniWriteString(const QString &fileName, const QString &section, const QString &key,
                    const QString &value) {
  IniFile file(fileName);
  file.writeString(section, key, value);
  // The file is saved only when the value changed, so repeating a write leaves it untouched; a
  // missing file is created by the save.
  if (file.isModified())
    file.save();
}

bool iniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue) {
  return IniFile(fileName).readBool(section, key, defaultValue);
}

void iniWriteBool(const QString &fileName, const QString &section, const QString &key, bool value) {
  iniWriteString(fileName, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int iniReadInteger(const QString &fileName, const QString &section, const QString &key,
                   int defaultValue) {
  // Of the one-call readers, only this one turns a SettingsFileError into the default; the string
  // and bool readers let it propagate.
  try {
    return IniFile(fileName).readInteger(section, key, defaultValue);
  } catch (const SettingsFileError &) {
    return defaultValue;
  }
}

void iniWriteInteger(const QString &fileName, const QString &section, const QString &key,
                     int value) {
  iniWriteString(fileName, section, key, QString::number(value));
}

QStringList iniReadSections(const QString &fileName) {
  return IniFile(fileName).sections();
}

// On an open settings file ----------------------------------------------------------------------

QString readStringFrom(const IniFile *file, const QString &section, const QString &key,
                       const QString &defaultValue) {
  // A null file gives the default, so callers without an open settings file can use the same call.
  return file ? file->readString(section, key, defaultValue) : defaultValue;
}

void writeStringTo(IniFile &file, const QString &section, const QString &key,
                   const QString &value) {
  // The change is only in memory; the caller must call save on the file to keep it.
  file.writeString(section, key, value);
}

bool readBoolFrom(const IniFile *file, const QString &section, const QString &key,
                  bool defaultValue) {
  return file ? file->readBool(section, key, defaultValue) : defaultValue;
}

void writeBoolTo(IniFile &file, const QString &section, const QString &key, bool value) {
  file.writeBool(section, key, value);
}

int readIntegerFrom(const IniFile *file, const QString &section, const QString &key,
                    int defaultValue) {
  return file ? file->readInteger(section, key, defaultValue) : defaultValue;
}

void writeIntegerTo(IniFile &file, const QString &section, const QString &key, int value) {
  file.writeInteger(section, key, value);
}

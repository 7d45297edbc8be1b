/*
 * Keeps the application's style sheet in step with one chosen skin: either a built-in sheet from
 * the compiled resources or a .qss file from the skin folder. setSkinName resolves the name and
 * loads the text into m_styleSheet. setActive switches that sheet on or off, and apply sends
 * either the sheet or an empty sheet to the QApplication. A file skin can only be found after
 * setSkinDirectory, because the folder lookup is skipped while the folder is empty; that call also
 * registers the folder as the "skin:" search prefix.
 */
#include "ui/skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Outside any namespace, as the resource system asks.
static void initSkinResources() { Q_INIT_RESOURCE(skins); }

namespace ui {
namespace {

struct BuiltIn {
  const char *name;
  const char *resource;
};
constexpr BuiltIn kBuiltIn[] = {
    {"MacOS2 (internal)", ":/skins/macos2.qss"},
    {"WMP 2008 (internal)", ":/skins/wmp2008.qss"},
    {"Wood (internal)", ":/skins/wood.qss"},
};

// On failure this returns an empty string with *ok false, so an empty file that opens still counts
// as found.
QString readText(const QString &path, bool *ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QString SkinManager::defaultSkin() { return QStringLiteral("Wood (internal)"); }

QStringList SkinManager::builtInSkins() {
  QStringList names;
  for (const BuiltIn &b : kBuiltIn)
    names << QString::fromLatin1(b.name);
  return names;
}

SkinManager::SkinManager(QObject *parent) : QObject(parent) {
  // Registers the compiled resource so that the ":/skins/..." paths in kBuiltIn resolve.
  initSkinResources();
  setObjectName(QStringLiteral("Skin"));
}

void SkinManager::setSkinDirectory(const QString &directory) {
  m_directory = directory;
  QDir::setSearchPaths(QStringLiteral("skin"), {directory});
}

QStringList SkinManager::availableSkins() const {
  QStringList names = builtInSkins();
  QStringList files;
  if (!m_directory.isEmpty())
    for (const QFileInfo &file :
         QDir(m_directory).entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
      if (!names.contains(file.completeBaseName(), Qt::CaseInsensitive))
        files << file.completeBaseName();
  // Only the folder files are sorted; the built-in names stay in front in table order.
  files.sort(Qt::CaseInsensitive);
  return names + files;
}

bool SkinManager::setSkinName(const QString &name) {
  QString sheet;
  QString chosen;
  bool ok = false;
  for (const BuiltIn &b : kBuiltIn)
    if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
      sheet = readText(QString::fromLatin1(b.resource), &ok);
      chosen = QString::fromLatin1(b.name);
    }
  // Blank names and names with a path separator are refused, so the lookup never leaves the
  // folder.
  if (!ok && !m_directory.isEmpty() && !name.trimmed().isEmpty() && !name.contains(u'/') &&
      !name.contains(u'\\')) {
    sheet = readText(QDir(m_directory).filePath(name + QStringLiteral(".qss")), &ok);
    chosen = name;
  }
  if (!ok)
    return false;
  // The sheet is reapplied even when the name is unchanged, so an edited file is picked up again;
  // the signal fires only for a new name.
  const bool changed = chosen != m_name;
  m_name = chosen;
  m_styleSheet = sheet;
  apply();
  if (changed)
    Q_EMIT skinChanged(m_name);
  return true;
}

void SkinManager::setActive(bool active) {
  m_active = active;
  apply();
}

void SkinManager::apply() const {
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
    app->setStyleSheet(m_active ? m_styleSheet : QString());
}

} // namespace ui

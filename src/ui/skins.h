// Window skins: a skin is a Qt style sheet applied to the whole application. Three are built in
// by name ("MacOS2 (internal)", "WMP 2008 (internal)", "Wood (internal)"); any further skin is a
// file <name>.qss in the skin folder (the folder `Skins` beside the program). A skin file may
// name pictures beside it as url(skin:picture.png).
//
// The main window owns one manager (`Skin`): it sets the folder and the name read from
// setting.ini at creation, and writes the name back on skinChanged.
#pragma once
#include <QObject>
#include <QStringList>

namespace ui {

class SkinManager : public QObject {
  Q_OBJECT
public:
  static QString defaultSkin(); // "Wood (internal)"
  static QStringList builtInSkins();

  explicit SkinManager(QObject *parent = nullptr);

  QString skinDirectory() const { return m_directory; }
  void setSkinDirectory(const QString &directory);

  // The built-in skins, then the .qss files of the skin folder by name.
  QStringList availableSkins() const;

  QString skinName() const { return m_name; }
  // Makes `name` the active skin (the built-in name wins over a file of the same name). A name
  // that is neither built in nor a readable file in the folder changes nothing: false.
  bool setSkinName(const QString &name);

  // Skinning on: the active skin's style sheet is the application's; off: none.
  bool isActive() const { return m_active; }
  void setActive(bool active);

  QString styleSheet() const { return m_styleSheet; }

Q_SIGNALS:
  // After every change of the active skin.
  void skinChanged(const QString &name);

private:
  void apply() const;

  QString m_directory;
  QString m_name;
  QString m_styleSheet;
  bool m_active = false;
};

} // namespace ui

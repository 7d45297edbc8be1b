/*
 * Provides the main window's status bar, which mirrors the panels of the ui::StatusLine singleton.
 * Each change the line reports triggers refresh with a panel index: index 7 goes to the keyboard
 * panel, and every other valid index goes to a StatusPanel with its text and connection picture.
 * An application-wide event filter follows the lock and Insert keys and writes them to line panel
 * 7 as text such as "CAPS NUM INS". That text comes back through refresh and is parsed by
 * KeyboardPanel::show. Double-clicking panel 0 emits pingRequested.
 */
#include "mainwindow/statusbar.h"

#include "dataservices/udm.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Pictures of the connection panel, as the data module numbers them.
QPixmap picture(int number) {
  // Only the three connection pictures are drawn; any other number yields a null pixmap, which
  // hides the panel's picture.
  QColor colour;
  switch (number) {
  case TDM::PictureDisconnected:
    colour = QColor(0xd0, 0x30, 0x28);
    break;
  case TDM::PictureConnecting:
    colour = QColor(0xe8, 0xa8, 0x1c);
    break;
  case TDM::PictureConnected:
    colour = QColor(0x2e, 0xa0, 0x43);
    break;
  default:
    return QPixmap();
  }
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(150), 1));
  p.setBrush(colour);
  p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  return pixmap;
}

// X11 reports the modifier state before the key: Lock is bit 1, Num Lock usually Mod2 (bit 4).
constexpr quint32 X11LockMask = 0x02;
constexpr quint32 X11NumLockMask = 0x10;

// A thin line at the right of a panel, in the skin's text colour, faint.
void paintDivider(QWidget *panel) {
  QPainter p(panel);
  QColor colour = panel->palette().color(QPalette::WindowText);
  colour.setAlphaF(0.35);
  p.setPen(colour);
  // The line is inset 3 pixels at the top and 4 at the bottom, in the last pixel column.
  p.drawLine(panel->width() - 1, 3, panel->width() - 1, panel->height() - 4);
}

} // namespace

StatusPanel::StatusPanel(int index, QWidget *parent)
    : QFrame(parent), m_index(index), m_picture(new QLabel(this)), m_text(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusPanel"));
  setProperty("panel", index);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 1, 8, 1);
  layout->setSpacing(5);
  m_picture->setObjectName(QStringLiteral("picture"));
  // Hidden until show supplies a picture.
  m_picture->hide();
  m_text->setObjectName(QStringLiteral("text"));
  // Plain text, so texts from the status line are never read as markup.
  m_text->setTextFormat(Qt::PlainText);
  layout->addWidget(m_picture);
  layout->addWidget(m_text, 1);
}

QString StatusPanel::text() const { return m_text->text(); }

void StatusPanel::show(const QString &text, int number) {
  m_text->setText(text);
  const QPixmap pixmap = picture(number);
  m_picture->setPixmap(pixmap);
  m_picture->setVisible(!pixmap.isNull());
}

void StatusPanel::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  paintDivider(this);
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent *event) {
  // The signal fires before the base class handles the event.
  Q_EMIT doubleClicked();
  QFrame::mouseDoubleClickEvent(event);
}

KeyboardPanel::KeyboardPanel(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("StatusPanel"));
  // Index 7 here matches the status line index that refresh sends to this panel.
  setProperty("panel", 7);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 1, 8, 1);
  layout->setSpacing(8);
  for (QLabel **label : {&m_caps, &m_num, &m_scroll, &m_insert}) {
    *label = new QLabel(this);
    layout->addWidget(*label);
  }
  m_caps->setText(QStringLiteral("CAPS"));
  m_num->setText(QStringLiteral("NUM"));
  m_scroll->setText(QStringLiteral("SCRL"));
  // The insert label keeps at least the width of "OVR" plus 2 pixels, so switching between INS and
  // OVR does not shift the panel.
  m_insert->setMinimumWidth(m_insert->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 2);
}

void KeyboardPanel::show(const QString &state) {
  // For example, "CAPS INS" marks CAPS active, fades NUM and SCRL, and shows INS.
  const QStringList on = state.split(u' ', Qt::SkipEmptyParts);
  const auto mark = [&on](QLabel *label, bool active) {
    // The inactive indicators stay in place, faded (whatever colours the skin gives), so the
    // panel does not jump.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(label->graphicsEffect());
    // The opacity effect is made once per label and reused on later calls.
    if (!fade) {
      fade = new QGraphicsOpacityEffect(label);
      label->setGraphicsEffect(fade);
    }
    fade->setOpacity(active ? 1.0 : 0.35);
    label->setProperty("active", active);
  };
  mark(m_caps, on.contains(QStringLiteral("CAPS")));
  mark(m_num, on.contains(QStringLiteral("NUM")));
  mark(m_scroll, on.contains(QStringLiteral("SCRL")));
  m_insert->setText(on.contains(QStringLiteral("OVR")) ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent), m_keyboard(new KeyboardPanel(this)),
      m_nativeLocks(QGuiApplication::platformName() == QLatin1String("xcb")) {
  setObjectName(QStringLiteral("sts"));
  setSizeGripEnabled(false);
  // Panels are permanent widgets: the hints of menu items never hide them.
  for (int i = 0; i < int(m_panels.size()); ++i) {
    m_panels[size_t(i)] = new StatusPanel(i, this);
    // Only the message panel stretches; the other panels keep their size.
    addPermanentWidget(m_panels[size_t(i)], i == ui::StatusLine::MessagePanel ? 1 : 0);
  }
  addPermanentWidget(m_keyboard);
  const QFontMetrics fm = fontMetrics();
  m_panels[0]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Menyambung kembali")) + 40);
  for (int i : {1, 2})
    m_panels[size_t(i)]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Administrator")) + 20);
  m_panels[6]->setMinimumWidth(160);

  connect(m_panels[0], &StatusPanel::doubleClicked, this, &MainStatusBar::pingRequested);
  ui::StatusLine &line = ui::StatusLine::instance();
  connect(&line, &ui::StatusLine::changed, this, &MainStatusBar::refresh);
  // Every panel is filled at once instead of waiting for the first change.
  for (int i = 0; i < ui::StatusLine::PanelCount; ++i)
    refresh(i);
  writeKeyboardState();
  // Installed on the whole application so keys are seen whatever widget has focus; the destructor
  // removes it.
  qApp->installEventFilter(this);
}

MainStatusBar::~MainStatusBar() { qApp->removeEventFilter(this); }

StatusPanel *MainStatusBar::panel(int index) const {
  // Returns null for an index out of range, so refresh ignores unknown panels.
  return index >= 0 && index < int(m_panels.size()) ? m_panels[size_t(index)] : nullptr;
}

void MainStatusBar::refresh(int index) {
  const ui::StatusLine &line = ui::StatusLine::instance();
  if (index == 7) {
    m_keyboard->show(line.text(7));
    m_keyboard->repaint();
  } else if (StatusPanel *p = panel(index)) {
    p->show(line.text(index), line.picture(index));
    p->repaint(); // at once: progress texts show while the work goes on
  }
}

void MainStatusBar::writeKeyboardState() {
  QStringList on;
  // For example, caps on with overwrite mode gives "CAPS OVR".
  if (m_caps)
    on << QStringLiteral("CAPS");
  if (m_num)
    on << QStringLiteral("NUM");
  if (m_scroll)
    on << QStringLiteral("SCRL");
  on << (m_overwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
  const QString text = on.join(u' ');
  if (ui::StatusLine::instance().text(7) != text)
    ui::StatusLine::instance().setText(7, text);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event) {
  // Clearing the last key on release keeps a later press that reuses the same event address from
  // being taken as a repeat.
  if (event->type() == QEvent::KeyRelease)
    m_lastKey = nullptr;
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // A key nobody takes travels up to the parents: count it once.
    const bool seen = key == m_lastKey && key->timestamp() == m_lastKeyTime;
    m_lastKey = key;
    m_lastKeyTime = key->timestamp();
    if (!seen && !key->isAutoRepeat()) {
      // On X11 a real key press reports the lock state from before the key, which replaces the
      // tracked guesses; the toggle below then applies the key's own effect.
      if (m_nativeLocks && key->spontaneous()) {
        m_caps = key->nativeModifiers() & X11LockMask;
        m_num = key->nativeModifiers() & X11NumLockMask;
      }
      // The state reported with a lock key is the one before it: the key turns it over.
      switch (key->key()) {
      case Qt::Key_CapsLock:
        m_caps = !m_caps;
        break;
      case Qt::Key_NumLock:
        m_num = !m_num;
        break;
      case Qt::Key_ScrollLock:
        m_scroll = !m_scroll;
        break;
      case Qt::Key_Insert:
        // Insert with a modifier, such as Shift+Insert, does not switch overwrite mode.
        if (key->modifiers() == Qt::NoModifier)
          m_overwrite = !m_overwrite;
        break;
      default:
        break;
      }
      writeKeyboardState();
    }
  }
  // The filter never stops the event itself, so keys still reach their widgets.
  return QStatusBar::eventFilter(watched, event);
}

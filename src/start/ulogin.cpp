/*
 * Shows the frameless login dialog, chooses a server section from connection.ini, and reports the
 * start-up outcome through Timer1. While Timer1 runs, start-up keeps waiting, and every path that
 * ends the wait writes Timer1.Tag (Abandoned, OperatorAdmitted or DeveloperAdmitted) before
 * stopping it. Enter and Escape, whether caught in a field by the event filter or pressed on the
 * window itself, go to EUSERKeyDown, which acts by the checked mode radio button: login for "Login
 * awal" and "Ganti", password change for "Edit". The chosen section flows through cbserverChange
 * and settingsFor into SERVER, which DATALOGIN queries; findOperator leaves DATALOGIN on the
 * matched row, from which start-up later reads the operator's name and type.
 */
#include "start/ulogin.h"

#include "common/inifile.h"
#include "dataservices/operatorpasswords.h"
#include "dataservices/udm.h"
#include "ui/guard.h"
#include "ui/programcontrol.h"
#include "ui/prompts.h"
#include "ui/statusline.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const char *const kDeveloperCode = "VenoPQ";

// The operator of the typed name and password, checked by the server: no password is sent here.
QString loginSql() {
  return operators::select(QStringLiteral("where id = masuk_operator(:NAMA, :KATA)"));
}

// The program's deployment values, the data module's own.
db::ConnectionSettings builtInSettings() {
  // A connection.ini section only overrides keys it names; every other value keeps this built-in
  // one.
  db::ConnectionSettings s = TDM::builtInSettings();
  // An operator at the login waits seconds, not minutes, for a server that is not there.
  s.connectTimeoutSeconds = 10;
  return s;
}

bool isEnter(const QKeyEvent *key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Alt held alone (the keypad flag aside).
bool altAlone(const QKeyEvent *key) {
  // Only the keypad flag is masked off, so Alt with the keypad Enter still counts, while Ctrl+Alt
  // or Shift+Alt do not match.
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

} // namespace

// Shared by the constructor's section list and settingsFor, so both read the same file.
QString TFLogin::connectionFile = QStringLiteral("connection.ini");

TFLogin::TFLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), lServer(new QLabel(this)),
      cbserver(new QComboBox(this)), lUser(new QLabel(this)), EUSER(new QLineEdit(this)),
      lPass(new QLabel(this)), EPASS(new QLineEdit(this)), L1(new QLabel(this)),
      tipe(new QGroupBox(this)), Timer1(this), SERVER(this),
      DATALOGIN(&SERVER, QStringLiteral("DATALOGIN"), loginSql(), this),
      m_modes(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("FLogin"));
  setWindowTitle(QStringLiteral("Login"));
  SERVER.setObjectName(QStringLiteral("SERVER"));
  Timer1.setObjectName(QStringLiteral("Timer1"));
  // Timer1 serves as a flag: Startup::waitForLogin polls isActive() as "still waiting" and reads
  // Tag as the outcome. No timeout handler is connected here.
  Timer1.setInterval(100);
  Timer1.start(); // enabled: the window is waiting
  // Only the changed name and password are written back.
  DATALOGIN.setStatement(
      db::Dataset::Statement::Update,
      QStringLiteral("update operator set NAMAUSER = :NAMAUSER, katakunci = :katakunci "
                     "where id = :OLD_id"));

  auto *card = new QFrame(this);
  card->setObjectName(QStringLiteral("LoginCard"));
  auto *title = new QLabel(QStringLiteral("Login"), card);
  title->setObjectName(QStringLiteral("LoginTitle"));
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  title->setFont(big);
  title->setContentsMargins(16, 10, 16, 10);

  lServer->setObjectName(QStringLiteral("lServer"));
  lServer->setText(QStringLiteral("&Server :"));
  lServer->setBuddy(cbserver);
  cbserver->setObjectName(QStringLiteral("cbserver"));
  lUser->setObjectName(QStringLiteral("lUser"));
  lUser->setText(QStringLiteral("User :"));
  EUSER->setObjectName(QStringLiteral("EUSER"));
  lPass->setObjectName(QStringLiteral("lPass"));
  lPass->setText(QStringLiteral("Pass :"));
  EPASS->setObjectName(QStringLiteral("EPASS"));
  EPASS->setEchoMode(QLineEdit::Password);
  for (QLineEdit *edit : {EUSER, EPASS})
    edit->setMinimumWidth(220);
  L1->setObjectName(QStringLiteral("L1"));
  L1->setTextFormat(Qt::RichText);
  L1->setText(QStringLiteral("<b><span style=\"color:#1040c0\">User</span></b> atau "
                             "<b><span style=\"color:#c01818\">Password</span></b> tidak ditemukan!"
                             "<br>silahkan mencba kembali..."));
  L1->setAlignment(Qt::AlignCenter);
  L1->hide();

  tipe->setObjectName(QStringLiteral("tipe"));
  auto *modes = new QVBoxLayout(tipe);
  // Each button's id is its index in this list, and mode() and setMode compare against those ids,
  // so reordering the names changes which radio each mode constant selects.
  const char *modeNames[] = {"Login awal", "Ganti", "Hapus", "Edit", "Baru"};
  for (int i = 0; i < 5; ++i) {
    auto *radio = new QRadioButton(QString::fromLatin1(modeNames[i]), tipe);
    modes->addWidget(radio);
    m_modes->addButton(radio, i);
  }
  // "Login awal" is the default. The group box stays hidden, so the operator cannot switch modes
  // here; only setMode does.
  m_modes->button(LoginAwal)->setChecked(true);
  tipe->hide();

  auto *form = new QFormLayout;
  form->setContentsMargins(20, 14, 20, 6);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(10);
  form->addRow(lServer, cbserver);
  form->addRow(lUser, EUSER);
  form->addRow(lPass, EPASS);
  auto *cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(0, 0, 0, 12);
  cardLayout->setSpacing(0);
  cardLayout->addWidget(title);
  cardLayout->addLayout(form);
  cardLayout->addWidget(L1);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSizeConstraint(QLayout::SetFixedSize); // always as small as its content
  outer->addWidget(card);

  // These three widgets get their Enter and Escape keys through eventFilter before handling them
  // themselves.
  for (QWidget *w : {static_cast<QWidget *>(EUSER), static_cast<QWidget *>(EPASS),
                     static_cast<QWidget *>(cbserver)})
    w->installEventFilter(this);
  setTabOrder(cbserver, EUSER);
  setTabOrder(EUSER, EPASS);

  // Window creation: the servers of connection.ini, sorted, the first one chosen.
  QStringList sections;
  try {
    sections = iniReadSections(connectionFile);
  } catch (const SettingsFileError &) {
    // an unreadable file counts as a missing one
  }
  // Sorted without regard to letter case, so "alpha" comes before "Beta", and the first name after
  // sorting becomes the default server.
  std::sort(sections.begin(), sections.end(), [](const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  cbserver->addItems(sections);
  // With no sections there is no current item, so currentText is empty and settingsFor returns the
  // built-in settings.
  cbserver->setCurrentIndex(sections.isEmpty() ? -1 : 0);
  // Called by hand because the index is set before the signal is connected, so SERVER gets its
  // first settings here.
  cbserverChange();
  connect(cbserver, &QComboBox::currentIndexChanged, this,
          ui::guarded([this] { cbserverChange(); }));
  EUSER->clear();
  EPASS->clear();
  EUSER->setEnabled(true);
  EUSER->setFocus();
}

TFLogin::~TFLogin() = default;

// Builds the settings of one section. For example, PORT=5433 and NODES="db2, db3:5440" give the
// extra nodes db2:5433 and db3:5440. An unparsable port, or one outside 1..65535, keeps the
// earlier port. An empty section returns the built-in settings with namesAccount false.
db::ConnectionSettings TFLogin::settingsFor(const QString &section, bool *namesAccount) {
  db::ConnectionSettings s = builtInSettings();
  bool account = false;
  if (!section.isEmpty()) {
    IniFile file;
    try {
      file.load(connectionFile);
    } catch (const SettingsFileError &) {
    }
    s.host = readStringFrom(&file, section, QStringLiteral("NAME"), s.host);
    bool ok = false;
    const int port =
        readStringFrom(&file, section, QStringLiteral("PORT"), QString()).trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536)
      s.port = port;
    s.database = readStringFrom(&file, section, QStringLiteral("DATABASE"), s.database);
    // Further nodes of the same database, tried in order after NAME: host[:port], comma separated.
    const QStringList nodes = readStringFrom(&file, section, QStringLiteral("NODES"), QString())
                                  .split(u',', Qt::SkipEmptyParts);
    for (const QString &node : nodes) {
      const QString text = node.trimmed();
      // The host is everything before the last colon. With "db4:x" the port does not parse, so the
      // node becomes db4 on the section's port, which was already set above.
      const qsizetype colon = text.lastIndexOf(u':');
      db::ServerAddress a{colon < 0 ? text : text.left(colon).trimmed(), s.port};
      if (colon >= 0) {
        const int p = text.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && p > 0 && p < 65536)
          a.port = p;
      }
      if (!a.host.isEmpty())
        s.moreServers.append(a);
    }
    // This depends on whether the USER key exists, not on its value: a present but empty USER
    // still counts as naming an account and replaces the module's user and password.
    if (file.contains(section, QStringLiteral("USER"))) {
      account = true;
      s.user = readStringFrom(&file, section, QStringLiteral("USER"), QString());
      s.password = readStringFrom(&file, section, QStringLiteral("PASSWORD"), QString());
    }
  }
  if (namesAccount)
    *namesAccount = account;
  return s;
}

void TFLogin::cbserverChange() {
  const db::ConnectionSettings s = settingsFor(cbserver->currentText(), &m_namesAccount);
  const db::ConnectionSettings &now = SERVER.settings();
  // Only a real change in some connection field drops the live connection. DATALOGIN is closed
  // first so it keeps no rows from the old server. Choosing a section with identical settings
  // keeps the connection.
  if (SERVER.connected() && (s.host != now.host || s.port != now.port || s.database != now.database ||
                             s.user != now.user || s.password != now.password ||
                             s.moreServers != now.moreServers)) {
    DATALOGIN.close();
    SERVER.disconnect();
  }
  // The settings are stored even while disconnected; the connection itself is made later, in
  // login.
  SERVER.setSettings(s);
}

int TFLogin::mode() const {
  return m_modes->checkedId();
}

void TFLogin::setMode(int mode) {
  if (QAbstractButton *b = m_modes->button(mode))
    b->setChecked(true);
}

void TFLogin::showEvent(QShowEvent *event) {
  // The server list appears only in "Login awal" mode with at least two servers; a single server
  // is used without asking.
  const bool list = mode() == LoginAwal && cbserver->count() > 1;
  lServer->setVisible(list);
  cbserver->setVisible(list);
  adjustSize();
  // Centring comes after adjustSize, so the final size of the fixed-size layout is used.
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
  // The name field first, also when changing one's own password with the name filled in.
  if (list)
    cbserver->setFocus();
  else
    EUSER->setFocus();
}

void TFLogin::closeEvent(QCloseEvent *event) {
  // Closed by the system while start-up waits: the login is abandoned.
  if (Timer1.isActive() && mode() != Edit) {
    Timer1.Tag = Abandoned;
    Timer1.stop();
  }
  QDialog::closeEvent(event);
}

void TFLogin::keyPressEvent(QKeyEvent *event) {
  // Keys that reach the window itself (no field has the focus) follow the fields' rules.
  ui::guard([&] { EUSERKeyDown(event, nullptr); });
}

bool TFLogin::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto *key = static_cast<QKeyEvent *>(event);
  // The combo box keeps all its own keys except Enter, which moves to the next field, and Escape,
  // which is handled like the fields' Escape.
  if (watched == cbserver) {
    if (isEnter(key)) {
      focusNext(cbserver);
      return true;
    }
    if (key->key() != Qt::Key_Escape)
      return false; // the list's own keys
  }
  if (isEnter(key) || key->key() == Qt::Key_Escape) {
    // Returning true even when EUSERKeyDown only moved the focus stops the line edits from also
    // acting on the key.
    ui::guard([&] { EUSERKeyDown(key, static_cast<QWidget *>(watched)); });
    return true; // the Enter character is swallowed
  }
  return false;
}

void TFLogin::EUSERKeyDown(QKeyEvent *key, QWidget *source) {
  // Alt+Enter is tested before plain Enter because isEnter is true for both; otherwise Alt+Enter
  // would also try a database login. With any other password it does nothing.
  if (isEnter(key) && altAlone(key)) {
    if (EPASS->text() == QLatin1String(kDeveloperCode)) {
      Timer1.Tag = DeveloperAdmitted; // no database access
      Timer1.stop();
    }
    return;
  }
  if (isEnter(key)) {
    // The "Hapus" and "Baru" modes do nothing on Enter.
    if (mode() == LoginAwal || mode() == Ganti)
      login(source);
    else if (mode() == Edit)
      changePassword(source);
    return;
  }
  if (key->key() == Qt::Key_Escape) {
    if (mode() == Edit) {
      if (DATALOGIN.isEditing())
        DATALOGIN.cancel();
      // In Edit mode, Escape cancels any open edit first and then ends the modal run in
      // editOwnLogin without touching Timer1.
      reject();
    } else {
      abandon();
    }
    return;
  }
  // Other keys are left unaccepted, so they go on to the parent as usual.
  key->ignore();
}

void TFLogin::abandon() {
  Timer1.Tag = Abandoned;
  Timer1.stop();
}

void TFLogin::focusNext(QWidget *from) {
  QList<QWidget *> order;
  if (cbserver->isVisible())
    order << cbserver;
  order << EUSER << EPASS;
  // A source not in the list (null, or the hidden combo) gives -1 and so focuses the first entry;
  // from EPASS the index wraps back to the start.
  const int at = order.indexOf(from);
  order.at((at + 1) % order.size())->setFocus(Qt::TabFocusReason);
}

// Both exact, letter case included: the server compares bytes, not by the table's collation.
bool TFLogin::findOperator(const QString &name, const QString &password) {
  // Closing first lets the new parameters take effect when the query is reopened.
  DATALOGIN.close();
  DATALOGIN.setParam(QStringLiteral("NAMA"), name);
  DATALOGIN.setParam(QStringLiteral("KATA"), password);
  DATALOGIN.open();
  // The typed password stays no longer than the question.
  DATALOGIN.setParam(QStringLiteral("KATA"), QVariant());
  if (DATALOGIN.rowCount() == 0)
    return false;
  DATALOGIN.moveTo(0);
  return true;
}

void TFLogin::login(QWidget *source) {
  // With either field empty nothing is checked; the focus just moves on, for example from the name
  // to the password.
  if (EPASS->text().isEmpty() || EUSER->text().isEmpty()) {
    focusNext(source ? source : EUSER);
    return;
  }
  // A connection error is only shown, not rethrown, so the connected() test below decides what
  // happens next.
  try {
    SERVER.connect();
  } catch (const db::DbError &e) {
    ui::showError(e.text());
  }
  if (!SERVER.connected()) {
    const db::ConnectionSettings &s = SERVER.settings();
    ui::showMessage(QStringLiteral("Tidak ada server terpilih") + u'\n' +
                    QStringLiteral("SERVER  :") + s.host + u'\n' + QStringLiteral("DATABASE : ") +
                    s.database + u'\n' + QStringLiteral("PORT      : ") + QString::number(s.port));
    if (cbserver->isVisible())
      cbserver->setFocus();
    return;
  }
  // On success the matched DATALOGIN row stays current, and start-up reads NAMAUSER and tipe from
  // it.
  if (findOperator(EUSER->text(), EPASS->text())) {
    Timer1.Tag = OperatorAdmitted;
    Timer1.stop();
    L1->hide();
  } else {
    // Wrong credentials keep the wait running, and L1 stays visible until a later success hides
    // it.
    focusNext(source ? source : EPASS);
    L1->show();
  }
}

void TFLogin::changePassword(QWidget *source) {
  if (EPASS->text().isEmpty() || EUSER->text().isEmpty()) {
    focusNext(source ? source : EUSER);
    return;
  }
  // Password change in steps. The first Enter checks the old password and starts the edit. After
  // that, m_entry 0 waits for the new password and 1 waits for its repetition.
  if (!DATALOGIN.isEditing()) {
    // First the old password, and only the logged-in operator's own.
    if (!findOperator(EUSER->text(), EPASS->text()) ||
        EUSER->text() != ui::StatusLine::instance().text(1)) {
      focusNext(source ? source : EPASS);
      return;
    }
    DATALOGIN.edit();
    // The name stays the one just checked: the row is written back with it.
    EUSER->setReadOnly(true);
    EPASS->clear();
    lPass->setText(QStringLiteral("Password Baru :"));
    m_entry = 0;
    return;
  }
  QString name = EUSER->text(), typed = EPASS->text();
  // remove works on the copies, so a name or password made only of spaces counts as empty while
  // the fields stay as typed.
  if (name.remove(u' ').isEmpty() || typed.remove(u' ').isEmpty()) {
    focusNext(source ? source : EPASS);
    return;
  }
  DATALOGIN.setValue(QStringLiteral("NAMAUSER"), EUSER->text());
  if (m_entry == 0) {
    // Only Enter in the password field records the first entry; Enter elsewhere waits at this
    // step.
    if (source == EPASS) {
      m_firstEntry = EPASS->text();
      m_entry = 1;
      lPass->setText(QStringLiteral("Ulangi Password Kembali : "));
      EPASS->clear();
      EPASS->setFocus();
    }
    return;
  }
  // A mismatch discards the first entry and starts again from "Password Baru".
  if (EPASS->text() != m_firstEntry) {
    ui::showMessage(QStringLiteral("Password tidak sesuai silahkan ulangi kembali"));
    m_entry = 0;
    m_firstEntry.clear();
    EPASS->clear();
    lPass->setText(QStringLiteral("Password Baru :"));
    return;
  }
  // The plain password: the server enciphers what it is given.
  DATALOGIN.setValue(QStringLiteral("katakunci"), EPASS->text());
  // post writes through the Update statement set in the constructor, matching the row by its old
  // id.
  DATALOGIN.post();
  m_firstEntry.clear();
  ui::showMessage(QStringLiteral("Password berhasil diganti dan tersimpan"));
  setMode(Ganti);
  EPASS->clear();
  EUSER->clear();
  EUSER->setReadOnly(false);
  EUSER->setEnabled(true);
  EUSER->setFocus();
  ui::restartProgram();
}

bool TFLogin::editOwnLogin() {
  TDM *dm = DM();
  if (!dm)
    return false;
  // A separate local dialog with its own SERVER and DATALOGIN, connected with the data module's
  // current settings rather than a connection.ini section.
  TFLogin login;
  login.setMode(Edit);
  login.SERVER.disconnect();
  login.SERVER.setSettings(dm->server.settings());
  login.SERVER.connect();
  const QString name = dm->DOPERATOR.param(QStringLiteral("OPR")).toString();
  if (!dm->DOPERATOR.isActive())
    dm->DOPERATOR.open();
  if (name.isEmpty() || dm->DOPERATOR.rowCount() == 0)
    return false; // the developer has no row of his own
  login.EUSER->setText(name);
  ui::runModal(login);
  if (login.DATALOGIN.isEditing())
    login.DATALOGIN.cancel(); // an unsaved change goes with the window
  return true;
}

/*
 * Implements the modal account editor over one account list of the data module, with class and
 * sub-class lookups above the grid. prepare rebuilds the KLAS and SUBKLAS queries and ties SUBKLAS
 * to KLAS's current class. It then reopens the list and starts watching its state, so that
 * dsdataStateChange enables the fields and fills in new rows. The lookups and the two datasets
 * mirror each other through syncChoices, subclassChosen and subclassMoved, and m_syncing stops
 * each one from echoing back into the other. Closing cancels a half-entered row and reloads the
 * data module's account datasets. prepareAccountEditor reuses an editor found by name.
 */
#include "masterdata/UEREK.h"

#include "dataservices/udm.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using State = db::Dataset::State;

TFEREK::TFEREK(QWidget *owner) : QDialog(owner) {
  // The dialog deletes itself once closed, so the only editor prepareAccountEditor can find again
  // is one that still exists.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  resize(520, 520);
  TDM *dm = DM();
  KLAS = new db::Dataset(&dm->server, QStringLiteral("KLAS"), QStringLiteral("Select * from klas"),
                         this);
  // SUBKLAS gets its query only in prepare, once the request's class and sub-class condition are
  // known.
  SUBKLAS = new db::Dataset(&dm->server, QStringLiteral("SUBKLAS"), QString(), this);
  dsdata = new db::DataSource(QStringLiteral("dsdata"), nullptr, this);

  EKlas = new ui::LookupEdit(QStringLiteral("EKlas"), KLAS, QStringLiteral("NOKLASIFIKASI"),
                             {QStringLiteral("ALIASKLASIFIKASI")}, this);
  ESubklas =
      new ui::LookupEdit(QStringLiteral("ESubklas"), SUBKLAS, QStringLiteral("NOSUBKLASIFIKASI"),
                         {QStringLiteral("ALIASSUBKLASIFIKASI")}, this);

  GRView = new ui::GridView(QStringLiteral("GRView"), dsdata, this);
  GRView->setEditingAllowed(false);
  GRView->addColumn(QStringLiteral("KODE"), QStringLiteral("KODE"), ui::ReadOnly)->setWidth(80);
  GRView->addColumn(QStringLiteral("AKUN"), QStringLiteral("AKUN"), ui::ReadOnly)->setWidth(300);
  ui::GridColumn *active =
      GRView->addColumn(QStringLiteral("V"), QStringLiteral("V"), ui::ReadOnly);
  active->setWidth(40);
  active->setProperties(dm->ExCek);
  GR = new ui::DataGrid(QStringLiteral("GR"), GRView, this);

  Ekode = new ui::DBEdit(QStringLiteral("Ekode"), this);
  Ekode->bind(dsdata, QStringLiteral("KODE"));
  Eakun = new ui::DBEdit(QStringLiteral("Eakun"), this);
  Eakun->bind(dsdata, QStringLiteral("AKUN"));
  sDBCheckBox1 = new ui::DBCheckBox(QStringLiteral("sDBCheckBox1"), QStringLiteral("Aktif"), this);
  // The check box stores "1" when ticked and "0" when cleared in column V, the same value
  // dsdataStateChange gives a new account.
  sDBCheckBox1->setValues(QStringLiteral("1"), QStringLiteral("0"));
  sDBCheckBox1->bind(dsdata, QStringLiteral("V"));
  // Key presses in the code and account fields pass through eventFilter first. Enter moves on or
  // posts, and Esc acts as Batal.
  for (QWidget *edit : {static_cast<QWidget *>(Ekode), static_cast<QWidget *>(Eakun)})
    edit->installEventFilter(this);

  const auto button = [this](const char *name, const char *caption, int tag) {
    auto *b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // The tag chooses the action in bttambahClick: 1 adds, 2 corrects, 3 deletes. Save and Batal
    // carry 0 and are connected to their own handlers instead.
    b->setProperty("tag", tag);
    return b;
  };
  bttambah = button("bttambah", "Tambah", 1);
  sBitBtn2 = button("sBitBtn2", "Koreksi", 2);
  sBitBtn3 = button("sBitBtn3", "Hapus", 3);
  BtSimpan = button("BtSimpan", "Simpan", 0);
  Btbatal = button("Btbatal", "Batal", 0);
  for (QPushButton *b : {bttambah, sBitBtn2, sBitBtn3})
    connect(b, &QPushButton::clicked, this,
            ui::guarded([this, b] { bttambahClick(b->property("tag").toInt()); }));
  connect(BtSimpan, &QPushButton::clicked, this, ui::guarded([this] { BtSimpanClick(); }));
  // The keys of the lists: F2 new, F3 correct, F9 save.
  for (const auto &[key, target] :
       {std::pair{Qt::Key_F2, bttambah}, std::pair{Qt::Key_F3, sBitBtn2},
        std::pair{Qt::Key_F9, BtSimpan}}) {
    auto *shortcut = new QAction(this);
    shortcut->setShortcut(QKeySequence(key));
    // The keys fire only while the focus is somewhere inside this dialog, not in other windows of
    // the program.
    shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(shortcut);
    // The shortcut clicks the button, so a key press takes the same guarded path and tag as a
    // mouse click.
    connect(shortcut, &QAction::triggered, target, &QPushButton::click);
  }
  connect(Btbatal, &QPushButton::clicked, this, ui::guarded([this] { BtbatalClick(); }));

  // The class moves the class list, the sub-class the sub-class list (and a correction's account).
  connect(EKlas, &ui::LookupEdit::editValueChanged, this, ui::guarded([this] {
            // When syncChoices sets the lookup's value, this signal fires too. Without the
            // m_syncing check it would locate KLAS again from inside its own sync.
            if (!m_syncing && KLAS->isActive())
              KLAS->locate(QStringLiteral("NOKLASIFIKASI"), EKlas->editValue());
          }));
  connect(ESubklas, &ui::LookupEdit::editValueChanged, this,
          ui::guarded([this] { subclassChosen(); }));
  // Any reopen or row move of either dataset rewrites both lookups. A KLAS move also reloads
  // SUBKLAS through the master link, so the sub-class choice follows the class.
  for (db::Dataset *ds : {KLAS, SUBKLAS}) {
    connect(ds, &db::Dataset::wasReset, this, [this] { syncChoices(); });
    connect(ds, &db::Dataset::currentRowChanged, this, [this] { syncChoices(); });
  }
  // A sub-class chosen (or a class, which brings its sub-classes) while an account is entered or
  // corrected: the account moves there.
  connect(SUBKLAS, &db::Dataset::wasReset, this, ui::guarded([this] { subclassMoved(); }));
  connect(SUBKLAS, &db::Dataset::currentRowChanged, this, ui::guarded([this] { subclassMoved(); }));

  auto *choices = new QGridLayout;
  const auto label = [this](const char *text, QWidget *buddy) {
    auto *l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(buddy);
    return l;
  };
  choices->addWidget(label("Klasifikasi :", EKlas), 0, 0);
  choices->addWidget(EKlas, 0, 1);
  choices->addWidget(label("Sub Klasifikasi :", ESubklas), 1, 0);
  choices->addWidget(ESubklas, 1, 1);
  auto *fields = new QGridLayout;
  fields->addWidget(label("Kode :", Ekode), 0, 0);
  fields->addWidget(Ekode, 0, 1);
  fields->addWidget(label("Akun :", Eakun), 1, 0);
  fields->addWidget(Eakun, 1, 1);
  fields->addWidget(sDBCheckBox1, 2, 1);
  fields->setColumnStretch(1, 1);
  auto *buttons = new QHBoxLayout;
  for (QPushButton *b : {bttambah, sBitBtn2, sBitBtn3})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BtSimpan);
  buttons->addWidget(Btbatal);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(GR, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);
}

bool TFEREK::prepare(const AccountEditorRequest &r) {
  TDM *dm = DM();
  // SUBKLAS is unhooked from KLAS before either is closed, so closing KLAS or changing its query
  // does not drive SUBKLAS. New SQL is set only on closed datasets.
  SUBKLAS->setMaster(nullptr);
  SUBKLAS->close();
  KLAS->close();
  // For example, classNumber 2 gives "Select * from klas where noklasifikasi=2", and 0 leaves
  // every class.
  KLAS->setSql(r.classNumber != 0 ? QStringLiteral("Select * from klas where noklasifikasi=") +
                                        QString::number(r.classNumber)
                                  : QStringLiteral("Select * from klas"));
  // The condition may end in a further "or": the sub-classes of the class are taken from the
  // whole of it.
  const QString subclasses =
      r.subclassCondition.isEmpty()
          ? QStringLiteral("Select * from subklas")
          : QStringLiteral("Select * from subklas where nosubklasifikasi=") + r.subclassCondition;
  // With condition "210" the text becomes "select * from (Select * from subklas where
  // nosubklasifikasi=210) s where s.noklasifikasi = :NOKLASIFIKASI". The outer filter applies
  // whatever the condition ends with.
  SUBKLAS->setSql(QStringLiteral("select * from (") + subclasses +
                  QStringLiteral(") s where s.noklasifikasi = :NOKLASIFIKASI"));
  db::Dataset *list = dm->dataset(r.listName);
  // Nothing has been opened yet when this returns false, and the caller deletes the editor.
  if (!list)
    return false;
  QString caption = r.caption;
  // The copy is changed, not the request. For example, "Hutang && Piutang" becomes the title
  // "Hutang & Piutang".
  setWindowTitle(caption.replace(QStringLiteral("&&"), QStringLiteral("&")));
  dm->server.connectUntilConnected();
  KLAS->open();
  // The link is set after KLAS is open, so SUBKLAS opens with the rows of KLAS's current class
  // bound to :NOKLASIFIKASI.
  SUBKLAS->setMaster(KLAS, {{QStringLiteral("NOKLASIFIKASI"), QStringLiteral("NOKLASIFIKASI")}});
  SUBKLAS->open();
  // A reused editor may still be watching the list of an earlier request. Dropping that connection
  // stops the old list from driving these fields.
  if (m_stateConnection)
    disconnect(m_stateConnection);
  dsdata->setDataset(list);
  // Closing and reopening reloads the rows from the server, even when the shared list was already
  // open.
  list->close();
  list->open();
  // m_state is seeded before watching, so the first real change is seen as a change. The direct
  // call that follows sets the fields' enabled state for the list as it now stands.
  m_state = list->state();
  m_stateConnection =
      connect(list, &db::Dataset::stateChanged, this, [this] { dsdataStateChange(); });
  dsdataStateChange();
  syncChoices();
  GR->setFocus(); // the list first: F2, F3 and the buttons act from there
  return true;
}

// The lookups can be used only when there is more than one row to choose from; a single class or
// sub-class stays fixed. The m_syncing flag makes nested calls return, because setting the values
// below fires editValueChanged.
void TFEREK::syncChoices() {
  if (m_syncing)
    return;
  m_syncing = true;
  EKlas->setEnabled(KLAS->isActive() && KLAS->rowCount() > 1);
  ESubklas->setEnabled(SUBKLAS->isActive() && SUBKLAS->rowCount() > 1);
  // While a dataset is closed, its lookup is given an empty value.
  EKlas->setEditValue(KLAS->isActive() ? KLAS->value(QStringLiteral("NOKLASIFIKASI")) : QVariant());
  ESubklas->setEditValue(SUBKLAS->isActive() ? SUBKLAS->value(QStringLiteral("NOSUBKLASIFIKASI"))
                                             : QVariant());
  m_syncing = false;
}

// Moving SUBKLAS to the chosen sub-class fires currentRowChanged, which in turn refreshes both
// lookups and moves the account being edited.
void TFEREK::subclassChosen() {
  if (!m_syncing && SUBKLAS->isActive())
    SUBKLAS->locate(QStringLiteral("NOSUBKLASIFIKASI"), ESubklas->editValue());
}

// Acts only while an account is being entered or corrected, and never during a sync.
void TFEREK::subclassMoved() {
  db::Dataset *ds = data();
  if (m_syncing || !ds || !ds->isEditing() || !SUBKLAS->isActive() || SUBKLAS->isEmpty())
    return;
  const QVariant chosen = SUBKLAS->value(QStringLiteral("NOSUBKLASIFIKASI"));
  // Values are compared as text, so 210 and "210" count as equal and the row is not needlessly
  // modified.
  if (ds->value(QStringLiteral("NOSUBKLASIFIKASI")).toString() != chosen.toString())
    ds->setValue(QStringLiteral("NOSUBKLASIFIKASI"), chosen);
}

// The fields can be used only while a row is being inserted or edited. The rest runs only when the
// state actually changed, so a repeated stateChanged does not reset V or the sub-class of a new
// row.
void TFEREK::dsdataStateChange() {
  db::Dataset *ds = data();
  const State before = m_state;
  m_state = ds ? ds->state() : State::Inactive;
  const bool editing = ds && ds->isEditing();
  Ekode->setEnabled(editing);
  Eakun->setEnabled(editing);
  sDBCheckBox1->setEnabled(editing);
  if (!editing || m_state == before)
    return;
  if (m_state == State::Insert) {
    // A new account: active, in the chosen sub-class (which also gives its side).
    ds->setValue(QStringLiteral("V"), 1);
    if (SUBKLAS->isActive() && !SUBKLAS->isEmpty())
      ds->setValue(QStringLiteral("NOSUBKLASIFIKASI"),
                   SUBKLAS->value(QStringLiteral("NOSUBKLASIFIKASI")));
  } else if (SUBKLAS->isActive()) {
    // A correction keeps the account's own sub-class; the choice shows it where it is offered.
    const QVariant own = ds->value(QStringLiteral("NOSUBKLASIFIKASI"));
    // Locating moves SUBKLAS, which would otherwise call subclassMoved and syncChoices. The flag
    // silences both, so the lookup is set by hand, and only when the sub-class was found.
    m_syncing = true;
    if (SUBKLAS->locate(QStringLiteral("NOSUBKLASIFIKASI"), own))
      ESubklas->setEditValue(own);
    m_syncing = false;
  }
  // Entering or correcting starts in the code field.
  Ekode->setFocus();
}

void TFEREK::bttambahClick(int tag) {
  db::Dataset *ds = data();
  if (!ds)
    return;
  // The connection is made sure of before any append, edit or remove reaches the server.
  DM()->server.connectUntilConnected();
  switch (tag) {
  case 1:
    ds->append();
    break;
  case 2:
    // Correcting and deleting need a current row, so they do nothing on an empty list.
    if (!ds->isEmpty())
      ds->edit();
    break;
  case 3:
    if (!ds->isEmpty())
      ds->remove();
    break;
  default:
    break;
  }
}

void TFEREK::BtSimpanClick() {
  // Outside insert or edit there is nothing to save, and the click is ignored.
  if (db::Dataset *ds = data(); ds && ds->isEditing())
    ds->post();
}

// Batal works in two steps: the first press drops the entry in progress, and a second press, with
// nothing being edited, closes the window.
void TFEREK::BtbatalClick() {
  if (db::Dataset *ds = data(); ds && ds->isEditing())
    ds->cancel();
  else
    close();
}

// Enter in the account field while editing saves the row, and Enter elsewhere moves to the next
// field. Both keys are consumed, so the dialog never sees them as accepting it. Esc also runs
// Batal here.
bool TFEREK::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    ui::guard([&] {
      db::Dataset *ds = data();
      if (watched == Eakun && ds && ds->isEditing())
        ds->post();
      else
        focusNextChild();
    });
    return true;
  }
  if (key->key() == Qt::Key_Escape) {
    ui::guard([this] { BtbatalClick(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Esc and other rejections go through Batal instead of hiding the dialog, so an entry in progress
// is cancelled before the window can close.
void TFEREK::reject() {
  ui::guard([this] { BtbatalClick(); });
}

// The cleanup runs inside ui::guard, so a failure to reconnect or reload still lets the window
// close. Cutting the state connection and clearing dsdata afterwards keeps the shared list from
// feeding a closed dialog.
void TFEREK::closeEvent(QCloseEvent *event) {
  ui::guard([this] {
    // An account left half entered is dropped; saved ones are on the server already.
    if (db::Dataset *ds = data(); ds && ds->isEditing())
      ds->cancel();
    TDM *dm = DM();
    dm->server.connectUntilConnected();
    if (dm->REK) {
      dm->REK->close();
      dm->REK->open();
    }
    if (dm->REKENING)
      dm->refreshOrOpen(*dm->REKENING);
  });
  if (m_stateConnection)
    disconnect(m_stateConnection);
  dsdata->setDataset(nullptr);
  // exec therefore returns Accepted however the window was closed.
  setResult(QDialog::Accepted);
  event->accept(); // not the dialog's own close rule: that would ask Batal again
}

TFEREK *prepareAccountEditor(QWidget *owner, const AccountEditorRequest &request) {
  // For example, listName "REKHUTANG" gives the name "FREKREKHUTANG", so each list has at most one
  // editor per owner.
  const QString name = QStringLiteral("FREK") + request.listName;
  // Only direct children of the owner are searched, and a null owner always gets a new editor.
  TFEREK *editor = owner ? owner->findChild<TFEREK *>(name, Qt::FindDirectChildrenOnly) : nullptr;
  if (!editor) {
    editor = new TFEREK(owner);
    editor->setObjectName(name);
  }
  if (!editor->prepare(request)) {
    // A failed prepare disposes of the editor, whether it was new or reused.
    editor->deleteLater();
    return nullptr;
  }
  return editor;
}

void openAccountEditor(QWidget *owner, const AccountEditorRequest &request) {
  // exec blocks until the editor closes.
  if (TFEREK *editor = prepareAccountEditor(owner, request))
    editor->exec();
}

// The data module: the one object every window reaches the database through, and the start page
// window "Menu Utama". One instance per program (DM()).
//
// It owns the connection `server` (disconnected mode: statements connect when they need to), the
// statement runner `uSQL` (pings before every statement), the scratch query `bantu`, the shared
// datasets (found by name with dataset()), the common event rules that shared datasets are bound
// to, the status line, the role tests and the supervisor codes.
//
// Errors: `server` shows every database error to the operator by the error rule below and turns
// it into a silent db::Abort, so callers never report database errors themselves:
//  - a refusal of the server's own checks ("Perubahan data tidak dizinkan", "tercatat ada retur",
//    "Poin sudah terbayar") as a plain message box;
//  - a lost connection (client errors 2006, 2013, 2055) as the question
//    "Koneksi terputus,\r\nSambungkan kembali?": Yes reconnects and repeats the statement, No
//    raises the error to the caller;
//  - anything else as the alert "SERVER says :" + line break + the server's message.
//
// Windows that the data module must open are registered by their features at start-up:
// registerEditor() for the master data editor, registerTransactionWindow() per transaction code.
#pragma once
#include "db/command.h"
#include "db/connection.h"
#include "db/dataset.h"

#include <QDate>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>

class TDM : public QWidget {
  Q_OBJECT
public:
  explicit TDM(QWidget *parent = nullptr);
  ~TDM() override;

  // --- shared objects ---------------------------------------------------------------------------
  db::Connection server; // tag: the one-time flag (0 until the one-time connect step has run)
  db::Command uSQL;      // ad-hoc statements (execSql)
  db::Dataset bantu;     // scratch query of the shared operations
  QTimer Timer1;         // ticks while `server` is not connected
  db::Dataset DOPERATOR; // "Select * from operator where namauser=:OPR" (start-up sets OPR)
  db::Dataset DATALOGIN; // operators (re-pointed by the one-time connect step)
  db::Dataset HARGA;     // price levels
  db::Dataset oprkey;    // supervisor codes with their decrypted `pw`

  // Settings fields of the start page read by the core (edits of the start page later).
  QString EPC; // the workstation code (kdpc)
  QString HJUAL1, HJUAL2, HJUAL3, HJUAL4, HJUAL5; // names of the five price levels
  QDate TGLLAP; // report date

  // A shared dataset or query of the data module by its name (exact), or nullptr.
  db::Dataset *dataset(const QString &name) const;

  // --- shared operations -----------------------------------------------------------------------
  void execSql(const QString &sql);
  void prepareDataset(db::Dataset &dataset);
  void prepareQuery(db::Dataset &query);
  // Closes q, sets the statement, assigns the values to its parameters in order (extra values are
  // ignored) and opens it. Any failure gives false and is shown to nobody.
  bool openQuery(db::Dataset &q, const QString &sql, const QVariantList &values);
  void refreshOrOpen(db::Dataset &q);
  qlonglong nextItemId();
  qlonglong nextContactId();
  qlonglong nextId(const QString &table); // DbError for a name that is not a plain table name

  // --- event rules for shared datasets -----------------------------------------------------------
  void DATAbOpen(db::Dataset &ds);
  void DATAbinsert(db::Dataset &ds);
  void DATAbEdit(db::Dataset &ds);
  void DATAbpost(db::Dataset &ds);
  void DATAbRefresh(db::Dataset &ds);
  void DATAbpostEx(db::Dataset &ds);
  void DATAbdelete(db::Dataset &ds);   // the deletion code, or a silent cancel
  void DATAbdeleteEx(db::Dataset &ds); // the same; rows with SYSTEM = 1 are protected
  void DATAbEditEx(db::Dataset &ds);   // contacts: addresses and persons follow the contact
  void DATAaEdit(db::Dataset &ds);     // the master data editor rule
  void DATAaPost(db::Dataset &ds);     // the post follow-up
  void DATAaCancel(db::Dataset &ds);
  void DATAaDelete(db::Dataset &ds);
  void TRAfterInsert(db::Dataset &ds); // transaction lists: open the transaction window
  void TRAfterEdit(db::Dataset &ds);

  // --- registries of windows that features open for the data module -----------------------------
  // The master data editor, shown modally for a row in insert or edit; true when the operator
  // closed it with Yes (save).
  using EditorOpener = std::function<bool(db::Dataset &)>;
  void registerEditor(EditorOpener opener) { m_editor = std::move(opener); }
  // The window of a transaction code: opened with the code and the number (null for a new one).
  using TransactionOpener = std::function<void(const QString &code, const QVariant &number)>;
  void registerTransactionWindow(const QString &code, TransactionOpener opener);
  bool hasTransactionWindow(const QString &code) const {
    return m_transactionWindows.contains(code.toUpper());
  }

  // --- status line, messages, roles and supervisor codes ----------------------------------------
  void setStatusPanel(int index, const QString &text);
  void setStatusPicture(int index, int picture);
  void showStatus(const QString &text);
  void showInfo(const QString &text);
  QString currentUserName() const;
  bool isDeveloper() const;
  bool isRoleAD();
  bool isRoleMK();
  bool isRolePD();
  bool isRoleSP();
  bool askSettingCode();
  bool askDeleteCode();
  // Sets the caption of the main window's tab of a child window, when it has one. The main
  // window may install how (setTabCaptionHandler); by default the child's sub-window is used.
  void setTabCaption(QWidget *child, const QString &text);
  using TabCaptionHandler = std::function<void(QWidget *child, const QString &text)>;
  void setTabCaptionHandler(TabCaptionHandler handler) { m_tabCaption = std::move(handler); }

  // --- life --------------------------------------------------------------------------------------
  // Datasets that open while the module loads (load()). Later parts add theirs at creation.
  void openWhenLoaded(db::Dataset &dataset) { m_openAtLoad << &dataset; }
  void load();
  // The close query: removes this workstation's working rows and disconnects; on failure asks
  // "Paksa Tutup?". False keeps the window (and the program) open.
  bool closeQuery();

  // --- start page steps (udm_startpage.cpp) ------------------------------------------------------
  // The three preparation steps start-up runs after login, in this order; each runs what the
  // module holds so far.
  void settingStep();    // btsetting: the item attribute lists
  void dashboardStep();  // btrefresh: the dashboard's datasets
  void masterDataStep(); // btmasterdata: master lists, menus, supervisor codes, workstation
  // The menu step of the master-data step (the main window's menus), installed at start-up.
  std::function<void()> menuStep;
  // This workstation's row of `klien` (KLIEN = the workstation code).
  db::Dataset PC{&server, QStringLiteral("PC"), QStringLiteral("select * from klien where KLIEN=:KLIEN"),
                 this};

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  db::Connection::ErrorAction serverError(const db::DbError &e);
  void connectStatus();
  void oneTimeConnectStep();
  bool roleFlag(const char *column);
  enum class CodeMessages { Modal, Alert };
  bool askCode(const QString &caption, const QString &id, const QString &unknownText,
               CodeMessages how);
  void openTransactionWindow(db::Dataset &ds, bool existing);
  void followContactLists(db::Dataset &contact);

  EditorOpener m_editor;
  QHash<QString, TransactionOpener> m_transactionWindows;
  TabCaptionHandler m_tabCaption;
  QList<db::Dataset *> m_openAtLoad;
};

// The one data module of the program; nullptr before it is created and after it is destroyed.
TDM *DM();

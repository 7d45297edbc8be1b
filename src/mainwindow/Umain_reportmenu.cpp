// The report menu "&4. Laporan": built from the stored reports of `laporan` and the operator
// type's report template; each entry opens its report in a list window.
#include "mainwindow/Umain.h"

#include "common/textutils.h"
#include "dataservices/udm.h"
#include "db/dataset.h"
#include "db/sqltext.h"
#include "ui/guard.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// Texts of the database shown as menu captions: an ampersand is a character, not a shortcut.
QString menuCaption(const QString &text) {
  QString caption = text;
  return caption.replace(u'&', QStringLiteral("&&"));
}

// The menu's pictures: 57 a group of reports, 8 a report.
constexpr int GroupPicture = 57;
constexpr int ReportPicture = 8;

QIcon picture(int number) {
  QPixmap pixmap(QSize(16, 16) * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (number == GroupPicture) { // a folder
    const QColor c(0xd8, 0xa2, 0x2e);
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(c.lighter(125));
    QPainterPath folder;
    folder.moveTo(1.5, 3.5);
    folder.lineTo(6, 3.5);
    folder.lineTo(7.5, 5);
    folder.lineTo(14.5, 5);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
  } else { // a sheet with lines
    const QColor c(0x4a, 0x78, 0xb0);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    for (double y : {5.0, 8.0, 11.0})
      p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
  }
  p.end();
  return QIcon(pixmap);
}

// The group entry of that name directly under `parent`, made when missing.
QMenu *groupEntry(QMenu *parent, const QString &name, const QString &caption, const QIcon &icon) {
  for (QMenu *m : parent->findChildren<QMenu *>(name, Qt::FindDirectChildrenOnly))
    return m;
  auto *m = new QMenu(menuCaption(caption), parent);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  m->setIcon(icon);
  m->menuAction()->setProperty("imageIndex", GroupPicture);
  parent->addMenu(m);
  return m;
}

struct TemplateRow {
  bool shown = false;
  QString title;
};

} // namespace

void TFMAIN::getmenulaporan() {
  TDM *dm = DM();
  QMenu *root = menu(QStringLiteral("Laporan2"));
  if (!dm || !root)
    return;
  showStatus(QStringLiteral("Menyiapkan Menu Laporan"));
  dm->server.connectUntilConnected();
  db::Dataset templ(
      &dm->server, QStringLiteral("bantu"),
      QStringLiteral("select lt.* from laporantemplate lt inner join operator o on o.tipe = "
                     "lt.namatemplate where namauser=") +
          db::sql::quoted(dm->currentUserName()));
  templ.open();
  QHash<qlonglong, TemplateRow> templates;
  {
    const int id = templ.field(QStringLiteral("IDLAPORAN")).index();
    const int tampil = templ.field(QStringLiteral("TAMPIL")).index();
    const int judul = templ.field(QStringLiteral("JUDUL")).index();
    for (int r = 0; r < templ.rowCount(); ++r) {
      const qlonglong report = templ.valueAt(r, id).toLongLong();
      if (!templates.contains(report))
        templates.insert(
            report, {templ.valueAt(r, tampil).toInt() == 1, templ.valueAt(r, judul).toString()});
    }
  }

  // Every entry goes, groups with their reports.
  for (QMenu *group : root->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
    delete group;
  root->clear();

  db::Dataset &reports = *dm->LAPORAN;
  reports.close();
  reports.open();
  const int cId = reports.field(QStringLiteral("ID")).index();
  const int cTipe = reports.field(QStringLiteral("TIPE")).index();
  const int cSubtipe = reports.field(QStringLiteral("SUBTIPE")).index();
  const int cJudul = reports.field(QStringLiteral("JUDUL")).index();
  const bool developer = dm->isDeveloper();
  const QIcon groupIcon = picture(GroupPicture), reportIcon = picture(ReportPicture);
  for (int r = 0; r < reports.rowCount(); ++r) {
    const QString tipe = reports.valueAt(r, cTipe).toString();
    const QString subtipe = reports.valueAt(r, cSubtipe).toString();
    QMenu *first = nullptr, *second = nullptr;
    if (!removeSpaces(tipe).isEmpty())
      first = groupEntry(root, QStringLiteral("mlapbapak2") + stripSymbols(tipe), tipe, groupIcon);
    if (!removeSpaces(subtipe).isEmpty())
      second = groupEntry(first ? first : root, QStringLiteral("mlapIbu2") + stripSymbols(subtipe),
                          subtipe, groupIcon);

    const qlonglong id = reports.valueAt(r, cId).toLongLong();
    QMenu *parent = second ? second : first ? first : root;
    auto *entry = new QAction(menuCaption(reports.valueAt(r, cJudul).toString()), parent);
    entry->setObjectName(QStringLiteral("mlap") + QString::number(id));
    entry->setProperty("tag", id);
    entry->setProperty("imageIndex", ReportPicture);
    entry->setIcon(reportIcon);
    connect(entry, &QAction::triggered, this, ui::guarded([this, entry] { LAPCLICK(entry); }));
    const auto found = templates.constFind(id);
    if (found != templates.cend()) {
      entry->setVisible(found->shown);
      // A template row without a title of its own keeps the report's: never a blank entry.
      if (!found->title.trimmed().isEmpty())
        entry->setText(menuCaption(found->title));
    } else {
      entry->setVisible(false);
    }
    if (developer)
      entry->setVisible(true);
    parent->addAction(entry);
  }
  if (!developer) // the developer keeps the whole designed menu
    hideEmptyMenus();
  showStatus(QStringLiteral("Menu Laporan Siap"));
}

void TFMAIN::LAPCLICK(QAction *entry) {
  TDM *dm = DM();
  if (!dm)
    return;
  dm->server.connectUntilConnected();
  db::Dataset &reports = *dm->LAPORAN;
  if (!reports.isActive())
    reports.open();
  const qlonglong id = entry->property("tag").toLongLong();
  bool stored = reports.locate(QStringLiteral("ID"), id);
  if (stored) {
    // The row as the server has it now; a report deleted since it was read is gone there.
    try {
      reports.refreshRecord();
    } catch (const db::DbError &) {
      stored = false;
    }
  }
  if (!stored) {
    entry->setEnabled(false);
    return;
  }
  const QString title = reports.value(QStringLiteral("JUDUL")).toString();
  const windows::QueryListOpener &open = windows::queryListOpener();
  if (!open) {
    notAvailable(title);
    return;
  }
  windows::QueryListRequest request;
  request.listName = QStringLiteral("lap") + entry->objectName();
  request.title = title;
  request.sql = reports.value(QStringLiteral("ISI")).toString();
  request.reportId = int(id);
  if (QWidget *list = open(request))
    attachTab(list);
}

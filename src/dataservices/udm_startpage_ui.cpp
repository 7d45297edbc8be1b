// The window "Menu Utama": its page control and the start page, the shop's home screen with the
// big buttons of the daily transactions and, for the developer and supervisors, the dashboard.
#include "dataservices/udm.h"

#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/statusline.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The buttons' pictures, drawn here in each button's accent colour, so they stay sharp at any
// screen scale and need no picture files beside the program.

enum class Picture { Purchase, Sale, Settlement, Bill, CashOut, Transfer, Exit };

constexpr int PictureSize = 40;

// Draws one picture on a 40-unit square, with coordinates laid out for PictureSize. The outline is
// a 3.2-wide pen with round caps and joins. The fill is the same colour at alpha 45 of 255, so
// closed shapes show a light tint of the accent. Each case sets the brush it needs before drawing,
// so a shape can be tinted, hollow or solid.
void drawPicture(QPainter &p, Picture which, const QColor &c) {
  p.setRenderHint(QPainter::Antialiasing);
  const QPen outline(c, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QColor fill = QColor(c.red(), c.green(), c.blue(), 45);
  p.setPen(outline);
  p.setBrush(fill);
  switch (which) {
  case Picture::Purchase: { // a shopping cart
    p.setBrush(Qt::NoBrush);
    // The cart's handle and base are an open line. The basket is a tinted quadrilateral, and the
    // two wheels are filled solid with the full colour.
    p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(10, 8), QPointF(15, 30), QPointF(36, 30)}));
    p.setBrush(fill);
    p.drawPolygon(
        QPolygonF({QPointF(11.5, 14), QPointF(40, 14), QPointF(36.5, 25), QPointF(14, 25)}));
    p.setBrush(c);
    p.drawEllipse(QPointF(17, 37), 3, 3);
    p.drawEllipse(QPointF(33, 37), 3, 3);
    break;
  }
  case Picture::Sale: { // a price tag
    QPainterPath tag;
    tag.moveTo(23, 5);
    tag.lineTo(39, 5);
    tag.lineTo(39, 21);
    tag.lineTo(20, 40);
    tag.lineTo(4, 24);
    tag.closeSubpath();
    p.drawPath(tag);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(31.5, 12.5), 3, 3);
    p.drawLine(QPointF(14, 24), QPointF(23, 15));
    break;
  }
  case Picture::Settlement: { // a bank note, paid
    // The note is tinted and its centre circle is hollow. A thicker pen and a white brush then
    // draw a badge over the note's lower right corner, so the note's edges do not show through the
    // tick drawn inside the badge.
    p.drawRoundedRect(QRectF(3, 10, 32, 22), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(19, 21), 5, 5);
    p.setPen(QPen(c, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(34, 31), 8.5, 8.5);
    p.drawPolyline(QPolygonF({QPointF(30, 31), QPointF(33, 34.5), QPointF(38.5, 27.5)}));
    break;
  }
  case Picture::Bill: { // a bill with its lines
    QPainterPath page;
    page.moveTo(9, 4);
    page.lineTo(28, 4);
    page.lineTo(36, 12);
    page.lineTo(36, 40);
    page.lineTo(9, 40);
    page.closeSubpath();
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(28, 4), QPointF(28, 12), QPointF(36, 12)}));
    // All three text lines start at x 15. The lines at y 19 and 26 run to x 30, while the last
    // one, at y 33, stops at x 24, like the short last line of a paragraph.
    for (int y : {19, 26, 33})
      p.drawLine(QPointF(15, y), QPointF(y == 33 ? 24 : 30, y));
    break;
  }
  case Picture::CashOut: { // a wallet with money leaving it
    p.drawRoundedRect(QRectF(4, 14, 32, 24), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(26, 21, 12, 10), 3, 3);
    p.setBrush(c);
    p.drawEllipse(QPointF(31, 26), 1.8, 1.8);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(22, 9), QPointF(34, 3));
    p.drawPolyline(QPolygonF({QPointF(28, 2.5), QPointF(34.5, 3), QPointF(32, 9)}));
    break;
  }
  case Picture::Transfer: { // a box between two places
    p.drawRect(QRectF(13, 13, 18, 16));
    p.drawLine(QPointF(13, 19), QPointF(31, 19));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 36), QPointF(40, 36));
    p.drawPolyline(QPolygonF({QPointF(34, 31), QPointF(40, 36), QPointF(34, 41)}));
    p.drawLine(QPointF(40, 6), QPointF(4, 6));
    p.drawPolyline(QPolygonF({QPointF(10, 1), QPointF(4, 6), QPointF(10, 11)}));
    break;
  }
  case Picture::Exit: { // the power sign
    p.setBrush(Qt::NoBrush);
    // Qt gives arc angles in sixteenths of a degree. The arc starts at 125° (90 + 35) and sweeps
    // 290°, which leaves a 70° gap centred on the top. The rectangle's centre is x 22, so the
    // vertical stroke at x 22 falls into that gap.
    p.drawArc(QRectF(7, 8, 30, 30), (90 + 35) * 16, (360 - 70) * 16);
    p.drawLine(QPointF(22, 4), QPointF(22, 21));
    break;
  }
  }
}

// Builds the icon from pixmaps at device pixel ratios 1 and 2. At scale 2 the pixmap is 80×80
// pixels but still 40×40 logical, so high-density screens get a sharp picture. Each scale also
// gets a grey copy registered for the Disabled mode, so a disabled button shows a grey drawing
// rather than Qt's own dimming of the coloured one.
QIcon pictureIcon(Picture which, const QColor &colour) {
  QIcon icon;
  for (const qreal scale : {1.0, 2.0}) {
    QPixmap pixmap(QSize(PictureSize, PictureSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawPicture(p, which, colour);
    // Each painter is ended before its pixmap is added to the icon, so the drawing is complete
    // when the icon takes it.
    p.end();
    icon.addPixmap(pixmap);
    QPixmap faded(pixmap.size());
    faded.setDevicePixelRatio(scale);
    faded.fill(Qt::transparent);
    QPainter f(&faded);
    drawPicture(f, which, QColor(0x9a, 0x9a, 0x9a));
    f.end();
    icon.addPixmap(faded, QIcon::Disabled);
  }
  return icon;
}

// A big button of the start page: its picture over its caption, which wraps onto a second line
// rather than being cut short.
class StartButton : public QToolButton {
public:
  using QToolButton::QToolButton;

protected:
  // Lets the style draw only the button's panel, with text and icon cleared, and then paints the
  // picture and caption itself. For the 120×84 button, the area is x 4–115 and y 6–79. The picture
  // is 40 wide, centred at x 59 (so x 39–78), and spans y 6–45. The caption then gets y 49 down,
  // 30 pixels high.
  void paintEvent(QPaintEvent *) override {
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    const QRect area = rect().adjusted(4, 6, -4, -4);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QRect pictureRect(area.center().x() - iconSize().width() / 2, area.top(),
                            iconSize().width(), iconSize().height());
    icon().paint(&p, pictureRect, Qt::AlignCenter, mode);
    const QRect textRect(area.left(), pictureRect.bottom() + 4, area.width(),
                         area.bottom() - pictureRect.bottom() - 4);
    // The caption's colour comes from the palette group that matches the enabled state, so it
    // greys out together with the Disabled picture.
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
  }
};

// The "tag" property is what tbutamaClick reads to decide what a button opens. The fixed 120×84
// size is the size paintEvent's layout is worked out for. Tab-only focus means a mouse click does
// not move the keyboard focus onto the button.
QToolButton *bigButton(const char *name, const char *caption, int tag, Picture picture,
                       const QColor &colour, QWidget *parent) {
  auto *b = new StartButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(caption));
  b->setProperty("tag", tag);
  b->setIcon(pictureIcon(picture, colour));
  b->setIconSize(QSize(PictureSize, PictureSize));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFixedSize(120, 84);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// The object name is what the header's style sheet selects on, for example QLabel#LPERUSAHAAN.
QLabel *label(const char *name, QWidget *parent) {
  auto *l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// Auto-default is switched off, so the button is not turned into an auto-default button.
QPushButton *pushButton(const char *name, const QString &caption, QWidget *parent) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// One caption shared by addTab and applyPageRights, so the developer sees the same tab text after
// it has been blanked and restored.
QString welcomeCaption() {
  return QStringLiteral("Selamat Datang...");
}

} // namespace

// Builds the page control with three tabs: welcome, report editor and settings. The welcome page
// comes first and is selected. The whole control fills the window with no margins. The big buttons
// and the dashboard rights start in their "roles not yet known" state until masterDataStep calls
// applyPageRights(true).
void TDM::createStartPage() {
  PAGE1 = new QTabWidget(this);
  PAGE1->setObjectName(QStringLiteral("PAGE1"));
  PAGE1->setDocumentMode(true);
  createSettingsPage(); // first: the start page shows the shop's name from it
  createWelcomePage();
  createReportEditor();
  PAGE1->addTab(TABWELCOME, welcomeCaption());
  PAGE1->addTab(TABLAP, QStringLiteral("Editor Laporan"));
  PAGE1->addTab(TABSETTING, QStringLiteral("Setting"));
  PAGE1->setCurrentWidget(TABWELCOME);
  // Each time the report editor tab is selected, the report grid is given the GLap view.
  connect(PAGE1, &QTabWidget::currentChanged, this, ui::guarded([this] {
            if (PAGE1->currentWidget() == TABLAP) {
              cxGridLap->setView(GLap); // the editor's own layout of the reports
              // The report list is opened only on the first visit, or after it was closed. Later
              // visits keep the rows already loaded.
              if (!LAPORAN->isActive())
                LAPORAN->open();
            }
          }));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PAGE1);

  tbutama->setEnabled(false); // until the master-data step ends
  // The argument false keeps the dashboard hidden from everyone but the developer. Because of the
  // short-circuit in applyPageRights, it also avoids opening DOPERATOR this early.
  applyPageRights(false);

  // Rows of PC are written to table klien. Each new row gets its ID from nextId("KLIEN") at the
  // moment it is created.
  PC.setUpdateTable(QStringLiteral("klien"));
  PC.onNewRecord.add([this](db::Dataset &d) {
    d.setValue(QStringLiteral("ID"), nextId(QStringLiteral("KLIEN")));
  });
}

// Stacks three parts from top to bottom: the header, the bar of big buttons, and the dashboard
// frame Prep. It then keeps the header in step with the settings fields and the status line. This
// needs EPerusahaan, EBIDANG, EALAMAT and EKETERANGAN to exist already, which is why
// createStartPage builds the settings page first.
void TDM::createWelcomePage() {
  TABWELCOME = new QWidget;
  TABWELCOME->setObjectName(QStringLiteral("TABWELCOME"));

  // The shop's name and address over the day's date and the operator: the home screen's header.
  auto *header = new QFrame(TABWELCOME);
  header->setObjectName(QStringLiteral("PJUDUL"));
  header->setStyleSheet(QStringLiteral(
      "QFrame#PJUDUL { background: palette(base); border-bottom: 1px solid palette(mid); }"
      "QLabel#LPERUSAHAAN { font-size: 20pt; font-weight: 600; }"
      "QLabel#LALAMAT, QLabel#LTANGGAL { color: palette(dark); }"
      "QLabel#LOPERATOR { font-size: 12pt; font-weight: 600; }"));
  QLabel *company = label("LPERUSAHAAN", header);
  QLabel *address = label("LALAMAT", header);
  QLabel *operatorName = label("LOPERATOR", header);
  QLabel *today = label("LTANGGAL", header);
  // The operator's name sits at the bottom of row 0 and the date at the top of row 1, so the two
  // hug the line between the rows.
  operatorName->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  today->setAlignment(Qt::AlignRight | Qt::AlignTop);
  auto *headerLayout = new QGridLayout(header);
  headerLayout->setContentsMargins(24, 16, 24, 14);
  headerLayout->setVerticalSpacing(2);
  headerLayout->addWidget(company, 0, 0);
  headerLayout->addWidget(address, 1, 0);
  headerLayout->addWidget(operatorName, 0, 1);
  headerLayout->addWidget(today, 1, 1);
  // Only column 0 stretches, which pushes the operator and date column against the right edge.
  headerLayout->setColumnStretch(0, 1);

  // The big buttons.
  tbutama = new QWidget(TABWELCOME);
  tbutama->setObjectName(QStringLiteral("tbutama"));
  // Tags 1 to 6 are the positions tbutamaClick maps to transaction codes, with tag 4 going to the
  // receivables recap. The exit button's tag 0 is never read, because its click goes straight to
  // ToolButton1Click.
  BTPB = bigButton("BTPB", "Pembelian", 1, Picture::Purchase, QColor(0x2f, 0x6f, 0xb5), tbutama);
  BTPJ = bigButton("BTPJ", "Penjualan", 2, Picture::Sale, QColor(0x2e, 0x9e, 0x5b), tbutama);
  BTPP = bigButton("BTPP", "Pelunasan Piutang", 3, Picture::Settlement, QColor(0x1c, 0x8a, 0x8c),
                   tbutama);
  BTTAGIHAN = bigButton("BTTAGIHAN", "Tagihan Piutang", 4, Picture::Bill, QColor(0xd0, 0x7a, 0x22),
                        tbutama);
  BTKK = bigButton("BTKK", "Pengeluaran Kas / Bank", 5, Picture::CashOut, QColor(0xc0, 0x3b, 0x2b),
                   tbutama);
  BTMutasi = bigButton("BTMutasi", "Mutasi Lokasi Barang", 6, Picture::Transfer,
                       QColor(0x7d, 0x5b, 0xa6), tbutama);
  ToolButton1 =
      bigButton("ToolButton1", "Keluar", 0, Picture::Exit, QColor(0x6b, 0x6b, 0x6b), tbutama);
  // A plain QWidget paints a style sheet's background and border only with this attribute set.
  tbutama->setAttribute(Qt::WA_StyledBackground);
  tbutama->setStyleSheet(QStringLiteral("QWidget#tbutama { background: palette(base); border: 1px "
                                        "solid palette(midlight); border-radius: 10px; }"));
  auto *buttons = new QHBoxLayout(tbutama);
  buttons->setContentsMargins(12, 10, 12, 10);
  buttons->setSpacing(6);
  // Only the six transaction buttons are routed through tbutamaClick. Each lambda captures its own
  // button so it can read that button's tag and caption.
  for (QToolButton *b : {BTPB, BTPJ, BTPP, BTTAGIHAN, BTKK, BTMutasi}) {
    buttons->addWidget(b);
    connect(b, &QToolButton::clicked, this, ui::guarded([this, b] { tbutamaClick(b); }));
  }
  // The stretch pushes the Keluar button to the far right of the bar.
  buttons->addStretch(1);
  buttons->addWidget(ToolButton1);
  connect(ToolButton1, &QToolButton::clicked, this, ui::guarded([this] { ToolButton1Click(); }));

  // The dashboard, for the developer and supervisors.
  Prep = new QFrame(TABWELCOME);
  Prep->setObjectName(QStringLiteral("Prep"));
  auto *period = new QLabel(QStringLiteral("Periode"), Prep);
  period->setObjectName(QStringLiteral("LPERIODE"));
  // The period date starts at today. reportDate() returns whatever this field holds.
  TGLLAP = new ui::DBDateEdit(QStringLiteral("TGLLAP"), QStringLiteral("dd/MM/yyyy"), Prep);
  TGLLAP->setEditValue(QDate::currentDate());
  TGLLAP->setFixedWidth(130);
  period->setBuddy(TGLLAP);
  btrefresh = pushButton("btrefresh", QStringLiteral("Refresh"), Prep);
  btrefresh->setCursor(Qt::PointingHandCursor);
  // These two buttons have no caption and are hidden. Their clicked signals run settingStep and
  // masterDataStep respectively.
  btsetting = pushButton("btsetting", QString(), Prep);
  btmasterdata = pushButton("btmasterdata", QString(), Prep);
  btsetting->hide();
  btmasterdata->hide();
  connect(btrefresh, &QPushButton::clicked, this, ui::guarded([this] { dashboardStep(); }));
  connect(btsetting, &QPushButton::clicked, this, ui::guarded([this] { settingStep(); }));
  connect(btmasterdata, &QPushButton::clicked, this, ui::guarded([this] { masterDataStep(); }));
  auto *previewPanel = new QFrame(Prep);
  previewPanel->setObjectName(QStringLiteral("P1"));
  previewPanel->setFrameShape(QFrame::NoFrame); // framed while it shows the dashboard
  P1 = previewPanel;
  // showDashboardPreview adds the preview with P1->layout()->addWidget, so P1 must have a layout
  // before any preview is shown.
  auto *p1Layout = new QVBoxLayout(P1);
  p1Layout->setContentsMargins(0, 0, 0, 0);
  auto *dateRow = new QHBoxLayout;
  dateRow->addWidget(period);
  dateRow->addWidget(TGLLAP);
  dateRow->addWidget(btrefresh);
  dateRow->addStretch(1);
  auto *prepLayout = new QVBoxLayout(Prep);
  prepLayout->setContentsMargins(18, 4, 18, 12);
  prepLayout->addLayout(dateRow);
  // With stretch 1, the preview panel takes the spare height under the date row.
  prepLayout->addWidget(P1, 1);

  auto *body = new QVBoxLayout;
  body->setContentsMargins(18, 18, 18, 0);
  body->setSpacing(12);
  body->addWidget(tbutama);
  auto *layout = new QVBoxLayout(TABWELCOME);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addLayout(body);
  // The dashboard takes the leftover height. When it is hidden, the trailing stretch absorbs the
  // space instead, so the header and buttons stay at the top.
  layout->addWidget(Prep, 1);
  layout->addStretch(0);

  // The header follows the settings page and the status line.
  const auto showShop = [this, company, address] {
    company->setText(companyName());
    QStringList line;
    for (const QString &part : {companyField(), companyAddress(), companyNote()})
      if (!part.trimmed().isEmpty())
        line << part.trimmed();
    address->setText(line.join(QStringLiteral("  \u00b7  ")));
  };
  // Shows status panel 1 (the same text currentUserName returns) and today's date in the default
  // locale's long format. The date is refreshed only when this runs, at start-up or when panel 1
  // changes.
  const auto showOperator = [operatorName, today] {
    operatorName->setText(ui::StatusLine::instance().text(1));
    today->setText(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
  };
  // The header is the context object of these connections, so they end when the header is
  // destroyed.
  for (QLineEdit *e : {EPerusahaan, EBIDANG, EALAMAT, EKETERANGAN})
    connect(e, &QLineEdit::textChanged, header, showShop);
  // Changes to the other status panels are ignored. Only panel 1 refreshes the operator and the
  // date.
  connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, header, [showOperator](int panel) {
    if (panel == 1)
      showOperator();
  });
  // Fills the header once now, since the signals above fire only on later changes.
  showShop();
  showOperator();
}

// Non-developers lose the report editor and settings tabs and the whole tab bar, and the welcome
// tab's caption is blanked. With rolesKnown false, the && skips isRoleSP, so DOPERATOR is not
// opened.
void TDM::applyPageRights(bool rolesKnown) {
  const bool developer = isDeveloper();
  PAGE1->setTabVisible(PAGE1->indexOf(TABLAP), developer);
  PAGE1->setTabVisible(PAGE1->indexOf(TABSETTING), developer);
  PAGE1->setTabText(PAGE1->indexOf(TABWELCOME), developer ? welcomeCaption() : QString());
  PAGE1->tabBar()->setVisible(developer);
  // The supervisor flag needs the operator's row: until it is read only the developer sees it.
  Prep->setVisible(developer || (rolesKnown && isRoleSP()));
}

// The design of a banded report, as a window declares it: pages (page set-up in millimetres),
// bands stacked on each page, and named objects placed inside the bands (positions in
// millimetres from the band's top-left corner). The window keeps its Report for its whole life:
// objects changed by name before one print keep the change for the next.
#pragma once
#include "ui/report/reportpages.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace report {

class Object {
public:
  enum class Kind { Text, Line, Chart };
  virtual ~Object() = default;
  Kind kind() const { return m_kind; }
  const QString &name() const { return m_name; }
  QRectF rect() const { return m_rect; }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }
  void setRect(const QRectF &rect) { m_rect = rect; }

protected:
  Object(Kind kind, const QString &name, const QRectF &rect)
      : m_kind(kind), m_name(name), m_rect(rect) {}

private:
  Kind m_kind;
  QString m_name;
  QRectF m_rect;
  bool m_visible = true;
};

// A text object: fixed words and [expressions] (see reportexpression.h), one or more lines.
class Text : public Object {
public:
  Text(const QString &name, const QRectF &rect, const QString &text)
      : Object(Kind::Text, name, rect), m_text(text) {}

  const QString &text() const { return m_text; }
  Text &setText(const QString &text);
  // The text's lines ("\n" between them); setLine pads with empty lines up to the index.
  QStringList lines() const;
  Text &setLines(const QStringList &lines);
  Text &setLine(int index, const QString &line);

  // The report's font unless the object sets its own; size and weight may be set alone.
  QFont resolvedFont(const QFont &reportFont) const;
  Text &setFont(const QFont &font);
  Text &setFontSize(double points);
  Text &setBold(bool bold = true);

  Qt::Alignment alignment() const { return m_alignment; }
  Text &setAlignment(Qt::Alignment alignment);
  Text &alignRight() { return setAlignment(Qt::AlignRight | (m_alignment & Qt::AlignVertical_Mask)); }
  Text &alignCenter() { return setAlignment(Qt::AlignHCenter | (m_alignment & Qt::AlignVertical_Mask)); }

  int frame() const { return m_frame; }
  double frameWidth() const { return m_frameWidth; }
  Text &setFrame(int edges, double width = 0.2);

  // Display pattern for the numbers or dates the expressions give ("#0,.#", "dd/MM/yy").
  const QString &displayFormat() const { return m_displayFormat; }
  Text &setDisplayFormat(const QString &pattern);
  bool hidesZeros() const { return m_hideZeros; }
  Text &setHideZeros(bool hide = true);

  bool wordWrap() const { return m_wordWrap; }
  Text &setWordWrap(bool wrap);
  // The object (and its band) grows to show all of its text.
  bool stretches() const { return m_stretch; }
  Text &setStretch(bool stretch = true);

  QColor fill() const { return m_fill; }
  Text &setFill(const QColor &fill);
  QColor color() const { return m_color; }
  Text &setColor(const QColor &color);

  // When the condition (an expression) holds for the row, the object prints with this fill,
  // colour and weight instead.
  struct Highlight {
    QString condition;
    QColor fill;
    QColor color;
    bool bold = false;
  };
  const std::optional<Highlight> &highlight() const { return m_highlight; }
  Text &setHighlight(const QString &condition, const QColor &fill, const QColor &color = QColor(),
                     bool bold = false);

private:
  QString m_text;
  std::optional<QFont> m_font;
  std::optional<double> m_pointSize;
  std::optional<bool> m_bold;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
  int m_frame = NoFrame;
  double m_frameWidth = 0.2;
  QString m_displayFormat;
  bool m_hideZeros = false;
  bool m_wordWrap = true;
  bool m_stretch = false;
  QColor m_fill;
  QColor m_color;
  std::optional<Highlight> m_highlight;
};

// A straight line inside a band (horizontal rules of a form).
class Line : public Object {
public:
  Line(const QString &name, const QLineF &line, double width)
      : Object(Kind::Line, name, QRectF(line.p1(), line.p2()).normalized()), m_line(line),
        m_width(width) {}
  QLineF line() const { return m_line; }
  double width() const { return m_width; }

private:
  QLineF m_line;
  double m_width;
};

// A chart of one dataset's rows: a category per row and one series per value expression.
class Chart : public Object {
public:
  Chart(const QString &name, const QRectF &rect) : Object(Kind::Chart, name, rect) {}
  struct Series {
    QString title;
    QString value; // expression, e.g. <AA."nilai">
    QColor color;
  };
  Chart &setDataset(const QString &dataset);
  Chart &setCategory(const QString &expression);
  Chart &addSeries(const QString &title, const QString &value, const QColor &color = QColor());
  Chart &setKind(ChartData::Kind kind);
  Chart &setTitle(const QString &title);
  Chart &setLegend(bool shown);
  const QString &dataset() const { return m_dataset; }
  const QString &category() const { return m_category; }
  const std::vector<Series> &series() const { return m_series; }
  ChartData::Kind chartKind() const { return m_kind; }
  const QString &title() const { return m_title; }
  bool legend() const { return m_legend; }

private:
  QString m_dataset;
  QString m_category;
  std::vector<Series> m_series;
  ChartData::Kind m_kind = ChartData::Bars;
  QString m_title;
  bool m_legend = true;
};

class Band {
public:
  explicit Band(const QString &name = QString(), double height = 0)
      : m_name(name), m_height(height) {}
  virtual ~Band() = default;
  Band(const Band &) = delete;
  Band &operator=(const Band &) = delete;

  const QString &name() const { return m_name; }
  double height() const { return m_height; }
  Band &setHeight(double height);
  bool isVisible() const { return m_visible; }
  Band &setVisible(bool visible);

  Text &addText(const QRectF &rect, const QString &text);
  Text &addText(const QString &name, const QRectF &rect, const QString &text);
  Line &addLine(const QLineF &line, double width = 0.2);
  // A rule across the band at height y, from x1 to x2.
  Line &addHLine(double y, double x1, double x2, double width = 0.2);
  Chart &addChart(const QString &name, const QRectF &rect);

  const std::vector<std::unique_ptr<Object>> &objects() const { return m_objects; }
  Object *findObject(const QString &name) const;

private:
  QString m_name;
  double m_height;
  bool m_visible = true;
  std::vector<std::unique_ptr<Object>> m_objects;
};

// Rows of one dataset, with the bands around them.
class DataBand : public Band {
public:
  DataBand(const QString &name, const QString &dataset, double height)
      : Band(name, height), m_dataset(dataset) {}

  const QString &dataset() const { return m_dataset; }
  // The column header: printed before the first row and again at the top of every page the
  // rows continue on.
  Band &header(double height);
  Band *headerBand() const { return m_header.get(); }
  DataBand &setRepeatHeader(bool repeat);
  bool repeatsHeader() const { return m_repeatHeader; }
  // Printed once after the last row.
  Band &footer(double height);
  Band *footerBand() const { return m_footer.get(); }

  struct Group {
    QString condition; // expression; a new group starts where its value changes
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
    bool startNewPage = false;
  };
  // Groups nest in the order they are added (the first is the outermost).
  Group &addGroup(const QString &condition, double headerHeight, double footerHeight);
  const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

  // Every other row with this background (lists on letter paper).
  DataBand &setStripe(const QColor &color);
  QColor stripe() const { return m_stripe; }

private:
  QString m_dataset;
  std::unique_ptr<Band> m_header;
  std::unique_ptr<Band> m_footer;
  bool m_repeatHeader = true;
  std::vector<std::unique_ptr<Group>> m_groups;
  QColor m_stripe;
};

struct PageSetup {
  QSizeF size{210, 297};                 // millimetres, as the paper comes out
  QMarginsF margins{10, 10, 10, 10};     // left, top, right, bottom in millimetres

  static PageSetup halfPageForm() { return {{208, 140}, {6, 5, 5, 5}}; }
  static PageSetup a4() { return {}; }
  static PageSetup a4Landscape() { return {{297, 210}, {10, 10, 10, 10}}; }
  static PageSetup letter() { return {{215.9, 279.4}, {10, 10, 10, 10}}; }
};

// One designed page: its bands are laid out over as many paper pages as the rows need.
class Page {
public:
  Page() = default;
  Page(const Page &) = delete;
  Page &operator=(const Page &) = delete;

  PageSetup &setup() { return m_setup; }
  const PageSetup &setup() const { return m_setup; }
  Page &setSize(double widthMm, double heightMm);
  Page &setMargins(double left, double top, double right, double bottom);
  double contentWidth() const {
    return m_setup.size.width() - m_setup.margins.left() - m_setup.margins.right();
  }

  // On every paper page of this design page.
  Band &pageHeader(double height);
  Band &pageFooter(double height);
  Band *pageHeaderBand() const { return m_pageHeader.get(); }
  Band *pageFooterBand() const { return m_pageFooter.get(); }

  // The body, printed in the order added: bands printed once (a report title, a summary, a
  // chart) and data bands.
  Band &addBand(const QString &name, double height);
  DataBand &addData(const QString &name, const QString &dataset, double height);
  const std::vector<std::unique_ptr<Band>> &body() const { return m_body; }

  // False: the page continues on the paper page of the page before it (a sub-report).
  bool startsOnNewPage() const { return m_newPage; }
  Page &setStartOnNewPage(bool newPage);

  Band *findBand(const QString &name) const;
  Object *findObject(const QString &name) const;
  std::vector<const Band *> allBands() const;

private:
  PageSetup m_setup;
  std::unique_ptr<Band> m_pageHeader;
  std::unique_ptr<Band> m_pageFooter;
  std::vector<std::unique_ptr<Band>> m_body;
  bool m_newPage = true;
};

} // namespace report

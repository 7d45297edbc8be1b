// The dot-matrix output: each page laid on a character grid (the printer's pitch across, six
// lines per inch down) and sent as plain text with ESC/P codes, so a form prints in the
// printer's own font, fast and sharp, instead of as a picture.
#include "ui/report/reportoutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace report {

namespace {

// Rows of the character grid down a page of this height in millimetres.
int gridRows(double heightMm) {
  return int(std::floor(heightMm * TextOptions::linesPerInch / 25.4 + 0.01));
}

struct Cell {
  QChar ch = QLatin1Char(' ');
  bool bold = false;
};

class Grid {
public:
  Grid(const PlacedPage &page, const TextOptions &options)
      : m_cpi(options.charactersPerInch()),
        m_columns(int(std::floor(page.size.width() * m_cpi / 25.4 + 0.01))),
        m_rows(gridRows(page.size.height())),
        m_cells(size_t(m_rows), std::vector<Cell>(size_t(m_columns))) {
    for (const PlacedItem &item : page.items)
      if (item.kind == PlacedItem::Text)
        putText(item);
    placeOverflowing();
    // Rules go only where no text is: a rule never hides a word.
    for (const PlacedItem &item : page.items)
      if (item.kind == PlacedItem::Line)
        putLine(item);
  }

  int rows() const { return m_rows; }
  const std::vector<Cell> &row(int r) const { return m_cells[size_t(r)]; }

private:
  int column(double mm) const { return int(std::lround(mm * m_cpi / 25.4)); }
  int line(double mm) const { return int(std::lround(mm * TextOptions::linesPerInch / 25.4)); }

  void put(int r, int c, QChar ch, bool bold) {
    if (r < 0 || r >= m_rows || c < 0 || c >= m_columns)
      return;
    m_cells[size_t(r)][size_t(c)] = {ch, bold};
  }

  static QStringList wrap(const QString &text, int width) {
    QStringList out;
    QString current;
    for (const QString &word : text.split(QLatin1Char(' '))) {
      if (current.isEmpty() ? word.size() > width : current.size() + 1 + word.size() > width) {
        if (!current.isEmpty())
          out.append(current);
        current = word;
        while (current.size() > width) {
          out.append(current.left(width));
          current = current.mid(width);
        }
      } else {
        current = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
      }
    }
    out.append(current);
    return out;
  }

  void putText(const PlacedItem &item) {
    if (item.text.isEmpty())
      return;
    const int c0 = column(item.rect.left());
    const int width = std::max(1, column(item.rect.right()) - c0);
    const int r0 = line(item.rect.top());
    const int height = std::max(1, line(item.rect.bottom()) - r0);
    QString text = item.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Lines given one by one stay one to a row: they stand beside the lines of a neighbour
    // (labels and their values). A single text wraps.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() == 1 && item.wordWrap && text.size() > width && height > 1)
      lines = wrap(text, width);
    const int shown = std::min<int>(height, int(lines.size()));
    int top = r0;
    if (item.alignment & Qt::AlignBottom)
      top = r0 + height - shown;
    else if (item.alignment & Qt::AlignVCenter)
      top = r0 + (height - shown) / 2;
    for (int i = 0; i < shown; ++i) {
      // Blanks a template puts around a value give way before any of its characters do.
      QString l = lines.at(i);
      if (l.size() > width)
        l = l.trimmed();
      const Span span{top + i, c0, c0 + width, l, item.alignment, item.font.bold()};
      if (l.size() > width)
        m_overflowing.push_back(span);
      else
        write(span);
    }
  }

  struct Span {
    int row, left, right; // cells [left, right)
    QString text;
    Qt::Alignment alignment;
    bool bold;
  };

  void write(const Span &s) {
    const int room = s.right - s.left;
    int left = s.left;
    if (s.alignment & Qt::AlignRight)
      left = s.right - int(s.text.size());
    else if (s.alignment & Qt::AlignHCenter)
      left = s.left + (room - int(s.text.size())) / 2;
    for (int j = 0; j < s.text.size(); ++j)
      put(s.row, left + j, s.text.at(j), s.bold);
  }

  // A cell a text may spill into: blank, and not touching another text.
  bool free(int r, int c, int direction) const {
    if (r < 0 || r >= m_rows || c < 0 || c >= m_columns)
      return false;
    if (m_cells[size_t(r)][size_t(c)].ch != QLatin1Char(' '))
      return false;
    const int next = c + direction;
    return next < 0 || next >= m_columns || m_cells[size_t(r)][size_t(next)].ch == QLatin1Char(' ');
  }

  // A text longer than its cell spills into blank neighbours, away from its alignment. An
  // amount that still does not fit prints as stars: a cut amount would be a wrong amount.
  void placeOverflowing() {
    static const QRegularExpression amount(QStringLiteral("^[-+]?[0-9.,]+$"));
    for (Span s : m_overflowing) {
      const Span cell = s;
      const bool toLeft = s.alignment & (Qt::AlignRight | Qt::AlignHCenter);
      const bool toRight = !(s.alignment & Qt::AlignRight);
      int need = int(s.text.size()) - (s.right - s.left);
      bool grew = true;
      while (need > 0 && grew) {
        grew = false;
        if (toLeft && need > 0 && free(s.row, s.left - 1, -1)) {
          --s.left;
          --need;
          grew = true;
        }
        if (toRight && need > 0 && free(s.row, s.right, +1)) {
          ++s.right;
          --need;
          grew = true;
        }
      }
      if (need <= 0) {
        write(s);
      } else if (amount.match(cell.text).hasMatch()) {
        write({cell.row, cell.left, cell.right, QString(cell.right - cell.left, QLatin1Char('*')),
               cell.alignment, cell.bold});
      } else {
        write({cell.row, cell.left, cell.right, cell.text.left(cell.right - cell.left),
               Qt::AlignLeft, cell.bold});
      }
    }
    m_overflowing.clear();
  }

  bool blank(int r, int c0, int c1) const {
    if (r < 0 || r >= m_rows)
      return false;
    for (int c = std::max(0, c0); c < std::min(c1, m_columns); ++c)
      if (m_cells[size_t(r)][size_t(c)].ch != QLatin1Char(' '))
        return false;
    return true;
  }

  // A rule between two rows of text has no row of its own on the grid: it takes the nearest
  // empty row beside it, or is left out.
  void putLine(const PlacedItem &item) {
    const QLineF &l = item.line;
    if (std::abs(l.y1() - l.y2()) < 0.01) {
      const int c0 = column(std::min(l.x1(), l.x2()));
      const int c1 = column(std::max(l.x1(), l.x2()));
      const int r = line(l.y1());
      for (int candidate : {r, r - 1, r + 1})
        if (blank(candidate, c0, c1)) {
          for (int c = c0; c < c1; ++c)
            put(candidate, c, QLatin1Char('-'), false);
          return;
        }
    } else if (std::abs(l.x1() - l.x2()) < 0.01) {
      const int c = std::min(m_columns - 1, column(l.x1()));
      for (int r = line(std::min(l.y1(), l.y2())); r < line(std::max(l.y1(), l.y2())); ++r)
        if (blank(r, c, c + 1))
          put(r, c, QLatin1Char('|'), false);
    }
  }

  double m_cpi;
  int m_columns;
  int m_rows;
  std::vector<std::vector<Cell>> m_cells;
  std::vector<Span> m_overflowing;
};

QString rowText(const std::vector<Cell> &row) {
  QString s;
  for (const Cell &c : row)
    s += c.ch;
  while (s.endsWith(QLatin1Char(' ')))
    s.chop(1);
  return s;
}

// Printers start in their own code page: only plain ASCII prints the same everywhere.
char printable(QChar c) {
  const ushort u = c.unicode();
  return u >= 0x20 && u < 0x7f ? char(u) : '?';
}

} // namespace

QStringList textPages(const PreparedReport &report, const TextOptions &options) {
  QStringList pages;
  for (const PlacedPage &page : report.pages) {
    const Grid grid(page, options);
    QStringList lines;
    for (int r = 0; r < grid.rows(); ++r)
      lines.append(rowText(grid.row(r)));
    pages.append(lines.join(QLatin1Char('\n')));
  }
  return pages;
}

QByteArray dotMatrixText(const PreparedReport &report, const TextOptions &options) {
  const char ESC = 0x1b;
  QByteArray out;
  out += ESC;
  out += '@'; // reset
  out += ESC;
  out += '2'; // 1/6 inch line spacing
  if (!report.pages.empty()) {
    const int lines = gridRows(report.pages.front().size.height());
    out += ESC;
    out += 'C';
    out += char(std::clamp(lines, 1, 127)); // page length in lines
  }
  out += ESC;
  out += options.cpi == 12 ? 'M' : 'P'; // elite or pica
  out += options.condensed ? char(0x0f) : char(0x12);
  for (const PlacedPage &page : report.pages) {
    const Grid grid(page, options);
    int last = grid.rows() - 1;
    while (last >= 0 && rowText(grid.row(last)).isEmpty())
      --last;
    for (int r = 0; r <= last; ++r) {
      const std::vector<Cell> &row = grid.row(r);
      int end = int(row.size());
      while (end > 0 && row[size_t(end - 1)].ch == QLatin1Char(' '))
        --end;
      bool bold = false;
      for (int c = 0; c < end; ++c) {
        if (row[size_t(c)].bold != bold) {
          bold = row[size_t(c)].bold;
          out += ESC;
          out += bold ? 'E' : 'F';
        }
        out += printable(row[size_t(c)].ch);
      }
      if (bold) {
        out += ESC;
        out += 'F';
      }
      out += "\r\n";
    }
    out += '\f';
  }
  return out;
}

bool writeText(const QByteArray &bytes, const QString &path, QString *error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = QStringLiteral("File %1 tidak dapat ditulis: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool sendRaw(const QByteArray &bytes, const QString &printerName, QString *error) {
  QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
  if (!isDefaultPrinter(printerName))
    args << QStringLiteral("-d") << printerName;
  QProcess lp;
  lp.start(QStringLiteral("lp"), args);
  if (!lp.waitForStarted(5000)) {
    if (error)
      *error = QStringLiteral("Antrian printer tidak dapat dihubungi (lp): %1").arg(lp.errorString());
    return false;
  }
  lp.write(bytes);
  lp.closeWriteChannel();
  if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    if (error)
      *error = QStringLiteral("Printer menolak cetakan: %1")
                   .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    return false;
  }
  return true;
}

} // namespace report

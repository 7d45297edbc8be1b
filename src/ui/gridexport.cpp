/*
 * Exports the visible columns and rows of a grid view to a libxlsxwriter workbook or to a
 * semicolon-separated CSV file. A Plan is built for each export: it fixes the column list, sorts
 * each column into row number, number, date, text or auto, and records the view's order of
 * records. It then gives one Cell per row and column, reading dataset fields directly where it can
 * and otherwise using the view's value or display text. XlsxWriter turns display patterns into
 * spreadsheet formats and writes bands, header, rows and an optional footer to a temporary file,
 * which then replaces the target; the CSV path writes through QSaveFile instead. Both writers call
 * the progress callback every kProgressStep rows and stop when it returns false, and
 * exportGridAsked asks for the path, shows the progress dialog and reports the result.
 */
#include "ui/gridexport.h"
#include "common/displayformat.h"
#include "db/dataset.h"
#include "db/field.h"
#include "ui/editproperties.h"
#include "ui/filechooser.h"
#include "ui/gridview.h"
#include "ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QSaveFile>
#include <cmath>
#include <xlsxwriter.h>

namespace ui {

namespace {

// Rows between progress callbacks; a cancel from the dialog takes effect only at these steps.
constexpr int kProgressStep = 500;

// --- display patterns to spreadsheet formats -----------------------------------------------------

QString quotedLiteral(const QString &text) {
  // An empty literal adds nothing, rather than an empty pair of quotes in the format.
  if (text.isEmpty())
    return QString();
  // Quotes inside the text are dropped because the result is wrapped in double quotes and an inner
  // one would end the literal early.
  QString t = text;
  t.remove(QLatin1Char('"'));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

// One ';' section of a display pattern, reduced to what a spreadsheet number section can show:
// text before the first digit and after the last, required integer zeros, required and optional
// decimals, and grouping.
struct NumberSection {
  QString prefix, suffix;
  int intZeros = 0;
  int decZeros = 0, decOptional = 0;
  bool grouping = false;
  bool hasDigits = false;
};

// Scans one section character by character. Example "Rp #,##0.00": "Rp " is flushed to prefix at
// the first '#', ',' sets grouping, the single '0' gives intZeros 1, and after the point the two
// '0' give decZeros 2.
NumberSection parseNumberSection(const QString &s) {
  NumberSection n;
  bool afterPoint = false, seenDigit = false;
  QString literal;
  // Text gathered before any digit becomes the prefix; text still pending at the end goes to the
  // suffix.
  auto flushLiteral = [&] {
    (seenDigit ? n.suffix : n.prefix) += literal;
    literal.clear();
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      const qsizetype end = s.indexOf(ch, i + 1);
      literal += s.mid(i + 1, end < 0 ? -1 : end - i - 1);
      // On a closing quote, i lands on it and the loop's increment steps past it; an unterminated
      // quote takes the rest of the section and ends the loop.
      i = end < 0 ? s.size() : end;
    } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#')) {
      if (!seenDigit)
        flushLiteral();
      else if (!literal.isEmpty())
        literal.clear(); // text between digits does not survive in a spreadsheet format
      seenDigit = true;
      // Before the point only '0' counts, so "###0" and "0" both give intZeros 1.
      if (afterPoint)
        (ch == QLatin1Char('0') ? n.decZeros : n.decOptional) += 1;
      else if (ch == QLatin1Char('0'))
        ++n.intZeros;
    } else if (ch == QLatin1Char('.')) {
      // A second point is not told apart from the first; digits after either count as decimals.
      afterPoint = true;
    } else if (ch == QLatin1Char(',')) {
      n.grouping = true;
    } else {
      // Any other character, such as a letter, space or '%', is kept as literal text.
      literal += ch;
    }
  }
  flushLiteral();
  n.hasDigits = seenDigit;
  return n;
}

// A section with no digits becomes its quoted text alone, e.g. "-" gives "\"-\"". At least one
// integer zero is kept so values below one show a leading 0. With grouping the integer part is
// padded with '#' to three places after "#,": intZeros 1 gives "#,##0", intZeros 4 gives "#,0000".
QString excelSection(const NumberSection &n, bool whole) {
  if (!n.hasDigits)
    return quotedLiteral(n.prefix);
  QString digits;
  const int zeros = std::max(1, n.intZeros);
  if (n.grouping)
    digits = QStringLiteral("#,") + QString(std::max(0, 3 - zeros), QLatin1Char('#')) +
             QString(zeros, QLatin1Char('0'));
  else
    digits = QString(zeros, QLatin1Char('0'));
  // `whole` drops the optional decimals: "0.##" becomes "0" with no point, since decZeros plus
  // optional is then 0.
  const int optional = whole ? 0 : n.decOptional;
  if (n.decZeros + optional > 0)
    digits += QLatin1Char('.') + QString(n.decZeros, QLatin1Char('0')) +
              QString(optional, QLatin1Char('#'));
  // Prefix and suffix are quoted so the spreadsheet reads them as text, not as format codes.
  QString out = quotedLiteral(n.prefix);
  out += digits;
  out += quotedLiteral(n.suffix);
  return out;
}

// Decimal places a pattern shows at most (of its first section); -1 without a pattern.
int patternDecimals(const QString &pattern) {
  if (pattern.isEmpty())
    return -1;
  // Only the first (positive) section counts, e.g. "#,0.00#;(#,0)" gives 3.
  const NumberSection n = parseNumberSection(pattern.section(QLatin1Char(';'), 0, 0));
  return n.decZeros + n.decOptional;
}

// True for patterns such as "#,0.##" whose decimals are all optional, but false for "0.00" or "0";
// only these look different for whole values once the point is dropped.
bool optionalDecimalsOnly(const QString &pattern) {
  if (pattern.isEmpty())
    return false;
  const NumberSection n = parseNumberSection(pattern.section(QLatin1Char(';'), 0, 0));
  return n.decZeros == 0 && n.decOptional > 0;
}

} // namespace

// Each section is converted on its own, so the spreadsheet's positive;negative;zero order is kept.
// Example "#,0;;-" gives "#,##0", an empty section and "\"-\"", and the empty negative section is
// then filled as "-#,##0".
QString excelNumberFormat(const QString &pattern, bool whole) {
  if (pattern.isEmpty())
    return QStringLiteral("General");
  QStringList out;
  for (const QString &section : pattern.split(QLatin1Char(';')))
    out << (section.isEmpty() ? QString() : excelSection(parseNumberSection(section), whole));
  // Trailing empty sections are removed first, so "0;" ends as the single section "0" and never
  // gets a derived negative section.
  while (out.size() > 1 && out.last().isEmpty())
    out.removeLast();
  // An empty negative section falls back to the first one, with its minus.
  if (out.size() > 1 && out[1].isEmpty())
    out[1] = QLatin1Char('-') + out[0];
  return out.join(QLatin1Char(';'));
}

// Walks the pattern taking quoted literals and am/pm markers first, then runs of one letter in
// either case, and maps each run to a spreadsheet code. `names` records whether a run produced day
// or month names, which decides the language prefix at the end.
QString excelDateFormat(const QString &pattern) {
  if (pattern.isEmpty())
    return QStringLiteral("dd/mm/yyyy");
  QString out;
  bool names = false;
  const QString p = pattern;
  for (qsizetype i = 0; i < p.size();) {
    const QChar ch = p[i];
    if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      const qsizetype end = p.indexOf(ch, i + 1);
      out += quotedLiteral(p.mid(i + 1, end < 0 ? -1 : end - i - 1));
      // Unlike the number parser, this loop has no increment, so i is moved past the closing quote
      // here.
      i = end < 0 ? p.size() : end + 1;
      continue;
    }
    // The am/pm forms are matched before letter runs so their 'a', 'm' and 'p' do not become
    // literal text or a month code.
    if (p.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AM/PM");
      i += 5;
      continue;
    }
    if (p.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("A/P");
      i += 3;
      continue;
    }
    if (p.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AM/PM");
      i += 4;
      continue;
    }
    const QChar lower = ch.toLower();
    // A run counts the same letter in either case, so "MMM" and "mmm" are alike and "dddd" is
    // handled as one unit of four.
    qsizetype run = 1;
    while (i + run < p.size() && p[i + run].toLower() == lower)
      ++run;
    const QString letters(run, lower);
    switch (lower.unicode()) {
    case 'd':
      // Five 'd' give a short whole date and six or more a long one, e.g. "ddddd" becomes
      // "dd/mm/yyyy"; one to four are kept, with three and four being day names.
      if (run == 5)
        out += QStringLiteral("dd/mm/yyyy");
      else if (run >= 6)
        out += QStringLiteral("dddd, d mmmm yyyy");
      else
        out += letters;
      names = names || run == 3 || run == 4;
      break;
    case 'm':
      // Runs of 'm' are cut to four letters; three or more are month names.
      out += letters.left(4);
      names = names || run >= 3;
      break;
    case 'n':
      // Each 'n' run becomes one or two 'm'.
      out += QString(std::min<qsizetype>(run, 2), QLatin1Char('m'));
      break;
    case 'y':
      // One or two 'y' give a two-digit year, three or more a four-digit one.
      out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
      break;
    case 'h':
    case 's':
      out += letters.left(2);
      break;
    case 'z':
      // Each 'z' run becomes up to three '0' codes.
      out += QString(std::min<qsizetype>(run, 3), QLatin1Char('0'));
      break;
    case 't':
      // A single 't' expands to hours and minutes, two or more add seconds.
      out += run >= 2 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm");
      break;
    case 'c':
      out += QStringLiteral("dd/mm/yyyy hh:mm");
      break;
    default:
      // Other letters are quoted so they are not read as codes; the listed separators are copied
      // bare, and every other character is quoted as well.
      if (ch.isLetter())
        out += quotedLiteral(letters);
      else if (ch == QLatin1Char('/') || ch == QLatin1Char(':') || ch == QLatin1Char(' ') ||
               ch == QLatin1Char('-') || ch == QLatin1Char('.') || ch == QLatin1Char(',') ||
               ch == QLatin1Char('(') || ch == QLatin1Char(')'))
        out += letters;
      else
        out += quotedLiteral(letters);
    }
    i += run;
  }
  // Day and month names in Indonesian, whatever the spreadsheet's own language.
  return names ? QStringLiteral("[$-421]") + out : out;
}

namespace {

// --- what each column writes ---------------------------------------------------------------------

struct Column {
  // How one visible column's cells are read and formatted. Auto is for unbound columns or columns
  // without a field, where each value decides its own kind.
  const GridColumn *column = nullptr;
  enum Kind { RowNumber, Number, Date, Text, Auto } kind = Text;
  // The dataset column read directly where a cell shows its field's value as it is (numbers,
  // dates, texts without a look-up): no QVariant, no display text on the way.
  int field = -1;
  // For a Number column without a pattern, integral keeps the General format instead of ten
  // optional decimals.
  bool integral = false;
  // Picks the default date pattern with seconds, and makes CSV write the time even at midnight.
  bool withTime = false;
  // The column's display pattern, number or date; empty leaves the choice to formatsFor.
  QString pattern;
};

// One value ready to write; `kind` tells which member holds it, and an Empty row cell writes
// nothing.
struct Cell {
  enum Kind { Empty, Number, Date, Text } kind = Empty;
  double number = 0;
  QDate date;
  QTime time; // of a date cell
  QString text;
  QByteArray utf8; // a text as the server sent it, instead of `text` (the workbook's rows)
};

// Days since 30 December 1899 plus the fraction of the day, the usual epoch that matches
// spreadsheet serials from March 1900 on. Example: 1 January 1900 at noon gives 2 + 0.5 = 2.5.
double excelSerial(const QDate &date, const QTime &time) {
  static const QDate epoch(1899, 12, 30);
  return double(epoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// A plain date gets midnight so its serial is a whole number.
void setMoment(Cell &out, const QVariant &v) {
  out.kind = Cell::Date;
  if (v.typeId() == QMetaType::QDate) {
    out.date = v.toDate();
    out.time = QTime(0, 0);
  } else {
    const QDateTime moment = v.toDateTime();
    out.date = moment.date();
    out.time = moment.time();
  }
}

// Built for each export from the view as it is at that moment: the column list and the
// ordinal-to-record mapping are copied at construction, and cell() indexes them by ordinal. It
// holds a reference to the view, which must outlive it.
class Plan {
public:
  explicit Plan(const GridView &view) : m_view(view) {
    db::Dataset *ds = view.dataset();
    for (GridColumn *c : view.visibleColumns())
      m_columns.push_back(columnOf(c, ds));
    const int n = view.recordCount();
    m_records.reserve(size_t(n));
    // Stores view.record(o) for each ordinal so rows are read in the order the view gives them.
    for (int o = 0; o < n; ++o)
      m_records.push_back(view.record(o));
  }

  const std::vector<Column> &columns() const { return m_columns; }
  int rowCount() const { return int(m_records.size()); }
  // True only when the footer is shown and at least one exported column has a summary.
  bool hasFooter() const {
    if (!m_view.footerVisible())
      return false;
    for (const Column &c : m_columns)
      if (c.column->footerSummary().kind != SummaryKind::None)
        return true;
    return false;
  }

  // A row's cell; `utf8` gives a plain text field's value as the server's bytes (Cell::utf8).
  Cell cell(int ordinal, const Column &c, bool utf8) const {
    Cell out;
    const int record = m_records[size_t(ordinal)];
    const db::Dataset *ds = m_view.dataset();
    switch (c.kind) {
    case Column::RowNumber:
      out.kind = Cell::Number;
      // Row numbers count from 1 in export order, not by dataset record.
      out.number = ordinal + 1;
      return out;
    case Column::Number:
      if (c.field >= 0) {
        // A null field gives an Empty cell rather than zero.
        if (ds->isNullAt(record, c.field))
          return out;
        out.kind = Cell::Number;
        out.number = ds->doubleAt(record, c.field);
        return out;
      }
      return fromValue(m_view.value(record, c.column), c, record);
    case Column::Date:
      if (c.field >= 0) {
        // The cell becomes a Date only when dateTimeAt returns true; otherwise it stays Empty.
        if (ds->dateTimeAt(record, c.field, out.date, out.time))
          out.kind = Cell::Date;
        return out;
      }
      return fromValue(m_view.value(record, c.column), c, record);
    case Column::Auto:
      return fromValue(m_view.value(record, c.column), c, record);
    case Column::Text:
      // Empty server bytes also give an Empty cell, the same as a null field.
      if (c.field >= 0 && utf8) {
        if (!ds->isNullAt(record, c.field))
          out.utf8 = ds->utf8At(record, c.field);
        out.kind = out.utf8.isEmpty() ? Cell::Empty : Cell::Text;
        return out;
      }
      out.text = m_view.displayText(record, c.column);
      out.kind = out.text.isEmpty() ? Cell::Empty : Cell::Text;
      return out;
    }
    return out;
  }

  // The type of the footer value decides: numeric types become numbers, dates and date-times date
  // cells, anything else the footer's display text.
  Cell footer(const Column &c) const {
    Cell out;
    const Summary s = c.column->footerSummary();
    if (s.kind == SummaryKind::None)
      return out;
    const QVariant v = m_view.footerValue(c.column);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
      out.kind = Cell::Number;
      out.number = v.toDouble();
      return out;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      setMoment(out, v);
      return out;
    default:
      out.text = m_view.footerText(c.column);
      out.kind = out.text.isEmpty() ? Cell::Empty : Cell::Text;
      return out;
    }
  }

  // The pattern of a column's footer.
  QString footerPattern(const Column &c) const {
    const Summary s = c.column->footerSummary();
    // Order of precedence: the summary's own format, "#,0" for counts, then the column's pattern.
    // A non-date column without one gets "#,0.##"; a date column keeps its empty pattern so
    // formatsFor picks the default date.
    if (!s.format.isEmpty())
      return s.format;
    if (s.kind == SummaryKind::Count)
      return QStringLiteral("#,0");
    return c.pattern.isEmpty() && c.kind != Column::Date ? QStringLiteral("#,0.##") : c.pattern;
  }

private:
  // Used where no field is read directly. Invalid or null values give Empty; dates give date
  // cells; numeric types give numbers except in a Date column; everything else, numbers in a Date
  // column included, falls back to the display text.
  Cell fromValue(const QVariant &v, const Column &c, int record) const {
    Cell out;
    if (!v.isValid() || v.isNull())
      return out;
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      setMoment(out, v);
      return out;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
      if (c.kind != Column::Date) {
        out.kind = Cell::Number;
        out.number = v.toDouble();
        return out;
      }
      break;
    default:
      break;
    }
    out.text = m_view.displayText(record, c.column);
    out.kind = out.text.isEmpty() ? Cell::Empty : Cell::Text;
    return out;
  }

  static bool isDate(const db::Field *f) {
    return f && (f->type() == db::FieldType::Date || f->type() == db::FieldType::DateTime);
  }
  static bool isText(const db::Field *f) {
    return f && (f->type() == db::FieldType::String || f->type() == db::FieldType::Memo);
  }

  // Edit properties decide first: number properties give Number, using the field's pattern when
  // their own is empty; date properties give Date; any other properties give Text through the
  // display text. Without properties, an unbound or fieldless column is Auto and otherwise the
  // field type decides.
  static Column columnOf(GridColumn *c, db::Dataset *ds) {
    Column col;
    col.column = c;
    if (c->isRowNumber()) {
      col.kind = Column::RowNumber;
      col.integral = true;
      return col;
    }
    const db::Field *f = c->field();
    // `bound` is -1 without a dataset or field, or for an unbound column, so every later
    // `col.field = bound` then reads through the view.
    const int bound = ds && f && !c->isUnbound() ? c->fieldIndex() : -1;
    if (EditProperties *p = c->properties()) {
      if (auto *np = qobject_cast<NumberProperties *>(p)) {
        col.kind = Column::Number;
        col.pattern = np->displayFormat().isEmpty() && f ? f->displayFormat() : np->displayFormat();
        col.integral = f && db::isIntegral(f->type());
        col.field = f && db::isNumeric(f->type()) ? bound : -1;
      } else if (auto *dp = qobject_cast<DateProperties *>(p)) {
        col.kind = Column::Date;
        col.pattern = dp->displayFormat();
        col.withTime = dp->withTime();
        col.field = isDate(f) ? bound : -1;
      } else {
        col.kind = Column::Text; // a look-up or a choice shows a text of its own
      }
      return col;
    }
    if (c->isUnbound() || !f) {
      col.kind = Column::Auto;
      return col;
    }
    switch (f->type()) {
    case db::FieldType::Date:
    case db::FieldType::DateTime:
      col.kind = Column::Date;
      col.pattern = f->displayFormat();
      col.withTime = f->type() == db::FieldType::DateTime;
      col.field = bound;
      return col;
    case db::FieldType::Boolean:
      col.kind = Column::Text;
      return col;
    default:
      if (db::isNumeric(f->type())) {
        col.kind = Column::Number;
        col.field = bound;
        col.pattern = f->displayFormat();
        col.integral = db::isIntegral(f->type());
      } else if (isText(f)) {
        col.field = bound; // shown as it is, whatever its display pattern
      }
      return col;
    }
  }

  const GridView &m_view;
  std::vector<Column> m_columns;
  std::vector<int> m_records;
};

// Removes the target and renames the temporary file onto it; when either step fails the temporary
// file is deleted and a message is set if `error` is given.
bool replaceFile(const QString &from, const QString &to, QString *error) {
  if (QFile::exists(to) && !QFile::remove(to)) {
    QFile::remove(from);
    if (error)
      *error = QStringLiteral("berkas %1 tidak dapat ditimpa").arg(QDir::toNativeSeparators(to));
    return false;
  }
  if (!QFile::rename(from, to)) {
    QFile::remove(from);
    if (error)
      *error = QStringLiteral("berkas %1 tidak dapat ditulis").arg(QDir::toNativeSeparators(to));
    return false;
  }
  return true;
}

// --- the workbook --------------------------------------------------------------------------------

class XlsxWriter {
public:
  // Holds the plan and the progress callback by reference; write is meant to be called once per
  // writer.
  XlsxWriter(const Plan &plan, const std::function<bool(int, int)> &progress)
      : m_plan(plan), m_progress(progress) {}

  bool write(const GridView &view, const QString &name, const QString &path, QString *error) {
    // The workbook goes to path plus ".part" so the target is touched only after the workbook
    // closes without error; any stale temporary file is removed first.
    const QString temp = path + QStringLiteral(".part");
    QFile::remove(temp);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: 50,000 rows stay small
    const QByteArray file = QFile::encodeName(temp);
    m_book = workbook_new_opt(file.constData(), &options);
    if (!m_book) {
      if (error)
        *error = QStringLiteral("berkas %1 tidak dapat dibuat").arg(QDir::toNativeSeparators(path));
      return false;
    }
    // The sheet name is cleaned by sheetName before the library sees it.
    m_sheet = workbook_add_worksheet(m_book, sheetName(name).toUtf8().constData());
    // m_bold is the header format with a bottom border and wrapping; m_band centers band captions
    // across their columns.
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    format_set_bottom(m_bold, LXW_BORDER_THIN);
    format_set_text_wrap(m_bold);
    m_band = workbook_add_format(m_book);
    format_set_bold(m_band);
    format_set_align(m_band, LXW_ALIGN_CENTER_ACROSS);
    format_set_border(m_band, LXW_BORDER_THIN);

    prepareColumns(view);
    // In constant-memory mode rows must be written in increasing order, so bands, header, data
    // rows and footer are written top to bottom exactly once.
    lxw_row_t row = 0;
    if (view.isBanded())
      writeBands(view, row++);
    const lxw_row_t header = row;
    for (size_t i = 0; i < m_plan.columns().size(); ++i)
      writeString(row, i, m_plan.columns()[i].column->caption(), m_bold);
    ++row;
    // Freezes everything above the first data row, so the header and any band row stay in view.
    worksheet_freeze_panes(m_sheet, row, 0);

    bool cancelled = false;
    const int total = m_plan.rowCount();
    for (int o = 0; o < total; ++o, ++row) {
      for (size_t i = 0; i < m_plan.columns().size(); ++i)
        writeCell(row, i, m_plan.cell(o, m_plan.columns()[i], true), m_formats[i], false);
      // Example: 1200 rows call the callback at 500 and 1000, then once more with 1200 after
      // success; a false return cancels.
      if (m_progress && (o + 1) % kProgressStep == 0 && !m_progress(o + 1, total)) {
        cancelled = true;
        break;
      }
    }
    // The filter spans the header row to the last data row; with no rows the max keeps it on the
    // header alone.
    if (!m_plan.columns().empty())
      worksheet_autofilter(m_sheet, header, 0, std::max(header, row - 1),
                           lxw_col_t(m_plan.columns().size() - 1));
    // The footer goes on the row after the last data row and is skipped when the export was
    // cancelled.
    if (!cancelled && m_plan.hasFooter())
      for (size_t i = 0; i < m_plan.columns().size(); ++i)
        writeCell(row, i, m_plan.footer(m_plan.columns()[i]), m_footerFormats[i], true);

    // The workbook is closed in every case so the library releases it; a cancelled export then
    // deletes its file without looking at the result.
    const lxw_error result = workbook_close(m_book);
    if (cancelled) {
      QFile::remove(temp);
      return false;
    }
    if (result != LXW_NO_ERROR) {
      QFile::remove(temp);
      if (error)
        *error = QString::fromUtf8(lxw_strerror(result));
      return false;
    }
    if (m_progress)
      m_progress(total, total);
    return replaceFile(temp, path, error);
  }

private:
  // `full` and `whole` are the same pointer when the pattern has required decimals or none at all;
  // `scale` is then 0 and writeCell never switches.
  struct Formats {
    lxw_format *full = nullptr;  // the column's pattern
    lxw_format *whole = nullptr; // the same without optional decimals, for whole values
    double scale = 0;            // 10 to the pattern's decimals, where `whole` differs
  };

  // Forbidden characters become spaces, whitespace is collapsed and the name cut to the 31
  // characters a sheet name allows; an empty result becomes "Data".
  static QString sheetName(QString name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &ch : name)
      if (forbidden.contains(ch))
        ch = QLatin1Char(' ');
    name = name.simplified().left(31);
    return name.isEmpty() ? QStringLiteral("Data") : name;
  }

  // Formats are cached by code plus a bold flag, so each distinct format is added to the workbook
  // once however many columns share it.
  lxw_format *numberFormat(const QString &excel, bool bold) {
    // The sheet's default: a format of its own equal to it would make the library look it up
    // again for every cell.
    if (!bold && excel == QLatin1String("General"))
      return nullptr;
    const QString key = excel + (bold ? QStringLiteral("|b") : QString());
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
      return *it;
    lxw_format *f = workbook_add_format(m_book);
    // A bold General format still needs its own object for the bold face and top border, but no
    // number code.
    if (excel != QLatin1String("General"))
      format_set_num_format(f, excel.toUtf8().constData());
    if (bold) {
      format_set_bold(f);
      format_set_top(f, LXW_BORDER_THIN);
    }
    m_cache.insert(key, f);
    return f;
  }

  // Date columns, and Auto columns with a pattern, get a date format whose default depends on
  // withTime. Example for "#,0.##": full is "#,##0.##", whole is "#,##0" and scale is 100.
  Formats formatsFor(const Column &c, const QString &pattern, bool bold) {
    Formats out;
    if (c.kind == Column::Date || (c.kind == Column::Auto && !pattern.isEmpty())) {
      QString p = pattern;
      if (p.isEmpty())
        p = c.withTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy");
      out.full = out.whole = numberFormat(excelDateFormat(p), bold);
      return out;
    }
    QString p = pattern;
    if (p.isEmpty() && c.kind == Column::Number && !c.integral)
      p = QStringLiteral("0.##########");
    if (p.isEmpty()) {
      out.full = out.whole = numberFormat(QStringLiteral("General"), bold);
      return out;
    }
    out.full = numberFormat(excelNumberFormat(p), bold);
    out.whole = optionalDecimalsOnly(p) ? numberFormat(excelNumberFormat(p, true), bold) : out.full;
    // The scale is set only when the two formats differ and the pattern has decimals.
    if (const int decimals = patternDecimals(p); out.whole != out.full && decimals > 0)
      out.scale = std::pow(10.0, decimals);
    return out;
  }

  // For each column this sets the row formats, the footer formats, a date format for date values
  // that arrive in columns not of kind Date (the "c" pattern, day, month, year, hours and
  // minutes), and the width; m_textBold is created once and shared.
  void prepareColumns(const GridView &view) {
    for (size_t i = 0; i < m_plan.columns().size(); ++i) {
      const Column &c = m_plan.columns()[i];
      m_formats.push_back(formatsFor(c, c.pattern, false));
      m_footerFormats.push_back(formatsFor(c, m_plan.footerPattern(c), true));
      m_dateFormats.push_back(numberFormat(
          excelDateFormat(c.kind == Column::Date && !c.pattern.isEmpty() ? c.pattern
                                                                         : QStringLiteral("c")),
          false));
      m_textBold = m_textBold ? m_textBold : numberFormat(QStringLiteral("General"), true);
      // Pixels to the spreadsheet's character widths (about seven pixels each).
      const double chars = std::clamp(c.column->width() > 0 ? c.column->width() / 7.0 : 12.0, 4.0,
                                      80.0);
      // A width of zero or less gives 12 characters; the result is held to 4..80, e.g. 140 pixels
      // give 20.
      worksheet_set_column(m_sheet, lxw_col_t(i), lxw_col_t(i), chars, nullptr);
    }
    Q_UNUSED(view);
  }

  // A band caption is written in the first of each run of adjacent columns sharing a band; the
  // rest of the run, and columns with no band, get blanks in the band format so the border
  // continues.
  void writeBands(const GridView &view, lxw_row_t row) {
    const auto &cols = m_plan.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
      const GridBand *band = view.band(cols[i].column->bandIndex());
      const bool first = i == 0 || cols[i - 1].column->bandIndex() != cols[i].column->bandIndex();
      if (first && band)
        writeString(row, i, band->caption(), m_band);
      else
        worksheet_write_blank(m_sheet, row, lxw_col_t(i), m_band);
    }
  }

  void writeString(lxw_row_t row, size_t col, const QString &text, lxw_format *format) {
    worksheet_write_string(m_sheet, row, lxw_col_t(col), text.toUtf8().constData(), format);
  }

  // In rows an Empty cell writes nothing; in the footer it writes a bold blank so the top border
  // runs across.
  void writeCell(lxw_row_t row, size_t col, const Cell &cell, const Formats &f, bool footer) {
    switch (cell.kind) {
    case Cell::Empty:
      if (footer)
        worksheet_write_blank(m_sheet, row, lxw_col_t(col), m_textBold);
      return;
    case Cell::Number: {
      lxw_format *format = f.full;
      // Rounding to the pattern's decimals decides whether the value displays as whole. With scale
      // 100, 12.0 gives 1200 mod 100 = 0 and uses `whole`, showing "12"; 12.5 gives 50 and keeps
      // `full`; 12.001 rounds to 1200 and also counts as whole.
      if (f.scale > 0 && std::fmod(std::round(cell.number * f.scale), f.scale) == 0)
        format = f.whole;
      worksheet_write_number(m_sheet, row, lxw_col_t(col), cell.number, format);
      return;
    }
    case Cell::Date:
      if (!cell.date.isValid())
        return;
      worksheet_write_number(
          m_sheet, row, lxw_col_t(col), excelSerial(cell.date, cell.time),
          f.full && m_plan.columns()[col].kind == Column::Date ? f.full : m_dateFormats[col]);
      return;
    case Cell::Text:
      if (!cell.utf8.isEmpty()) // zero-terminated
        worksheet_write_string(m_sheet, row, lxw_col_t(col), cell.utf8.constData(), nullptr);
      else
        writeString(row, col, cell.text, footer ? m_textBold : nullptr);
      return;
    }
  }

  const Plan &m_plan;
  // Refers to the caller's callback, which must outlive the writer.
  const std::function<bool(int, int)> &m_progress;
  lxw_workbook *m_book = nullptr;
  lxw_worksheet *m_sheet = nullptr;
  lxw_format *m_bold = nullptr, *m_band = nullptr, *m_textBold = nullptr;
  std::vector<Formats> m_formats, m_footerFormats;
  std::vector<lxw_format *> m_dateFormats;
  QHash<QString, lxw_format *> m_cache;
};

// --- CSV -----------------------------------------------------------------------------------------

QString csvField(const QString &text) {
  // Fields holding the separator ';', a quote or a line break are quoted with inner quotes
  // doubled, e.g. a"b becomes "a""b".
  if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString t = text;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

QString csvText(const Cell &cell, const Column &c) {
  switch (cell.kind) {
  case Cell::Empty:
    return QString();
  case Cell::Number: {
    // Whole values below 9e15 are written as integers, staying within the range where doubles hold
    // integers exactly. Others use the shortest round-trip form in the C locale with a comma as
    // the decimal mark, e.g. 12.5 becomes "12,5", which needs no quoting since the separator is
    // ';'.
    if (cell.number == std::trunc(cell.number) && std::abs(cell.number) < 9.0e15)
      return QString::number(qlonglong(cell.number));
    QString t = QLocale::c().toString(cell.number, 'f', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
  }
  case Cell::Date: {
    if (!cell.date.isValid())
      return QString();
    const QString date = cell.date.toString(QStringLiteral("dd/MM/yyyy"));
    // Date-only columns drop a midnight time; withTime columns always write the time.
    if (!c.withTime && cell.time == QTime(0, 0))
      return date;
    return date + QLatin1Char(' ') + cell.time.toString(QStringLiteral("HH:mm:ss"));
  }
  case Cell::Text:
    // Only text cells pass through csvField; numbers and dates never contain ';' or quotes.
    return csvField(cell.text);
  }
  return QString();
}

} // namespace

// ================================================================================================

GridExport::GridExport(const GridView &view) : m_view(view) {
  // A list that opened streamed exports every row, not the first screen of them.
  if (db::Dataset *ds = view.dataset())
    ds->waitUntilLoaded();
}

// The view's count, taken after the constructor waited for the dataset to load; used for the
// dialog range and the final message.
int GridExport::rowCount() const {
  return m_view.recordCount();
}

// Any format other than Xlsx writes CSV.
bool GridExport::write(Format format, const QString &path, QString *error) {
  return format == Xlsx ? writeXlsx(path, error) : writeCsv(path, error);
}

bool GridExport::writeXlsx(const QString &path, QString *error) {
  // A fresh Plan for each write, so the export reflects the view at the time of the call.
  const Plan plan(m_view);
  XlsxWriter writer(plan, onProgress);
  return writer.write(m_view, name, path, error);
}

// Semicolon-separated with comma decimals and CRLF line ends. QSaveFile replaces the target only
// on commit, and cancelWriting discards what was written.
bool GridExport::writeCsv(const QString &path, QString *error) {
  const Plan plan(m_view);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = QStringLiteral("berkas %1 tidak dapat dibuat").arg(QDir::toNativeSeparators(path));
    return false;
  }
  const QLatin1String eol("\r\n");
  const auto &cols = plan.columns();
  QString line;
  file.write("\xEF\xBB\xBF"); // so a spreadsheet reads the file as UTF-8
  for (size_t i = 0; i < cols.size(); ++i)
    line += (i ? QStringLiteral(";") : QString()) + csvField(cols[i].column->caption());
  file.write((line + eol).toUtf8());
  const int total = plan.rowCount();
  for (int o = 0; o < total; ++o) {
    line.clear();
    for (size_t i = 0; i < cols.size(); ++i) {
      if (i)
        line += QLatin1Char(';');
      // `false` makes text cells arrive as QString so csvText can quote them.
      line += csvText(plan.cell(o, cols[i], false), cols[i]);
    }
    line += eol;
    file.write(line.toUtf8());
    // A cancel returns false with `error` left unset, so the caller shows no message.
    if (onProgress && (o + 1) % kProgressStep == 0 && !onProgress(o + 1, total)) {
      file.cancelWriting();
      return false;
    }
  }
  // The footer line uses the same conversion as the rows.
  if (plan.hasFooter()) {
    line.clear();
    for (size_t i = 0; i < cols.size(); ++i)
      line += (i ? QStringLiteral(";") : QString()) + csvText(plan.footer(cols[i]), cols[i]);
    file.write((line + eol).toUtf8());
  }
  if (!file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  if (onProgress)
    onProgress(total, total);
  return true;
}

// The given name is cleaned into a default file name: characters not allowed in file names become
// '_', and an empty result becomes "data". A cancelled file dialog ends the call without
// exporting.
void exportGridAsked(const GridView &view, GridExport::Format format, const QString &name,
                     QWidget *parent) {
  const bool xlsx = format == GridExport::Xlsx;
  const QString ext = xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
  QString base = name.simplified();
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  for (QChar &ch : base)
    if (forbidden.contains(ch))
      ch = QLatin1Char('_');
  if (base.isEmpty())
    base = QStringLiteral("data");
  QString path = askFilePath({FileRequest::Save,
                              xlsx ? QStringLiteral("Ekspor ke Excel") : QStringLiteral("Ekspor ke CSV"),
                              base + QLatin1Char('.') + ext,
                              xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)"),
                              parent});
  if (path.isEmpty())
    return;
  // A path typed without a suffix gets the format's extension.
  if (QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + ext;

  GridExport exp(view);
  exp.name = name;
  QProgressDialog bar(QStringLiteral("Mengekspor data..."), QStringLiteral("Batal"), 0,
                      std::max(1, exp.rowCount()), parent);
  bar.setObjectName(QStringLiteral("ExportProgress"));
  bar.setWindowTitle(QStringLiteral("Ekspor"));
  bar.setWindowModality(Qt::WindowModal);
  // The dialog appears only after 600 ms; auto-close and auto-reset are off so the final report of
  // the total does not reset it, and it is closed explicitly after the write.
  bar.setMinimumDuration(600);
  bar.setAutoClose(false);
  bar.setAutoReset(false);
  // Captures the dialog by reference, so it is valid only during the write call below; it returns
  // false once Cancel has been pressed.
  exp.onProgress = [&bar](int done, int) {
    bar.setValue(done);
    return !bar.wasCanceled();
  };
  QString error;
  const bool ok = exp.write(format, path, &error);
  bar.close();
  // A cancel leaves `error` empty, so nothing is shown.
  if (ok)
    showInfo(QStringLiteral("%1 baris diekspor ke %2")
                 .arg(exp.rowCount())
                 .arg(QDir::toNativeSeparators(path)));
  else if (!error.isEmpty())
    showError(QStringLiteral("Ekspor gagal: ") + error);
}

} // namespace ui

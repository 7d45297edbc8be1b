// The filter of a grid view: a tree whose groups combine their items with AND or OR, each item
// comparing one field with a value. The view keeps it apart from its dataset, so filtering a list
// never filters the dataset other windows read.
//
//   GridFilter &f = view->filter();
//   f.beginUpdate();
//   f.clear();
//   FilterGroup &word = f.root().addGroup(BoolOperator::Or);
//   word.addItem(QStringLiteral("KODE"), FilterOperator::Like, QStringLiteral("%ban%"));
//   f.endUpdate();
//   f.setActive(true);
//
// LIKE takes "%" for any run of characters and "_" for one character; the other text operators
// compare the text a cell shows. With case-insensitive comparison (setCaseInsensitive) both sides
// are lower-cased.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {

// Comparison of a filter item; the numbers are the codes the column layout files store
// (`FilterRowOperator`, 34 is "contains").
enum class FilterOperator {
  Equal = 0,
  NotEqual = 1,
  Less = 2,
  LessEqual = 3,
  Greater = 4,
  GreaterEqual = 5,
  Like = 6,
  NotLike = 7,
  BeginsWith = 32,
  EndsWith = 33,
  Contains = 34,
  NotContains = 35,
};
bool isKnownFilterOperator(int code);
QString filterOperatorText(FilterOperator op); // "=", "<>", "LIKE", "mengandung", ...

enum class BoolOperator { And, Or };

struct FilterItem {
  QString fieldName;
  FilterOperator op = FilterOperator::Equal;
  QVariant value;
  QString displayText; // how the filter bar shows the value
};

class FilterGroup {
public:
  explicit FilterGroup(BoolOperator op = BoolOperator::And) : m_op(op) {}
  BoolOperator boolOperator() const { return m_op; }
  void setBoolOperator(BoolOperator op) { m_op = op; }

  FilterItem &addItem(const QString &fieldName, FilterOperator op, const QVariant &value,
                      const QString &displayText = QString());
  FilterGroup &addGroup(BoolOperator op);
  void clear() { m_children.clear(); }
  bool isEmpty() const { return m_children.empty(); }
  int count() const { return int(m_children.size()); }
  // A child is either an item or a group.
  const FilterItem *itemAt(int i) const { return m_children[size_t(i)].item.get(); }
  const FilterGroup *groupAt(int i) const { return m_children[size_t(i)].group.get(); }

  // The filter as text: KODE LIKE '%ban%' OR NAMA LIKE '%ban%' ...
  QString text() const;

private:
  struct Child {
    std::unique_ptr<FilterItem> item;
    std::unique_ptr<FilterGroup> group;
  };
  BoolOperator m_op;
  std::vector<Child> m_children;
};

class GridFilter {
public:
  FilterGroup &root() { return m_root; }
  const FilterGroup &root() const { return m_root; }

  // Changes between beginUpdate and endUpdate are applied once, at endUpdate.
  void beginUpdate() { ++m_updating; }
  void endUpdate();
  void clear(); // no items, inactive
  bool isActive() const { return m_active; }
  void setActive(bool on);
  bool caseInsensitive() const { return m_caseInsensitive; }
  void setCaseInsensitive(bool on) { m_caseInsensitive = on; }
  // Items in effect (active and not empty).
  bool isEffective() const { return m_active && !m_root.isEmpty(); }

  // Called when the filter in effect may have changed (the view applies it).
  void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
  void changed();
  FilterGroup m_root;
  bool m_active = false;
  bool m_caseInsensitive = false;
  int m_updating = 0;
  bool m_pending = false;
  std::function<void()> m_changed;
};

// LIKE on already lower-cased (or exact) UTF-8 text: "%" any run, "_" one character.
bool likeMatch(std::string_view text, std::string_view pattern);

} // namespace ui

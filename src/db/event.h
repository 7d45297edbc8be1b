// A list of handlers for one event of a dataset or connection.
//
//   dataset.beforePost.add([](db::Dataset &ds) { if (...) throw db::Abort(); });
//
// Handlers run in the order they were added. A handler cancels the operation by throwing
// db::Abort; the remaining handlers of that event do not run and the exception reaches the
// caller of the operation.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace db {

template <typename... Args> class Event {
public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Handler handler) {
    m_handlers.push_back({++m_lastId, std::move(handler)});
    return m_lastId;
  }
  void remove(int id) {
    std::erase_if(m_handlers, [id](const Entry &e) { return e.id == id; });
  }
  void clear() { m_handlers.clear(); }
  bool empty() const { return m_handlers.empty(); }

  void operator()(Args... args) const {
    // A copy: a handler may add or remove handlers while the event fires.
    const auto handlers = m_handlers;
    for (const Entry &e : handlers)
      e.handler(args...);
  }

private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> m_handlers;
  int m_lastId = 0;
};

} // namespace db

/*
 * Keeps exceptions out of UI callbacks: guard runs a body, swallows db::Abort, shows any other
 * error through showError and returns whether the body finished. The dataset model's own errors
 * are routed through the same reporting.
 */
#include "ui/guard.h"

#include "db/datasetmodel.h"
#include "db/errors.h"
#include "ui/prompts.h"

#include <QDebug>

namespace ui {

namespace {
void report(const QString &text) {
  try {
    showError(text);
  } catch (...) {
    qWarning() << "error not shown:" << text;
  }
}
} // namespace

bool guard(const std::function<void()> &body) noexcept {
  try {
    body();
    return true;
  } catch (const db::Abort &) {
  } catch (const db::DbError &e) {
    report(e.text());
  } catch (const std::exception &e) {
    report(QString::fromUtf8(e.what()));
  } catch (...) {
    report(QStringLiteral("Kesalahan yang tidak dikenal"));
  }
  return false;
}

void installDatasetErrorReporting() {
  db::DatasetModel::setErrorReporter([](const QString &message) { report(message); });
}

} // namespace ui

#pragma once
// The page windows are top-level windows of their own, not children of the
// main window: a test finds one among the application's windows by its
// form name, and follows what a page put into the main window's status line.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLatin1String>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace qlnf::test {

// The loaded window named `name`; null while none is (a closed page's
// window is gone once its deferred deletion has run, which this runs).
inline QWidget* pageWindow(const char* name) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

// Every text the status line showed, in order: the sequencer clears it on
// its next tick.
class StatusTrail {
 public:
  explicit StatusTrail(QLineEdit* line)
      : connection_(QObject::connect(line, &QLineEdit::textChanged, line, [this](const QString& t) { texts << t; })) {}
  ~StatusTrail() { QObject::disconnect(connection_); }
  StatusTrail(const StatusTrail&) = delete;
  StatusTrail& operator=(const StatusTrail&) = delete;
  QStringList texts;

 private:
  QMetaObject::Connection connection_;
};

}  // namespace qlnf::test

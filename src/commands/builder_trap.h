#pragma once
// Every request builder traps its own errors: one error-log line naming the
// builder and the main window, nothing sent, and the caller goes on.
#include <QString>
#include <exception>

#include "common/errorlog.h"
#include "common/vberror.h"

namespace qlnf {

template <class Body>
void trapBuilder(const char* name, Body body) {
  try {
    body();
  } catch (const TrappedError& e) {
    appendErrorLog(e.description(), QString::fromLatin1(name) + QStringLiteral("(Form1)"));
  } catch (const std::exception& e) {
    appendErrorLog(QString::fromLocal8Bit(e.what()), QString::fromLatin1(name) + QStringLiteral("(Form1)"));
  }
}

}  // namespace qlnf

#pragma once
// The error trap of a procedure: an error raised inside it (a TrappedError
// from a bounds-checked read or a conversion, or any other exception) ends
// the procedure at once, and its caller goes on. Nearly every procedure
// answers with one error-log line naming itself; a few also tell the
// operator, through a handler of their own.
#include <QString>
#include <exception>
#include <utility>

#include "common/errorlog.h"
#include "common/vberror.h"

namespace qlnf {

// Runs `body`; true when it ran to its end. An error ends it and is handed
// to `onError(number, description)` (number 0 for an exception that is not a
// TrappedError).
template <class Body, class OnError>
bool runTrapped(Body&& body, OnError&& onError) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const TrappedError& e) {
    onError(e.number(), e.description());
  } catch (const std::exception& e) {
    onError(0, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

// The usual trap: an error appends one line with its description to `file`,
// naming `procedure` (e.g. "SendCommand(Form1)"). True when `body` ran to
// its end.
template <class Body>
bool trapErrors(const QString& procedure, Body&& body, LogFile file = LogFile::Error) {
  return runTrapped(std::forward<Body>(body),
                    [&](int, const QString& description) { appendErrorLog(description, procedure, file); });
}

}  // namespace qlnf

#pragma once
// The error trap of a procedure: an error raised inside it (a TrappedError
// from a bounds-checked read or a conversion, or any other exception) ends
// the procedure at once, and its caller goes on. Nearly every procedure
// answers with one error-log line naming itself; a few also tell the
// operator, through a handler of their own.
#include <QString>
#include <utility>

namespace qlnf {

enum class LogFile;  // common/errorlog.h

// Inside a catch (...) handler: the number and description of the error
// being handled (number 0 for an exception that is not a TrappedError).
// Anything that is not a std::exception is thrown on, as if not caught.
// Out of line, so that the trap does not bring the error type and the log
// into every procedure's file.
std::pair<int, QString> currentTrappedError();

// Appends the trapped error's line to the error log, or to `file`.
void logTrappedError(const QString& description, const QString& procedure);
void logTrappedError(const QString& description, const QString& procedure, LogFile file);

// Runs `body`; true when it ran to its end. An error ends it and is handed
// to `onError(number, description)` (number 0 for an exception that is not a
// TrappedError).
template <class Body, class OnError>
bool runTrapped(Body&& body, OnError&& onError) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    const std::pair<int, QString> error = currentTrappedError();
    onError(error.first, error.second);
  }
  return false;
}

// The usual trap: an error appends one line with its description to `file`,
// naming `procedure` (e.g. "SendCommand(Form1)"). True when `body` ran to
// its end.
template <class Body>
bool trapErrors(const QString& procedure, Body&& body) {
  return runTrapped(std::forward<Body>(body),
                    [&](int, const QString& description) { logTrappedError(description, procedure); });
}
template <class Body>
bool trapErrors(const QString& procedure, Body&& body, LogFile file) {
  return runTrapped(std::forward<Body>(body),
                    [&](int, const QString& description) { logTrappedError(description, procedure, file); });
}

}  // namespace qlnf

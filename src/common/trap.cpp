// The out-of-line half of the error trap: what the error being handled
// is, and the log line it leaves.
#include "common/trap.h"

#include <exception>

#include "common/errorlog.h"
#include "common/vberror.h"

namespace qlnf {

std::pair<int, QString> currentTrappedError() {
  try {
    throw;
  } catch (const TrappedError& e) {
    return {e.number(), e.description()};
  } catch (const std::exception& e) {
    return {0, QString::fromLocal8Bit(e.what())};
  }
}

void logTrappedError(const QString& description, const QString& procedure) {
  appendErrorLog(description, procedure, LogFile::Error);
}

void logTrappedError(const QString& description, const QString& procedure, LogFile file) {
  appendErrorLog(description, procedure, file);
}

}  // namespace qlnf

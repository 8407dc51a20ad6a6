#pragma once
// The program's two logs in the test's working directory, as a test reads
// them.
#include <QString>

namespace qlnf::test {

inline constexpr const char* kErrorLog = "ORV7000ErrorLog.ini";
inline constexpr const char* kSystemLog = "QWSystem.ini";

// The whole text of a log (code page 936 decoded); empty when there is none.
QString logText(const char* file = kErrorLog);

// How often `text` stands in a log, e.g. the lines that name a procedure.
int logCount(const QString& text, const char* file = kErrorLog);

// Both logs removed, so that a test reads only the lines it caused.
void removeLogs();

}  // namespace qlnf::test

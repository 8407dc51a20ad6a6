/*
 * Builds the order text from argv: an argc of 1 or less gives an empty array, and {"p", "x", "y"}
 * gives "x y".
 */
#include "mainwindow/command_line.h"

namespace qlnf {

QByteArray orderCommandLine(int argc, const char* const* argv) {
  QByteArray line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += QByteArray(argv[i]);
  }
  return line;
}

}  // namespace qlnf

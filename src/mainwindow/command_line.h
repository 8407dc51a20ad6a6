#pragma once
// The program's command line as the order text arrives: the arguments after
// the program's own name, joined by single blanks, byte for byte. An order
// text is code-page-936 text that carries the byte 0x80 as its key
// separator, so no conversion happens here; the window decodes it.
#include <QByteArray>

namespace qlnf {

QByteArray orderCommandLine(int argc, const char* const* argv);

}  // namespace qlnf

#include <QApplication>

#include "connection/command_line.h"
#include "connection/form1.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt has taken its own options out of argv; the rest is the order text.
  const QByteArray commandLine = qlnf::orderCommandLine(argc, argv);
  qlnf::QtPlatform platform;
  qlnf::Form1 form(platform, commandLine);
  form.show();
  return app.exec();
}

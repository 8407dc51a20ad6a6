#include <QApplication>

#include "common/codec.h"
#include "common/errorlog.h"
#include "connection/command_line.h"
#include "connection/form1.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt has taken its own options out of argv; the rest is the order text.
  const QByteArray commandLine = qlnf::orderCommandLine(argc, argv);
  qlnf::QtPlatform platform;
  // Device texts, mirror files, logs and the order text are all in code page
  // 936; without it every Chinese text would be garbled, so do not start.
  if (!qlnf::ansiCodecAvailable()) {
    platform.dialogs().messageOk(qlnf::applicationTitle(),
                                 QStringLiteral("本机缺少GBK（代码页936）文字编码，程序无法启动。"),
                                 qlnf::MsgIcon::Critical);
    return 1;
  }
  qlnf::Form1 form(platform, commandLine);
  form.show();
  return app.exec();
}

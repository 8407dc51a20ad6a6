#include <QApplication>

#include "common/aq_station_state.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "mainwindow/command_line.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_translations.h"
#include "platform/dialogs.h"
#include "platform/qt_platform.h"
#include "records/production_record_folder.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt's dialogs and menus in the window's language; without the
  // translation they stay English.
  qlnf::installQtTranslations(app);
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
  // The device's, the production run's and the AQ station's state live as
  // long as the program; the windows and the link work on them.
  qlnf::DeviceState device;
  qlnf::ProductionState production;
  qlnf::AqStationState aqStation;
  // A record service per call, over the shared records folder.
  qlnf::MainWindow window(platform, device, production, aqStation, commandLine, qlnf::openProductionRecordFolder);
  window.showFitted();
  return app.exec();
}

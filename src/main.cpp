#include <QApplication>

#include "connection/form1.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qlnf::QtPlatform platform;
  qlnf::Form1 form(platform);
  form.show();
  return app.exec();
}

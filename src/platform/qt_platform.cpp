// Placeholder adapters; replaced by the real Qt adapters.
#include "platform/qt_platform.h"

namespace qlnf {

class QtDialogs : public Dialogs {
 public:
  void messageOk(const QString&, const QString&, MsgIcon) override {}
  MsgAnswer messageOkCancel(const QString&, const QString&, MsgIcon) override { return MsgAnswer::Cancel; }
  MsgAnswer messageYesNo(const QString&, const QString&, MsgIcon) override { return MsgAnswer::No; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

QtPlatform::QtPlatform() : dialogs_(std::make_unique<QtDialogs>()) {}
QtPlatform::~QtPlatform() = default;
std::unique_ptr<SerialPort> QtPlatform::createSerialPort() { return nullptr; }
std::unique_ptr<UdpSocket> QtPlatform::createUdpSocket() { return nullptr; }
std::unique_ptr<Timer> QtPlatform::createTimer() { return nullptr; }
Dialogs& QtPlatform::dialogs() { return *dialogs_; }

}  // namespace qlnf

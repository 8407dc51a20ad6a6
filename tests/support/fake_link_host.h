#pragma once
// A window for the device link that only records what the link tells it,
// with the port a test chooses. The transport and the pause are the test's
// TransportChoice, which the link reads.
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "link/upgrade_step.h"

namespace qlnf {
struct LinkHost;
}  // namespace qlnf

namespace qlnf::test {

class FakeLinkHost : public UpgradeStepTaker {
 public:
  FakeLinkHost();
  ~FakeLinkHost() override;
  FakeLinkHost(const FakeLinkHost&) = delete;
  FakeLinkHost& operator=(const FakeLinkHost&) = delete;

  // The faces a link is built with; the upgrade step is attached to the link
  // apart (DeviceLink::attachUpgradeSteps). They are an object of their own
  // (fake_link_host.cpp) that records through the methods below.
  LinkHost faces();

  QString chosenPort() const { return port; }
  void setStatus(const QString& text) {
    status = text;
    statuses << text;
  }
  void showReplyCount(int32_t count) { replyCount = count; }
  void showTimeoutCount(int32_t count) { timeoutCount = count; }
  void stopDeviceCheck() { deviceCheckOn = false; }
  void restartDeviceCheck(int intervalMs) {
    deviceCheckOn = true;
    deviceCheckInterval = intervalMs;
  }
  // The progress as the window keeps it: a run starts at 1 and a step never
  // passes the maximum.
  void startProgress(int16_t maximum, int16_t timed) {
    progressMaximum = maximum;
    progressValue = 1;
    progressShown = true;
    progressTimed = timed != 0;
  }
  void stepProgress(int16_t step) { progressValue = std::min(progressValue + step, progressMaximum); }
  void endProgress() {
    progressValue = 0;
    progressShown = false;
  }
  void continueUpgrade(UpgradeStep next) override { continued << next; }
  void deviceHeard(const QString& address, bool listedNow) {
    if (listedNow) devicesShown << address;
  }
  void deviceDropped(int index) { devicesShown.removeAt(index); }
  void lastDeviceDropped() { devicesShown.clear(); }

  QString port;
  QString status;
  QStringList statuses;
  int32_t replyCount = 0;
  int32_t timeoutCount = 0;
  bool deviceCheckOn = false;
  int deviceCheckInterval = 0;
  int progressMaximum = 0;
  int progressValue = 0;
  bool progressShown = false;
  bool progressTimed = false;
  QList<UpgradeStep> continued;
  QStringList devicesShown;  // the device list as a window keeps it in step

 private:
  class Faces;
  std::unique_ptr<Faces> faces_;
};

}  // namespace qlnf::test

#pragma once
// A window for the device link that only records what the link tells it,
// with the port a test chooses. The transport and the pause are the test's
// TransportChoice, which the link reads.
#include <QList>
#include <QString>
#include <QStringList>

#include "link/device_list_display.h"
#include "link/link_host.h"
#include "link/link_progress.h"
#include "link/link_status.h"
#include "link/upgrade_step.h"

namespace qlnf::test {

class FakeLinkHost : public LinkStatus, public LinkProgress, public DeviceListDisplay, public UpgradeStepTaker {
 public:
  // The faces a link is built with; the upgrade step is attached to the link
  // apart (DeviceLink::attachUpgradeSteps).
  LinkHost faces() { return {*this, *this, *this}; }

  QString chosenPort() const override { return port; }
  void setStatus(const QString& text) override {
    status = text;
    statuses << text;
  }
  void showReplyCount(int32_t count) override { replyCount = count; }
  void showTimeoutCount(int32_t count) override { timeoutCount = count; }
  void stopDeviceCheck() override { deviceCheckOn = false; }
  void restartDeviceCheck(int intervalMs) override {
    deviceCheckOn = true;
    deviceCheckInterval = intervalMs;
  }
  // The progress as the window keeps it: a run starts at 1 and a step never
  // passes the maximum.
  void startProgress(int16_t maximum, int16_t timed) override {
    progressMaximum = maximum;
    progressValue = 1;
    progressShown = true;
    progressTimed = timed != 0;
  }
  void stepProgress(int16_t step) override { progressValue = std::min(progressValue + step, progressMaximum); }
  void endProgress() override {
    progressValue = 0;
    progressShown = false;
  }
  void continueUpgrade(UpgradeStep next) override { continued << next; }
  void deviceHeard(const QString& address, bool listedNow) override {
    if (listedNow) devicesShown << address;
  }
  void deviceDropped(int index) override { devicesShown.removeAt(index); }
  void lastDeviceDropped() override { devicesShown.clear(); }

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
};

}  // namespace qlnf::test

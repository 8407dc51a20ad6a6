#pragma once
// What follows a finished download or a restore of defaults. The link only
// names the step; the production run, which owns the chain, takes it.

namespace qlnf {

enum class UpgradeStep {
  RestartCommunication,  // a manual upgrade: communication starts again
  RestoreDefaults,       // the main program of a production run: defaults are restored
  DownloadParameters,    // defaults restored in a production run: the parameters follow
  DownloadMainProgram,   // the boot loader is in: the main program follows
  DownloadBootLoader,    // the IAP loader is in: the boot loader follows
};

class UpgradeStepTaker {
 public:
  virtual ~UpgradeStepTaker() = default;
  virtual void continueUpgrade(UpgradeStep next) = 0;
};

}  // namespace qlnf

#pragma once
// The frame "升级" and the production run. The operator's image is read from
// the path box and downloaded after a confirmation; the production run
// compares the device's versions with the order's and, as needed, downloads
// the IAP loader and the boot loader from the firmware folder and the main
// program from the production-record service, then has the defaults
// restored and the final-tuning parameters written. The link hands it the
// step that follows each download's end (continueUpgrade: DownBoot, DownBin,
// DownParaAndOrder); the buttons start the chain.
#include <QString>
#include <functional>

#include "link/upgrade_step.h"
#include "platform/production_records.h"

namespace qlnf {

class Dialogs;
class DownloadScript;
class LinkProgress;
struct BasicFrame;
struct DeviceState;
struct PanelServices;
struct ProductionState;
struct TransportChoice;
struct UpgradeFrame;

// What the production run borrows from the parameter texts (ParameterFiles).
struct FinalTuningCalls {
  // Applies a parameter text (mirror lines) to the window and the shared
  // state; false when it could not (also when unset).
  std::function<bool(const QString& text)> applyParameterText;
  // Whether a final-tuning text sets something on this device (the mirror
  // import's rule); unset: every text does.
  std::function<bool(const QString& text)> takesSomeKey;
};

// The two steps after a download that are not the production run's own.
struct UpgradeStepCalls {
  std::function<void()> restartCommunication;  // a manual upgrade is in: the window's "通信开始"
  std::function<void()> restoreDefaults;       // the main program is in: the restore panel's defaults
};

class ProductionRun : public UpgradeStepTaker {
 public:
  // `firmwareFolder`: where "IAP.bin" and the boot images lie. A firmware
  // download is queued through the services' link and counted on
  // `progress`; the parameter download goes through `download`.
  ProductionRun(UpgradeFrame& upgrade, BasicFrame& basic, const PanelServices& services, LinkProgress& progress,
                DownloadScript& download, ProductionRecordFactory records, QString firmwareFolder,
                FinalTuningCalls calls, UpgradeStepCalls steps = {});

  FinalTuningCalls& calls() { return calls_; }

  // ---- the frame "升级"
  // Reads the image file whole and cuts it into blocks; false after telling
  // the operator why (blocks as they were).
  bool LoadUpgradeFile(const QString& path);
  void bt_FindUpdataFile_Click();
  void BrowseUpgradeFile() { bt_FindUpdataFile_Click(); }
  void bt_Updata_Click();

  // ---- the production run
  void cmd_DownOrderInfo_Click();
  void cmd_DownOAPara_Click();
  bool CheckAndDownBin();
  bool CheckAndDownBoot();
  void DownIAP();
  void DownBoot();
  void DownBin();
  void DownParaAndOrder();
  void DownOrder();

  // The step that follows a finished download or a restore of defaults.
  void continueUpgrade(UpgradeStep next) override;

 private:
  // The device's final-tuning text from the record service, then the order
  // download; a device without one is told so.
  void downloadFinalTuning(ProductionRecordService& service);
  void setStatus(const QString& text);
  void tell(const QString& text);
  // Loads the firmware-folder image `name`; false after the loader's message.
  bool loadFirmwareImage(const QString& name, QString* path);
  // Logs the digest of the image about to be sent and loads the script.
  void sendImage(const QString& procedure, const QString& source);
  // Stops the chain: state 255, the status and the message say where.
  void stopChain(const QString& status, const QString& message);

  UpgradeFrame& upgrade_;
  BasicFrame& basic_;
  const PanelServices& s_;
  LinkProgress& progress_;
  DownloadScript& download_;
  DeviceState& device_;
  ProductionState& production_;
  Dialogs& dialogs_;
  const TransportChoice& transport_;
  ProductionRecordFactory records_;
  QString firmwareFolder_;
  FinalTuningCalls calls_;
  UpgradeStepCalls steps_;
  QString loadedDigest_;  // SHA-256 of the image last cut into blocks
};

}  // namespace qlnf

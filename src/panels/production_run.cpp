/*
 * Runs the operator's manual upgrade and the production run that brings a device to its order. A
 * manual upgrade reads the image from the path box, asks for confirmation and sends it. The
 * production run checks the boot and main versions, downloads the IAP loader, boot image or main
 * program as needed, then applies the final-tuning and order texts and queues the parameter
 * download. Each image download sets UpgradeState (4 IAP, 3 boot, 2 main program) and the chain
 * resumes only through continueUpgrade, while stopChain sets 255. loadedDigest_ carries the digest
 * of the last image cut into blocks from the loader to sendImage's log entry.
 */
#include "panels/production_run.h"

#include <QDir>
#include <QLineEdit>

#include "commands/download_check.h"
#include "commands/upgrade_operations.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "controls/window_frames.h"
#include "link/upgrade_step.h"
#include "panels/download_script.h"
#include "panels/panel_services.h"
#include "platform/dialogs.h"
#include "records/upgrade_image.h"

namespace qlnf {

namespace {

// Thrown, or only logged, when the record factory is unset or yields no service, so the handlers
// report it as trap error 91.
TrappedError recordServiceMissing() {
  return {91, QStringLiteral("对象变量或 With 块变量未设置")};
}

// The device number is appended by each caller.
const QString& finalTuningMissingText() {
  static const QString t = QStringLiteral("该设备终调参数未找到,请与研发联系或手动下载终调参数,设备编号:");
  return t;
}

}  // namespace

ProductionRun::ProductionRun(UpgradeFrame& upgrade, BasicFrame& basic, const PanelServices& services,
                             LinkProgress& progress, DownloadScript& download, ProductionRecordFactory records,
                             QString firmwareFolder, FinalTuningCalls calls, UpgradeStepCalls steps)
    : upgrade_(upgrade),
      basic_(basic),
      s_(services),
      progress_(progress),
      download_(download),
      device_(services.device),
      production_(services.production),
      dialogs_(services.dialogs),
      transport_(services.transport),
      records_(std::move(records)),
      firmwareFolder_(std::move(firmwareFolder)),
      calls_(std::move(calls)),
      steps_(std::move(steps)) {}

void ProductionRun::setStatus(const QString& text) { s_.setStatus(text); }

// The two outside steps run only when their callbacks are set; an unset one ends the chain at that
// step without a message.
void ProductionRun::continueUpgrade(UpgradeStep next) {
  switch (next) {
    case UpgradeStep::RestartCommunication:
      if (steps_.restartCommunication) steps_.restartCommunication();
      break;
    case UpgradeStep::RestoreDefaults:
      if (steps_.restoreDefaults) steps_.restoreDefaults();
      break;
    case UpgradeStep::DownloadParameters:
      DownParaAndOrder();
      break;
    case UpgradeStep::DownloadMainProgram:
      DownBin();
      break;
    case UpgradeStep::DownloadBootLoader:
      DownBoot();
      break;
  }
}

void ProductionRun::tell(const QString& text) { dialogs_.messageOk(applicationTitle(), text); }

// The status is set before the modal message, so it already shows while the operator reads it.
void ProductionRun::stopChain(const QString& status, const QString& message) {
  production_.UpgradeState = 255;
  setStatus(status);
  tell(message);
}

// ---------------------------------------------------------------- the frame "升级"

bool ProductionRun::LoadUpgradeFile(const QString& path) {
  // On either failure loadedDigest_ keeps the previous image's digest; it changes only after
  // SetBin has accepted the bytes.
  setStatus(QStringLiteral("正在读取并解析升级文件"));
  const QString trimmed = path.trimmed();
  const ImageFile file = readImageFile(trimmed);
  if (!file.error.isEmpty()) {
    tell(file.error);
    return false;
  }
  if (!SetBin(production_, file.bytes, file.bytes.size())) {
    tell(QStringLiteral("文件已损坏，读取失败: ") + trimmed);
    return false;
  }
  loadedDigest_ = file.digest;
  setStatus(QStringLiteral("读取并解析升级文件成功"));
  return true;
}

void ProductionRun::bt_FindUpdataFile_Click() {
  const QString chosen = dialogs_.openFileName(QString(), QStringLiteral("升级文件 BIN (*.bin)"));
  // Cancelling is logged and leaves the path box as it was.
  if (chosen.isEmpty()) {
    appendErrorLog(QStringLiteral("选定了“取消”"), QStringLiteral("bt_FindUpdataFile_Click(Form1)"));
    return;
  }
  upgrade_.txt_UpdataAddr->setText(chosen);
}

void ProductionRun::bt_Updata_Click() {
  trapErrors(QStringLiteral("bt_Updata_Click(Form1)"), [&] {
    const QString path = upgrade_.txt_UpdataAddr->text().trimmed();
    // The path is trimmed, so a box holding only spaces is refused before any read.
    if (path.isEmpty()) {
      tell(QStringLiteral("升级文件地址不能为空"));
      return;
    }
    if (!LoadUpgradeFile(path)) return;
    if (dialogs_.messageYesNo(applicationTitle(), QStringLiteral("升级将冲掉原来的程序\r\n\r\n是否确认？")) !=
        MsgAnswer::Yes)
      return;
    // The state is reset only after a successful load and a Yes, so a refusal leaves the previous
    // run's state untouched.
    production_.UpgradeState = 0;
    sendImage(QStringLiteral("bt_Updata_Click(Form1)"), path);
  });
}

void ProductionRun::sendImage(const QString& procedure, const QString& source) {
  // The system log pairs each sent image's source with its SHA-256, so a log entry tells which
  // bytes went out.
  appendErrorLog(QStringLiteral("发送升级文件 %1 SHA-256 %2").arg(source, loadedDigest_), procedure, LogFile::System);
  SetUpdateCmd(s_.link, progress_, production_, transport_);
}

// ---------------------------------------------------------------- the production run

void ProductionRun::cmd_DownOrderInfo_Click() {
  trapErrors(QStringLiteral("cmd_DownOrderInfo_Click(Form1)"), [&] {
    // The window's device number is used only when none is set yet, so a number already held by
    // the production state wins.
    if (production_.DeviceNumber.isEmpty()) production_.DeviceNumber = basic_.lblNUM->text().trimmed();
    // Versions compared with texts no reply has filled yet would start
    // downloads the device does not need.
    const DeviceSystemInfo& s = device_.SysInfo;
    // The boot text is awaited only when the order names a boot version.
    if (device_.ModelName.isEmpty() || s.MainVersionText.isEmpty() ||
        (!production_.OrderBootVersion.isEmpty() && s.BootVersionText.isEmpty())) {
      tell(QStringLiteral("尚未读到设备的系统信息（型号和版本），请等通信读到后再下载订单参数"));
      return;
    }
    // Over the network a download's end does not lead on to the next step,
    // so a chain started there would stop after its first image.
    if (!transport_.serial && !mainVersionMatches(production_.OrderBinVersion, s.MainVersionText)) {
      tell(QStringLiteral("设备需要升级程序，升级只能通过串行通信进行，请改用串行通信后再下载订单参数"));
      return;
    }
    // False means an image download was started (or an error occurred); the order download then
    // follows through continueUpgrade, not here.
    if (CheckAndDownBin()) DownOrder();
  });
}

bool ProductionRun::CheckAndDownBin() {
  // True only when the main versions match. For example, order version equal to the device's gives
  // true and no download, while an error resets it to false.
  bool noDownload = false;
  runTrapped(
      [&] {
        if (mainVersionMatches(production_.OrderBinVersion, device_.SysInfo.MainVersionText)) {
          noDownload = true;
          return;
        }
        // The boot loader is checked first; when it needs downloading, DownBin is not called here
        // and the main program follows later through the DownloadMainProgram step.
        if (CheckAndDownBoot()) DownBin();
      },
      [&](int, const QString& description) {
        noDownload = false;
        tell(QStringLiteral("CheckAndDownBin异常"));
        appendErrorLog(description, QStringLiteral("CheckAndDownBin(Form1)"), LogFile::System);
      });
  return noDownload;
}

bool ProductionRun::CheckAndDownBoot() {
  // True only when the boot version matches. A mismatch with a malformed version stops the chain;
  // a well-formed one starts the IAP download.
  bool noDownload = false;
  trapErrors(
      QStringLiteral("CheckAndDownBoot(Form1)"),
      [&] {
        const QString& version = production_.OrderBootVersion;
        if (!bootVersionMatches(version, device_.SysInfo.BootVersionText)) {
          // A boot version that cannot name a boot image would stop the
          // chain after the IAP loader: refuse before anything is sent.
          if (!wellFormedBootVersion(version))
            stopChain(QStringLiteral("打开Boot文件失败：") + version, QStringLiteral("打开Boot文件失败:") + version);
          else
            DownIAP();
          return;
        }
        noDownload = true;
      },
      LogFile::System);
  return noDownload;
}

bool ProductionRun::loadFirmwareImage(const QString& name, QString* path) {
  *path = QDir(firmwareFolder_).filePath(name);
  const QString exact = firmwareFile(firmwareFolder_, name);
  if (exact.isEmpty()) {
    tell(QStringLiteral("文件已损坏，读取失败: ") + *path);
    return false;
  }
  return LoadUpgradeFile(exact);
}

void ProductionRun::DownIAP() {
  trapErrors(
      QStringLiteral("DownIAP(Form1)"),
      [&] {
        QString path;
        if (loadFirmwareImage(QStringLiteral("IAP.bin"), &path)) {
          // The state is set before sending so the link's step that follows knows which image this
          // was.
          production_.UpgradeState = 4;
          setStatus(QStringLiteral("准备升级IAP"));
          sendImage(QStringLiteral("DownIAP(Form1)"), path);
        } else {
          tell(QStringLiteral("打开IAP文件失败:") + path);
          production_.UpgradeState = 255;
          setStatus(QStringLiteral("打开IAP文件失败"));
        }
      },
      LogFile::System);
}

void ProductionRun::DownBoot() {
  trapErrors(
      QStringLiteral("DownBoot(Form1)"),
      [&] {
        const QString version = production_.OrderBootVersion;
        const QString status = QStringLiteral("打开Boot文件失败：") + version;
        // The version names the file: only a version as the device writes
        // it, so the name cannot lead out of the firmware folder.
        if (!wellFormedBootVersion(version)) {
          stopChain(status, QStringLiteral("打开Boot文件失败:") + version);
          return;
        }
        QString path;
        if (loadFirmwareImage(version + QStringLiteral(".bin"), &path)) {
          // The boot image's state is 3.
          production_.UpgradeState = 3;
          setStatus(QStringLiteral("准备升级boot") + version);
          sendImage(QStringLiteral("DownBoot(Form1)"), path);
        } else {
          tell(QStringLiteral("打开Boot文件失败:") + path);
          production_.UpgradeState = 255;
          setStatus(status);
        }
      },
      LogFile::System);
}

void ProductionRun::DownBin() {
  // Records how far the body got, so the handler's message tells where it failed; a throw from
  // TransferBinContent, for instance, shows "DownBin异常3".
  int step = 0;
  runTrapped(
      [&] {
        step = 1;
        setStatus(QStringLiteral("准备升级下位机"));
        step = 2;
        const std::unique_ptr<ProductionRecordService> service = records_ ? records_() : nullptr;
        if (!service) throw recordServiceMissing();
        step = 3;
        QString name = production_.BinFileName;
        QByteArray image;
        int32_t length = 0;
        // The service fills image and length, and SetBin is given that length, not the array's
        // size.
        const bool delivered = service->TransferBinContent(name, image, length);
        step = 4;
        // Built from BinFileName as it stands, whatever the service wrote back into `name`.
        const QString refused = QStringLiteral("获取下位机升级文件失败：") + production_.BinFileName;
        if (!delivered) {
          tell(refused);
          production_.UpgradeState = 255;
          return;
        }
        step = 5;
        setStatus(QStringLiteral("开始升级下位机"));
        if (!SetBin(production_, image, length)) {
          stopChain(refused, refused);
          return;
        }
        loadedDigest_ = sha256Hex(image);
        // State 2 marks the main program, after whose end the defaults are restored.
        production_.UpgradeState = 2;
        sendImage(QStringLiteral("DownBin(Form1)"), QStringLiteral("生产记录 ") + production_.BinFileName);
        step = 6;
      },
      [&](int, const QString& description) {
        tell(QStringLiteral("DownBin异常") + QString::number(step));
        appendErrorLog(description, QStringLiteral("DownBin(Form1)"), LogFile::System);
      });
}

void ProductionRun::downloadFinalTuning(ProductionRecordService& service) {
  // A copy is handed to the service, so it cannot change DeviceNumber.
  QString number = production_.DeviceNumber;
  QString text;
  if (!service.TransferDeviceParameter(number, text)) {
    tell(finalTuningMissingText() + production_.DeviceNumber);
    return;
  }
  // A text of which the window takes nothing (empty, re-saved in another
  // encoding) holds no final tuning: downloading the window's own values
  // in its place would be reported as done.
  if (calls_.takesSomeKey && !calls_.takesSomeKey(text)) {
    appendErrorLog(QStringLiteral("设备%1的终调参数文本中没有可用的参数记录，参数未下载").arg(production_.DeviceNumber),
                   QStringLiteral("DownOrder(Form1)"), LogFile::System);
    stopChain(QStringLiteral("参数下载未开始"),
              QStringLiteral("终调参数中没有可用的参数，参数未下载,设备编号:") + production_.DeviceNumber);
    return;
  }
  // Stored for DownOrder, which applies it before the order text.
  production_.FinalTuningText = text;
  DownOrder();
}

void ProductionRun::DownParaAndOrder() {
  trapErrors(
      QStringLiteral("DownParaAndOrder(Form1)"),
      [&] {
        const std::unique_ptr<ProductionRecordService> service = records_ ? records_() : nullptr;
        // Unlike DownBin's throw, this case only logs and tells: stopChain is not called, so
        // UpgradeState keeps its value.
        if (!service) {
          // The defaults are restored and nothing follows: the operator
          // must know the parameters are still missing.
          appendErrorLog(recordServiceMissing().description(), QStringLiteral("DownParaAndOrder(Form1)"),
                         LogFile::System);
          setStatus(QStringLiteral("生产记录服务不可用，终调参数未下载"));
          tell(QStringLiteral("生产记录服务不可用，终调参数未下载,设备编号:") + production_.DeviceNumber);
          return;
        }
        downloadFinalTuning(*service);
      },
      LogFile::System);
}

void ProductionRun::cmd_DownOAPara_Click() {
  // Every error here, the missing service included, ends in one generic message with nothing
  // logged.
  runTrapped(
      [&] {
        if (production_.DeviceNumber.isEmpty()) production_.DeviceNumber = basic_.lblNUM->text().trimmed();
        const std::unique_ptr<ProductionRecordService> service = records_ ? records_() : nullptr;
        if (!service) throw recordServiceMissing();
        downloadFinalTuning(*service);
      },
      [&](int, const QString&) { tell(QStringLiteral("DownOAPara_Click有错误")); });
}

void ProductionRun::DownOrder() {
  trapErrors(
      QStringLiteral("DownOrder(Form1)"),
      [&] {
        // The order's images and versions come from the command line only;
        // a parameter text cannot redirect the production run.
        const QString binFile = production_.BinFileName, binVersion = production_.OrderBinVersion,
                      bootVersion = production_.OrderBootVersion;
        bool applied = true;
        // Final tuning is applied before the order text; empty texts are skipped. Each call gets a
        // copy, so the text stays intact even if applying rewrites the state it came from.
        for (const QString* text : {&production_.FinalTuningText, &production_.OrderText}) {
          if (text->isEmpty()) continue;
          const QString copy = *text;
          // Short-circuits: after a failure, or when applyParameterText is unset, later texts are
          // not applied and applied stays false.
          applied = applied && calls_.applyParameterText && calls_.applyParameterText(copy);
        }
        // Applying a text may have overwritten these fields; they are restored from the values
        // taken before.
        production_.BinFileName = binFile;
        production_.OrderBinVersion = binVersion;
        production_.OrderBootVersion = bootVersion;
        const QString refused = QStringLiteral("参数下载未开始");
        if (!applied) {
          stopChain(refused, QStringLiteral("终调参数无法应用到窗口，参数未下载"));
          return;
        }
        // Only ValueRefused and WriteRefused stop the chain; every other end continues to state 0.
        const DownloadScript::Outcome download =
            download_.queue(DownloadScript::Caller::OrderDownload, QStringLiteral("DownOrder(Form1)"));
        if (download.end == DownloadScript::End::ValueRefused) {
          stopChain(refused, QStringLiteral("参数未下载：") + refusedValueText(download.refused));
          return;
        }
        if (download.end == DownloadScript::End::WriteRefused) {
          stopChain(refused, QStringLiteral("参数写入被拒绝，参数未下载"));
          return;
        }
        // State 0 is set only once the download script has been queued.
        production_.UpgradeState = 0;
      },
      LogFile::System);
}

}  // namespace qlnf

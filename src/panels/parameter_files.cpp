// The mirror file's commands and the upload: what the operator's buttons of
// the frame "参数及下载" do with the window, the file and the command stack.
#include "panels/parameter_files.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "commands/download_check.h"
#include "commands/sysparam_window.h"
#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/pc_clock.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "panels/download_script.h"
#include "panels/key_field_bindings.h"
#include "panels/panel_services.h"
#include "platform/dialogs.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"
#include "records/upload_text.h"

namespace qlnf {

namespace {

const QString kMirrorFilter = QStringLiteral("镜像文件txt (*.txt)");

// A file dialog the operator closed without a name ends its command.
TrappedError dialogCancelled() { return {32755, QStringLiteral("选定了“取消”")}; }

bool askYes(Dialogs& dialogs, const QString& text, MsgIcon icon = MsgIcon::Question) {
  return dialogs.messageYesNo(applicationTitle(), text, icon) == MsgAnswer::Yes;
}

}  // namespace

ParameterFiles::ParameterFiles(const ParameterFileFrames& frames, const PanelServices& services,
                               AqStationState& aqStation, ProductionRecordFactory records, DownloadScript& download,
                               ParameterFileCalls calls)
    : f_(frames),
      s_(services),
      aqStation_(aqStation),
      records_(std::move(records)),
      download_(download),
      calls_(std::move(calls)) {}

KeyFieldPlaces ParameterFiles::keyFieldPlaces(KeySource source) const {
  return {f_, s_.device, aqStation_, s_.production, calls_, source};
}

ParameterSnapshot ParameterFiles::snapshot() const {
  ParameterSnapshot s;
  gatherKeyFields(keyFieldPlaces(), s);
  // What the device shows of itself: which lines the file has, and the
  // upload's model and versions.
  const DeviceState& d = s_.device;
  s.modelText = f_.command.txtDeviceType->currentText();
  s.deviceTypeCode = d.SysInfo.DeviceTypeCode;
  s.mainVersionText = d.SysInfo.MainVersionText;
  s.bootVersionText = d.SysInfo.BootVersionText;
  s.serialPortCount = d.SysInfo.SerialPortCount;
  s.aiMaxIndex = d.AiMaxIndex;
  s.extraAiStart = d.ExtraAiStart;
  s.extraAiCount = d.ExtraAiCount;
  s.aqMaxIndex = d.AqMaxIndex;
  return s;
}

SysParamWindow ParameterFiles::sysParamWindow() const { return sysParamWindowOf(f_); }

// ---- "保存为镜像"

bool ParameterFiles::saveChecksPass(const ParameterSnapshot& s) {
  Dialogs& dialogs = s_.dialogs;
  if (s.aqMaxIndex >= 0) {
    auto someEmpty = [&](const std::array<QString, 16>& boxes) {
      for (int n = 0; n <= std::min(s.aqMaxIndex, 7); ++n)
        if (boxes[n].isEmpty()) return true;
      return false;
    };
    if (someEmpty(s.aqCurrent) && !askYes(dialogs, QStringLiteral("“AQ零点满度”的“电流值”存在空值，是否确定保存？")))
      return false;
    if (someEmpty(s.aqVoltage) && !askYes(dialogs, QStringLiteral("“AQ零点满度”的“电压值”存在空值，是否确定保存？")))
      return false;
  }
  if (s.aiMaxIndex >= 0) {
    bool allKUncalibrated = true, pt100ZeroOpen = false, fullOpen = false;
    for (int n = 0; n < 16; ++n) {
      if (!s.inChannelSet(n)) continue;
      const QString kind = trimBlanks(s.sensor[n].text).toString();
      if (n <= 12) {
        const QStringView internal = trimBlanks(s.aiInternal[n]);
        if (kind != QStringLiteral("K") || !(internal.isEmpty() || internal == u"0")) allKUncalibrated = false;
      }
      if (kind == QStringLiteral("PT100") && trimBlanks(s.aiZero[n]) == u"0") pt100ZeroOpen = true;
      if (trimBlanks(s.aiFull[n]) == u"11056") fullOpen = true;
    }
    if (allKUncalibrated && !askYes(dialogs, QStringLiteral("内部校准值全为空，是否确定保存？"), MsgIcon::Warning))
      return false;
    if (pt100ZeroOpen &&
        !askYes(dialogs, QStringLiteral("通道零点存在未校准情况(PT100)，是否确定保存？"), MsgIcon::Warning))
      return false;
    if (fullOpen && !askYes(dialogs, QStringLiteral("通道满度存在未校准情况，是否确定保存？"), MsgIcon::Warning))
      return false;
    if (mixedKindsPresent(s)) {
      bool open = false;
      for (int n = 0; n <= std::min(s.aiMaxIndex, 15); ++n)
        open = open || s.voltageZero[n] == -1 || s.currentZero[n] == -1 || s.voltageFull[n] == -1 ||
               s.currentFull[n] == -1;
      if (open && !askYes(dialogs,
                          QStringLiteral("AI通道的零点满度未全部校准（0~5V、0~10V、0~20mA），是否确定保存？"),
                          MsgIcon::Warning))
        return false;
    }
  }
  if (s.deviceTypeCode == 0) {
    dialogs.messageOk(applicationTitle(), QStringLiteral("“设备类型”不正确，无法保存镜像！"));
    return false;
  }
  if (s.modelText.size() > 6 && s.modelText.left(7) != s.pdTag.left(7) &&
      !askYes(dialogs, QStringLiteral("“PDTag”与“设备类型”不符，是否确定保存？")))
    return false;
  return true;
}

void ParameterFiles::cmdSave_Click() {
  trapErrors(QStringLiteral("cmdSave_Click(Form1)"), [&] {
    const ParameterSnapshot s = snapshot();
    if (!saveChecksPass(s)) return;
    // Refused before the operator picks a file: a value that would not
    // read back must not leave a file that imports differently.
    const MirrorFileBytes file = mirrorFileBytes(s);
    if (file.refused()) {
      s_.dialogs.messageOk(applicationTitle(), refusedValueMessage(file.refusedKey));
      return;
    }
    const QString chosen = s_.dialogs.saveFileName(applicationTitle(), kMirrorFilter, f_.basic.lblNUM->text());
    if (chosen.isEmpty()) throw dialogCancelled();
    const QString path = mirrorFileName(chosen);
    if (QFileInfo::exists(path) && !askYes(s_.dialogs, QStringLiteral("文件已存在，是否要覆盖？"))) return;
    const AtomicWrite written = writeFileAtomically(path, file.bytes, ExistingFile::Replace, saveWriter_);
    if (written.result != AtomicWriteResult::Written) throw TrappedError(75, written.error);
    s_.setStatus(QStringLiteral("信息存盘成功"));
  });
}

// ---- "浏览镜像", "导入参数", "导入并下载"

void ParameterFiles::cmdRead_Click() {
  trapErrors(QStringLiteral("cmdRead_Click(Form1)"), [&] {
    const QString chosen = s_.dialogs.openFileName(applicationTitle(), kMirrorFilter, QString());
    if (chosen.isEmpty()) throw dialogCancelled();
    f_.param.txtISOAddr->setText(chosen);
  });
}

bool ParameterFiles::takesSomeKey(const std::vector<ParameterRecord>& records, KeySource source) const {
  return std::any_of(records.begin(), records.end(),
                     [&](const ParameterRecord& r) { return takesKey(r.key, source); });
}

bool ParameterFiles::takesSomeKey(const QString& text, KeySource source) const {
  return takesSomeKey(splitParameterText(text).records, source);
}

ParameterFiles::ImportOutcome ParameterFiles::importMirrorFile() {
  ImportOutcome outcome;
  trapErrors(QStringLiteral("ReadTxt_Click(Form1)"), [&] {
    const QString path = f_.param.txtISOAddr->text();
    if (path.trimmed().isEmpty()) {
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("镜像文件不能为空"));
      return;
    }
    const MirrorFileRead file = readMirrorFile(path);
    switch (file.refusal) {
      case MirrorFileRead::Refusal::None:
        break;
      case MirrorFileRead::Refusal::NotAFile:
        s_.dialogs.messageOk(applicationTitle(), QStringLiteral("该镜像文件不存在"));
        return;
      case MirrorFileRead::Refusal::TooLarge:
        s_.dialogs.messageOk(applicationTitle(), QStringLiteral("镜像文件过大（超过4 MB），没有导入: ") + path);
        return;
      case MirrorFileRead::Refusal::OpenFailed:
        throw TrappedError(53, file.error);
      case MirrorFileRead::Refusal::ReadFailed:
        throw TrappedError(57, file.error);
    }
    const SplitResult& split = file.split;
    if (split.end == SplitEnd::TooManyRecords) {
      appendErrorLog(TrappedError::subscript().description(), QStringLiteral("ReadTxt_Click(Form1)"));
      s_.dialogs.messageOk(applicationTitle(),
                           QStringLiteral("镜像文件的记录超过%1条，没有导入任何参数。").arg(kMaxParameterRecords));
      return;
    }
    // A text with no record this window takes (an empty file, one without
    // "|", one re-saved in another encoding) is no import: the window and
    // the MAC option stay as they were.
    if (!takesSomeKey(split.records, KeySource::MirrorFile)) {
      if (split.end == SplitEnd::EmptyKey)
        appendErrorLog(TrappedError::invalidCall().description(), QStringLiteral("ReadTxt_Click(Form1)"));
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("镜像文件中没有可导入的参数，没有导入任何参数。"));
      return;
    }
    outcome.records = static_cast<int>(split.records.size());
    bool accepted = true, applied = false;
    beginBatch();
    for (const ParameterRecord& r : split.records) {
      if (!matchParameterKey(r.key).row) ++outcome.unrecognised;
      const RecordOutcome record = applyOne(r.key, r.value, KeySource::MirrorFile);
      accepted = record != RecordOutcome::Rejected && accepted;
      applied = applied || record == RecordOutcome::Applied;
    }
    endBatch();
    // Only a file of which something was taken is an import: a later MAC
    // write then sends the file's address instead of building one, and the
    // AQ station shows the file's verification results.
    if (applied) {
      f_.ethernet.ophandornot[0]->setChecked(true);
      f_.ethernet.ophandornot[1]->setChecked(false);
      aqStation_.MirrorLoaded = -1;
    }
    if (split.end == SplitEnd::EmptyKey) throw TrappedError::invalidCall();
    outcome.complete = accepted;
  });
  return outcome;
}

QString ParameterFiles::unrecognisedText(const ImportOutcome& outcome) {
  return QStringLiteral("镜像文件的%1条参数中有%2条无法识别，已忽略").arg(outcome.records).arg(outcome.unrecognised);
}

void ParameterFiles::ReadTxt_Click() {
  const ImportOutcome outcome = importMirrorFile();
  // Mostly other lines than this program writes (another encoding, damage):
  // the operator learns how little of it was taken.
  if (outcome.mostUnrecognised()) s_.dialogs.messageOk(applicationTitle(), unrecognisedText(outcome) + QStringLiteral("。"));
}

void ParameterFiles::ReadTxtAndDown_Click() {
  const QString procedure = QStringLiteral("ReadTxtAndDown_Click(Form1)");
  trapErrors(procedure, [&] {
    const QString notDownloaded = QStringLiteral("镜像文件未能导入并写入，没有下载任何参数。");
    // Only a file that was taken whole goes to the device, and only when
    // every value the download sends converts: a half-imported window must
    // not be written, nor part of one, and the AQ panel must not wait for a
    // reply that never comes.
    const ImportOutcome imported = importMirrorFile();
    if (!imported.complete) {
      s_.dialogs.messageOk(applicationTitle(), notDownloaded);
      return;
    }
    if (imported.mostUnrecognised() &&
        !askYes(s_.dialogs, unrecognisedText(imported) + QStringLiteral("，是否仍要下载？")))
      return;
    const DownloadScript::Outcome download = download_.queue(DownloadScript::Caller::MirrorImport, procedure);
    if (download.end == DownloadScript::End::ValueRefused) {
      s_.dialogs.messageOk(applicationTitle(), notDownloaded + QStringLiteral("\n") + refusedValueText(download.refused));
      return;
    }
    if (download.end == DownloadScript::End::WriteRefused) {
      s_.dialogs.messageOk(applicationTitle(), notDownloaded);
      return;
    }
    // The first AQ-type reply of the download clears it instead of
    // refreshing the AQ panel.
    s_.device.SuppressAqDqChange = -1;
  });
}

// ---- "上传参数"

void ParameterFiles::Cmd_TransPara_Click() {
  ProductionState& production = s_.production;
  const bool done = trapErrors(QStringLiteral("Cmd_TransPara_Click(Form1)"), [&] {
    TransInfo(production, snapshot(), pcNow());
    const std::unique_ptr<ProductionRecordService> service = records_ ? records_() : nullptr;
    if (!service) throw TrappedError(429, QStringLiteral("ActiveX 部件不能创建对象"));
    int16_t result = 0;
    if (strictNumber(production.DepartmentNumber) != 10) {
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("上传参数权限不够"));
    } else {
      result = toInt16(service->SaveParameters(production.UploadParameterText));
    }
    production.UploadParameterText.clear();
    const char16_t* message = result == 1   ? u"上传成功"
                              : result == 2 ? u"参数之前已经上传！"
                              : result == 0 ? u"参数上传失败！"
                                            : u"参数上传其它异常！";
    s_.dialogs.messageOk(applicationTitle(), QString::fromUtf16(message));
  });
  if (done) return;
  production.UploadParameterText.clear();
  s_.dialogs.messageOk(applicationTitle(), QStringLiteral("上传参数异常"));
}

}  // namespace qlnf

#pragma once
// The main window's side of the parameter texts: the mirror file's save,
// browse, import and import-and-download, the key application that every
// parameter text (mirror file, order text, final-tuning text) goes through,
// and the upload to the production-record service. It works on the
// window's controls and the shared state; what it sends reaches the device
// through the download script (panels/download_script.h).
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/production_records.h"
#include "records/mirror_line.h"
#include "records/parameter_key_table.h"
#include "records/parameter_snapshot.h"

namespace qlnf {

struct AiFrame;
struct AqAdjustFrame;
struct AqFrame;
struct AqStationState;
struct BasicFrame;
struct CommandFrame;
class DownloadScript;
struct EthernetFrame;
struct KeyFieldPlaces;
struct PanelServices;
struct ParamFrame;
struct PortFrames;
struct ProductionFrame;
struct SysParamWindow;

// The frames whose fields a parameter text fills and the mirror file saves,
// with the model box and the mirror file's path box.
struct ParameterFileFrames {
  CommandFrame& command;
  BasicFrame& basic;
  ProductionFrame& production;
  EthernetFrame& ethernet;
  PortFrames& ports;
  AiFrame& ai;
  AqFrame& aq;
  AqAdjustFrame& aqAdjust;
  ParamFrame& param;
};

// Where a parameter text came from. The order's keys (staff, department,
// firmware names and versions, the device number) steer the production run
// and the upload gate, so only the operator's command line may set them.
enum class KeySource { CommandLine, MirrorFile, FinalTuning };

// The change handlers of the lists a key sets. Changing a selection runs
// them through the list's signal; a key that selects the entry already shown
// runs them through these, as the operator's click would. An empty call is
// skipped.
struct ParameterFileCalls {
  std::function<void(int16_t port)> Combo9_Click;
  std::function<void()> ComboADFilter_Click;
  std::function<void(int16_t channel)> ChnlSensor_Click;
};

class ParameterFiles {
 public:
  // "导入并下载" queues its download through `download`.
  ParameterFiles(const ParameterFileFrames& frames, const PanelServices& services, AqStationState& aqStation,
                 ProductionRecordFactory records, DownloadScript& download, ParameterFileCalls calls);

  // ---- the frame "参数及下载"
  void cmdSave_Click();         // "保存为镜像"
  void cmdRead_Click();         // "浏览镜像"
  void ReadTxt_Click();         // "导入参数"
  void ReadTxtAndDown_Click();  // "导入并下载"
  void Cmd_TransPara_Click();   // "上传参数"

  // ---- parameter texts
  // One record; false when its value took the error path (the operator has
  // been told and the error log has its line).
  bool ApplyParameter(const QString& key, const QString& value, KeySource source);
  // A whole text through the record splitter; false when it stopped early
  // or a record took the error path.
  bool applyText(const QString& text, KeySource source);
  // Whether some record of `text` sets something on this device: a text
  // with none (empty, no "|", another encoding) is no parameter set.
  bool takesSomeKey(const QString& text, KeySource source) const;

  // The window and the shared state as the writers read them.
  ParameterSnapshot snapshot() const;
  // The window's values the parameter write sends, read from the same
  // controls through the key fields' bindings.
  SysParamWindow sysParamWindow() const;

  // How the save puts its bytes into the temporary file (tests make it fail).
  void setSaveWriter(WriteTemporary write) { saveWriter_ = std::move(write); }

 private:
  enum class RecordOutcome { Applied, Ignored, Rejected };

  struct ImportOutcome {
    bool complete = false;  // every record taken: the file may go to the device
    int records = 0;        // records of the file
    int unrecognised = 0;   // records of a key no row knows
    bool mostUnrecognised() const { return 2 * unrecognised > records; }
  };
  // The import; not complete when nothing or not everything was applied.
  ImportOutcome importMirrorFile();
  bool takesSomeKey(const std::vector<ParameterRecord>& records, KeySource source) const;
  // "镜像文件的N条参数中有M条无法识别，已忽略".
  static QString unrecognisedText(const ImportOutcome& outcome);
  // The save's questions 1 to 8; false when the save must end.
  bool saveChecksPass(const ParameterSnapshot& s);
  // Where the key fields live, for a text from `source`.
  KeyFieldPlaces keyFieldPlaces(KeySource source = KeySource::MirrorFile) const;
  // Whether a record of `key` from `source` sets anything on this device.
  bool takesKey(const QString& key, KeySource source) const;
  bool takesKey(const KeyMatch& match, KeySource source) const;
  // Throws for a value that cannot be taken.
  RecordOutcome applyRecord(const QString& key, const QString& value, KeySource source);
  // The fields a read filled, in its order, on the controls and the shared
  // state, with the change handling each control's own click would run.
  // Throws for a list value its list does not hold or a date the picker
  // does not take; the fields put before that stay.
  void putOnControls(const ParameterRead& read, KeySource source);
  // A record with the error path: a box (only the first of a text's), a log line.
  RecordOutcome applyOne(const QString& key, const QString& value, KeySource source);
  // Between the two, only the first rejected record gets its own box; the
  // end counts the others in one.
  void beginBatch();
  void endBatch();

  ParameterFileFrames f_;
  const PanelServices& s_;
  AqStationState& aqStation_;
  ProductionRecordFactory records_;
  DownloadScript& download_;
  ParameterFileCalls calls_;
  WriteTemporary saveWriter_;
  struct Batch {
    bool active = false;
    bool boxShown = false;
    int unshown = 0;  // rejections only logged
    std::vector<QString> lines;  // the log lines of the first rejections
    int unlogged = 0;            // rejections beyond those
  } batch_;
};

}  // namespace qlnf

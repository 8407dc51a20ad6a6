#pragma once
// The parameter download of "导入并下载" and of the production run's order
// download: the whole check before anything is queued, then the parameter
// write script in place of the stack and the panels' channel writes above
// it. Both callers queue it here; each keeps its own boxes and states.
//
// What reaches the device, in the order it runs (serial numbers; the stack
// is last in, first out, so each group below is pushed before the one above
// it):
//
//   "导入并下载"       10 34 34 38 39 61 5 | 36 5 51 (90) 38 39 17 15 4 6 7 8 13
//   the order download 61 10 34 34 38 39 5 | 36 5 51 (90) 38 39 17 15 4 6 7 8 13
//
// Right of the bar is the parameter write script (ParameterPanel's
// cmdSetPara_Vk): the MAC address (36), the sensor types (5), the AI alarm
// limits (51), the mixed AI zero/full points where a channel has them (90),
// the AQ types and their read-back (38 39), the identity (17, read back by
// 15), the system parameters (4), the AI zero and full points (6 7), then the
// AD read (8) and the poll (13) that the stack ends on. Left of it are the
// channel writes the download adds: the AQ engineering calibration (10),
// the AQ zero and full-scale values (34 34, the zero pass first), the AQ
// types and their read-back (38 39), the internal AI calibration (61) and
// the sensor types (5).
//
// The sensor types (5) and the AQ types with their read-back (38 39) go
// twice: the write script queues them as the operator's parameter write
// does, and the channel writes of the download queue them again with the
// calibrations, as the panels' own buttons do. Both send the window's same
// values. Over the network the same script carries the network numbers
// (the AQ pair is 18 18, the AQ types 29 28, the internal calibration 180,
// the MAC address 26; the write script's own part differs, see
// cmdSetPara_Vk).
//
// The two callers differ where they always have: the order download queues
// its channel writes whatever the device has and puts the internal AI
// calibration on top; the import queues the AI ones only with AI channels
// and the AQ ones only with AQ channels, the internal calibration below the
// AQ writes.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "commands/download_check.h"

namespace qlnf {

class AqOutputPanel;
class AqTypePanel;
class DeviceTestPanel;
class MacGatewayPanel;
class ParameterPanel;
class SensorPanel;
struct PanelServices;

// The steps a download is made of, each as its panel does it: the whole
// check and the handlers whose writes the script queues. PanelDownloadSteps
// runs the main window's panels; a test may note the steps instead.
class DownloadSteps {
 public:
  virtual ~DownloadSteps() = default;

  // The first value of the download that a write would refuse (logging
  // under `procedure` a value the window cannot give); none when every one
  // converts.
  virtual std::optional<RefusedDownloadValue> refusedValue(const QString& procedure) = 0;
  // The parameter write script in place of the stack; false when it was
  // refused and nothing was queued.
  virtual bool cmdSetPara_Vk() = 0;
  virtual void Command3_Click() = 0;        // the sensor types (5)
  virtual void Cmd_LeiCheck_Click() = 0;    // the internal AI calibration (61)
  virtual void bt_WriteAQType_Click() = 0;  // the AQ types and their read-back (38 39)
  virtual void bt_AQAdjust_Click() = 0;     // the AQ engineering calibration (10)
};

// The main window's panels as the download's steps.
struct DownloadPanels {
  ParameterPanel& parameter;
  SensorPanel& sensor;
  DeviceTestPanel& deviceTest;
  AqTypePanel& aqType;
  AqOutputPanel& aqOutput;
  MacGatewayPanel& macGateway;
};

class PanelDownloadSteps final : public DownloadSteps {
 public:
  // `refusedByBuilders`: the values the rows' builders take, converted as
  // they will convert them (commands/download_check.h).
  using BuilderCheck = std::function<std::optional<RefusedDownloadValue>(const QString& procedure)>;
  PanelDownloadSteps(DownloadPanels panels, BuilderCheck refusedByBuilders)
      : p_(panels), refusedByBuilders_(std::move(refusedByBuilders)) {}

  // The builders' values, then the boxes the MAC and the AQ calibration
  // writes check when their buttons are clicked.
  std::optional<RefusedDownloadValue> refusedValue(const QString& procedure) override;
  bool cmdSetPara_Vk() override;
  void Command3_Click() override;
  void Cmd_LeiCheck_Click() override;
  void bt_WriteAQType_Click() override;
  void bt_AQAdjust_Click() override;

 private:
  DownloadPanels p_;
  BuilderCheck refusedByBuilders_;
};

class DownloadScript {
 public:
  enum class Caller {
    MirrorImport,   // "导入并下载"
    OrderDownload,  // the production run's parameter download
  };

  // How a download ended. Refused: nothing was queued.
  enum class End { Queued, ValueRefused, WriteRefused };
  struct Outcome {
    End end = End::Queued;
    RefusedDownloadValue refused;  // ValueRefused: the value a write would refuse
  };

  DownloadScript(const PanelServices& services, std::unique_ptr<DownloadSteps> steps);
  ~DownloadScript();
  DownloadScript(const DownloadScript&) = delete;
  DownloadScript& operator=(const DownloadScript&) = delete;

  // Checks the whole download, then queues it for `caller`; a push the full
  // stack refuses is logged under `procedure`.
  Outcome queue(Caller caller, const QString& procedure);

 private:
  void queueImportWrites(const QString& procedure);
  void queueOrderWrites(const QString& procedure);
  // The AQ zero/full pair, the zero pass on top, each with its step; false
  // when the stack refused one.
  bool pushAqZeroFullPair(const QString& procedure);

  const PanelServices& s_;
  std::unique_ptr<DownloadSteps> steps_;
};

}  // namespace qlnf

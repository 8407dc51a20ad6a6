#pragma once
// The parameter page: "取参数" queues the reads of the device's whole
// parameter set; "置参数" (button, F7, the channel-enable buttons) checks the
// window's fields, rebuilds the serial number and device ID, takes the
// window into SysInfo, supersedes the requests still on the line and
// replaces the stack with the write script and its read-backs. cmdSetPara_Vk
// is the same write without the operator checks for the import of a mirror
// file and the order download, which write more.
// Neither talks to the device: the sequencer runs what they queue.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace qlnf {

struct BasicFrame;
struct ProductionFrame;
struct EthernetFrame;
struct PortFrames;
struct AiFrame;
struct AqAdjustFrame;
struct PanelServices;

// The writes of the other panels that the parameter write queues above its
// own script, each as its panel's button queues it.
struct ParameterWriteParts {
  std::function<void()> writeAqTypes;      // "写类型": the AQ types and their read-back
  std::function<void()> writeSensorTypes;  // "设置": the AI sensor types
  std::function<void()> writeGateway;      // "下载网关信息"
  std::function<void()> writeMac;          // "修改MAC"
};

class ParameterPanel {
 public:
  // `changeParameter` gathers the window into SysInfo (false: refused, the
  // operator told why); `parts` queue the AQ-type, sensor-type and network
  // writes that go with the parameters.
  ParameterPanel(BasicFrame& basic, ProductionFrame& production, EthernetFrame& ethernet, PortFrames& ports,
                 AiFrame& ai, AqAdjustFrame& aqAdjust, const PanelServices& services,
                 std::function<bool()> changeParameter, ParameterWriteParts parts)
      : basic_(basic),
        production_(production),
        ethernet_(ethernet),
        ports_(ports),
        ai_(ai),
        aqAdjust_(aqAdjust),
        s_(services),
        changeParameter_(std::move(changeParameter)),
        parts_(std::move(parts)) {}

  void cmdGetSys_Click();
  void cmdSetPara_Click();
  // False when the write was refused (or failed) and nothing was queued: the
  // callers then queue nothing of their own either.
  bool cmdSetPara_Vk();
  // Every required parameter field holds some text.
  bool CheckParam();
  // The first required field that is empty, in the order CheckParam tests
  // them: the control, the caption of its frame and its own caption.
  struct RequiredField {
    QWidget* control = nullptr;
    QString frame, label;
  };
  std::optional<RequiredField> firstEmptyField();
  // Index 0..2: the baud list of serial port Index + 1 changed.
  void Combo9_Click(int16_t Index);
  void ComboADFilter_Click();
  void RestoreParamAndGetSys();
  void SaveSysParam();

 private:
  // A series the operator typed begins with a number; false after telling
  // the operator.
  bool seriesWritable();
  // Serial number (when the device's type is known) and device ID from the
  // production date, the model and the series box.
  void rebuildSerialNumberAndDeviceId();
  // Checks and takes the AI sensor types and engineering values and the AQ
  // engineering values; false after telling the operator which is wrong.
  bool takeChannelValues();
  // The alarm-limit boxes the writes send hold numbers that fit the
  // device's field; false after telling the operator which does not.
  bool alarmLimitsWritable();

  BasicFrame& basic_;
  ProductionFrame& production_;
  EthernetFrame& ethernet_;
  PortFrames& ports_;
  AiFrame& ai_;
  AqAdjustFrame& aqAdjust_;
  const PanelServices& s_;
  std::function<bool()> changeParameter_;
  ParameterWriteParts parts_;
};

}  // namespace qlnf

#pragma once
// The composition root of the program's windows: it builds the main window
// with its controls, the device link, the operator panels and the registry
// of the windows that the page and station buttons open, and wires them
// together. Each part gets the controls and services it uses, never the
// whole window; the panels reach each other and the window only through
// what is handed to them here.
#include <QByteArray>
#include <memory>

#include "common/transport_choice.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "panels/panel_services.h"
#include "platform/production_record_factory.h"

namespace qlnf {

class AqOutputPanel;
class AqTypePanel;
class ClockPanel;
class DeviceLink;
class DeviceTestPanel;
class DownloadScript;
class Form1;
class IoTestPanel;
class MacGatewayPanel;
class PageButtons;
class ParameterFiles;
class ParameterPanel;
class ProductionRun;
class RestorePanel;
class SensorPanel;
class ZeroFullPanel;
class Platform;
struct AqStationState;
struct DeviceState;
struct ProductionState;

class MainWindow {
 public:
  // Builds and wires everything, then loads the main window (its start-up
  // runs inside). `commandLine`: the program's command line as raw bytes;
  // `records` makes the production-record service for each call that needs
  // one.
  MainWindow(Platform& platform, DeviceState& device, ProductionState& production, AqStationState& aqStation,
             const QByteArray& commandLine = {}, ProductionRecordFactory records = {});
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  Form1& form() { return *form_; }
  // Shows the main window at its designed size, or smaller where the
  // screen's work area is (a laptop's screen): its controls scale with it.
  void showFitted();
  DeviceLink& link() { return *link_; }
  const TransportChoice& transport() const { return transport_; }
  WindowRegistry& windows() { return windows_; }

  ParameterPanel& parameterPanel() { return *parameter_; }
  RestorePanel& restorePanel() { return *restore_; }
  SensorPanel& sensorPanel() { return *sensor_; }
  MacGatewayPanel& macGatewayPanel() { return *macGateway_; }
  AqTypePanel& aqTypePanel() { return *aqType_; }
  AqOutputPanel& aqOutputPanel() { return *aqOutput_; }
  PageButtons& pageButtons() { return *pageButtons_; }
  DeviceTestPanel& deviceTestPanel() { return *deviceTest_; }
  IoTestPanel& ioTestPanel() { return *ioTest_; }
  ParameterFiles& parameterFiles() { return *parameterFiles_; }
  // The frame "升级" and the production run; the parameter text's
  // application is handed to it here (calls().applyParameterText).
  ProductionRun& productionRun() { return *productionRun_; }

 private:
  // The panels' controls connected to their handlers, and the panel
  // procedures the window's keys and its start-up call.
  void connectPanels();

  // What the option handlers write and the link reads.
  TransportChoice transport_;
  WindowRegistry windows_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<DeviceLink> link_;
  PanelServices services_;
  std::unique_ptr<ZeroFullPanel> zeroFull_;
  std::unique_ptr<AqTypePanel> aqType_;
  std::unique_ptr<MacGatewayPanel> macGateway_;
  std::unique_ptr<SensorPanel> sensor_;
  std::unique_ptr<ParameterPanel> parameter_;
  std::unique_ptr<RestorePanel> restore_;
  std::unique_ptr<ClockPanel> clock_;
  // What the pages and the AQ station are built with.
  WindowContext windowContext_;
  std::unique_ptr<AqOutputPanel> aqOutput_;
  std::unique_ptr<PageButtons> pageButtons_;
  std::unique_ptr<DeviceTestPanel> deviceTest_;
  std::unique_ptr<IoTestPanel> ioTest_;
  // "导入并下载" and the production run queue their download through it.
  std::unique_ptr<DownloadScript> download_;
  std::unique_ptr<ParameterFiles> parameterFiles_;
  std::unique_ptr<ProductionRun> productionRun_;
};

}  // namespace qlnf

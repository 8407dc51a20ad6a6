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
#include "panels/aq_output_panel.h"
#include "panels/aq_type_panel.h"
#include "panels/clock_panel.h"
#include "panels/device_test_panel.h"
#include "panels/io_test_panel.h"
#include "panels/mac_gateway_panel.h"
#include "panels/page_buttons.h"
#include "panels/panel_services.h"
#include "panels/parameter_panel.h"
#include "panels/restore_panel.h"
#include "panels/sensor_panel.h"
#include "panels/zero_full_panel.h"
#include "platform/production_records.h"
#include "panels/parameter_files.h"
#include "panels/production_run.h"

namespace qlnf {

class DeviceLink;
class Form1;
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
  DeviceLink& link() { return *link_; }
  const TransportChoice& transport() const { return transport_; }
  WindowRegistry& windows() { return windows_; }

  ZeroFullPanel& zeroFullPanel() { return zeroFull_; }
  ParameterPanel& parameterPanel() { return parameter_; }
  RestorePanel& restorePanel() { return restore_; }
  ClockPanel& clockPanel() { return clock_; }
  SensorPanel& sensorPanel() { return sensor_; }
  MacGatewayPanel& macGatewayPanel() { return macGateway_; }
  AqTypePanel& aqTypePanel() { return aqType_; }
  AqOutputPanel& aqOutputPanel() { return aqOutput_; }
  PageButtons& pageButtons() { return pageButtons_; }
  DeviceTestPanel& deviceTestPanel() { return deviceTest_; }
  IoTestPanel& ioTestPanel() { return ioTest_; }
  ParameterFiles& parameterFiles() { return parameterFiles_; }
  // The frame "升级" and the production run; the parameter text's
  // application is handed to it here (calls().applyParameterText).
  ProductionRun& productionRun() { return productionRun_; }

 private:
  // The panels' controls connected to their handlers, and the panel
  // procedures the window's keys and its start-up call.
  void connectPanels();

  TransportChoice transport_;
  WindowRegistry windows_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<DeviceLink> link_;
  PanelServices services_;
  ZeroFullPanel zeroFull_;
  AqTypePanel aqType_;
  MacGatewayPanel macGateway_;
  SensorPanel sensor_;
  ParameterPanel parameter_;
  RestorePanel restore_;
  ClockPanel clock_;
  // What the pages and the AQ station are built with.
  WindowContext windowContext_;
  AqOutputPanel aqOutput_;
  PageButtons pageButtons_;
  DeviceTestPanel deviceTest_;
  IoTestPanel ioTest_;
  ParameterFiles parameterFiles_;
  ProductionRun productionRun_;
};

}  // namespace qlnf

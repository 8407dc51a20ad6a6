#pragma once
// The frame "升级" and the production run on the fake platform: the main
// window's controls and link, a production run of the test's own with a
// fake record service, a firmware folder the test fills and parameter calls
// that note what they were asked.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/device_configuration.h"
#include "common/device_system_info.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/link_control.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "panels/panel_services.h"
#include "panels/production_run.h"
#include "records/upgrade_image.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_production_records.h"

namespace qlnf::test {

class ProductionRunTest : public SerialWindowTest {
 public:
  void SetUp() override {
    SerialWindowTest::SetUp();
    ASSERT_TRUE(firmware.isValid());
    ParameterDownloadCalls calls;
    calls.applyParameterText = [this](const QString& text) {
      done << QStringLiteral("apply ") + text;
      // A text that names the image is what a final-tuning text must not
      // be able to do to the order.
      if (text.contains(QStringLiteral("Bin文件名称"))) production.BinFileName = QStringLiteral("other.bin");
      return applyAccepts;
    };
    calls.cmdSetPara_Vk = [this] {
      done << QStringLiteral("cmdSetPara_Vk");
      return setParaAccepts;
    };
    calls.Command3_Click = [this] { done << QStringLiteral("Command3_Click"); };
    calls.bt_WriteAQType_Click = [this] { done << QStringLiteral("bt_WriteAQType_Click"); };
    calls.bt_AQAdjust_Click = [this] { done << QStringLiteral("bt_AQAdjust_Click"); };
    calls.Cmd_LeiCheck_Click = [this] { done << QStringLiteral("Cmd_LeiCheck_Click"); };
    calls.takesSomeKey = [this](const QString&) { return textTakesSomeKey; };
    calls.refusedDownloadValue = [this](const QString&) { return refusedValue; };
    services = std::make_unique<PanelServices>(PanelServices{
        linkControl(), DeviceAreas(device), production, platform.fakeDialogs(), form->transport(),
        [this](const QString& text) { form->setStatus(text); }});
    run = std::make_unique<ProductionRun>(*form, *form, *services, operations(), records.factory(), firmware.path(),
                                          calls);
    // A device whose system information has been read.
    deviceConfig.ModelName = QStringLiteral("QL-16AI");
    deviceInfo.MainVersionText = QStringLiteral("2589");
    deviceInfo.BootVersionText = QStringLiteral("2.1");
    production.BinFileName = QStringLiteral("main.bin");
    production.DeviceNumber = QStringLiteral("N100");
    operations().setCommandAt(0, 8);
  }

  // Writes `bytes` into the firmware folder (or `folder`) under `name`.
  QString writeFile(const QString& name, const QByteArray& bytes, const QString& folder = {}) {
    const QString path = QDir(folder.isEmpty() ? firmware.path() : folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString firmwarePath(const QString& name) const { return QDir(firmware.path()).filePath(name); }

  QStringList boxes() { return platform.fakeDialogs().texts(); }
  QList<int16_t> stack() {
    QList<int16_t> slots;
    for (int i = 0; i <= pagePort().commandStackTop(); ++i) slots << pagePort().commandAt(i);
    return slots;
  }

  QTemporaryDir firmware;
  FakeProductionRecords records;
  std::unique_ptr<PanelServices> services;
  std::unique_ptr<ProductionRun> run;
  bool setParaAccepts = true;
  bool applyAccepts = true;
  bool textTakesSomeKey = true;                     // what the final-tuning text is found to hold
  std::optional<RefusedDownloadValue> refusedValue;  // what a write of the download would refuse
  QStringList done;  // the parameter calls, in order
};

}  // namespace qlnf::test

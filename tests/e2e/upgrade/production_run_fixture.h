#pragma once
// The frame "升级" and the production run on the fake platform: the main
// window's controls and link, a production run of the test's own with a
// fake record service, a firmware folder the test fills, and parameter calls
// and download steps that note what they were asked.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/device_state.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/link_control.h"
#include "link/link_host.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "panels/download_script.h"
#include "panels/panel_services.h"
#include "panels/production_run.h"
#include "records/upgrade_image.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_production_records.h"

namespace qlnf::test {

class ProductionRunTest : public SerialWindowTest {
 public:
  // The download's steps noted in `done`; the write script is refused when
  // the test says so, and the check finds what the test puts there.
  class NotedSteps final : public DownloadSteps {
   public:
    explicit NotedSteps(ProductionRunTest& test) : t_(test) {}
    std::optional<RefusedDownloadValue> refusedValue(const QString&) override { return t_.refusedValue; }
    bool cmdSetPara_Vk() override {
      t_.done << QStringLiteral("cmdSetPara_Vk");
      return t_.setParaAccepts;
    }
    void Command3_Click() override { t_.done << QStringLiteral("Command3_Click"); }
    void Cmd_LeiCheck_Click() override { t_.done << QStringLiteral("Cmd_LeiCheck_Click"); }
    void bt_WriteAQType_Click() override { t_.done << QStringLiteral("bt_WriteAQType_Click"); }
    void bt_AQAdjust_Click() override { t_.done << QStringLiteral("bt_AQAdjust_Click"); }

   private:
    ProductionRunTest& t_;
  };

  void SetUp() override {
    SerialWindowTest::SetUp();
    ASSERT_TRUE(firmware.isValid());
    FinalTuningCalls calls;
    calls.applyParameterText = [this](const QString& text) {
      done << QStringLiteral("apply ") + text;
      // A text that names the image is what a final-tuning text must not
      // be able to do to the order.
      if (text.contains(QStringLiteral("Bin文件名称"))) production.BinFileName = QStringLiteral("other.bin");
      return applyAccepts;
    };
    calls.takesSomeKey = [this](const QString&) { return textTakesSomeKey; };
    services = std::make_unique<PanelServices>(PanelServices{
        linkControl(), device, production, platform.fakeDialogs(), form->transport(),
        [this](const QString& text) { form->setStatus(text); }});
    download = std::make_unique<DownloadScript>(*services, std::make_unique<NotedSteps>(*this));
    run = std::make_unique<ProductionRun>(*form, *form, *services, form->linkHost().progress, *download,
                                          records.factory(), firmware.path(), calls);
    // A device whose system information has been read.
    device.ModelName = QStringLiteral("QL-16AI");
    device.SysInfo.MainVersionText = QStringLiteral("2589");
    device.SysInfo.BootVersionText = QStringLiteral("2.1");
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
  std::unique_ptr<DownloadScript> download;
  std::unique_ptr<ProductionRun> run;
  bool setParaAccepts = true;
  bool applyAccepts = true;
  bool textTakesSomeKey = true;                     // what the final-tuning text is found to hold
  std::optional<RefusedDownloadValue> refusedValue;  // what a write of the download would refuse
  QStringList done;  // the parameter calls, in order
};

}  // namespace qlnf::test

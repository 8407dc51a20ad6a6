// The production run as the order text on the real command line starts it,
// against the simulated device: the order names the device and its
// versions; the main program is downloaded, the defaults restored, and the
// final-tuning text of the order's device number is written, its series
// number included, in place of the new device's own.
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/codec.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/upgrade/upgrade_sim_fixture.h"
#include "link/page_port.h"
#include "records/upgrade_image.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/link_parts.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

QByteArray orderRecords(std::initializer_list<std::pair<const char*, const char*>> records) {
  QByteArray line;
  for (const auto& [key, value] : records)
    line += toAnsi(QString::fromUtf8(key)) + '\x80' + toAnsi(QString::fromUtf8(value)) + '|';
  return line;
}

class OrderChainSimTest : public UpgradeSimTest {
 public:
  // The window again, started as the production line starts the program.
  void restartWith(const QByteArray& commandLine) {
    form.reset();
    const FakePlatform::Mark before = platform.mark();
    form.build(platform, *this, commandLine);
    parts = platform.linkPartsAfter(before);
    QObject::connect(form->Text2, &QLineEdit::textChanged, form->Text2,
                     [this](const QString& text) { statuses << text; });
  }
};

TEST_F(OrderChainSimTest, AnOrderOnTheCommandLineWritesTheFinalTuningSeriesIntoTheNewDevice) {
  QByteArray main(700, '\0');
  for (qsizetype i = 0; i < main.size(); ++i) main[i] = static_cast<char>((i * 7 + 5) & 0xFF);
  writeFile(QDir(records.path()).filePath(QStringLiteral("bins/main.bin")), main);
  writeFile(QDir(records.path()).filePath(QStringLiteral("bins/main.bin.sha256")), sha256Hex(main).toLatin1());
  writeFile(QDir(records.path()).filePath(QStringLiteral("params/144202405206789.txt")),
            toAnsi(QString::fromUtf8("设备序列号€144202405206789|\r\n模块地址€77|\r\n")));
  sim.withModel([](sim::DeviceModel& m) {
    m.sysInfo.firmwareVersion = 0x2589;
    m.sysInfo.bootVersion = 0x21;
    m.sysInfo.serialNumber = 2345;
  });

  // The boot loader matches; the main program does not.
  restartWith(orderRecords({{"员工编号", "A7"},
                            {"部门编号", "10"},
                            {"Bin文件名称", "main.bin"},
                            {"Bin版本号", "V2600"},
                            {"Boot版本号", "2.1"},
                            {"设备序列号", "144202405206789"}}));
  EXPECT_EQ(production.DeviceNumber, QStringLiteral("144202405206789"));
  EXPECT_TRUE(form->lblNUM->text().isEmpty());
  ASSERT_TRUE(form->Time2Start->isRunning());
  static_cast<FakeTimer&>(*form->Time2Start).fire();
  ASSERT_TRUE(
      stepUntil([&] { return !device.SysInfo.MainVersionText.isEmpty() && pagePort().commandStackTop() == 0; }));
  ASSERT_EQ(device.SysInfo.MainVersionText, QStringLiteral("2589"));

  form->cmd_DownOrderInfo->click();
  auto written = [&] {
    return sim.withModel([](sim::DeviceModel& m) {
      return m.sysInfo.moduleAddress == 77 && m.sysInfo.serialNumber == 6789;
    });
  };
  EXPECT_TRUE(stepUntil(written, 300)) << qPrintable(statuses.join(u'|'));
  EXPECT_EQ(production.UpgradeState, 0);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.serialNumber; }), 6789);
}

}  // namespace

// The final-tuning text of the device holds nothing the window takes (an
// empty file, one re-saved in UTF-8): "下载终调参数" stops before anything is
// written, says so and logs it; the device keeps its parameters.
TEST_F(OrderChainSimTest, AFinalTuningTextWithNothingUsableStopsTheDownloadAndWritesNothing) {
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.serialNumber = 2345; });
  restartWith(orderRecords({{"设备序列号", "144202405206789"}}));
  static_cast<FakeTimer&>(*form->Time2Start).fire();
  ASSERT_TRUE(
      stepUntil([&] { return !device.SysInfo.MainVersionText.isEmpty() && pagePort().commandStackTop() == 0; }));
  const QString params = QDir(records.path()).filePath(QStringLiteral("params/144202405206789.txt"));
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"utf-8", QString::fromUtf8("模块地址€77|\r\n序列号€6789|\r\n").toUtf8()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(params, c.bytes);
    removeLogs();
    statuses.clear();
    production.UpgradeState = 0;
    // The window holds another module address than the device's: a
    // download that went out all the same would write it.
    form->txtModuleAddr->setText(QStringLiteral("9"));
    const size_t before = sim.requestCount();
    form->cmd_DownOAPara->click();
    // Ticks enough for a download to reach its write 4 (a handful).
    stepUntil(
        [&] {
          const auto sent = sim.requests();
          return std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(),
                             [](const sim::LoggedRequest& r) { return r.code == 4; });
        },
        100);
    EXPECT_EQ(production.UpgradeState, 255);
    EXPECT_TRUE(statuses.contains(QString::fromUtf8("参数下载未开始"))) << qPrintable(statuses.join(u'|'));
    EXPECT_EQ(logCount(QString::fromUtf8("设备144202405206789的终调参数文本中没有可用的参数记录"), kSystemLog), 1);
    const auto log = sim.requests();
    for (size_t i = before; i < log.size(); ++i) EXPECT_NE(log[i].code, 4) << "a parameter write went out";
    EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }), 1);
  }
}

}  // namespace qlnf::test

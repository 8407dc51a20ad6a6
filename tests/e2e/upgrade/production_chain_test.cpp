// The production run on the fake platform: which download the versions
// start, the parameter download's order, and every refusal, which leaves
// the device untouched and says why.
#include <QLineEdit>

#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/upgrade/production_run_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"

namespace qlnf::test {

namespace {

const QString kNotRead = QStringLiteral("尚未读到设备的系统信息（型号和版本），请等通信读到后再下载订单参数");
const QString kNeedsSerial =
    QStringLiteral("设备需要升级程序，升级只能通过串行通信进行，请改用串行通信后再下载订单参数");
const QString kNoFinalTuning = QStringLiteral("该设备终调参数未找到,请与研发联系或手动下载终调参数,设备编号:");

}  // namespace

TEST_F(ProductionRunTest, VersionsDecideWhatTheOrderDownloadStarts) {
  enum Next { Parameters, MainProgram, IapLoader };
  struct Case {
    const char* orderMain;
    const char* deviceMain;
    const char* orderBoot;
    const char* deviceBoot;
    Next next;
  };
  const Case cases[] = {
      {"2589", "2589", "", "2.1", Parameters},
      {"V2589", "2589", "", "2.1", Parameters},
      {"v2589", "2589", "", "2.1", Parameters},
      {"25ab", "25AB", "", "2.1", MainProgram},
      {"", "1234", "2.2", "2.1", Parameters},
      {"2600", "2589", "2.1", "2.1", MainProgram},
      {"2600", "2589", "", "1.10", MainProgram},
      {"2600", "2589", "2.2", "2.1", IapLoader},
  };
  // The 100-byte IAP image fills one block and the 600-byte main image two, which gives the block
  // counts the IapLoader and MainProgram cases expect.
  writeFile(QStringLiteral("IAP.bin"), QByteArray(100, '\x01'));
  records.images[QStringLiteral("main.bin")] = QByteArray(600, '\x02');
  for (const Case& c : cases) {
    // Each trace reads order/device for the main version, then order/device for the boot version.
    SCOPED_TRACE(std::string(c.orderMain) + "/" + c.deviceMain + " " + c.orderBoot + "/" + c.deviceBoot);
    // Each case starts from an empty stack and a state that none of the outcomes (0, 2, 4) uses,
    // so the state each case checks must have been written by its own click.
    done.clear();
    platform.fakeDialogs().transcript.clear();
    setCommandStackTop(0);
    production.UpgradeState = 255;
    production.OrderBinVersion = QString::fromLatin1(c.orderMain);
    production.OrderBootVersion = QString::fromLatin1(c.orderBoot);
    device.SysInfo.MainVersionText = QString::fromLatin1(c.deviceMain);
    device.SysInfo.BootVersionText = QString::fromLatin1(c.deviceBoot);
    run->cmd_DownOrderInfo_Click();
    // No case is a refusal, so any message box fails the case.
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join(u'|'));
    switch (c.next) {
      case Parameters:
        EXPECT_EQ(production.UpgradeState, 0);
        EXPECT_TRUE(done.contains(QStringLiteral("cmdSetPara_Vk")));
        break;
      case MainProgram:
        EXPECT_EQ(production.UpgradeState, 2);
        EXPECT_EQ(production.ImageBlockCount, 2);
        // Slot 0 holds the 8 that the fixture put there; the click pushes the main-program steps
        // above it.
        EXPECT_EQ(stack(), (QList<int16_t>{8, 47, 47, 46, 45}));
        break;
      case IapLoader:
        EXPECT_EQ(production.UpgradeState, 4);
        EXPECT_EQ(status(), QStringLiteral("准备升级IAP"));
        EXPECT_EQ(production.ImageBlockCount, 1);
        break;
    }
    // An image download does not run the parameter steps yet, so nothing is noted for it.
    if (c.next != Parameters) { EXPECT_TRUE(done.isEmpty()); }
  }
  // firmwarePath must join the name to the firmware folder, because the refusal test builds its
  // expected messages from it.
  EXPECT_EQ(firmwarePath(QStringLiteral("2.1.bin")), QDir(firmware.path()).filePath(QStringLiteral("2.1.bin")));
}

// In the table, a leading V in either case is ignored, but the rest is compared case-sensitively
// ("25ab" against "25AB" starts the main program). A differing boot version starts the IAP loader
// only when the main version differs too, and an empty order main version leaves only the
// parameters.
TEST_F(ProductionRunTest, ParameterDownloadAppliesTheFinalTuningTextThenQueuesTheWrites) {
  // With no device number held, the number comes from the shown label with its spaces trimmed,
  // which is why the service is asked for "N7".
  production.DeviceNumber.clear();
  form->lblNUM->setText(QStringLiteral("  N7 "));
  // The text names an image, so the fixture's apply call moves BinFileName to other.bin; the check
  // after the calls shows the order's own name wins.
  records.parameters[QStringLiteral("N7")] = QStringLiteral("AI通道1€5|Bin文件名称€x.bin|");
  run->cmd_DownOAPara_Click();
  EXPECT_EQ(records.asked, QStringList{QStringLiteral("N7")});
  EXPECT_EQ(done, (QStringList{QStringLiteral("apply AI通道1€5|Bin文件名称€x.bin|"), QStringLiteral("cmdSetPara_Vk"),
                               QStringLiteral("Command3_Click"), QStringLiteral("bt_WriteAQType_Click"),
                               QStringLiteral("bt_AQAdjust_Click"), QStringLiteral("Cmd_LeiCheck_Click")}));
  // The text could not move the order to another image.
  EXPECT_EQ(production.BinFileName, QStringLiteral("main.bin"));
  EXPECT_EQ(production.UpgradeState, 0);
  // Slot 0 keeps 8, and two 34 steps are queued above it for the zero pass and the full-scale
  // pass.
  EXPECT_EQ(stack(), (QList<int16_t>{8, 34, 34}));
  // The zero pass (on top) and the full-scale pass each carry their step.
  EXPECT_EQ(pagePort().commandArgumentAt(2), 8);
  EXPECT_EQ(pagePort().commandArgumentAt(1), 9);

  // Over the network the same download queues the network writes.
  form->optComm[1]->setChecked(true);
  // Slot 0 becomes 100 and the order main version matches the device's, so over the network only
  // parameters are due.
  operations().setCommandAt(0, 100);
  setCommandStackTop(0);
  production.OrderBinVersion = QStringLiteral("2589");
  run->cmd_DownOrderInfo_Click();
  EXPECT_EQ(stack(), (QList<int16_t>{100, 18, 18}));
  EXPECT_TRUE(boxes().isEmpty());
}

// Every case runs on a reset fixture. Whatever refuses, the stack must stay at slot 0, the image
// blocks must keep their sentinel bytes and the write step must never run, while the boxes, state
// and status show the reason.
TEST_F(ProductionRunTest, RefusalsLeaveTheDeviceUntouchedAndSayWhy) {
  QTemporaryDir elsewhere;
  const QString iap = firmwarePath(QStringLiteral("IAP.bin"));
  const QString boot = firmwarePath(QStringLiteral("2.2.bin"));
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void(ProductionRun&)> act;
    QStringList boxes;
    int16_t state;  // before: 0 (the parameter steps: 1)
    // An empty status means the case leaves the status line unchecked.
    QString status = {};
  };
  auto downOrder = [](ProductionRun& r) { r.cmd_DownOrderInfo_Click(); };
  // Main 2600 against 2589 and boot 2.2 against 2.1: the IAP path, as the first test shows.
  auto needsIap = [this] {
    production.OrderBinVersion = QStringLiteral("2600");
    production.OrderBootVersion = QStringLiteral("2.2");
  };
  // Only the main version differs and no order boot version is set, so the main program is due.
  auto needsMain = [this] { production.OrderBinVersion = QStringLiteral("2600"); };
  const Case cases[] = {
      {"IAP.bin missing", needsIap, downOrder,
       {QStringLiteral("文件已损坏，读取失败: ") + iap, QStringLiteral("打开IAP文件失败:") + iap}, 255,
       QStringLiteral("打开IAP文件失败")},
      {"only iap.bin there",
       [&] {
         needsIap();
         // Only a lower-case file exists, and the name is matched exactly: both boxes name IAP.bin
         // as missing.
         writeFile(QStringLiteral("iap.bin"), QByteArray(10, '\x01'));
       },
       downOrder, {QStringLiteral("文件已损坏，读取失败: ") + iap, QStringLiteral("打开IAP文件失败:") + iap}, 255},
      {"IAP.bin with another digest",
       [&] {
         needsIap();
         writeFile(QStringLiteral("IAP.bin"), QByteArray(10, '\x01'));
         // The digest file holds the hash of other bytes, so the check against the image fails.
         writeFile(QStringLiteral("IAP.bin.sha256"), sha256Hex(QByteArray(10, '\x02')).toLatin1());
       },
       downOrder, {QStringLiteral("升级文件校验失败: ") + iap, QStringLiteral("打开IAP文件失败:") + iap}, 255},
      {"boot version leading out of the folder",
       [&] {
         production.OrderBootVersion = QStringLiteral("../2.1");
         // A 2.1.bin exists outside the folder, yet the boot version with ".." is refused, and the
         // messages name the version as given.
         writeFile(QStringLiteral("2.1.bin"), QByteArray(10, '\x03'), elsewhere.path());
       },
       [](ProductionRun& r) { r.DownBoot(); }, {QStringLiteral("打开Boot文件失败:../2.1")}, 255,
       QStringLiteral("打开Boot文件失败：../2.1")},
      {"order boot version that names no boot image",
       [&] {
         needsIap();
         production.OrderBootVersion = QStringLiteral("../2.1");
         writeFile(QStringLiteral("IAP.bin"), QByteArray(10, '\x01'));
       },
       downOrder, {QStringLiteral("打开Boot文件失败:../2.1")}, 255, QStringLiteral("打开Boot文件失败：../2.1")},
      {"boot image linked from elsewhere",
       [&] {
         production.OrderBootVersion = QStringLiteral("2.2");
         // The boot path is a link to a file outside the folder, and reading it counts as a
         // damaged file.
         QFile::link(writeFile(QStringLiteral("x.bin"), QByteArray(10, '\x03'), elsewhere.path()), boot);
       },
       [](ProductionRun& r) { r.DownBoot(); },
       {QStringLiteral("文件已损坏，读取失败: ") + boot, QStringLiteral("打开Boot文件失败:") + boot}, 255,
       QStringLiteral("打开Boot文件失败：2.2")},
      {"main program not delivered", needsMain, downOrder, {QStringLiteral("获取下位机升级文件失败：main.bin")}, 255},
      {"main program of another length",
       [&] {
         needsMain();
         records.images[QStringLiteral("main.bin")] = QByteArray(600, '\x02');
         // The service reports 601 bytes for a 600-byte image, so the image is not taken.
         records.lengthGiven = 601;
       },
       downOrder, {QStringLiteral("获取下位机升级文件失败：main.bin")}, 255,
       QStringLiteral("获取下位机升级文件失败：main.bin")},
      {"no record service for the main program",
       [&] {
         needsMain();
         // With no service created, the state stays at the 0 it had before.
         records.refuseCreation = true;
       },
       downOrder, {QStringLiteral("DownBin异常2")}, 0},
      {"no final-tuning text", [&] { production.UpgradeState = 1; }, [](ProductionRun& r) { r.DownParaAndOrder(); },
       {kNoFinalTuning + QStringLiteral("N100")}, 1},
      {"no record service for the final-tuning text",
       [&] {
         production.UpgradeState = 1;
         records.refuseCreation = true;
       },
       [](ProductionRun& r) { r.DownParaAndOrder(); },
       {QStringLiteral("生产记录服务不可用，终调参数未下载,设备编号:N100")}, 1,
       QStringLiteral("生产记录服务不可用，终调参数未下载")},
      {"device not read yet", [&] { device.ModelName.clear(); }, downOrder, {kNotRead}, 0},
      {"main version not read yet", [&] { device.SysInfo.MainVersionText.clear(); }, downOrder, {kNotRead}, 0},
      {"boot version not read yet",
       [&] {
         production.OrderBootVersion = QStringLiteral("2.1");
         // The boot version is needed only because the order names one.
         device.SysInfo.BootVersionText.clear();
       },
       downOrder, {kNotRead}, 0},
      {"network with a download needed",
       [&] {
         needsMain();
         records.images[QStringLiteral("main.bin")] = QByteArray(600, '\x02');
         form->optComm[1]->setChecked(true);
         // A main-program download is due, but it cannot go over the network.
         operations().setCommandAt(0, 8);
       },
       downOrder, {kNeedsSerial}, 0},
      {"parameter write refused", [&] { setParaAccepts = false; }, downOrder,
       {QStringLiteral("参数写入被拒绝，参数未下载")}, 255, QStringLiteral("参数下载未开始")},
      {"final-tuning text not applied",
       [&] {
         applyAccepts = false;
         records.parameters[QStringLiteral("N100")] = QStringLiteral("AI通道1€5|");
       },
       [](ProductionRun& r) { r.cmd_DownOAPara_Click(); }, {QStringLiteral("终调参数无法应用到窗口，参数未下载")}, 255},
      {"record service failing", [&] { records.failCalls = true; }, [](ProductionRun& r) { r.cmd_DownOAPara_Click(); },
       {QStringLiteral("DownOAPara_Click有错误")}, 0},
      {"final-tuning text with nothing the window takes",
       [&] {
         production.UpgradeState = 1;
         records.parameters[QStringLiteral("N100")] = QString();
         // An empty text and nothing the window takes, so no parameter step starts.
         textTakesSomeKey = false;
       },
       [](ProductionRun& r) { r.DownParaAndOrder(); },
       {QStringLiteral("终调参数中没有可用的参数，参数未下载,设备编号:N100")}, 255, QStringLiteral("参数下载未开始")},
      {"a value a write of the download cannot take",
       [&] { refusedValue = RefusedDownloadValue{QStringLiteral("0号AQ通道零点的电压值"), QStringLiteral("abc")}; },
       downOrder, {QStringLiteral("参数未下载：“0号AQ通道零点的电压值”的值“abc”无法写入设备")}, 255,
       QStringLiteral("参数下载未开始")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder, service and device for each case.
    for (const QString& name : QDir(firmware.path()).entryList(QDir::Files | QDir::System)) QFile::remove(firmwarePath(name));
    records = FakeProductionRecords();
    setParaAccepts = applyAccepts = textTakesSomeKey = true;
    refusedValue.reset();
    done.clear();
    platform.fakeDialogs().transcript.clear();
    form->optComm[0]->setChecked(true);
    device.ModelName = QStringLiteral("QL-16AI");
    device.SysInfo.MainVersionText = QStringLiteral("2589");
    device.SysInfo.BootVersionText = QStringLiteral("2.1");
    production.OrderBinVersion.clear();
    production.OrderBootVersion.clear();
    production.UpgradeState = 0;
    // The 512-byte sentinel must survive every refusal, as the check below requires.
    production.ImageBlocks = QByteArray(512, '\x44');
    production.ImageBlockCount = 1;
    operations().setCommandAt(0, 8);
    setCommandStackTop(0);
    form->Text2->clear();
    c.arrange();
    // Slot 0 is read after arrange, because arrange may put its own command there.
    const int16_t slot0 = pagePort().commandAt(0);
    c.act(*run);
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(production.UpgradeState, c.state);
    if (!c.status.isEmpty()) { EXPECT_EQ(status(), c.status); }
    // Only slot 0 remains, so no step was queued.
    EXPECT_EQ(stack(), QList<int16_t>{slot0});
    EXPECT_EQ(production.ImageBlocks, QByteArray(512, '\x44'));
    // Command3_Click must not appear, so no write of the download ran.
    EXPECT_FALSE(done.contains(QStringLiteral("Command3_Click")));
  }
}

}  // namespace qlnf::test

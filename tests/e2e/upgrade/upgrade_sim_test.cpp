// The manual upgrade and the production run against the simulated device.
#include <QPushButton>
#include <QRadioButton>

#include "common/codec.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/upgrade/upgrade_sim_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/production_run.h"
#include "records/upgrade_image.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

// Bytes are (i * 13 + seed) & 0xFF. These cover the full byte range, and each seed gives a
// different sequence, so the three images of the order test are told apart in the concatenated
// download.
QByteArray chainTestImage(qsizetype n, int seed) {
  QByteArray b(n, '\0');
  for (qsizetype i = 0; i < n; ++i) b[i] = static_cast<char>((i * 13 + seed) & 0xFF);
  return b;
}

// The same rounding the program uses: 1300 bytes gives 3 blocks, that is 1536 bytes, with 236 of
// them 0xFF.
QByteArray paddedToBlocks(const QByteArray& image) {
  const qsizetype blocks = (image.size() + 511) / 512;
  return image + QByteArray(blocks * 512 - image.size(), '\xFF');
}

// `wanted` appears in `seen` in this order, others in between.
bool appearsInOrder(const QStringList& seen, const QStringList& wanted) {
  // A greedy subsequence match: `at` advances only when the next wanted string appears. An empty
  // `wanted` always holds.
  qsizetype at = 0;
  for (const QString& s : seen)
    if (at < wanted.size() && s == wanted[at]) ++at;
  return at == wanted.size();
}

}  // namespace

// A chosen image goes to the device block by block at the upgrade speed. Afterwards the link falls
// back to the normal speed and the run starts again.
TEST_F(UpgradeSimTest, ChosenImageIsDownloadedWholeAndCommunicationStartsAgain) {
  const QByteArray image = chainTestImage(1300, 5);
  const QString path = QDir(firmware.path()).filePath(QStringLiteral("chosen.bin"));
  writeFile(path, image);
  form->optComm[0]->setChecked(true);
  // Steps until the start-up reads are done: the main version text is known and the command stack
  // is empty.
  form->StartRun_Click();
  ASSERT_TRUE(
      stepUntil([&] { return !device.SysInfo.MainVersionText.isEmpty() && pagePort().commandStackTop() == 0; }));
  // The fake open dialog answers with the image path; the Yes below answers the confirmation.
  platform.fakeDialogs().fileNames = {path};
  form->bt_FindUpdataFile->click();
  ASSERT_EQ(form->txt_UpdataAddr->text(), path);
  platform.fakeDialogs().answers = {MsgAnswer::Yes};
  // The request log and status list are cleared here, so index 0 below is the first request of the
  // upgrade.
  sim.clearLog();
  statuses.clear();
  form->bt_Updata->click();
  // The click loads the 1300-byte image as 3 blocks before any tick runs.
  ASSERT_EQ(production.ImageBlockCount, 3);

  // At most 40 ticks are allowed to reach the success status.
  ASSERT_TRUE(stepUntil([&] { return statuses.contains(QStringLiteral("升级下位机成功")); }, 40));
  // The simulated device holds exactly the padded image, with no block lost or repeated.
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.upgrade.image; }), paddedToBlocks(image));
  step();  // the first start-up read
  const auto log = sim.requests();
  QList<int> codes, bauds;
  for (const auto& r : log) {
    codes << r.code;
    bauds << r.baud;
  }
  ASSERT_GE(codes.size(), 6);
  // 45 and 46 go out at 9600 baud, then the three blocks at 115200.
  EXPECT_EQ(codes.mid(0, 5), (QList<int>{45, 46, 47, 47, 47}));
  EXPECT_EQ(bauds.mid(0, 5), (QList<int>{9600, 9600, 115200, 115200, 115200}));
  // The sixth request is back at 9600 and is not a block, so communication restarted at the normal
  // speed.
  EXPECT_EQ(bauds[5], 9600);
  EXPECT_NE(codes[5], 47);
  EXPECT_TRUE(appearsInOrder(statuses, {QStringLiteral("升级下位机成功"), QStringLiteral("运行开始................")}));
}

// A production order whose versions differ from the device's runs an IAP, boot and main download.
// Then come the restore of defaults and the writes from the parameter file, each in its own
// UpgradeState.
TEST_F(UpgradeSimTest, OrderDownloadTakesTheDeviceThroughLoadersMainProgramDefaultsAndParameters) {
  // One-block images with their digests; the device's final-tuning text.
  const QByteArray iap = chainTestImage(300, 1), boot = chainTestImage(400, 2), main = chainTestImage(500, 3);
  // IAP.bin has no sidecar. The boot image (named for the order's boot version) and the main image
  // from the records folder each get a digest file.
  writeFile(QDir(firmware.path()).filePath(QStringLiteral("IAP.bin")), iap);
  writeFile(QDir(firmware.path()).filePath(QStringLiteral("2.2.bin")), boot);
  writeFile(QDir(firmware.path()).filePath(QStringLiteral("2.2.bin.sha256")), sha256Hex(boot).toLatin1());
  writeFile(QDir(records.path()).filePath(QStringLiteral("bins/main.bin")), main);
  writeFile(QDir(records.path()).filePath(QStringLiteral("bins/main.bin.sha256")), sha256Hex(main).toLatin1());
  // The parameter file for device N100 is written in the ANSI encoding. Its application must leave
  // the device's module address at 77, which ends the stepping below.
  writeFile(QDir(records.path()).filePath(QStringLiteral("params/N100.txt")), toAnsi(QStringLiteral("模块地址€77|")));
  // The device reports firmware 0x2589 and boot 0x21, shown as "2589" and "2.1"; both differ from
  // the order's V2600 and 2.2.
  sim.withModel([](sim::DeviceModel& m) {
    m.sysInfo.firmwareVersion = 0x2589;
    m.sysInfo.bootVersion = 0x21;
  });

  // The final-tuning text reaches the window through the parameter files'
  // key application; the test notes the state it comes in.
  QList<int16_t> states;
  // The init-capture copies the old function before `apply` is reassigned. Capturing `apply`
  // itself would make the wrapper call itself.
  auto& apply = form.root().productionRun().calls().applyParameterText;
  apply = [&, applyText = apply](const QString& text) {
    states << production.UpgradeState;
    return applyText(text);
  };

  form->optComm[0]->setChecked(true);
  form->StartRun_Click();
  ASSERT_TRUE(
      stepUntil([&] { return !device.SysInfo.MainVersionText.isEmpty() && pagePort().commandStackTop() == 0; }));
  ASSERT_EQ(device.SysInfo.MainVersionText, QStringLiteral("2589"));
  ASSERT_EQ(device.SysInfo.BootVersionText, QStringLiteral("2.1"));
  // The order as the command line gives it.
  production.BinFileName = QStringLiteral("main.bin");
  production.OrderBinVersion = QStringLiteral("V2600");
  production.OrderBootVersion = QStringLiteral("2.2");
  production.DeviceNumber = QStringLiteral("N100");
  sim.clearLog();
  statuses.clear();

  // Records UpgradeState only when it differs from the last entry taken.
  auto noteState = [&] {
    if (states.isEmpty() || states.back() != production.UpgradeState) states << production.UpgradeState;
  };
  form->cmd_DownOrderInfo->click();
  noteState();
  auto moduleAddressWritten = [&] {
    noteState();
    return sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }) == 77;
  };
  // Up to 300 ticks; on failure the status lines are printed to show how far the order got.
  ASSERT_TRUE(stepUntil(moduleAddressWritten, 300)) << qPrintable(statuses.join(u'|'));
  noteState();
  // The wrapper and noteState can record the same state back to back; std::unique collapses those
  // runs.
  states.erase(std::unique(states.begin(), states.end()), states.end());
  // The states follow the order of the steps: 4, 3, 2, 5, 1, then 0 when the order is done.
  EXPECT_EQ(states, (QList<int16_t>{4, 3, 2, 5, 1, 0}));

  EXPECT_TRUE(appearsInOrder(statuses, {QStringLiteral("准备升级IAP"), QStringLiteral("升级IAP成功"),
                                 QStringLiteral("准备升级boot2.2"), QStringLiteral("升级Boot成功"),
                                 QStringLiteral("准备升级下位机"), QStringLiteral("开始升级下位机"),
                                 QStringLiteral("升级下位机成功"), QStringLiteral("正在恢复默认参数"),
                                 QStringLiteral("恢复默认参数成功")}))
      << qPrintable(statuses.join(u'|'));
  // Two prompts, in order: power the device off and on, then wait for it to finish starting.
  EXPECT_TRUE(appearsInOrder(platform.fakeDialogs().texts(), {QStringLiteral("请为设备重新上电，重新上完电后再点我！"),
                                                       QStringLiteral("等待下位机初始化结束")}));

  // The three images in order, each at the upgrade speed; then the restore
  // of defaults, then the parameter writes.
  QByteArray blocks;
  QList<int> order;
  // Only block requests (47) add to the concatenated payload, and each must be at 115200. Codes
  // 45, 52 and 4 mark the stages.
  for (const auto& r : sim.requests()) {
    if (r.code == 47) {
      blocks += r.payload;
      EXPECT_EQ(r.baud, 115200);
    }
    if (r.code == 45 || r.code == 52 || r.code == 4) order << r.code;
  }
  // The blocks arrive as IAP, then boot, then main, each padded to its block.
  EXPECT_EQ(blocks, paddedToBlocks(iap) + paddedToBlocks(boot) + paddedToBlocks(main));
  // One 45 per image download, then 52, then 4.
  EXPECT_EQ(order.mid(0, 5), (QList<int>{45, 45, 45, 52, 4}));
  // Exactly three system-log lines mention SHA-256.
  EXPECT_EQ(logCount(QStringLiteral("SHA-256"), kSystemLog), 3);
}

}  // namespace qlnf::test

// "导入并下载" through the real window against the simulated device on COM1:
// a mirror file the test writes goes into the device, and a read-all shows
// the file's values; a missing file sends nothing.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "common/device_state.h"
#include "e2e/net_sim_window_fixture.h"
#include "e2e/sim_window_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/parameter_files.h"
#include "records/mirror_content.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"

namespace qlnf::test {
namespace {

// Writes `set` as a saved mirror file named `name` in `dir`; its path, or
// empty (and a test failure) when the writer refused a value or the file.
QString savedMirrorFile(const QTemporaryDir& dir, const ParameterSnapshot& set, const QString& name) {
  const MirrorFileBytes file = mirrorFileBytes(set);
  if (file.refused()) {
    ADD_FAILURE() << "refused: " << qPrintable(file.refusedKey);
    return {};
  }
  const QString path = dir.filePath(name);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
    ADD_FAILURE() << "cannot write " << qPrintable(path);
    return {};
  }
  return path;
}

class MirrorDownload : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    startWq100();
  }

  Form1& connect() { return connectWq100(); }

  ParameterFiles& files() { return form.root().parameterFiles(); }

  QTemporaryDir dir;
};

// A file's "模块地址" without a number would go out as module address 0:
// the download is refused as for a value out of range, nothing is written.
TEST_F(MirrorDownload, AModuleAddressWithoutANumberIsRefusedAndNothingIsWritten) {
  Form1& f = connect();
  ParameterSnapshot set = files().snapshot();
  set.moduleAddress = QStringLiteral("abc");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("wq100.txt"));
  ASSERT_FALSE(path.isEmpty());
  const uint8_t address = sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; });

  f.txtISOAddr->setText(path);
  const size_t before = sim.requestCount();
  f.ReadTxtAndDown->click();
  ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
  EXPECT_TRUE(boxes.contains(QStringLiteral("模块地址应为0～255之间的数值，参数未写入"))) << qPrintable(boxes.join(u'|'));
  pumpFor(300);
  // No write of the download went out: sensor types, MAC, alarm limits,
  // parameters, zero and full points.
  for (const int code : {5, 36, 51, 22, 21, 4, 6, 7}) EXPECT_FALSE(codesFrom(before).contains(code)) << code;
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }), address);
}

TEST_F(MirrorDownload, AFileGoesIntoTheDeviceAndAReadAllShowsItsValues) {
  Form1& f = connect();
  // The device's own set with three values changed, as a saved file holds it.
  ParameterSnapshot set = files().snapshot();
  set.aiUpperAlarm[2] = QStringLiteral("750");
  set.sensor[2] = {25, QStringLiteral("0~20mA")};
  set.moduleAddress = QStringLiteral("7");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("wq100.txt"));
  ASSERT_FALSE(path.isEmpty());

  f.txtISOAddr->setText(path);
  const size_t before = sim.requestCount();
  f.ReadTxtAndDown->click();
  EXPECT_EQ(device.SuppressAqDqChange, -1);
  ASSERT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0; }, 15000));
  // A poll in flight may come first. Then the sensor types (the download's
  // own push), the write script's pushes (the MAC from the file, since the
  // import chose the manual MAC; the sensor types; the parameters) and the
  // script's own writes.
  const QList<int> sent = codesFrom(before);
  const qsizetype first = sent.indexOf(5);
  ASSERT_GE(first, 0);
  EXPECT_LE(first, 1);
  EXPECT_EQ(sent.mid(first, 9), (QList<int>{5, 36, 5, 51, 22, 21, 4, 6, 7}));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.alarmHigh[2]; }), 750);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.sensorTypes[2]; }), 25);

  f.txt_AIUp[2]->clear();
  f.txtModuleAddr->clear();
  f.ChnlSensor[2]->setCurrentIndex(0);
  f.cmdGetSys->click();
  EXPECT_TRUE(waitUntil(
      [&] {
        return f.txt_AIUp[2]->text() == QStringLiteral("750") && f.ChnlSensor[2]->currentIndex() == 25 &&
               f.txtModuleAddr->text() == QStringLiteral("7");
      },
      10000));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

TEST_F(MirrorDownload, AMissingFileSendsNothing) {
  Form1& f = connect();
  f.txtISOAddr->setText(dir.filePath(QStringLiteral("none.txt")));
  f.ReadTxtAndDown->click();
  EXPECT_EQ(LinkFaces::pages(f.link()).commandStackTop(), 0);
  EXPECT_EQ(device.SuppressAqDqChange, 0);
  EXPECT_EQ(boxes, (QStringList{QString::fromUtf8("该镜像文件不存在"),
                                QString::fromUtf8("镜像文件未能导入并写入，没有下载任何参数。")}));
}

TEST_F(MirrorDownload, TheFilesSeriesNumberReplacesTheDevicesOwn) {
  Form1& f = connect();
  // Another device's file: its series, not this device's 2345, is written.
  ParameterSnapshot set = files().snapshot();
  set.series = QStringLiteral("1234");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("other.txt"));
  ASSERT_FALSE(path.isEmpty());
  f.txtISOAddr->setText(path);
  f.ReadTxtAndDown->click();
  EXPECT_TRUE(waitUntil(
      [&] {
        return LinkFaces::pages(f.link()).commandStackTop() == 0 &&
               sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.serialNumber; }) == 1234;
      },
      15000));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

// A reply still on its way when "导入并下载" replaces the stack belongs to
// the device as it was: it ends its wait but changes nothing, so the file's
// values are what the device receives. The reply comes late (a delay fault)
// to a read of "取参数" or of the start-up, which the operator clicked
// through by starting the download at once.
TEST_F(MirrorDownload, AReadOnTheLineWhenTheDownloadStartsChangesNothing) {
  struct Case {
    const char* name;
    int code;         // the read whose reply comes late
    int delayMs;      // by how much
    bool atStartUp;   // the start-up's read (else "取参数"'s)
    std::function<void(ParameterSnapshot&)> edit;
    std::function<bool(sim::DeviceModel&)> arrived;
  };
  const Case cases[] = {
      {"system information of \"取参数\"", 1, 1500, false,
       [](ParameterSnapshot& s) {
         s.series = QStringLiteral("1234");
         s.moduleAddress = QStringLiteral("7");
       },
       [](sim::DeviceModel& m) { return m.sysInfo.serialNumber == 1234 && m.sysInfo.moduleAddress == 7; }},
      {"internal calibration of the start-up", 62, 800, true,
       [](ParameterSnapshot& s) { s.aiInternal[0] = QStringLiteral("503"); },
       [](sim::DeviceModel& m) { return m.channels.internal[0] == 503; }},
  };
  Form1& f = connect();
  const ParameterSnapshot device = files().snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterSnapshot set = device;
    c.edit(set);
    const QString path = savedMirrorFile(dir, set, QStringLiteral("%1.txt").arg(c.code));
    ASSERT_FALSE(path.isEmpty());
    removeLogs();
    if (c.atStartUp) {
      // The reads before the stop are answered before the fault is set,
      // so that the late reply is the start-up's own.
      f.cmdStop->click();
      ASSERT_TRUE(sim.waitUntilIdle());
    }
    // Late enough that the download is clicked first, and within the
    // read's wait (a reply after its time-out is superseded all the same).
    sim.faultForCode(c.code, sim::Fault{sim::FaultKind::Delay, c.delayMs}, 1);
    const size_t before = sim.requestCount();
    if (c.atStartUp) {
      startOn(QStringLiteral("WQ100"));
    } else {
      f.cmdGetSys->click();
    }
    ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(c.code); }, 10000));
    f.txtISOAddr->setText(path);
    f.ReadTxtAndDown->click();
    EXPECT_TRUE(
        waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0 && sim.withModel(c.arrived); }, 15000));
    // One line says the late reply was not handled.
    const QString dropped = QStringLiteral("下载参数前发出的请求（功能码%1）的应答已作废").arg(c.code);
    EXPECT_TRUE(waitUntil([&] { return logCount(dropped) == 1; }, 3000));
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
  }
}

// A HOL5AAQ: eight AQ channels, voltage and current ones.
class AqMirrorDownload : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 38;
    m.identifyAs(154, 2, "HOL5AAQ");
    m.channels.aqTypes = {0, 1, 2, 0, 1, 2, 2, 0};
    for (int i = 0; i < 8; ++i) {
      m.channels.aqVoltageZero[i] = static_cast<int16_t>(10 * i);
      m.channels.aqVoltageFull[i] = static_cast<int16_t>(10000 + i);
      m.channels.aqCurrentZero[i] = static_cast<int16_t>(4000 + i);
      m.channels.aqCurrentFull[i] = static_cast<int16_t>(20000 - i);
      m.sysInfo.aqCalibration[i] = static_cast<int16_t>(11 + i);
    }
    startDevice();
  }
  QTemporaryDir dir;
};

TEST_F(AqMirrorDownload, TheFilesAqValuesArriveInTheDevice) {
  Form1& f = startOn(QStringLiteral("HOL5AAQ"));
  // Until the start-up's reads have all been answered and the poll runs: a
  // zero/full read answered after the import would show the device's values
  // again before they are written.
  ASSERT_TRUE(waitUntil(
      [&] {
        const QList<int> codes = codesFrom();
        return f.txt_AQM[9]->text() == QStringLiteral("19.999") && LinkFaces::pages(f.link()).commandStackTop() == 0 &&
               codes.size() > 2 && codes.lastIndexOf(13) > codes.lastIndexOf(35);
      },
      10000));
  ParameterSnapshot set = form.root().parameterFiles().snapshot();
  set.aqEngineering[2] = QStringLiteral("33");
  set.aqVoltage[0] = QStringLiteral("0.25");
  set.aqVoltage[8] = QStringLiteral("9.5");
  set.aqCurrent[1] = QStringLiteral("4.2");
  set.aqCurrent[9] = QStringLiteral("19.8");
  set.aqType[3] = QString::fromUtf8("电流输出");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("aq.txt"));
  ASSERT_FALSE(path.isEmpty());
  f.txtISOAddr->setText(path);
  const size_t before = sim.requestCount();
  f.ReadTxtAndDown->click();
  auto arrived = [&] {
    return sim.withModel([](sim::DeviceModel& m) {
      const sim::ChannelData& c = m.channels;
      return m.sysInfo.aqCalibration[2] == 33 && c.aqVoltageZero[0] == 250 && c.aqVoltageFull[0] == 9500 &&
             c.aqCurrentZero[1] == 4200 && c.aqCurrentFull[1] == 19800 && c.aqTypes[3] == 1;
    });
  };
  EXPECT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0 && arrived(); }, 15000));
  // The engineering calibration, the zero and the full-scale pass, the types.
  const QList<int> sent = codesFrom(before);
  const qsizetype first = sent.indexOf(10);
  ASSERT_GE(first, 0);
  EXPECT_EQ(sent.mid(first, 4), (QList<int>{10, 34, 34, 38}));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

// The start-up's zero/full read answered late, after "导入并下载" was
// clicked: the device's old points do not come back into the panel, and the
// file's points are what the device stores.
TEST_F(AqMirrorDownload, AStartUpReadAnsweredAfterTheDownloadBeganChangesNothing) {
  Form1& f = startOn(QStringLiteral("HOL5AAQ"));
  ASSERT_TRUE(waitUntil(
      [&] { return f.txt_AQM[9]->text() == QStringLiteral("19.999") && LinkFaces::pages(f.link()).commandStackTop() == 0; },
      10000));
  ParameterSnapshot set = form.root().parameterFiles().snapshot();
  set.aqVoltage[0] = QStringLiteral("0.25");
  set.aqVoltage[8] = QStringLiteral("9.5");
  set.aqCurrent[1] = QStringLiteral("4.2");
  set.aqCurrent[9] = QStringLiteral("19.8");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("aq.txt"));
  ASSERT_FALSE(path.isEmpty());
  f.cmdStop->click();
  // The first start-up's last reads (a zero/full read among them) are
  // answered before the fault is set: the late reply is the one to the
  // second start-up's read, and nothing of the first comes into the second.
  ASSERT_TRUE(sim.waitUntilIdle());

  removeLogs();
  sim.faultForCode(35, sim::Fault{sim::FaultKind::Delay, 800}, 1);
  const size_t before = sim.requestCount();
  startOn(QStringLiteral("HOL5AAQ"));
  ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(35); }, 10000));
  f.txtISOAddr->setText(path);
  f.ReadTxtAndDown->click();
  auto arrived = [&] {
    return sim.withModel([](sim::DeviceModel& m) {
      const sim::ChannelData& c = m.channels;
      return c.aqVoltageZero[0] == 250 && c.aqVoltageFull[0] == 9500 && c.aqCurrentZero[1] == 4200 &&
             c.aqCurrentFull[1] == 19800;
    });
  };
  EXPECT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0 && arrived(); }, 15000));
  EXPECT_TRUE(waitUntil([] { return logCount(QStringLiteral("下载参数前发出的请求（功能码35）的应答已作废")) == 1; }, 3000));
  EXPECT_EQ(f.txt_AQV[8]->text(), QStringLiteral("9.5"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

// Over the network: "取参数"'s system-parameter read does not wait for its
// reply, so a late one arrives while the download already runs. It changes
// nothing; the file's series and module address reach the device.
class NetMirrorDownload : public NetSimWindowTest {
 protected:
  NetMirrorDownload() : NetSimWindowTest(processAddress(135)) {}
  void SetUp() override {
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 104;
    m.sysInfo.serialNumber = 2345;
    m.identifyAs(144, 1, "WQ100");
    startDevice();
  }
  QTemporaryDir dir;
};

TEST_F(NetMirrorDownload, AReadOnItsWayWhenTheDownloadStartsChangesNothing) {
  Form1& f = pickDevice([](const RequestLog& log) {
    return std::any_of(log.begin(), log.end(), [](const auto& r) { return r.net.service == 10003; });
  });
  ASSERT_TRUE(waitUntil(
      [&] {
        return f.lblNUM->text().endsWith(QStringLiteral("2345")) && LinkFaces::pages(f.link()).commandStackTop() == 0;
      },
      10000));
  ParameterSnapshot set = form.root().parameterFiles().snapshot();
  set.series = QStringLiteral("1234");
  set.moduleAddress = QStringLiteral("7");
  const QString path = savedMirrorFile(dir, set, QStringLiteral("net.txt"));
  ASSERT_FALSE(path.isEmpty());

  removeLogs();
  // The start-up's reads do not wait for their replies: those are all in
  // before the faults are set, which are for the reads that follow.
  ASSERT_TRUE(sim.waitUntilIdle());
  // The read's reply comes well after the download began and well before
  // its parameter write (the download's first write is slow to answer).
  sim.faultForNet(sim::kReadKind, 10003, 1, sim::Fault{sim::FaultKind::Delay, 800}, 1);
  sim.faultForNet(sim::kWriteKind, 10003, 27, sim::Fault{sim::FaultKind::Delay, 1600}, 1);
  const size_t before = sim.requestCount();
  auto sent = [&](uint8_t kind, uint16_t item) -> std::optional<sim::LoggedRequest> {
    const RequestLog log = sim.requests();
    for (size_t i = log.size(); i-- > before;)
      if (log[i].net.kind == kind && log[i].net.service == 10003 && log[i].net.item == item) return log[i];
    return std::nullopt;
  };
  f.cmdGetSys->click();
  ASSERT_TRUE(sim.waitFor([&](const auto&) { return sent(sim::kReadKind, 1).has_value(); }, 10000));
  f.txtISOAddr->setText(path);
  f.ReadTxtAndDown->click();
  // The late reply comes while the download's first writes run, before the
  // parameter write; one line says it was not handled.
  ASSERT_TRUE(waitUntil([&] { return sent(sim::kWriteKind, 4).has_value(); }, 15000));
  EXPECT_EQ(logCount(QStringLiteral("下载参数前发出的请求（服务10003 项1 索引0）的应答已作废")), 1);
  const QByteArray block = sent(sim::kWriteKind, 4)->net.payload;
  ASSERT_GE(block.size(), 9);
  EXPECT_EQ(block.left(4).toHex(' '), "d2 04 00 00");  // the series 1234
  EXPECT_EQ(static_cast<uint8_t>(block[8]), 7);         // the module address
  EXPECT_TRUE(boxWatch.boxes.isEmpty()) << qPrintable(boxWatch.boxes.join(u'|'));
}

}  // namespace
}  // namespace qlnf::test

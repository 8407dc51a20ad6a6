// Times the mirror file of the largest model (build, check, encode, atomic
// save, read back and split) and AnalysisParam over a text of the most
// records it takes, both bare and through the main window (save from its
// boxes, import into them). Prints the best and the median of several runs.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/aq_station_state.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/list_texts.h"
#include "common/production_state.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window.h"
#include "panels/parameter_files.h"
#include "platform/atomic_file.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"

using namespace qlnf;

namespace {

// 12 AI channels and an extra range up to 15, 8 AQ channels with every
// verification result, three ports, mixed kinds: every group at its longest.
ParameterSnapshot largestModel() {
  ParameterSnapshot s;
  s.serialNumber = QStringLiteral("WQ10012030500123");
  s.modelText = QStringLiteral("WQ1001");
  s.deviceTypeCode = 5;
  s.serialPortCount = 3;
  for (PortParameters& p : s.ports)
    p = {QStringLiteral("无校验"), QStringLiteral("8位"), QStringLiteral("1位"), QStringLiteral("9600bps"),
         QStringLiteral("ModbusRTU"), QStringLiteral("从"), QStringLiteral("0"), QStringLiteral("20"),
         QStringLiteral("100"), QStringLiteral("8")};
  s.conversionRate = QStringLiteral("101.1Hz 90/105ms");
  s.aiMaxIndex = 11;
  s.extraAiStart = 12;
  s.extraAiCount = 4;
  const QStringList sensors = sensorTypeList();
  for (int n = 0; n < 16; ++n) {
    const int kind = n % 3 == 0 ? 13 : (n % 3 == 1 ? 1 : 25);
    s.sensor[n] = {kind, sensors.at(kind)};
    s.aiEngineering[n] = s.aiLive[n] = s.aiZero[n] = s.aiFull[n] = QString::number(10000 + n);
    s.aiEnabled[n] = QStringLiteral("Enabled");
  }
  for (int n = 0; n < 13; ++n) s.aiInternal[n] = s.aiUpperAlarm[n] = s.aiLowerAlarm[n] = QStringLiteral("1.5");
  s.aqMaxIndex = 7;
  for (int n = 0; n < 8; ++n) {
    s.aqType[n] = QStringLiteral("电流输出");
    s.aqEngineering[n] = QStringLiteral("3");
    for (AqVerifyTexts& point : s.aqVerify) point[n] = QStringLiteral("10.001");
  }
  for (int n = 0; n < 16; ++n) s.aqCurrent[n] = s.aqVoltage[n] = QStringLiteral("4.000");
  return s;
}

void report(const char* what, int runs, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    body();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s best %8.3f ms   median %8.3f ms   (%d runs)\n", what, ms.front(), ms[ms.size() / 2], runs);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // The window's error log stays in the scratch folder.
  QDir::setCurrent(dir.path());
  const QString path = dir.filePath(QStringLiteral("WQ10012030500123.txt"));
  const ParameterSnapshot model = largestModel();

  const MirrorFileBytes file = mirrorFileBytes(model);
  std::printf("largest mirror file: %zu lines, %lld bytes\n", mirrorFileLines(model).size(),
              static_cast<long long>(file.bytes.size()));

  report("mirror content: lines, value check, code page 936", 50, [&] { (void)mirrorFileBytes(model); });
  report("mirror save: content and atomic write", 50, [&] {
    writeFileAtomically(path, mirrorFileBytes(model).bytes);
  });
  report("mirror load: read, decode, split", 50, [&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    (void)splitParameterText(fromAnsi(f.readAll())).records.size();
  });

  QString text;
  for (int i = 0; i < kMaxParameterRecords; ++i)
    text += QStringLiteral("%1路AI通道零点€%2|\r\n").arg(i % 16).arg(10000 + i);
  std::printf("order text: %d records, %lld characters\n", kMaxParameterRecords, static_cast<long long>(text.size()));
  long applied = 0;
  report("AnalysisParam over 32,768 records", 20, [&] {
    AnalysisParam(text, [&](const QString&, const QString&) { ++applied; });
  });
  const QByteArray bytes = toAnsi(text);
  report("decode and split 32,768 records from code page 936", 20, [&] {
    (void)splitParameterText(fromAnsi(bytes)).records.size();
  });

  // The same through the main window: the largest model's configuration,
  // its file imported into the boxes, saved from them again.
  test::FakePlatform platform;
  DeviceState device;
  ProductionState production;
  AqStationState aqStation;
  MainWindow window(platform, device, production, aqStation);
  device.AiMaxIndex = static_cast<int16_t>(model.aiMaxIndex);
  device.ExtraAiStart = static_cast<int16_t>(model.extraAiStart);
  device.ExtraAiCount = static_cast<int16_t>(model.extraAiCount);
  device.AqMaxIndex = static_cast<int16_t>(model.aqMaxIndex);
  device.SysInfo.SerialPortCount = static_cast<int16_t>(model.serialPortCount);
  device.SysInfo.DeviceTypeCode = model.deviceTypeCode;
  for (QComboBox* type : window.form().ComboType2) type->addItems(aqTypeList());
  ParameterFiles& files = window.parameterFiles();
  window.form().txtISOAddr->setText(path);
  report("window import: read, split, every key applied", 20, [&] { files.ReadTxt_Click(); });
  const QString saved = dir.filePath(QStringLiteral("saved.txt"));
  report("window save: boxes read, checks, atomic write", 20, [&] {
    platform.fakeDialogs().fileNames.push_back(saved);
    files.cmdSave_Click();
  });
  // The synthetic model is no window's own (its zero boxes disagree with
  // its kind tables, its date is empty), so the round trip starts from the
  // window's save: imported again, it saves the same bytes.
  const QString savedAgain = dir.filePath(QStringLiteral("saved-again.txt"));
  window.form().txtISOAddr->setText(saved);
  files.ReadTxt_Click();
  platform.fakeDialogs().fileNames.push_back(savedAgain);
  files.cmdSave_Click();
  QFile first(saved), second(savedAgain);
  const bool same = first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly) &&
                    first.readAll() == second.readAll();
  std::printf("window round trip byte-identical: %s\n", same ? "yes" : "NO");
  report("window AnalysisParam: 32,768 records applied", 5,
         [&] { files.applyText(text, KeySource::MirrorFile); });

  // Files that must not hold the window: a 50 MB one is refused by its
  // size, a 1 MB value and 200 bad records are rejected with two boxes.
  auto writeBytes = [](const QString& to, const QByteArray& bytes) {
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
  };
  const QString huge = dir.filePath(QStringLiteral("huge.txt"));
  {
    QFile out(huge);
    out.open(QIODevice::WriteOnly);
    out.resize(50LL * 1024 * 1024);
  }
  test::FakeDialogs& dialogs = platform.fakeDialogs();
  window.form().txtISOAddr->setText(huge);
  report("window import refuses a 50 MB file", 20, [&] { files.ReadTxtAndDown_Click(); });
  const QString longValue = dir.filePath(QStringLiteral("long-value.txt"));
  writeBytes(longValue, toAnsi(QStringLiteral("版本号€") + QString(1024 * 1024, QLatin1Char('7')) +
                               QStringLiteral("|\r\n")));
  window.form().txtISOAddr->setText(longValue);
  report("window import rejects a 1 MB value", 20, [&] { files.ReadTxtAndDown_Click(); });
  QString badRecords;
  for (int i = 0; i < 200; ++i) badRecords += QStringLiteral("IP地址€%1|\r\n").arg(i);
  const QString bad = dir.filePath(QStringLiteral("bad-records.txt"));
  writeBytes(bad, toAnsi(badRecords));
  window.form().txtISOAddr->setText(bad);
  dialogs.transcript.clear();
  files.ReadTxtAndDown_Click();
  const size_t boxesShown = dialogs.transcript.size();
  std::printf("200 rejected records: %zu boxes\n", boxesShown);
  report("window import of 200 rejected records", 20, [&] { files.ReadTxtAndDown_Click(); });
  return applied > 0 && same && boxesShown == 3 ? 0 : 1;
}

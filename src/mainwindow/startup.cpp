// Start-up of the main window: the load event, the fixed lists and the
// serial-port probe, and the delayed start after a command-line order.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

#include "common/aq_station_state.h"
#include "common/backcolor.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "mainwindow/form1.h"
#include "mainwindow/window_lists.h"
#include "platform/timer.h"

namespace qlnf {

void Form1::Form_Load() {
  SaveControlLayout();
  trapErrors(QStringLiteral("Form_Load(Form1)"), [&] {
    aqStation_.AqStationOpen = 0;
    setWindowTitle(mainWindowTitle());

    // This edition offers no production commands.
    bt_AQAuto->setVisible(false);
    cmd_DownOrderInfo->setVisible(false);
    cmd_DownOAPara->setVisible(false);
    Cmd_TransPara->setVisible(false);
    btSlaveShow->setVisible(false);
    cmdClearCode->setVisible(true);
    bt_RunStop->setVisible(false);
    bt_ElBoardAdjust->setVisible(false);

    aqStation_.CurrentMeterIp = QStringLiteral("192.168.8.60");
    aqStation_.VoltageMeterIp = QStringLiteral("192.168.8.61");
    link_->setPollPace(300);
    aqStation_.ExtraReadCount = 4;
    DeviceConfiguration& config = device_;
    config.AiMaxIndex = config.AqMaxIndex = config.DqMaxIndex = config.DiMaxIndex = 0;
    config.ExtraAiStart = config.ExtraAiCount = config.ModelId = 0;
    config.ModelName.clear();
    device_.ModelMacByteText.clear();
    device_.SuppressAqDqChange = 0;
    device_.AqZeroFullWritePending = 0;
    production_.StaffNumber.clear();
    production_.BinFileName.clear();
    production_.OrderBinVersion.clear();
    production_.OrderBootVersion.clear();
    production_.DeviceNumber.clear();

    // The link's timers start stopped.
    DisTimer->setEnabled(true);

    for (QRadioButton* option : {Option1, Option2, Option3}) option->setEnabled(false);
    cmdStop->setEnabled(false);
    link_->setComPortIndex(0);

    InitialComboBox();

    // Serial communication; selecting the option runs its handler.
    if (serialChosen())
      optComm_Click(0);
    else
      optComm[0]->setChecked(true);

    for (QComboBox* rates : {ComboADRate, ComboADRate1}) {
      rates->setEnabled(false);
      rates->setVisible(false);
    }
    Option1->setChecked(true);  // the other two of the group go off
    device_.MeasurementKind = 0;
    device_.ZfMode = 0;
    device_.CurrentZero.fill(0);
    device_.CurrentFull.fill(0);
    device_.VoltageZero.fill(0);
    device_.VoltageFull.fill(0);
    ComboCold->setEnabled(true);

    setBold(Text2, true);
    Text2->setText(QStringLiteral("确保接线无误后，选择通信方式，点击“开始”按钮"));

    // An order on the command line: its records are applied by the
    // parameter-text reader, then communication starts by itself.
    production_.OrderText = fromAnsi(commandLine_);
    // Only blanks make a command line empty: a tab or a line end alone is
    // an order text all the same and starts communication.
    const QString& order = production_.OrderText;
    if (!std::all_of(order.cbegin(), order.cend(), [](QChar c) { return c == QLatin1Char(' '); })) {
      if (panels.applyOrderText) panels.applyOrderText(production_.OrderText);
      Time2Start->setEnabled(true);
    }

    {
      // The model list gets its entries; nothing is chosen by filling it.
      const QSignalBlocker quiet(txtDeviceType);
      const QString text = txtDeviceType->currentText();
      txtDeviceType->addItems(deviceModelList());
      txtDeviceType->setCurrentIndex(-1);
      txtDeviceType->setEditText(text);
    }

    cmdStop_Click();
    // What the window holds now is what every change of device returns to.
    takeFreshWindow();
  });
}

void Form1::InitialComboBox() {
  trapErrors(QStringLiteral("InitialComboBox(Form1)"), [&] {
    for (int16_t port = 1; port <= 16; ++port)
      if (TestCom(port)) ComPort->addItem(QStringLiteral("COM%1").arg(port));
    if (ComPort->count() > 0) ComPort->setCurrentIndex(0);

    fillList(ComboCold, coldJunctionList());
    for (QComboBox* sensor : ChnlSensor) fillList(sensor, sensorTypeList());
    fillList(ComboADRate, adRateList(false));
    fillList(ComboADRate1, adRateList(true));
    fillList(Combo_WeekDay, weekDayList());
    fillList(ComboADFilter, adFilterList());
    for (int k = 0; k < 3; ++k) {
      fillList(ComboMS[k], masterSlaveList());
      fillList(Combo6[k], parityList());
      fillList(Combo7[k], dataBitsList());
      fillList(Combo8[k], stopBitsList());
      fillList(Combo9[k], baudRateList());
      fillList(Combo10[k], protocolList());
    }
  });
}

bool Form1::TestCom(int16_t Index) { return link_->probePort(Index); }

void Form1::Time2Start_Timer() {
  StartRun_Click();
  Time2Start->setEnabled(false);
}

}  // namespace qlnf

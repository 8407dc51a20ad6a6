#pragma once
// The main window on the fake platform for the operator panels: what their
// handlers leave on the command stack and in the shared state, and the
// message boxes they show (answers scripted through FakeDialogs).
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <optional>

#include "e2e/window/serial_window_fixture.h"
#include "e2e/window/window_fixture.h"
#include "support/operator_input.h"

namespace qlnf::sim {
class DeviceModel;
}

namespace qlnf::test {

class FakeDialogs;

class PanelTest : public SerialWindowTest {
 public:
  void SetUp() override;

  // Slots 0 to the top; the last entry runs first.
  QList<int> stack();
  // Nothing queued above the poll (the slots keep what they held).
  void clearStack();
  // What the sequencer runs, from the top down to slot 1, and what each was
  // pushed with (none: it runs on RequestIndex as it finds it).
  QList<int> runOrder();
  QList<std::optional<int32_t>> runArguments();

  void useNetwork() { form->optComm[1]->setChecked(true); }

  // The device answers `request` as it is now (a code the model does not
  // answer gets nothing).
  void answer(sim::DeviceModel& device, const QByteArray& request);
  // Sends the top command and answers it from `device` (a code the model
  // does not answer ends by its time-out). Returns the frame sent, empty
  // when the command sent none.
  QByteArray answerTop(sim::DeviceModel& device);
  // Runs the stack down to the poll, answering from `device`; false when
  // 60 steps did not empty it.
  bool runStack(sim::DeviceModel& device);
  FakeDialogs& dialogs();
  QStringList shownTexts();

  // A device of model `deviceType` as its system-information reply shows it
  // (the simulated device's record), with the AQ type lists filled as a
  // start of communication fills them.
  void connectDevice(uint8_t deviceType, int serialPorts = 2);

  // The NYT1800 readyToWrite tells the window of, as the device keeps it.
  static sim::DeviceModel readyDevice();

  // An NYT1800 (AI 0..5 and 8..10, AQ 0..1, three ports) whose window holds
  // every field the parameter write needs: it passes all checks.
  void readyToWrite() {
    connectDevice(53, 3);
    Form1& f = *form;
    f.txthardwarenum->setText(QStringLiteral("12345678901234"));
    for (int i = 0; i < 16; ++i) f.prjTxt[i]->setText(QStringLiteral("0"));
    for (int i = 0; i < 13; ++i) {
      f.txt_AIUp[i]->setText(QStringLiteral("100"));
      f.txt_AIDown[i]->setText(QStringLiteral("-10"));
    }
    for (QLineEdit* box : f.txt_AQjust) box->setText(QStringLiteral("0"));
    const char* mac[] = {"00", "E9", "18", "5", "14", "29"};
    for (int k = 0; k < 6; ++k) f.txt_MAC[k]->setText(QString::fromLatin1(mac[k]));
    for (QLineEdit* box : f.txtGate) box->setText(QStringLiteral("0"));
    for (QLineEdit* box : f.txtSubNet) box->setText(QStringLiteral("255"));
    for (int i = 0; i < 2; ++i) f.ComboType2[i]->setCurrentIndex(i);
  }
};

}  // namespace qlnf::test

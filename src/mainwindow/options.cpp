// The communication choice, the measurement display, the MAC entry mode and
// the MAC byte boxes.
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "mainwindow/form1.h"

namespace qlnf {

void Form1::optComm_Click(int16_t Index) {
  transport_.serial = Index == 0;
  transport_.network = Index != 0;
  trapErrors(QStringLiteral("optComm_Click(Form1)"), [&] {
    if (Index != 0) {
      bt_CheckRAM->setVisible(false);
      StartRun->setEnabled(true);
      ComPort->setVisible(false);
      ComPort->setEnabled(false);
      Text2->setText(QStringLiteral("点击“开始”后，请选择设备IP"));
      txtDevID->clear();
      txtPD_Tag->clear();
      aqStation_.SerialMode = 0;
    } else {
      StartRun->setEnabled(true);
      ComPort->setVisible(true);
      ComPort->setEnabled(true);
      // The list shows its first port again, whatever was chosen before.
      ComPort->setCurrentIndex(ComPort->count() > 0 ? 0 : -1);
      Text2->setText(QStringLiteral("确保接线无误后，选择通信方式，点击“开始”按钮"));
      bt_CheckRAM->setVisible(true);
      aqStation_.SerialMode = -1;
    }
  });
}

bool Form1::serialChosen() const { return transport_.serial; }

// The display options select themselves, also while disabled, so that a key
// or another handler can change the display at any time. Nothing is sent:
// the next measurement read of the cyclic poll uses the new kind.
void Form1::Option1_Click() {
  Option1->setChecked(true);
  device_.MeasurementKind = 0;
}

void Form1::Option2_Click() {
  Option2->setChecked(true);
  device_.MeasurementKind = 1;
}

void Form1::Option3_Click() {
  Option3->setChecked(true);
  device_.MeasurementKind = 2;
}

void Form1::ophandornot_Click(int16_t) {
  // The automatic address is built from the model and the serial number, so
  // its boxes are not for typing; the manual mode gives them back.
  const bool automatic = ophandornot[1]->isChecked();
  for (QLineEdit* box : txt_MAC) box->setEnabled(!automatic);
}

void Form1::txt_MAC_GotFocus(int16_t Index) {
  // Typing replaces the whole byte.
  QLineEdit* box = txt_MAC.value(Index);
  if (box) box->setSelection(0, static_cast<int>(box->text().size()));
}

}  // namespace qlnf

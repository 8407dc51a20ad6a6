#pragma once
// The station's window "AQ检测": its controls by their names, wired to the
// station, and drawn from the station's display after every change.
#include <QWidget>
#include <array>
#include <map>

#include "aqstation/station.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qlnf {

class Form_AQ : public QWidget {
 public:
  explicit Form_AQ(aq::Station& station, QWidget* parent = nullptr);

  std::array<QComboBox*, 8> cbAQType{};
  std::array<QLineEdit*, 8> txt_AQOut{};
  std::array<QLineEdit*, 8> AQZ_M{}, AQF_M{}, AQ_M_20{}, AQ_M_10{}, AQ_M_0{};
  std::array<QLineEdit*, 8> AQZ_V{}, AQF_V{}, AQ_V_20{}, AQ_V_10{}, AQ_V_5{};
  std::array<QLineEdit*, 8> AQ_F_0{}, AQ_T_0{};
  QLineEdit* txtIpM = nullptr;
  QLineEdit* txtIpV = nullptr;
  QLineEdit* Text1 = nullptr;
  QCheckBox* SpecalDQ = nullptr;
  std::array<QRadioButton*, 2> AutoManual{};
  std::array<QPushButton*, aq::kButtonCount> buttons{};
  QPushButton* button(aq::Button b) const { return buttons[static_cast<size_t>(b)]; }
  std::array<QLineEdit*, 8>& row(aq::Row r);

  // Draws the station's display.
  void refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  aq::Station& station_;
};

}  // namespace qlnf

#pragma once
// A parameter download ("导入并下载", the production run's) goes to the
// device whole or not at all: before any of it is queued, the values its
// requests will carry are converted as their builders will convert them, so
// that no write of it sends nothing half-way through while the others go.
#include <QString>
#include <optional>

namespace qlnf {

class OperationContext;

// A value a builder would refuse: the parameter key that names it (with its
// channel where it has one) and the text it holds.
struct RefusedDownloadValue {
  QString key;
  QString value;
};

// The first value of the download, on the transport in use and with the
// window's values as the builders read them, that a builder would refuse:
// the AI zero and full points, alarm limits and internal calibration, the
// AQ zero/full pair, the PD tag, and the parts of the long network
// system-parameter record the window gives (AI engineering values, the
// alarm limits of each channel it sends, AQ types). None when every one
// converts. The system parameters the parameter write gathers first are
// its own check, as are the boxes a panel checks when it is clicked (MAC,
// AQ engineering calibration). A window value nothing provides is logged
// under `procedure` and refuses the download.
std::optional<RefusedDownloadValue> refusedDownloadValue(OperationContext& link, const QString& procedure);

// The text a refusal is told by: "“<key>”的值“<value>”无法写入设备".
QString refusedValueText(const RefusedDownloadValue& refused);

}  // namespace qlnf

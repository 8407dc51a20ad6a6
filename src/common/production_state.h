#pragma once
// The production run: the order and final-tuning texts, the order's keys,
// the parameter text of the upload, and the firmware image being downloaded
// with the state of the upgrade chain.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qlnf {

struct ProductionState {
  QString OrderText;
  QString FinalTuningText;
  QString StaffNumber, DepartmentNumber, BinFileName, OrderBinVersion, OrderBootVersion, DeviceNumber;
  QString UploadParameterText;
  int16_t UpgradeState = 0;                  // 0 idle/manual, 1, 2, 3, 4, 5, 255 failed
  int16_t ImageBlockCount = 0;
  int16_t ImageBlockIndex = 0;
  QByteArray ImageBlocks;                    // whole 512-byte blocks, last padded with 0xFF
};

}  // namespace qlnf

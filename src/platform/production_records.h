#pragma once
// The production-record service: where parameter texts and firmware images
// of the production run come from and uploads go to. A new instance serves
// each call, and getting one may fail (no record store reachable).
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/production_record_factory.h"

namespace qlnf {

class ProductionRecordService {
 public:
  virtual ~ProductionRecordService() = default;
  // Stores an upload text (U+20AC as key separator). 1 saved, 2 uploaded
  // before, 0 failed, any other value another fault.
  virtual int SaveParameters(QString& parameterText) = 0;
  // The final-tuning parameter text of a device (mirror lines, U+20AC as
  // key separator); false when the service holds none for it.
  virtual bool TransferDeviceParameter(QString& deviceNumber, QString& parameterText) {
    (void)deviceNumber;
    (void)parameterText;
    return false;
  }
  // The firmware image of that name, whole, and its length; false when the
  // service cannot deliver it (unknown, unreadable or not the image it
  // vouches for).
  virtual bool TransferBinContent(QString& fileName, QByteArray& image, int32_t& length) {
    (void)fileName;
    (void)image;
    (void)length;
    return false;
  }
};

}  // namespace qlnf

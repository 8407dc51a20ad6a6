#pragma once
// The production-record service over a plain folder, so that several
// benches can share one on a network drive: uploads/<设备编号>.txt in code
// page 936, each written whole or not at all and never replaced. The
// production run reads params/<设备序列号>.txt (code page 936) and the images
// bins/<name>, each vouched for by bins/<name>.sha256.
#include <QString>

#include "platform/atomic_file.h"
#include "platform/production_records.h"

namespace qlnf {

class FolderProductionRecords : public ProductionRecordService {
 public:
  // `write` replaces how the bytes reach the temporary file (tests).
  explicit FolderProductionRecords(QString folder, WriteTemporary write = {});
  // 1 stored, 2 a file of that device number is there already, 0 when the
  // text names no usable device number ("设备编号"; "0" is what an empty
  // serial-number box becomes) or the write failed.
  int SaveParameters(QString& parameterText) override;
  // False for a name that cannot name a file, for "0", or a file that is
  // not there.
  bool TransferDeviceParameter(QString& deviceNumber, QString& parameterText) override;
  // False also when the digest file is missing or names another digest, and
  // for an image beyond what one download carries.
  bool TransferBinContent(QString& fileName, QByteArray& image, int32_t& length) override;
  const QString& folder() const { return folder_; }

 private:
  QString folder_;
  WriteTemporary write_;
};

// The folder named by QLNF_RECORDS_DIR, else "ProductionRecords" in the
// working folder.
QString productionRecordFolder();

// The service over productionRecordFolder(); null when that folder does not
// exist. Fits ProductionRecordFactory.
std::unique_ptr<ProductionRecordService> openProductionRecordFolder();

// A name that can name a file on any bench's share: not empty, no path
// separator, no "..", no control or format character (bidirectional
// overrides, zero-width characters), none of < > : " | ? *, no trailing dot
// or blank, and not a device name of Windows (CON, NUL, AUX, PRN, CONIN$,
// CONOUT$, COM0-9, LPT0-9 and with superscript 1-3, in any case, with or
// without an extension, with blanks or dots before it).
bool usableRecordName(const QString& name);

}  // namespace qlnf

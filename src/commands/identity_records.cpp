/*
 * Converts between the window's DeviceID and PD-tag texts and the 32-byte fields of the identity
 * block. SetPdtag builds a fresh 64-byte serial block. StorePDTag patches both fields into the
 * 82-byte block that a flagged network read left in DeviceRecord, so a flagged read must come
 * before each network write. IdentityRead sends each network reply either to that write block or
 * to display, and the decoders turn the fields back into box texts.
 */
#include "commands/identity_records.h"

#include "common/bytes.h"
#include "common/codec.h"
#include "common/device_record.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {


QString fieldText(const QByteArray& block, qsizetype at) { return fromAnsi(bytesAt(block, at, kIdentityFieldSize)); }

bool namesKtz200(const QString& pdTag) { return pdTag.left(6) == QStringLiteral("KTZ200"); }

}  // namespace

QByteArray DeviceIdField(const QString& text, bool serialForm) {
  QByteArray field(kIdentityFieldSize, '0');
  auto low = [](QChar c) { return static_cast<uint8_t>(c.unicode() & 0xFF); };
  // A 31-character text fills exactly 32 bytes: the first 17 characters, a copy of the first
  // character at byte 17, then the last 14 at bytes 18..31. Any other length, and the network
  // form, take the plain copy below.
  if (serialForm && text.size() == 31) {
    // The serial number ends at the last byte: one more "0" after the first 17.
    for (int k = 0; k <= 16; ++k) put8(field, k, low(text[k]));
    put8(field, 17, low(text[0]));
    for (int k = 17; k <= 30; ++k) put8(field, k + 1, low(text[k]));
    return field;
  }
  // Characters past 32 are dropped and a shorter text leaves '0' bytes, e.g. a 10-character ID is
  // followed by 22 '0' bytes.
  const QString used = text.left(kIdentityFieldSize);
  for (int k = 0; k < used.size(); ++k) put8(field, k, low(used[k]));
  return field;
}

QByteArray PdTagField(const QString& text, char fill) {
  QByteArray field(kIdentityFieldSize, fill);
  int p = 0;
  for (const QChar c : text.left(kIdentityFieldSize)) {
    // Position p advances by one or two bytes, so a wide character at p = 31 writes byte 32, past
    // the field; that write raises subscript, which is how an oversize tag is found.
    if (c.unicode() < 0x100) {
      put8(field, p++, static_cast<uint8_t>(c.unicode()));
    } else {
      const QByteArray form = toAnsi(QString(c));
      put8(field, p, form.isEmpty() ? 0 : static_cast<uint8_t>(form[0]));
      put8(field, p + 1, form.size() < 2 ? 0 : static_cast<uint8_t>(form[1]));
      p += 2;
    }
  }
  return field;
}

// Runs the real encoding and discards the bytes; any TrappedError, not only subscript, counts as
// not fitting.
bool PdTagFits(const QString& text) {
  try {
    PdTagField(text, ' ');
    return true;
  } catch (const TrappedError&) {
    return false;
  }
}

OperatorMessage PdTagTooLongMessage() {
  return {QStringLiteral("提示"), QStringLiteral("PD_Tag超过32个字节，未写入DeviceID、PDTag!"), MsgIcon::Warning};
}

IdentityBuild SetPdtag(const IdentityTexts& texts) {
  IdentityBuild build;
  if (!PdTagFits(texts.txtPD_Tag)) {
    build.message = PdTagTooLongMessage();
    return build;
  }
  build.bytes = DeviceIdField(texts.txtDevID, true) + PdTagField(texts.txtPD_Tag, ' ');
  return build;
}

IdentityBuild StorePDTag(const IdentityTexts& texts, DeviceRecord& device) {
  IdentityBuild build;
  // Each write takes the block its own read brought; a stale or missing
  // one would send back bytes 64..81 that the device no longer holds.
  QByteArray block = std::exchange(device.IdentityWriteBlock, QByteArray());
  // The block is already taken at this point, so even a PD tag refused below uses it up, and the
  // next write needs a new flagged read.
  if (block.size() != kNetworkIdentityBlockSize) {
    appendErrorLog(QStringLiteral("未读到设备标识块"), QStringLiteral("StorePDTag(Form1)"));
    build.status = QStringLiteral("未写入DeviceID、PDTag：未读到设备标识块");
    return build;
  }
  if (!PdTagFits(texts.txtPD_Tag)) {
    build.message = PdTagTooLongMessage();
    return build;
  }
  // The PD tag goes over bytes 32..63, then the DeviceID over 0..31; both fields are exactly 32
  // bytes, so bytes 64..81 stay as the device sent them.
  putBytes(block, kIdentityFieldSize, PdTagField(texts.txtPD_Tag, ' '));
  putBytes(block, 0, DeviceIdField(texts.txtDevID, false));
  build.bytes = block;
  return build;
}

IdentityShown GetPdtagReply(const QByteArray& frame) {
  const QByteArray block = serialPayload(frame);
  checkRange(block, 0, 2 * kIdentityFieldSize);
  IdentityShown shown;
  const QString devId = fieldText(block, 0).left(kIdentityFieldSize);
  shown.txtDevID = devId;
  shown.txthardwarenum = devId.left(15);
  shown.txtPD_Tag = fieldText(block, kIdentityFieldSize);
  shown.ktz200Port3Lists = namesKtz200(*shown.txtPD_Tag);
  return shown;
}

IdentityShown SetPdtagReply(const QByteArray& frame) {
  IdentityShown shown;
  shown.txtPD_Tag = fieldText(serialPayload(frame), kIdentityFieldSize);
  return shown;
}

std::optional<IdentityShown> DistributePDTagandDeviceID(const QByteArray& pdTagBlock) {
  std::optional<IdentityShown> shown;
  trapErrors(QStringLiteral("DistributePDTagandDeviceID(Form1)"), [&] {
    checkRange(pdTagBlock, 0, 2 * kIdentityFieldSize);
    IdentityShown s;
    // Unlike the serial reply, this skips the first character and drops at most one leading '0',
    // e.g. DeviceID "00012345…" gives "0012345…" and then "012345…".
    QString hardware = fieldText(pdTagBlock, 0).mid(1, 15);
    if (hardware.startsWith(QLatin1Char('0'))) hardware = hardware.mid(1, 14);
    s.txthardwarenum = hardware;
    s.txtPD_Tag = fieldText(pdTagBlock, kIdentityFieldSize);
    shown = s;
  });
  return shown;
}

IdentityReadOutcome IdentityRead(const QByteArray& datagram, DeviceRecord& device) {
  IdentityReadOutcome outcome;
  if (datagram.size() < kNetworkDataAt + kNetworkIdentityBlockSize) {
    // A flag left set would hand the next reply, meant for display, to a write.
    device.PdTagToPayload = 0;
    appendErrorLog(TrappedError::subscript().description(), QStringLiteral("wsckR_W_DataArrival(Form1)"));
    return outcome;
  }
  const QByteArray block = bytesAt(datagram, kNetworkDataAt, kNetworkIdentityBlockSize);
  // PdTagToPayload marks a read issued for a write: its block is parked for StorePDTag and not
  // shown. The flag is cleared, so only that one reply is diverted.
  if (device.PdTagToPayload != 0) {
    device.PdTagToPayload = 0;
    device.IdentityWriteBlock = block;
    outcome.kind = IdentityReadOutcome::KeptForWrite;
    return outcome;
  }
  device.PdTagBlock = block;
  outcome.kind = IdentityReadOutcome::Shown;
  outcome.shown = DistributePDTagandDeviceID(device.PdTagBlock);
  return outcome;
}

}  // namespace qlnf

#pragma once
// The device's identity as values: the 32-byte DeviceID and PD-tag fields of
// the identity block (64 bytes over a serial port, 82 over the network),
// the writes that build them from the window's two boxes and the decoders
// that turn a reply into what the boxes show.
#include <QByteArray>
#include <QString>
#include <optional>

#include "common/operator_message.h"

namespace qlnf {

struct DeviceRecord;

// Window values: the texts of txtDevID and txtPD_Tag.
struct IdentityTexts {
  QString txtDevID;
  QString txtPD_Tag;
};

constexpr qsizetype kIdentityFieldSize = 32;
constexpr qsizetype kNetworkIdentityBlockSize = 82;

// DeviceID field: the first 32 characters, each as the low byte of its code,
// filled up with "0". The serial form puts a 31-character ID (seventeen "0"
// and a serial number) as eighteen "0" and the number, ending at byte 31;
// the network form sends the 31 characters and one "0".
QByteArray DeviceIdField(const QString& text, bool serialForm);
// PD-tag field: of the first 32 characters, one below 0x100 takes one byte
// (its code), any other the first two bytes of its code-page form, lead
// byte first (a one-byte form gives that byte and 0); the rest is `fill`
// (blank in the identity block, 0x1F in the long parameter record). A text
// whose bytes would pass the 32 of the field raises subscript.
QByteArray PdTagField(const QString& text, char fill);
// True when the PD tag fits its 32 bytes.
bool PdTagFits(const QString& text);

// The refusal of a PD tag that does not fit: nothing is written.
OperatorMessage PdTagTooLongMessage();

// An identity write as built: the bytes to send, or why nothing is sent.
struct IdentityBuild {
  std::optional<QByteArray> bytes;
  std::optional<OperatorMessage> message;  // for the operator; the PD-tag box then takes the focus
  std::optional<QString> status;           // for the status line
};

// Serial command 17 (function code 22, reply 71 bytes): DeviceID then PD
// tag, 64 bytes.
IdentityBuild SetPdtag(const IdentityTexts& texts);
// Network write 10010/1: the 82-byte block that the flagged identity read
// brought (IdentityWriteBlock), bytes 0..63 replaced with the window's
// DeviceID and PD tag, 64..81 sent back as read. The block is taken: a
// write without a fresh block sends nothing, logs one line as
// StorePDTag(Form1) and says so in the status line.
IdentityBuild StorePDTag(const IdentityTexts& texts, DeviceRecord& device);

// What the identity boxes show; an absent box keeps its text.
struct IdentityShown {
  std::optional<QString> txtDevID;
  std::optional<QString> txthardwarenum;
  std::optional<QString> txtPD_Tag;
  // The PD tag names a KTZ200: port 3's baud-rate and master/slave lists
  // get that model's entries.
  bool ktz200Port3Lists = false;
};
// The PD-tag box has refused a write: it takes the focus.
struct PdTagRefused {};

// Serial reply 21: DeviceID (at most 32 characters), the hardware number
// (its first 15 characters) and the PD tag. Raises subscript for a frame
// without the whole block; nothing is shown then.
IdentityShown GetPdtagReply(const QByteArray& frame);
// Serial reply 22, the device's echo of the write: the PD tag only.
IdentityShown SetPdtagReply(const QByteArray& frame);
// Network display of PdTagBlock: the hardware number from characters 2 to
// 16 of the DeviceID (a leading "0" of them dropped) and the PD tag; the
// DeviceID box is left alone. A block too short is logged as
// DistributePDTagandDeviceID(Form1); nothing is shown.
std::optional<IdentityShown> DistributePDTagandDeviceID(const QByteArray& pdTagBlock);

// The network identity read reply (10010/2).
struct IdentityReadOutcome {
  enum Kind { Ignored, KeptForWrite, Shown } kind = Ignored;
  std::optional<IdentityShown> shown;  // Shown: the boxes, after the status text
};
inline QString identityReadText() { return QStringLiteral("读DeviceID、PDTag成功"); }
// A reply under 94 bytes is logged as wsckR_W_DataArrival(Form1), clears
// PdTagToPayload and is otherwise ignored. With PdTagToPayload set, the flag
// is cleared and the 82 bytes become the fresh IdentityWriteBlock; else they
// become PdTagBlock and are shown (status identityReadText()).
IdentityReadOutcome IdentityRead(const QByteArray& datagram, DeviceRecord& device);

}  // namespace qlnf

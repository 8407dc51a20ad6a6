#pragma once
// Values of the main window that the identity and settings requests take,
// and what their replies show there.
#include <QByteArray>

namespace qlnf {

// The check box ckProfibus: the Profibus interface on (checked) or off.
struct ProfibusCheck {
  bool checked = false;
};

// ckProfibus after a Profibus read: ticked and captioned "开启" when the
// device has it on, else unticked "关闭". Setting it is no operator click:
// it queues no write.
struct ProfibusShown {
  bool on = false;
};
// Serial reply 79: p0 0 off, any other value on. Raises subscript when p0
// is missing.
ProfibusShown ReadProfibusReply(const QByteArray& frame);

}  // namespace qlnf

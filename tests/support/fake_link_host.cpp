// The link's faces of the recording window: each passes what the link
// tells to the fake's method of the same name.
#include "support/fake_link_host.h"

#include "link/device_list_display.h"
#include "link/link_host.h"
#include "link/link_progress.h"
#include "link/link_status.h"

namespace qlnf::test {

// One object serves as all three interfaces, so the LinkHost built by faces() holds the same Faces
// three times. Every call passes unchanged to the owning FakeLinkHost.
class FakeLinkHost::Faces final : public LinkStatus, public LinkProgress, public DeviceListDisplay {
 public:
  explicit Faces(FakeLinkHost& host) : h_(host) {}

  QString chosenPort() const override { return h_.chosenPort(); }
  void setStatus(const QString& text) override { h_.setStatus(text); }
  void showReplyCount(int32_t count) override { h_.showReplyCount(count); }
  void showTimeoutCount(int32_t count) override { h_.showTimeoutCount(count); }
  void startProgress(int16_t maximum, int16_t timed) override { h_.startProgress(maximum, timed); }
  void stepProgress(int16_t step) override { h_.stepProgress(step); }
  void endProgress() override { h_.endProgress(); }
  void stopDeviceCheck() override { h_.stopDeviceCheck(); }
  void restartDeviceCheck(int intervalMs) override { h_.restartDeviceCheck(intervalMs); }
  void deviceHeard(const QString& address, bool listedNow) override { h_.deviceHeard(address, listedNow); }
  void deviceDropped(int index) override { h_.deviceDropped(index); }
  void lastDeviceDropped() override { h_.lastDeviceDropped(); }

 private:
  // The back reference to the host that owns this object through its unique_ptr, so the host
  // always outlives it.
  FakeLinkHost& h_;
};

// Faces is built here with *this, so faces() can hand out references from its first call. The host
// can be neither copied nor moved, so those references keep pointing at it.
FakeLinkHost::FakeLinkHost() : faces_(std::make_unique<Faces>(*this)) {}

// Defaulted here, where Faces is a complete type, so the unique_ptr can delete it.
FakeLinkHost::~FakeLinkHost() = default;

// Each member of LinkHost is the same object, seen through a different base.
LinkHost FakeLinkHost::faces() { return {*faces_, *faces_, *faces_}; }

}  // namespace qlnf::test

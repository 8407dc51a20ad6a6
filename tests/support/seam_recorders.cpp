// Attaching a recording page needs the whole link; the tests that only
// record do not.
#include "link/seam_recorders.h"

#include "link/device_link.h"

namespace qlnf::test {

RecordingPage& attachRecordingPage(DeviceLink& link, PageId id, std::optional<QByteArray> block) {
  static std::deque<RecordingPage> pages;
  RecordingPage& page = pages.emplace_back();
  page.block = std::move(block);
  link.attachPage(id, &page);
  return page;
}

}  // namespace qlnf::test

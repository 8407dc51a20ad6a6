// Attaching a recording page goes through the page's face of the link.
#include "link/seam_recorders.h"

#include "link/device_operation.h"
#include "link/page_port.h"
#include "support/link_faces.h"

namespace qlnf::test {

RecordingPage& attachRecordingPage(DeviceLink& link, PageId id, std::optional<QByteArray> block) {
  static std::deque<RecordingPage> pages;
  RecordingPage& page = pages.emplace_back();
  page.block = std::move(block);
  LinkFaces::pages(link).attachPage(id, &page);
  return page;
}

}  // namespace qlnf::test

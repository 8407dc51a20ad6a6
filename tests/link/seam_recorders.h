#pragma once
// Recording stand-ins for what attaches to the device link: a block page that
// writes a block the test sets and notes every call, and a reply taker that
// keeps what it is handed.
#include <QByteArray>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/block_page.h"
#include "link/net_request_words.h"
#include "link/reply_taker.h"

namespace qlnf {
class DeviceLink;
}  // namespace qlnf

namespace qlnf::test {

class RecordingPage : public BlockPage {
 public:
  struct Call {
    Transport transport;
    int16_t operation;
    QByteArray bytes;  // a read's reply
    NetRequestWords answered{};  // the request a network read's reply answers
    bool operator==(const Call&) const = default;
  };

  // What every write is given; nullopt: the page has nothing to send.
  std::optional<QByteArray> block;
  // Whether a network write runs again; null: never.
  std::function<bool(int16_t)> more;

  std::vector<Call> writes, afterWrites, reads;

  std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) override {
    writes.push_back({transport, operation, {}});
    return block;
  }
  void afterWrite(Transport transport, int16_t operation) override { afterWrites.push_back({transport, operation, {}}); }
  bool moreToWrite(int16_t operation) override { return more && more(operation); }
  void readReply(Transport transport, int16_t operation, const QByteArray& reply,
                 const NetRequestWords& answered) override {
    reads.push_back({transport, operation, reply, answered});
  }
};

class RecordingTaker : public ReplyTaker {
 public:
  std::vector<QByteArray> frames, datagrams;
  void takeSerialReply(const QByteArray& frame) override { frames.push_back(frame); }
  void takeDatagram(const QByteArray& datagram) override { datagrams.push_back(datagram); }
};

// A recording page attached under `id` that writes `block`. The link holds
// a plain pointer, so the page outlives every link of the test program.
RecordingPage& attachRecordingPage(DeviceLink& link, PageId id, std::optional<QByteArray> block = {});

}  // namespace qlnf::test

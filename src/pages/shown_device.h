#pragma once
// Whether what a page shows came from the device now connected. A page
// whose values were shown from one device and not yet from the device
// talked to now must not write them: they are the previous device's.
// Values never shown from any device (a page not read yet) are the
// operator's to send, as before any read.

namespace qlnf {

// Why a page's write waits, and what the operator is told.
enum class WriteWait {
  None,          // the write may go
  NotRead,       // the device's values are still to come (blockNotReadText)
  ReplyRefused,  // the device answered, with nothing the page could show whole (blockUnshownText)
};

class ShownDevice {
 public:
  // A reply of the device talked to has been shown.
  void shown() {
    shown_ = true;
    forgotten_ = false;
    refused_ = false;
  }
  // A reply of the device talked to came and was refused: cut short,
  // failing its CRC, or holding a value the page cannot show.
  void refused() { refused_ = true; }
  // Another device, or none: what was shown belongs to the one before.
  void deviceChanged() {
    forgotten_ = forgotten_ || shown_;
    shown_ = false;
    refused_ = false;
  }
  // The values were shown from a device before the last change, and none
  // has been shown from the device now connected since.
  bool forgotten() const { return forgotten_; }
  // Why a write of the values shown waits (none unless forgotten). While a
  // read that would show the device's values is on its way (`readPending`:
  // queued or awaited), or none of its replies has come, the values are
  // still to come; once replies came and every one was refused, the page
  // could not show them.
  WriteWait writeWait(bool readPending) const {
    if (!forgotten_) return WriteWait::None;
    return refused_ && !readPending ? WriteWait::ReplyRefused : WriteWait::NotRead;
  }

 private:
  bool shown_ = false;
  bool forgotten_ = false;
  bool refused_ = false;
};

}  // namespace qlnf

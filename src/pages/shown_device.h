#pragma once
// Whether what a page shows came from the device now connected. A page
// whose values were shown from one device and not yet from the device
// talked to now must not write them: they are the previous device's.
// Values never shown from any device (a page not read yet) are the
// operator's to send, as before any read.

namespace qlnf {

class ShownDevice {
 public:
  // A reply of the device talked to has been shown.
  void shown() {
    shown_ = true;
    forgotten_ = false;
  }
  // Another device, or none: what was shown belongs to the one before.
  void deviceChanged() {
    forgotten_ = forgotten_ || shown_;
    shown_ = false;
  }
  // The values were shown from a device before the last change, and none
  // has been shown from the device now connected since.
  bool forgotten() const { return forgotten_; }

 private:
  bool shown_ = false;
  bool forgotten_ = false;
};

}  // namespace qlnf

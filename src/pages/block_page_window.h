#pragma once
// What the block pages (control, forwarding, slave forwarding map, SM area,
// redundancy) share: a page window (page_window.h) created on first use (a
// button, a reply or a write that reaches it), whose controls go with it
// when the operator closes it while the page object, with what it keeps,
// stays attached to the link for the whole program; the checks of the
// blocks their replies carry; and the refusal of a write before the page's
// read has brought the device's block. A write takes its block at the click
// and the command carries it, so closing, reopening or refilling the window
// before it goes out does not change what it sends.
#include <QByteArray>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/transport_choice.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "link/block_page.h"
#include "pages/shown_device.h"

namespace qlnf {

class BlockPageWindow : public BlockPage {
 public:
  BlockPageWindow(WindowContext& context, PageId id, QString title);
  ~BlockPageWindow() override;
  BlockPageWindow(const BlockPageWindow&) = delete;
  BlockPageWindow& operator=(const BlockPageWindow&) = delete;

  // Shows the window modeless, loading it first when it is not loaded.
  void show();
  // Closes the window as the operator would; nothing when it is not loaded.
  void unload();
  bool loaded() const { return !window_.isNull(); }
  // The window, loaded hidden when it was not (what a reply or a write does).
  QWidget& window();

  // A reply of the page's read reached it: noted for pushWrite, then shown.
  // Only a reply the window showed whole makes the page's values the
  // device's now connected (see deviceChanged); one it refused is noted as
  // refused, for what the refusal of a write says.
  void readReply(Transport transport, int16_t operation, const QByteArray& reply,
                 const NetRequestWords& answered) final;
  // Another device, or none: the window closes, and no write goes until a
  // reply of the device now connected has been shown. A reply refused (cut
  // short, a wrong CRC, a value some control cannot take) does not count,
  // whatever controls it filled.
  void deviceChanged() final;

 protected:
  // Shows a reply of one of the page's reads (BlockPage::readReply). True
  // only when the window shows the whole block: false when replyBlock
  // refused the reply, a value could not be shown (reportUnshownValue), or
  // an error ended the showing.
  virtual bool showReply(Transport transport, int16_t operation, const QByteArray& reply,
                         const NetRequestWords& answered) = 0;
  // Builds the controls on `window` and runs the page's load step.
  virtual void load(QWidget& window) = 0;
  // The window is gone: forget its controls.
  virtual void discard() = 0;
  // The window's client size as designed; empty: as large as its controls.
  virtual QSize designSize() const { return {}; }
  // Another device, or none (deviceChanged): what the page keeps of the
  // device before beyond its window goes with it.
  virtual void forgetDevice() {}

  bool serial() const { return context_.transport.serial; }
  // One push while a transport is chosen; a full stack logs under `procedure`.
  // False only when the stack refused it: the click goes no further.
  bool push(int16_t command, const QString& procedure);
  // The push of the page's "写入" (`write`) with the block the window holds
  // now (writeBlock, whose checks log what fails; such a click queues
  // nothing). Refused while communication is stopped
  // (communicationStoppedText); while the window shows no reply of `read`
  // yet and that read is still queued or awaited: the controls hold the
  // load step's values, and the write would send them for the device's;
  // and after a change of device until a reply of the device now connected
  // has been shown whole. The operator is told why (blockNotReadText; once
  // the device's replies came and were all refused and no read of it is on
  // its way, blockUnshownText) and one line is logged under `procedure`;
  // nothing is queued and the read goes on. Once a reply of the read has
  // reached the window, or the read is gone (timed out) on a page opened
  // for the device it talks to, the write is pushed as any other.
  bool pushWrite(int16_t write, int16_t read, const QString& procedure);
  void setStatus(const QString& text) const;

  // The block of a read reply once it is whole: over the serial port the
  // frame must be exactly `serialLength` bytes and, when it is longer than
  // the receiver checks, carry a right CRC; over the network the datagram
  // must hold `blockLength` data bytes. Otherwise the status line says why
  // and nothing is returned.
  std::optional<QByteArray> replyBlock(Transport transport, const QByteArray& reply, int serialLength,
                                       int blockLength) const;
  // The status text of a reply that was whole but held a value some control
  // could not take.
  void reportUnshownValue() const;

  WindowContext& context_;

 private:
  PageId id_;
  QString title_;
  QPointer<QWidget> window_;
  // A reply of the page's read reached the window loaded now.
  bool replied_ = false;
  // Whose block the page last showed.
  ShownDevice device_;
};

// A registry entry for a page kept by `page`: show, the page's read, unload.
WindowEntry blockPageEntry(std::shared_ptr<BlockPageWindow> page, std::function<void()> read);

// Texts of the checks above.
QString replyTooShortText();
QString replyCrcText();
QString replyUnshownText();
// The box of a write refused before the page's read has answered.
QString blockNotReadText();
// The box of a write refused after a change of device whose read has
// answered, every reply of the device now connected refused.
QString blockUnshownText();
// The box of a page's write clicked while communication is stopped.
QString communicationStoppedText();
// Refuses a page's write with `text`: one box and one log line under
// `procedure`.
void refusePageWrite(WindowContext& context, const QString& text, const QString& procedure);
// The checks every page's write makes first: communication runs
// (communicationStoppedText), and the values to be written are the device's
// now connected (`wait` None; else blockNotReadText or blockUnshownText, as
// `wait` says). False: the write is refused as refusePageWrite refuses it.
bool pageWriteAllowed(WindowContext& context, WriteWait wait, const QString& procedure);

}  // namespace qlnf

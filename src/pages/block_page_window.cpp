/*
 * Provides the base for a page that reads one parameter block from the device, shows it in its own
 * dialog and writes it back. The page registers with the link under its id when constructed and
 * leaves when destroyed. Its dialog is built on first use and discarded when closed, and a close
 * also forgets whether a reply arrived. A write is refused with a logged message unless
 * communication runs and the device's block has been read and shown whole. replyBlock checks a
 * reply's length and CRC before it cuts out the block.
 */
#include "pages/block_page_window.h"


#include "common/errorlog.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "pages/page_window.h"
#include "platform/dialogs.h"
#include "platform/platform.h"

namespace qlnf {

namespace {

// The page's window: the page builds its controls on it in the load step,
// and its close discards it (and with it the controls). The page object
// deletes it.
class BlockPageFrame : public PageWindow {
 public:
  BlockPageFrame(const QString& title, QSize designSize, std::function<void(QWidget&)> build,
                 std::function<void()> closed)
      : PageWindow(title,
                   Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::CustomizeWindowHint,
                   designSize),
        build_(std::move(build)),
        closed_(std::move(closed)) {}

 protected:
  void load() override {
    QWidget& controls = content();
    // The page names its widget while building, so the name is copied only after build_ returns.
    build_(controls);
    // The page names the widget it builds on; the window carries the name.
    setObjectName(controls.objectName());
  }
  void closed() override {
    if (closed_) closed_();
  }

 private:
  std::function<void(QWidget&)> build_;
  std::function<void()> closed_;
};

}  // namespace

QString replyTooShortText() { return QStringLiteral("回复数据不完整，未显示"); }
QString replyCrcText() { return QStringLiteral("CRC 校验错误"); }
QString replyUnshownText() { return QStringLiteral("回复数据含无法显示的值"); }
QString blockNotReadText() { return QStringLiteral("尚未读到设备的参数，请等读取完成后再写入"); }
QString blockUnshownText() {
  return QStringLiteral("读到的设备参数未能完整显示（回复数据不完整、CRC 校验错误或含本页无法显示的值），"
                        "未写入：请重新读取，完整显示后再写入");
}
QString communicationStoppedText() { return QStringLiteral("通信未开始，未写入：请开始通信，读到设备的参数后再写入"); }

void refusePageWrite(WindowContext& context, const QString& text, const QString& procedure) {
  appendErrorLog(text, procedure);
  context.platform.dialogs().messageOk(applicationTitle(), text);
}

// Communication is checked first, so a stopped link's message wins over any block state; the
// result is true only when communicating and the wait is None.
bool pageWriteAllowed(WindowContext& context, WriteWait wait, const QString& procedure) {
  if (!context.link.communicating()) {
    refusePageWrite(context, communicationStoppedText(), procedure);
    return false;
  }
  switch (wait) {
    case WriteWait::None: return true;
    case WriteWait::NotRead: refusePageWrite(context, blockNotReadText(), procedure); break;
    case WriteWait::ReplyRefused: refusePageWrite(context, blockUnshownText(), procedure); break;
  }
  return false;
}

BlockPageWindow::BlockPageWindow(WindowContext& context, PageId id, QString title)
    : context_(context), id_(id), title_(std::move(title)) {
  // From here until the destructor detaches it, the link can hand this page the replies addressed
  // to its id.
  context_.link.attachPage(id_, this);
}

BlockPageWindow::~BlockPageWindow() {
  context_.link.detachPage(id_);
  // A closed window has already cleared window_, so this deletes only a window that is still open;
  // deleting null does nothing.
  delete window_.data();
}

QWidget& BlockPageWindow::window() {
  if (window_) return *window_;
  auto* frame = new BlockPageFrame(
      title_, designSize(), [this](QWidget& window) { load(window); },
      [this] {
        // The pointer is cleared before discard and deleteLater, so a window() call made meanwhile
        // builds a fresh dialog instead of returning the dying one.
        QWidget* gone = window_.data();
        window_.clear();
        replied_ = false;
        discard();
        if (gone) gone->deleteLater();
      });
  // window_ is set before the load step, so a window() call made during the build returns this
  // frame instead of building another.
  window_ = frame;
  frame->loadWindow();
  return *frame;
}

void BlockPageWindow::show() {
  QWidget& w = window();
  w.show();
  w.raise();
  w.activateWindow();
}

void BlockPageWindow::unload() {
  if (window_) window_->close();
}

void BlockPageWindow::readReply(Transport transport, int16_t operation, const QByteArray& reply,
                                const NetRequestWords& answered) {
  // Set even for a refused reply; a reply has reached the window either way.
  replied_ = true;
  // A refused reply may have filled some controls, but the window does not
  // hold the device's block: after a change of device the write stays
  // refused until a reply is shown whole.
  if (showReply(transport, operation, reply, answered)) device_.shown();
  else device_.refused();
}

void BlockPageWindow::deviceChanged() {
  device_.deviceChanged();
  forgetDevice();
  unload();
}

bool BlockPageWindow::push(int16_t command, const QString& procedure) {
  // With neither transport chosen nothing is queued, and the caller is told it succeeded.
  if (!context_.transport.serial && !context_.transport.network) return true;
  return context_.link.pushCommand(command, procedure);
}

bool BlockPageWindow::pushWrite(int16_t write, int16_t read, const QString& procedure) {
  if (!context_.transport.serial && !context_.transport.network) return true;
  PagePort& link = context_.link;
  const bool readPending = link.commandQueued(read) || link.requestAwaited(read);
  WriteWait wait = device_.writeWait(readPending);
  // A window no reply has reached yet holds its load step's values.
  if (wait == WriteWait::None && !replied_ && readPending) wait = WriteWait::NotRead;
  if (!pageWriteAllowed(context_, wait, procedure)) return false;
  const std::optional<QByteArray> block =
      writeBlock(context_.transport.serial ? Transport::Serial : Transport::Network, write);
  // No block means no write and no message here.
  if (!block) return false;
  return link.pushBlockWrite(write, std::nullopt, *block, procedure);
}

void BlockPageWindow::setStatus(const QString& text) const {
  if (context_.setStatus) context_.setStatus(text);
}

std::optional<QByteArray> BlockPageWindow::replyBlock(Transport transport, const QByteArray& reply,
                                                      int serialLength, int blockLength) const {
  if (transport == Transport::Serial) {
    // The size must match exactly: for a 40-byte frame, both a 39-byte and a 41-byte reply are
    // reported as incomplete.
    if (reply.size() != serialLength) {
      setStatus(replyTooShortText());
      return std::nullopt;
    }
    // The receiver checks the CRC of shorter replies only.
    if (serialLength >= kCrcCheckedBelow && !serialCrcOk(reply)) {
      setStatus(replyCrcText());
      return std::nullopt;
    }
    return reply.mid(kSerialPayloadAt, blockLength);
  }
  // The network reply may be longer than the block; only the bytes after the header up to the
  // block length are taken.
  if (reply.size() < kNetworkDataAt + blockLength) {
    setStatus(replyTooShortText());
    return std::nullopt;
  }
  return reply.mid(kNetworkDataAt, blockLength);
}

void BlockPageWindow::reportUnshownValue() const { setStatus(replyUnshownText()); }

WindowEntry blockPageEntry(std::shared_ptr<BlockPageWindow> page, std::function<void()> read) {
  // The raw pointer is taken before the shared pointer is moved into the entry, whose ownership
  // keeps the page alive for the lambdas.
  BlockPageWindow* p = page.get();
  WindowEntry entry;
  entry.window = std::move(page);
  entry.show = [p] { p->show(); };
  entry.read = std::move(read);
  entry.unload = [p] { p->unload(); };
  return entry;
}

}  // namespace qlnf

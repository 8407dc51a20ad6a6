#include "pages/block_page_window.h"

#include <QCloseEvent>
#include <QLayout>

#include "link/page_port.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

// The page's window: its close discards it (and with it the controls).
// It has no parent, so that a main window disabled by the AQ station leaves
// the page usable; the page object deletes it.
class BlockPageFrame : public QWidget {
 public:
  explicit BlockPageFrame(std::function<void()> closed)
      : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
        closed_(std::move(closed)) {
    setPageWindowAttributes(*this);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (event->isAccepted() && closed_) closed_();
  }

 private:
  std::function<void()> closed_;
};

}  // namespace

void setPageWindowAttributes(QWidget& window) {
  // Closing the main window ends the program whatever page is still open.
  window.setAttribute(Qt::WA_QuitOnClose, false);
}

QString replyTooShortText() { return QStringLiteral("回复数据不完整，未显示"); }
QString replyCrcText() { return QStringLiteral("CRC 校验错误"); }
QString replyUnshownText() { return QStringLiteral("回复数据含无法显示的值"); }

BlockPageWindow::BlockPageWindow(WindowContext& context, PageId id, QString title)
    : context_(context), id_(id), title_(std::move(title)) {
  context_.link.attachPage(id_, this);
}

BlockPageWindow::~BlockPageWindow() {
  context_.link.detachPage(id_);
  delete window_.data();
}

QWidget& BlockPageWindow::window() {
  if (window_) return *window_;
  auto* frame = new BlockPageFrame([this] {
    QWidget* gone = window_.data();
    window_.clear();
    discard();
    if (gone) gone->deleteLater();
  });
  frame->setWindowTitle(title_);
  window_ = frame;
  load(*frame);
  if (frame->layout()) frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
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

void BlockPageWindow::push(int16_t command, const QString& procedure) {
  if (context_.transport.serial || context_.transport.network) context_.link.pushCommand(command, procedure);
}

void BlockPageWindow::setStatus(const QString& text) const {
  if (context_.setStatus) context_.setStatus(text);
}

std::optional<QByteArray> BlockPageWindow::replyBlock(Transport transport, const QByteArray& reply,
                                                      int serialLength, int blockLength) const {
  if (transport == Transport::Serial) {
    if (reply.size() != serialLength) {
      setStatus(replyTooShortText());
      return std::nullopt;
    }
    // The receiver checks the CRC of shorter replies only.
    if (serialLength >= kCrcCheckedBelow && !serialCrcOk(reply)) {
      setStatus(replyCrcText());
      return std::nullopt;
    }
    return reply.mid(3, blockLength);
  }
  if (reply.size() < 12 + blockLength) {
    setStatus(replyTooShortText());
    return std::nullopt;
  }
  return reply.mid(12, blockLength);
}

void BlockPageWindow::reportUnshownValue() const { setStatus(replyUnshownText()); }

WindowEntry blockPageEntry(std::shared_ptr<BlockPageWindow> page, std::function<void()> read) {
  BlockPageWindow* p = page.get();
  WindowEntry entry;
  entry.window = std::move(page);
  entry.show = [p] { p->show(); };
  entry.read = std::move(read);
  entry.unload = [p] { p->unload(); };
  return entry;
}

}  // namespace qlnf

// Keyboard shortcuts of the main window. The window previews every key: a
// key released anywhere in it acts before the control with the focus sees it.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "common/device_state.h"
#include "common/trap.h"
#include "mainwindow/form1.h"

namespace qlnf {

namespace {

// Virtual-key codes, as the shortcuts are numbered.
constexpr int16_t kEnter = 13, kEscape = 27, kLeft = 37, kRight = 39;
constexpr int16_t kF2 = 113, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120;

int16_t virtualKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Escape:
      return kEscape;
    case Qt::Key_Left:
      return kLeft;
    case Qt::Key_Right:
      return kRight;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_Tab:
      return 9;
    default:
      break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<int16_t>(112 + (qtKey - Qt::Key_F1));
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return static_cast<int16_t>(qtKey);  // same codes as the ASCII digits and capitals
  return 0;
}

int16_t shiftState(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

}  // namespace

void Form1::Form_KeyUp(int16_t KeyCode, int16_t /*Shift*/) {
  trapErrors(QStringLiteral("Form_KeyUp(Form1)"), [&] {
    switch (KeyCode) {
      case kEnter:
        panels.ZFChange();
        break;
      case kLeft:
        panels.cmdLeft_Click();
        break;
      case kRight:
        panels.cmdRight_Click();
        break;
      case kF2:
        if (device_.ZfMode == 1 || device_.ZfMode == 2) panels.cmdZFSave_Click();
        break;
      case kF4:
        Option1_Click();
        break;
      case kF5:
        Option2_Click();
        break;
      case kF6:
        Option3_Click();
        break;
      case kF7:
        panels.cmdSetPara_Click();
        break;
      case kF8:
        panels.cmdSetZero_Click();
        break;
      case kF9:
        panels.cmdSetFull_Click();
        break;
      case kEscape:
        if (device_.ZfMode != 0)
          panels.cmdZFCancel_Click();
        else
          close();  // unloads the secondary windows, then this one: the program ends
        break;
      default:
        break;
    }
  });
}

bool Form1::keyPreview(QWidget* receiver, QKeyEvent* event) {
  // Qt hands an unhandled key to each parent in turn; that is the same key.
  if (event == lastKeyEvent_ && event->type() == lastKeyType_ && event->key() == lastKey_ && lastKeyReceiver_ &&
      receiver != lastKeyReceiver_ && receiver->isAncestorOf(lastKeyReceiver_)) {
    lastKeyReceiver_ = receiver;
    return false;
  }
  lastKeyEvent_ = event;
  lastKeyType_ = event->type();
  lastKey_ = event->key();
  lastKeyReceiver_ = receiver;
  if (event->isAutoRepeat()) return false;
  const int16_t code = virtualKeyCode(event->key());
  if (code == 0) return false;
  if (event->type() == QEvent::KeyPress) {
    keysPressedHere_.insert(code);
  } else if (keysPressedHere_.remove(code)) {
    // A key whose press went to a message box or a drop-down list (Esc or
    // Enter closing it) is not a shortcut of this window.
    Form_KeyUp(code, shiftState(event->modifiers()));
  }
  return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* receiver = qobject_cast<QWidget*>(watched);
    // While the window is disabled (the AQ station owns the device) it takes no keys.
    if (receiver && (receiver == this || isAncestorOf(receiver)) && isEnabled())
      keyPreview(receiver, static_cast<QKeyEvent*>(event));
  } else if (type == QEvent::FocusIn) {
    const auto index = txt_MAC.indexOf(qobject_cast<QLineEdit*>(watched));
    if (index >= 0) {
      // A mouse click places the cursor after the focus arrives; select then.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this, index] { txt_MAC_GotFocus(static_cast<int16_t>(index)); });
      else
        txt_MAC_GotFocus(static_cast<int16_t>(index));
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qlnf

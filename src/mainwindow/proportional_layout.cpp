/*
 * Keeps the window's controls in proportion to its size. SaveControlLayout records the current
 * client size in twips as the base size and writes each control's geometry, also in twips, into
 * that control's "Tag" property as text. ResizeControls reads the tags back and multiplies every
 * value by how much the client area has grown or shrunk relative to the base. Form_Resize first
 * enforces the minimum outer size of the normal window state and then rescales the controls. Until
 * SaveControlLayout has run, the base size is not positive and ResizeControls does nothing.
 */
#include "mainwindow/proportional_layout.h"

#include <QResizeEvent>
#include <QVariant>
#include <cmath>

#include "mainwindow/design_layout.h"
#include "mainwindow/form1.h"

namespace qlnf {

namespace {
const char* const kTagProperty = "Tag";
const QString kSeparator = QStringLiteral("   ");
}  // namespace

// Every value, the last included, is followed by the separator, and parseLayoutTag needs that
// trailing separator: (10, 20, 300, 40) gives "10   20   300   40   ".
QString layoutTag(int left, int top, int width, int height) {
  QString tag;
  for (int v : {left, top, width, height}) tag += QString::number(v) + kSeparator;
  return tag;
}

// A piece that is not a number becomes 0 and reading goes on with the next piece; only a missing
// separator stops the loop.
std::array<double, 4> parseLayoutTag(const QString& tag) {
  std::array<double, 4> values{};
  qsizetype from = 0;
  for (double& value : values) {
    const qsizetype end = tag.indexOf(kSeparator, from);
    if (end < 0) break;  // this value and those after it count as 0
    bool ok = false;
    const double v = tag.mid(from, end - from).trimmed().toDouble(&ok);
    value = ok ? v : 0.0;
    from = end + kSeparator.size();
  }
  return values;
}

// Width and height are checked separately: a width of 8000 and a height of 9000 give 16755 by
// 9000.
OuterSize minimumOuterSize(OuterSize outer, bool normalState) {
  if (!normalState) return outer;
  if (outer.width < 8400) outer.width = 16755;
  if (outer.height < 8400) outer.height = 11730;
  return outer;
}

// The base is the client size from width() and height(), not the frame; each control's geometry is
// relative to its parent.
void Form1::SaveControlLayout() {
  LayoutBaseWidth = static_cast<int32_t>(std::lround(width() * double(kTwipsPerPixel)));
  LayoutBaseHeight = static_cast<int32_t>(std::lround(height() * double(kTwipsPerPixel)));
  for (QWidget* w : controls_) {
    const QRect g = w->geometry();
    w->setProperty(kTagProperty, layoutTag(g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel,
                                           g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel));
  }
}

void Form1::ResizeControls() {
  // Nothing recorded yet, or an empty client area (minimised): restoring the
  // window lays everything out again.
  if (LayoutBaseWidth <= 0 || LayoutBaseHeight <= 0 || width() <= 0 || height() <= 0) return;
  // Example: if the client area has grown from 12000 to 18000 twips wide, rx is 1.5 and a control
  // whose left is 600 twips moves to 900 twips. Each value is rounded to pixels on its own, so
  // neighbouring controls can end up a pixel apart.
  const double rx = width() * double(kTwipsPerPixel) / LayoutBaseWidth;
  const double ry = height() * double(kTwipsPerPixel) / LayoutBaseHeight;
  auto px = [](double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); };
  for (QWidget* w : controls_) {
    const QVariant tag = w->property(kTagProperty);
    // A control that was never tagged keeps whatever geometry it has.
    if (!tag.isValid()) continue;
    const auto [left, top, wide, high] = parseLayoutTag(tag.toString());
    w->setGeometry(px(left * rx), px(top * ry), px(wide * rx), px(high * ry));
  }
}

void Form1::Form_Resize() {
  const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  if (normal) {
    const QRect frame = frameGeometry();
    const OuterSize outer{frame.width() * kTwipsPerPixel, frame.height() * kTwipsPerPixel};
    const OuterSize wanted = minimumOuterSize(outer, true);
    // The window is resized only when the minimum-size rule changed something. The client area
    // then gets the wanted outer size minus the frame's extra width and height.
    if (wanted.width != outer.width || wanted.height != outer.height) {
      // The frame (border, title bar) keeps its size; the client area takes the rest.
      const int clientWidth = wanted.width / kTwipsPerPixel - (frame.width() - width());
      const int clientHeight = wanted.height / kTwipsPerPixel - (frame.height() - height());
      resize(clientWidth, clientHeight);
    }
  }
  // This also runs when the window is maximised, so the controls follow that size as well.
  ResizeControls();
}

}  // namespace qlnf

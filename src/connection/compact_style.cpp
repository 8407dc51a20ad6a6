/*
 * Supplies one shared style: Fusion, with the combo-box arrow narrowed to 11 pixels and the edit
 * field widened into the freed space. It is parented to the application.
 */
#include "connection/compact_style.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace qlnf {

namespace {

class CompactStyle : public QProxyStyle {
 public:
  CompactStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                       const QWidget* widget) const override {
    if (cc == CC_ComboBox && (sc == SC_ComboBoxArrow || sc == SC_ComboBoxEditField)) {
      constexpr int kArrow = 11;
      const QRect r = opt->rect;
      // For a 100-pixel-wide box at x 0: arrow at x 89, width 11; edit field at x 2, width 86.
      // visualRect mirrors both for right-to-left layouts.
      if (sc == SC_ComboBoxArrow)
        return visualRect(opt->direction, r, QRect(r.right() - kArrow + 1, r.top(), kArrow, r.height()));
      return visualRect(opt->direction, r, QRect(r.left() + 2, r.top() + 1, r.width() - kArrow - 3, r.height() - 2));
    }
    return QProxyStyle::subControlRect(cc, opt, sc, widget);
  }
};

}  // namespace

QStyle* windowStyle() {
  // QPointer turns null if the style is deleted, so the next call builds a new one.
  static QPointer<QStyle> style;
  if (!style) {
    style = new CompactStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace qlnf

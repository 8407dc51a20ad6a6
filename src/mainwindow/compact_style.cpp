#include "mainwindow/compact_style.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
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
      if (sc == SC_ComboBoxArrow)
        return visualRect(opt->direction, r, QRect(r.right() - kArrow + 1, r.top(), kArrow, r.height()));
      return visualRect(opt->direction, r, QRect(r.left() + 2, r.top() + 1, r.width() - kArrow - 3, r.height() - 2));
    }
    return QProxyStyle::subControlRect(cc, opt, sc, widget);
  }

  // A disabled button that shows a state in its colour (an input, a lamp on
  // bright green or off in light grey) keeps a caption that can be read
  // there: the style's own disabled text is a light grey made for the
  // plain button face.
  void drawControl(ControlElement element, const QStyleOption* opt, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_PushButtonLabel && !(opt->state & State_Enabled)) {
      const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
      const QColor face = opt->palette.color(QPalette::Disabled, QPalette::Button);
      if (button && face != QApplication::palette().color(QPalette::Disabled, QPalette::Button)) {
        QStyleOptionButton readable(*button);
        readable.palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(80, 80, 80));
        QProxyStyle::drawControl(element, &readable, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, opt, painter, widget);
  }
};

}  // namespace

QStyle* windowStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new CompactStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace qlnf

#pragma once
// End-to-end tests run the real message boxes, which would wait for an
// operator: this notes each box's text and closes it as an operator would
// close it with its default button.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace qlnf::test {

class BoxWatch {
 public:
  BoxWatch() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        if (QAbstractButton* pressed = answer != QMessageBox::NoButton ? box->button(answer) : nullptr)
          pressed->click();
        else
          box->done(QMessageBox::Ok);
      }
    });
    timer_.start();
  }
  void stop() { timer_.stop(); }

  QStringList boxes;  // the text of every box closed, in order
  // The button clicked on a box that has it; any other box is only closed,
  // which a question takes as its negative answer.
  QMessageBox::StandardButton answer = QMessageBox::NoButton;

 private:
  QTimer timer_;
};

}  // namespace qlnf::test

/*
 * Builds the main window's timers, serial port and sockets from the platform, then the controls
 * made here, then the link wiring. Dialogs are parented to the window first. The ports and timers
 * exist before initLink wires their events.
 */
#include "connection/form1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qlnf {

Form1::Form1(Platform& platform, const QByteArray& commandLine, QWidget* parent)
    : QWidget(parent), platform_(platform) {
  Q_UNUSED(commandLine);
  platform_.dialogs().setParentWidget(this);
  Comm1 = platform_.createSerialPort();
  wsckDeviceQuery = platform_.createUdpSocket();
  wsckR_W = platform_.createUdpSocket();
  for (auto* t : {&Timer1, &Timer2, &timMscon, &Sleep_Timer, &timCheckDevice, &Time2Start, &DisTimer, &ProgressTimer})
    *t = platform_.createTimer();
  createControls();
  initLink();
}

Form1::~Form1() = default;

void Form1::createControls() {
  // Gives each control its member name as object name, e.g. "optComm(1)", and makes it a child of
  // the window.
  auto named = [this](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    w->setParent(this);
    return w;
  };
  Text2 = named(new QLineEdit, "Text2");
  Text3 = named(new QLineEdit, "Text3");
  Text4 = named(new QLineEdit, "Text4");
  for (int i = 0; i < 2; ++i) optComm.append(named(new QRadioButton, i == 0 ? "optComm(0)" : "optComm(1)"));
  ProgressBar = named(new QProgressBar, "ProgressBar");
  lb_ProgProc = named(new QLabel, "lb_ProgProc");
  // Thirteen boxes, txt_LeiCkeck(0) to txt_LeiCkeck(12), one per calibrated channel.
  for (int i = 0; i < 13; ++i) {
    txt_LeiCkeck.append(new QLineEdit(this));
    txt_LeiCkeck.back()->setObjectName(QStringLiteral("txt_LeiCkeck(%1)").arg(i));
  }
  ckProfibus = named(new QCheckBox, "ckProfibus");
  cmdPause = named(new QPushButton(QStringLiteral("暂停")), "cmdPause");
}

}  // namespace qlnf

#pragma once
// The ANSI code page of the device texts, mirror files, logs and the command
// line: code page 936 (GBK), where the byte 0x80 is the euro sign U+20AC.
#include <QByteArray>
#include <QString>

namespace qlnf {

// True when this system converts the code page, the byte 0x80 included.
bool ansiCodecAvailable();
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

// The separator byte of mirror lines and order texts, as text.
inline QChar mirrorSeparator() { return QChar(0x20AC); }

}  // namespace qlnf

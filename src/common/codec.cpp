#include "common/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qlnf {

bool ansiCodecAvailable() {
  QStringEncoder enc("GBK");
  QStringDecoder dec("GBK");
  if (!enc.isValid() || !dec.isValid()) return false;
  // GBK as code page 936 has 0x80 <-> U+20AC; check the round trip once.
  const QString euro = dec.decode(QByteArray("\x80", 1));
  return euro.size() == 1 && euro.at(0).unicode() == 0x20AC;
}

QByteArray toAnsi(const QString& text) {
  QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
  return enc.encode(text);
}

QString fromAnsi(const QByteArray& bytes) {
  QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
  return dec.decode(bytes);
}

}  // namespace qlnf

#pragma once
// A run-time error raised inside a procedure and trapped by it: the
// procedure appends its error-log line with the description and ends.
// Each error has a fixed number and a fixed Chinese description, the
// description being what the error log shows.
#include <QString>
#include <stdexcept>

namespace qlnf {

class TrappedError : public std::runtime_error {
 public:
  TrappedError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

  static TrappedError overflow() { return {6, QStringLiteral("溢出")}; }
  static TrappedError subscript() { return {9, QStringLiteral("下标越界")}; }
  static TrappedError typeMismatch() { return {13, QStringLiteral("类型不匹配")}; }
  static TrappedError invalidCall() { return {5, QStringLiteral("无效的过程调用或参数")}; }
  // A control refuses a value (a date part outside the picker's range, a
  // list position that the list does not have).
  static TrappedError invalidPropertyValue() { return {380, QStringLiteral("无效的属性值")}; }

 private:
  int number_;
  QString description_;
};

}  // namespace qlnf

// Test entry point: one QApplication for every test, offscreen, run from a
// scratch working directory so that the error logs the program appends to
// never land in the source tree.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  if (qgetenv("QLNF_BIND_ADDRESS").isEmpty()) qputenv("QLNF_BIND_ADDRESS", "127.0.0.1");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QTemporaryDir scratch;
  QDir::setCurrent(scratch.path());
  return RUN_ALL_TESTS();
}

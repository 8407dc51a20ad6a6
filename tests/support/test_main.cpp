// Test entry point: one QApplication for every test, offscreen. Each test
// runs in an empty working folder of its own, as if it ran alone: the error
// logs the program appends to and the files a test writes never land in the
// source tree, nor in the next test of the same process.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class FolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  // Called before the test's fixture is made.
  void OnTestStart(const ::testing::TestInfo&) override {
    folder_ = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(folder_->path());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    QDir::setCurrent(QDir::tempPath());
    folder_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  if (qgetenv("QLNF_BIND_ADDRESS").isEmpty()) qputenv("QLNF_BIND_ADDRESS", "127.0.0.1");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QTemporaryDir scratch;  // for what runs outside a test (suite set-ups)
  QDir::setCurrent(scratch.path());
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
  return RUN_ALL_TESTS();
}

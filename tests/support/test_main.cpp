// Test entry point: one QApplication for every test, offscreen, on a
// laptop's screen (1366 x 768 less its task bar: a work area of 1366 x 720)
// whatever runs the tests. Each test runs as if it ran alone: in an empty working folder of its own, so the
// error logs the program appends to and the files a test writes never land
// in the source tree nor in the next test of the same process, and with the
// program's QLNF_ variables as the process started with them. The program's
// sockets bind only where a test points them (support/loopback.h): the
// process starts with a QLNF_BIND_ADDRESS that is no address, whatever the
// shell exported, so a test that binds without asking for an address fails
// at the bind rather than binding the wildcard address or the shell's, where
// its ports would meet another run's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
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
    variables_ = programVariables();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    QDir::setCurrent(QDir::tempPath());
    folder_.reset();
    const QProcessEnvironment now = programVariables();
    for (const QString& name : now.keys())
      if (!variables_.contains(name)) qunsetenv(name.toLocal8Bit().constData());
    for (const QString& name : variables_.keys())
      qputenv(name.toLocal8Bit().constData(), variables_.value(name).toLocal8Bit());
  }

 private:
  static QProcessEnvironment programVariables() {
    QProcessEnvironment mine;
    const QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const QString& name : all.keys())
      if (name.startsWith(QLatin1String("QLNF_"))) mine.insert(name, all.value(name));
    return mine;
  }

  std::unique_ptr<QTemporaryDir> folder_;
  QProcessEnvironment variables_;
};

// The offscreen platform's screen as a file it reads; it has no task bar, so
// the screen is made as large as the work area a laptop leaves.
QByteArray laptopScreen(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("screen.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 720,)"
             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  return ":configfile=" + QFile::encodeName(path);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir screenFolder;
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") platform = "offscreen" + laptopScreen(screenFolder);
  qputenv("QT_QPA_PLATFORM", platform);
  qputenv("QLNF_BIND_ADDRESS", "no-address-asked-for");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QTemporaryDir scratch;  // for what runs outside a test (suite set-ups)
  QDir::setCurrent(scratch.path());
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
  return RUN_ALL_TESTS();
}

/*
 * Tests the folder-backed production record service. FolderProductionRecords stores uploads as
 * uploads/<device number>.txt in code page 936. It delivers a device's final-tuning text from
 * params/<number>.txt, and an upgrade image from bins/ only when the image's .sha256 digest
 * matches it. SaveParameters answers 1 for a new file, 2 when the device already has one and 0 on
 * failure. openProductionRecordFolder finds its root through QLNF_RECORDS_DIR, and
 * FakeProductionRecords answers from a scripted result list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include "common/codec.h"
#include "records/production_record_folder.h"
#include "records/texts.h"
#include "records/upgrade_image.h"
#include "support/fake_production_records.h"

using namespace qlnf;

using qlnf::test::u;

namespace {

// Builds a minimal upload text whose 设备编号 value names the stored file.
QString uploadFor(const QString& deviceNumber) {
  return u("员工编号€S01|\r\n设备编号€") + deviceNumber + u("|\r\n上传时间€2024-01-02 03:04:05|\r\n~\r\n");
}

// Hidden files are listed too, so a temporary file left by a failed write would show up.
QStringList uploads(const QTemporaryDir& dir) {
  return QDir(dir.filePath(QStringLiteral("uploads"))).entryList(QDir::Files | QDir::Hidden);
}

// Sets QLNF_RECORDS_DIR for one test and puts the old value back.
class RecordsDirVariable {
 public:
  // A null value unsets the variable, and the previous value is kept so the destructor can set it
  // back or unset it again.
  explicit RecordsDirVariable(const QByteArray& value) : old_(qgetenv("QLNF_RECORDS_DIR")) {
    if (value.isNull()) qunsetenv("QLNF_RECORDS_DIR");
    else qputenv("QLNF_RECORDS_DIR", value);
  }
  ~RecordsDirVariable() {
    if (old_.isNull()) qunsetenv("QLNF_RECORDS_DIR");
    else qputenv("QLNF_RECORDS_DIR", old_);
  }

 private:
  QByteArray old_;
};

}  // namespace

TEST(ProductionRecordFolder, StoresAnUploadOnceInCodePage936ThenAnswersTwo) {
  QTemporaryDir dir;
  FolderProductionRecords records(dir.path());
  QString first = uploadFor(u("WQ10012030500123"));
  EXPECT_EQ(records.SaveParameters(first), 1);
  // The second upload for the same device answers 2, and the stored bytes stay those of the first
  // text, so the existing file is not overwritten.
  QString second = uploadFor(u("WQ10012030500123")) + u("x€y|");
  EXPECT_EQ(records.SaveParameters(second), 2);
  QFile stored(dir.filePath(QStringLiteral("uploads/WQ10012030500123.txt")));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), toAnsi(first));
  // Confirms the encoded text really contains the separator byte 0x80, so the comparison above
  // checks code-page-936 bytes rather than UTF-8.
  EXPECT_TRUE(toAnsi(first).contains('\x80'));
  EXPECT_EQ(uploads(dir), QStringList{QStringLiteral("WQ10012030500123.txt")});
}

TEST(ProductionRecordFolder, AnUploadIsReadableByTheOtherBenches) {
  QTemporaryDir dir;
  FolderProductionRecords records(dir.path());
  QString text = uploadFor(u("N7"));
  ASSERT_EQ(records.SaveParameters(text), 1);
  const QFileInfo stored(dir.filePath(QStringLiteral("uploads/N7.txt")));
  // testFlags requires every listed bit: owner read and write, plus group and other read.
  EXPECT_TRUE(stored.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(ProductionRecordFolder, AFailedWriteAnswersZeroAndLeavesNothing) {
  QTemporaryDir dir;
  // The injected writer writes ten bytes and then reports failure, so the empty uploads check
  // below shows that no partial file is left.
  FolderProductionRecords records(dir.path(), [](QIODevice& out, const QByteArray& bytes) {
    out.write(bytes.left(10));
    return false;
  });
  QString text = uploadFor(u("N1"));
  EXPECT_EQ(records.SaveParameters(text), 0);
  EXPECT_TRUE(uploads(dir).isEmpty());

  // An "uploads" that is not a folder.
  QTemporaryDir blocked;
  // A plain file named uploads stands where the folder would be created, so the save answers 0.
  QFile file(blocked.filePath(QStringLiteral("uploads")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  FolderProductionRecords onFile(blocked.path());
  EXPECT_EQ(onFile.SaveParameters(text), 0);
}

TEST(ProductionRecordFolder, RefusesDeviceNumbersThatCannotNameAFile) {
  // Each of these names answers 0 and leaves no file: names with path parts, a bare or inner
  // double dot, and control characters. So do Windows device names, including ones with
  // extensions, trailing dots or blanks, or superscript ¹, ² or ³, and characters Windows rejects,
  // a trailing dot, and invisible formatting characters.
  for (const char* name : {"a/b", "a\\b", "..", "a..b", "x\ty", "x\x7Fy", "/etc/passwd",
                           // what an empty serial-number box becomes: every such device would share it
                           "0",
                           // names a Windows share cannot hold
                           "CON", "nul", "Aux.txt", "PRN.1", "COM1", "com9.log", "LPT5", "a<b", "a>b", "a:b",
                           "a\"b", "a?b", "a*b", "N1.",
                           // the other device names, and names Windows reads as one
                           "COM0", "LPT0", "COM¹", "lpt³.x", "CONIN$", "conout$.x", "CON .txt", "nul  .a", "AUX..x",
                           // characters that show nothing: a name that reads as another
                           "a\u202Etxt.exe", "a\u200Bb", "N1\u2066", "N\uFEFF2", "a\U000E0041b"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    FolderProductionRecords records(dir.path());
    QString text = uploadFor(u(name));
    EXPECT_EQ(records.SaveParameters(text), 0);
    EXPECT_TRUE(uploads(dir).isEmpty());
  }
  QTemporaryDir dir;
  FolderProductionRecords records(dir.path());
  QString noNumber = u("员工编号€S01|\r\n");
  // An upload with no 设备编号 line has no name to store under, so the save answers 0.
  EXPECT_EQ(records.SaveParameters(noNumber), 0);
  // "|" and a trailing blank cannot come through an upload text's value.
  EXPECT_FALSE(usableRecordName(u("a|b")));
  EXPECT_FALSE(usableRecordName(u("N1 ")));
  EXPECT_TRUE(usableRecordName(u("WQ-1 2.3_设备")));
  // These near misses stay usable. COM10 and a superscript ⁴ are not device names, CONSOLE and
  // CONIN are not reserved, and a leading or inner blank is allowed.
  for (const char* name : {"COM10", "COM⁴", "CONSOLE", "CONIN", "LPT", "00", "N0", " N1", "N 1.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(usableRecordName(u(name)));
  }
  // Nor does a final-tuning text come for "0".
  QString zero = u("0"), text;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("params")));
  QFile params(dir.filePath(QStringLiteral("params/0.txt")));
  ASSERT_TRUE(params.open(QIODevice::WriteOnly));
  params.write("x\x80" "1|");
  params.close();
  // Even with params/0.txt present, the number "0" is refused, so the number an empty box produces
  // can neither store nor fetch a record.
  EXPECT_FALSE(records.TransferDeviceParameter(zero, text));
}

TEST(ProductionRecordFolder, IsCreatedOnlyOverAnExistingFolder) {
  QTemporaryDir dir;
  {
    RecordsDirVariable named(dir.filePath(QStringLiteral("shared")).toLocal8Bit());
    // The variable names a folder that does not exist yet, so no service is created.
    EXPECT_EQ(openProductionRecordFolder(), nullptr);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const auto service = openProductionRecordFolder();
    ASSERT_NE(service, nullptr);
    QString text = uploadFor(u("N2"));
    EXPECT_EQ(service->SaveParameters(text), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("shared/uploads/N2.txt"))));
  }
  {
    RecordsDirVariable unset{QByteArray()};
    // With the variable unset, the root falls back to ProductionRecords under the current
    // directory.
    EXPECT_EQ(productionRecordFolder(), QDir::current().filePath(QStringLiteral("ProductionRecords")));
  }
}

TEST(ProductionRecordFake, RefusesCreationOrAnswersFromItsScript) {
  test::FakeProductionRecords fake;
  // The scripted results are used in turn. Once they run out the fake answers 1, as the third call
  // shows.
  fake.results = {2, 0};
  const ProductionRecordFactory make = fake.factory();
  QString text = u("t");
  EXPECT_EQ(make()->SaveParameters(text), 2);
  EXPECT_EQ(make()->SaveParameters(text), 0);
  EXPECT_EQ(make()->SaveParameters(text), 1);
  // Each factory call creates a new fake, and every upload is recorded, including the one answered
  // with 0.
  EXPECT_EQ(fake.created, 3);
  EXPECT_EQ(fake.uploads.size(), 3);
  fake.refuseCreation = true;
  EXPECT_EQ(make(), nullptr);
}

namespace {

void writeRecordFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  // Creates the parent folders first. The ASSERT in this void helper only returns from the helper,
  // so a failed open leaves the test running without the file.
  QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
  QFile file(dir.filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

TEST(ProductionRecordFolder, DeliversTheFinalTuningTextOfADeviceDecoded) {
  QTemporaryDir dir;
  const QString text = u("AI通道1€5|\r\n员工编号€S01|");
  writeRecordFile(dir, QStringLiteral("params/N100.txt"), toAnsi(text));
  ASSERT_TRUE(toAnsi(text).contains('\x80'));
  FolderProductionRecords records(dir.path());
  // Only the exact number finds the file. Another number, a path that climbs out and back in, an
  // empty number and a number that includes the params folder all answer false.
  for (const char* name : {"N100", "N101", "../params/N100", "", "params/N100"}) {
    SCOPED_TRACE(name);
    QString number = QString::fromLatin1(name);
    QString delivered = QStringLiteral("untouched");
    const bool found = records.TransferDeviceParameter(number, delivered);
    EXPECT_EQ(found, number == QStringLiteral("N100"));
    // On failure the output string is left as it was, not cleared.
    EXPECT_EQ(delivered, found ? text : QStringLiteral("untouched"));
  }
}

TEST(ProductionRecordFolder, DeliversAnImageOnlyWhenItsDigestVouchesForIt) {
  QTemporaryDir dir;
  const QByteArray image(1300, '\x5A');
  const QByteArray other(1300, '\x5B');
  writeRecordFile(dir, QStringLiteral("bins/good.bin"), image);
  // An upper-case digest followed by " *good.bin" and a newline is accepted, so both the letter
  // case and the file name after the digest are tolerated.
  writeRecordFile(dir, QStringLiteral("bins/good.bin.sha256"), sha256Hex(image).toUpper().toLatin1() + " *good.bin\n");
  writeRecordFile(dir, QStringLiteral("bins/forged.bin"), image);
  writeRecordFile(dir, QStringLiteral("bins/forged.bin.sha256"), sha256Hex(other).toLatin1());
  writeRecordFile(dir, QStringLiteral("bins/unvouched.bin"), image);
  writeRecordFile(dir, QStringLiteral("bins/garbled.bin"), image);
  writeRecordFile(dir, QStringLiteral("bins/garbled.bin.sha256"), "not a digest");
  writeRecordFile(dir, QStringLiteral("bins/empty.bin"), {});
  // The empty image is refused even though its digest matches.
  writeRecordFile(dir, QStringLiteral("bins/empty.bin.sha256"), sha256Hex({}).toLatin1());
  writeRecordFile(dir, QStringLiteral("outside.bin"), image);
  writeRecordFile(dir, QStringLiteral("outside.bin.sha256"), sha256Hex(image).toLatin1());
  FolderProductionRecords records(dir.path());
  for (const char* name : {"good.bin", "forged.bin", "unvouched.bin", "garbled.bin", "empty.bin", "missing.bin",
                           "../outside.bin", "GOOD.BIN"}) {
    SCOPED_TRACE(name);
    QString fileName = QString::fromLatin1(name);
    QByteArray delivered;
    int32_t length = 0;
    const bool ok = records.TransferBinContent(fileName, delivered, length);
    EXPECT_EQ(ok, fileName == QStringLiteral("good.bin"));
    EXPECT_EQ(delivered, ok ? image : QByteArray());
    // On success length equals the image size, 1300 here, and otherwise it stays 0.
    EXPECT_EQ(length, ok ? 1300 : 0);
  }
}

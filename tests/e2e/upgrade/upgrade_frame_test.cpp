// The frame "升级": cutting an image into blocks, the file's checks and the
// manual upgrade with its confirmation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/upgrade_operations.h"
#include "e2e/upgrade/production_run_fixture.h"
#include "link/operation_context.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

// Each byte is (i * 7 + 3) & 0x7F, so every value lies in 0..0x7F and can never be 0xFF; the 0xFF
// padding checked below cannot be mistaken for image bytes. For example, i = 0 gives 3 and i = 18
// gives 129 & 0x7F = 1.
QByteArray frameTestImage(qsizetype n) {
  QByteArray b(n, '\0');
  for (qsizetype i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + 3) & 0x7F);
  return b;
}

}  // namespace

// SetBin cuts an image into 512-byte blocks and pads the last block with 0xFF. When it refuses (an
// empty image, an image past kMaxUpgradeImageBytes, or a length that differs from the image's
// size), the earlier blocks and count stay untouched and one "SetBin(Form1)" line goes to the
// system log.
TEST_F(ProductionRunTest, SetBinCutsPadsAndRefuses) {
  // bytes is the image actually built; length is what SetBin is told. They differ only in the two
  // mismatch cases. blocks is checked only when taken holds.
  struct Case {
    const char* what;
    qsizetype bytes;
    qint64 length;  // as given to SetBin
    bool taken;
    int16_t blocks;
  };
  // Worked examples: 513 bytes gives (513 + 511) / 512 = 2 blocks with 511 bytes of padding; 1024
  // bytes gives exactly 2 blocks with none; the largest image fills 9998 blocks.
  const Case cases[] = {
      {"1024 bytes: two whole blocks", 1024, 1024, true, 2},
      {"513 bytes: the last block padded", 513, 513, true, 2},
      {"1 byte", 1, 1, true, 1},
      {"300 blocks", 300 * 512, 300 * 512, true, 300},
      {"the most one script carries", kMaxUpgradeImageBytes, kMaxUpgradeImageBytes, true, 9998},
      {"0 bytes", 0, 0, false, 0},
      {"one byte too many", kMaxUpgradeImageBytes + 1, kMaxUpgradeImageBytes + 1, false, 0},
      {"a length the image does not hold", 600, 601, false, 0},
      {"a length shorter than the image", 600, 599, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Logs are removed per case, so the single logged refusal counted below belongs to this case
    // alone.
    removeLogs();
    // The second block is 0x11 and differs from anything frameTestImage makes, so a refused call
    // that overwrote any part of the old blocks would show.
    const QByteArray before = frameTestImage(512) + QByteArray(512, '\x11');
    production.ImageBlocks = before;
    production.ImageBlockCount = 2;
    const QByteArray image = frameTestImage(c.bytes);
    EXPECT_EQ(SetBin(production, image, c.length), c.taken);
    if (!c.taken) {
      EXPECT_EQ(production.ImageBlocks, before);
      EXPECT_EQ(production.ImageBlockCount, 2);
      EXPECT_EQ(logCount(QStringLiteral("SetBin(Form1)"), kSystemLog), 1);
      continue;
    }
    // ASSERT rather than EXPECT, so the left/mid slices below never run on blocks of the wrong
    // size.
    ASSERT_EQ(production.ImageBlockCount, c.blocks);
    ASSERT_EQ(production.ImageBlocks.size(), c.blocks * 512);
    EXPECT_EQ(production.ImageBlocks.left(c.bytes), image);
    // Whatever follows the image up to the block boundary is 0xFF; for the whole-block cases this
    // slice is empty.
    EXPECT_EQ(production.ImageBlocks.mid(c.bytes), QByteArray(c.blocks * 512 - c.bytes, '\xFF'));
  }

  // What the script makes of them.
  ASSERT_TRUE(SetBin(production, frameTestImage(300 * 512), 300 * 512));
  // 300 blocks is 0x012C, sent low byte first as "2C 01".
  EXPECT_EQ(SendUpdataSize(production.ImageBlockCount).payload, hex("2C 01"));
  // A one-block image, so the upgrade script below holds exactly one block command (47).
  ASSERT_TRUE(SetBin(production, frameTestImage(1), 1));
  // Both transports are tried in turn. The entry at the bottom of the stack differs (8 or 100),
  // but the script above it is the same: 47 for the block, then 46 and 45. The stack runs from its
  // end, so the device sees 45, 46, then the blocks; the simulator test's request log shows that
  // order.
  for (int transport = 0; transport < 2; ++transport) {
    form->optComm[transport]->setChecked(true);
    SetUpdateCmd(linkControl(), form->linkHost().progress, production, form->transport());
    EXPECT_EQ(stack(), transport == 0 ? (QList<int16_t>{8, 47, 46, 45}) : (QList<int16_t>{100, 36, 35, 34}));
    // With one block the progress bar's maximum is 4, matching the four stack entries, on both
    // transports.
    EXPECT_EQ(form->ProgressBar->maximum(), 4);
  }
}

// LoadUpgradeFile trims the path and rejects a missing, empty or oversized file. When a
// "<name>.sha256" file sits beside the image, its digest must match. The blocks are replaced only
// after every check passes.
TEST_F(ProductionRunTest, ImageFilesAreSizedAndCheckedBeforeTheyReplaceTheBlocks) {
  // 700 bytes needs (700 + 511) / 512 = 2 blocks, which the taken branch checks.
  const QByteArray image = frameTestImage(700);
  const QString plain = writeFile(QStringLiteral("plain.bin"), image);
  const QString vouched = writeFile(QStringLiteral("vouched.bin"), image);
  // The sidecar for vouched.bin holds "digest  name". The one for forged.bin holds the digest of a
  // 701-byte image, so the file itself is sound and only the check can refuse it.
  writeFile(QStringLiteral("vouched.bin.sha256"), (sha256Hex(image) + QStringLiteral("  vouched.bin\n")).toLatin1());
  const QString forged = writeFile(QStringLiteral("forged.bin"), image);
  writeFile(QStringLiteral("forged.bin.sha256"), (sha256Hex(frameTestImage(701)) + QStringLiteral("\n")).toLatin1());
  const QString empty = writeFile(QStringLiteral("empty.bin"), {});
  // Created empty, then resized to one byte past the limit, so only the size rule can refuse it.
  const QString large = writeFile(QStringLiteral("large.bin"), {});
  ASSERT_TRUE(QFile::resize(large, kMaxUpgradeImageBytes + 1));
  // This path is never written, so the file does not exist.
  const QString missing = firmwarePath(QStringLiteral("missing.bin"));
  // Digests that are no regular file: a pipe with a writer, a folder, a
  // link to nothing.
  const QString piped = writeFile(QStringLiteral("piped.bin"), image);
  // The sidecar here is a named pipe. Opening it O_RDWR | O_NONBLOCK returns at once and keeps a
  // writer attached, so a reader of the pipe would wait for more data instead of reaching end of
  // file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(piped + QStringLiteral(".sha256")).constData(), 0600), 0);
  const int writer = ::open(QFile::encodeName(piped + QStringLiteral(".sha256")).constData(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // More than a read of the digest asks for, buffer included: such a read
  // would come back with the right digest instead of waiting.
  const QByteArray line = (sha256Hex(image) + QStringLiteral("\n")).toLatin1().leftJustified(32768, ' ');
  // The non-blocking write must go into the pipe whole; the assert fails if it comes back short.
  ASSERT_EQ(::write(writer, line.constData(), static_cast<size_t>(line.size())), line.size());
  const QString folder = writeFile(QStringLiteral("folder.bin"), image);
  // A directory takes the sidecar's name.
  ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral(".sha256")));
  const QString dangling = writeFile(QStringLiteral("dangling.bin"), image);
  // A symbolic link to a path that does not exist takes the sidecar's name.
  ASSERT_TRUE(QFile::link(firmwarePath(QStringLiteral("nowhere")), dangling + QStringLiteral(".sha256")));

  struct Case {
    QString path;
    QString message;  // empty: taken
  };
  // A sidecar that is not a regular file (pipe, folder, dangling link) counts as a failed check,
  // not a read failure. An empty file and a missing one share the read-failure message.
  const Case cases[] = {
      {plain, {}},
      {vouched, {}},
      {forged, QStringLiteral("升级文件校验失败: ") + forged},
      {empty, QStringLiteral("文件已损坏，读取失败: ") + empty},
      {missing, QStringLiteral("文件已损坏，读取失败: ") + missing},
      {large, QStringLiteral("升级文件过大: ") + large},
      {piped, QStringLiteral("升级文件校验失败: ") + piped},
      {folder, QStringLiteral("升级文件校验失败: ") + folder},
      {dangling, QStringLiteral("升级文件校验失败: ") + dangling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.path));
    // The dialog transcript is cleared per case, so boxes() lists only the message boxes this load
    // raised.
    platform.fakeDialogs().transcript.clear();
    // One block of 0x22 stands as the earlier image, so a refusal can be checked as leaving it
    // whole.
    production.ImageBlocks = QByteArray(512, '\x22');
    production.ImageBlockCount = 1;
    // The path is passed with spaces on both sides. Success still depends on it being trimmed, and
    // each message names the trimmed path.
    const bool taken = run->LoadUpgradeFile(QStringLiteral("  ") + c.path + QStringLiteral(" "));
    EXPECT_EQ(taken, c.message.isEmpty());
    if (taken) {
      EXPECT_EQ(production.ImageBlockCount, 2);
      EXPECT_EQ(production.ImageBlocks.left(700), image);
      // On success the status line shows the success text and no message box is raised.
      EXPECT_EQ(status(), QStringLiteral("读取并解析升级文件成功"));
      EXPECT_TRUE(boxes().isEmpty());
    } else {
      EXPECT_EQ(production.ImageBlocks, QByteArray(512, '\x22'));
      EXPECT_EQ(boxes(), QStringList{c.message});
    }
  }
  ::close(writer);
}

// bt_Updata_Click refuses a blank path or an unreadable file with a single box. Otherwise it loads
// the image and asks for confirmation; only Yes queues the upgrade.
TEST_F(ProductionRunTest, UpgradeButtonAsksBeforeItReplacesTheProgram) {
  const QByteArray image = frameTestImage(1300);
  const QString path = writeFile(QStringLiteral("fw.bin"), image);
  const QString missing = firmwarePath(QStringLiteral("nothing.bin"));
  FakeDialogs& dialogs = platform.fakeDialogs();

  // Browsing: a cancel keeps the path and is logged; a choice fills it.
  form->txt_UpdataAddr->setText(QStringLiteral("kept"));
  // The fake open dialog returns an empty name, which the click handles as a cancel.
  dialogs.fileNames = {QString()};
  run->bt_FindUpdataFile_Click();
  EXPECT_EQ(form->txt_UpdataAddr->text(), QStringLiteral("kept"));
  // The cancelled browse is logged once under the button's procedure name.
  EXPECT_EQ(logCount(QStringLiteral("bt_FindUpdataFile_Click(Form1)")), 1);
  ASSERT_EQ(dialogs.transcript.size(), 1u);
  EXPECT_EQ(dialogs.transcript[0].kind, QStringLiteral("open"));
  dialogs.fileNames = {path};
  // BrowseUpgradeFile takes the same path as the click. It is the second dialog shown, so its
  // filter text is transcript[1].
  run->BrowseUpgradeFile();
  EXPECT_EQ(form->txt_UpdataAddr->text(), path);
  EXPECT_EQ(dialogs.transcript[1].text, QStringLiteral("升级文件 BIN (*.bin)"));

  struct Case {
    const char* what;
    QString box;
    MsgAnswer answer;
    QStringList shown;
    bool loaded, queued;
  };
  // The confirmation text uses \r\n line breaks, and it must match exactly.
  const QString confirm = QStringLiteral("升级将冲掉原来的程序\r\n\r\n是否确认？");
  // "No" still loads the file (the count of 3 below) but queues nothing. "Yes" is given a path
  // with a leading space, which must be trimmed before the load.
  const Case cases[] = {
      {"empty path", QStringLiteral("   "), MsgAnswer::Yes, {QStringLiteral("升级文件地址不能为空")}, false, false},
      {"missing file", missing, MsgAnswer::Yes, {QStringLiteral("文件已损坏，读取失败: ") + missing}, false, false},
      {"No", path, MsgAnswer::No, {confirm}, true, false},
      {"Yes", QStringLiteral(" ") + path, MsgAnswer::Yes, {confirm}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    dialogs.transcript.clear();
    dialogs.answers = {c.answer};
    // Every case starts from no blocks, UpgradeState 255 (the value that means nothing was queued
    // here) and a stack holding only the 8 at its bottom.
    production.ImageBlocks.clear();
    production.ImageBlockCount = 0;
    production.UpgradeState = 255;
    operations().setCommandAt(0, 8);
    setCommandStackTop(0);
    form->txt_UpdataAddr->setText(c.box);
    run->bt_Updata_Click();
    EXPECT_EQ(boxes(), c.shown);
    // 1300 bytes needs (1300 + 511) / 512 = 3 blocks.
    EXPECT_EQ(production.ImageBlockCount, c.loaded ? 3 : 0);
    EXPECT_EQ(production.UpgradeState, c.queued ? 0 : 255);
    // One 47 per block, three here, with 46 and 45 pushed last so they run first.
    EXPECT_EQ(stack(), c.queued ? (QList<int16_t>{8, 47, 47, 47, 46, 45}) : QList<int16_t>{8});
    // The image sent is on record with its digest and where it came from.
    EXPECT_EQ(logText(kSystemLog).contains(sha256Hex(image)), c.queued);
    // Only a queued upgrade puts the source path into the system log.
    if (c.queued) { EXPECT_TRUE(logText(kSystemLog).contains(path)); }
  }
}

}  // namespace qlnf::test

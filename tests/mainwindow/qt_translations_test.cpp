// Qt's own texts come in Simplified Chinese when its translation is
// installed, and stay English, with nothing else changed, when it is not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "mainwindow/qt_translations.h"

using namespace qlnf;

namespace {

QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

}  // namespace

TEST(QtTranslations, StandardDialogsAndMenusSpeakChineseWhenTheTranslationIsInstalled) {
  // scripts/deps.sh installs it; a machine without it fails here, not later.
  ASSERT_TRUE(QFile::exists(QDir(qtTranslationsFolder()).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
      << "qt6-translations-l10n is not installed";
  QTranslator* translator = installQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr);
  // The file dialog, the buttons of the standard dialogs and a text box's
  // context menu.
  EXPECT_EQ(tr("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
  EXPECT_EQ(tr("QFileDialog", "Save As"), QStringLiteral("另存为"));
  EXPECT_EQ(tr("QPlatformTheme", "Open"), QStringLiteral("打开"));
  EXPECT_EQ(tr("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  EXPECT_EQ(tr("QLineEdit", "Select All"), QStringLiteral("全选"));
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(tr("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST(QtTranslations, AFolderWithoutTheTranslationLeavesQtsTextsEnglish) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const int children = static_cast<int>(QCoreApplication::instance()->children().size());
  EXPECT_EQ(installQtTranslations(*QCoreApplication::instance(), empty.path()), nullptr);
  EXPECT_EQ(tr("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_EQ(tr("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  // Nothing is left behind.
  EXPECT_EQ(QCoreApplication::instance()->children().size(), children);
}

#pragma once
// Qt's own texts in the window's language. Every text of the program is
// Chinese, so the standard dialogs (file dialogs, message-box buttons) and
// the text boxes' context menus are shown in Simplified Chinese as well,
// whatever the system's locale says.
#include <QString>

class QCoreApplication;
class QTranslator;

namespace qlnf {

// The folder Qt's translations are installed in (on Debian the package
// qt6-translations-l10n puts them there).
QString qtTranslationsFolder();

// Installs Qt's Simplified Chinese translation from `folder` into `app`,
// which owns it. Null when the folder has none: Qt's texts then stay
// English and nothing else changes.
QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder = qtTranslationsFolder());

}  // namespace qlnf

#include "mainwindow/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qlnf {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder) {
  // Owned by the application, which reads it for as long as it runs.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        folder) ||
      !app.installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace qlnf

/*
 * Loads the qtbase translation from Qt's own translations folder and installs it application-wide.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadtoolkittranslation(QCoreApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay until its parent, the application, goes.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

/*
 * Makes Brazilian Portuguese the default QLocale and installs Qt's own translation for that locale
 * from Qt's translations folder.
 */
#include "platform/IdiomaBrasileiro.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void AdotaIdiomaBrasileiro()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);

    // Owned by the application, which uses it for its whole life.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    // A missing translation is no error: the translator is freed and Qt's texts stay English.
    if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
    else
        delete traducao;
}

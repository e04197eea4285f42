#include "rivlo/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace rivlo::ui {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installItalianTranslations(QCoreApplication& app)
{
    return installItalianTranslations(app, qtTranslationsFolder());
}

bool installItalianTranslations(QCoreApplication& app, const QString& folder)
{
    // Owned by the application, so it lives as long as the texts it translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QString::fromLatin1(kQtItalianTranslation), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace rivlo::ui

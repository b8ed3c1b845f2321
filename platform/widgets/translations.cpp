/*
 * Finds, or else loads and installs, one QTranslator that is a direct child of the application
 * object; its object name marks the work as done.
 */
#include "platform/widgets/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kraeved {

bool installRussianTranslations()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator *>(QStringLiteral("kraevedQtRussian"),
                                      Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("kraevedQtRussian"));
    // qtbase_ru holds the texts of the standard buttons and dialogs.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, so that a failed load leaves no named child behind and a later call
        // tries again instead of reporting success.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace kraeved

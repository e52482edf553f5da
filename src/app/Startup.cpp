/*
 * Prepares the process before its first window. It decides whether the program may run with a
 * screen, offscreen or not at all, then sets the application identity, Qt's Brazilian Portuguese
 * texts, the font, decimal rounding and the message-box handler.
 */
#include "app/Startup.h"

#include "controls/NVRDecimalRounding.h"
#include "util/NVRMessageBoxes.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Startup::HasAutoSwitch(const QStringList &arguments)
{
    // The first argument is the program itself and is skipped; "/auto" and "/AUTO=x" match in any
    // case, while "-AUTO" does not.
    for (const QString &argument : arguments.mid(1)) {
        if (argument.compare(QLatin1String("/AUTO"), Qt::CaseInsensitive) == 0 ||
            argument.startsWith(QLatin1String("/AUTO="), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Startup::TDisplay Startup::DecideDisplay(const QStringList &arguments, const QProcessEnvironment &environment)
{
    // A display variable that is merely present, even empty, chooses a screen, and this is checked
    // before /AUTO, so /AUTO with DISPLAY set still uses the screen.
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")) || environment.contains(QStringLiteral("DISPLAY")) ||
        environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        return TDisplay::Screen;
    return HasAutoSwitch(arguments) ? TDisplay::Offscreen : TDisplay::Refused;
}

bool Startup::InstallTranslations(QApplication &application)
{
    // The application is the parent, so an installed translator lives as long as it does; one that
    // fails to load is deleted at once.
    auto *translator = new QTranslator(&application);
    const bool loaded = translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QApplication::installTranslator(translator);
    else
        delete translator;
    return loaded;
}

void Startup::Initialize(QApplication &application)
{
    QApplication::setApplicationName(QStringLiteral("nevaro-manutencao"));
    QApplication::setOrganizationName(QStringLiteral("Nevaro"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("nevaro-manutencao"));
    InstallTranslations(application);

    // Without Tahoma installed, the system's general font family is used, still at 8 points.
    QFont font(QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                                            : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSize(8);
    QApplication::setFont(font);

    NVRDecimalRounding::InstallDecimalRounding();
    // Static so the object handed to SetMessageBoxes stays alive for the rest of the process.
    static TNVRMessageBoxes boxes;
    SetMessageBoxes(&boxes);
}

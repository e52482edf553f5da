/*
 * Keeps the run log: each entry is formatted, stamped with the clock's current time, appended to
 * the lines and, unless silent, shown in a message box matching its level.
 */
#include "app/RunLog.h"

#include "app/TextFormat.h"
#include "platform/Clock.h"
#include "util/NVRError.h"

#include <QLocale>

namespace {
// The first separator character of the locale's short format, or the fallback.
QChar Separator(const QString &format, QChar fallback)
{
    // Letters, spaces and quoted-literal apostrophes are skipped, so "dd/MM/yyyy" yields '/' and a
    // format with no other character gives the fallback.
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return fallback;
}
} // namespace

QString TRunLog::LevelWord(int level)
{
    // Any level other than Aviso or Alerta is worded as "Erro", matching the box AddLog picks for
    // it.
    switch (level) {
    case Aviso:
        return QStringLiteral("Aviso");
    case Alerta:
        return QStringLiteral("Alerta");
    default:
        return QStringLiteral("Erro");
    }
}

QString TRunLog::Timestamp(const QDateTime &moment)
{
    const QLocale locale;
    const QChar date = Separator(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar time = Separator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Zero-pads to the given width, e.g. a minute of 5 becomes "05" and 7 ms becomes "007".
    auto pad = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    // The order is always day, month, year, whatever the locale's own order; only the separators
    // come from the locale, and milliseconds follow the seconds after another time separator.
    return pad(d.day(), 2) + date + pad(d.month(), 2) + date + pad(d.year(), 4) + QLatin1Char(' ') + pad(t.hour(), 2) +
           time + pad(t.minute(), 2) + time + pad(t.second(), 2) + time + pad(t.msec(), 3);
}

void TRunLog::AddLog(int level, const QString &format, const QVariantList &args, bool silent)
{
    const QString message = FormatText(format, args);
    // The line is stored before any box appears, so the log keeps the entry even while a modal box
    // waits.
    FLines.append(QStringLiteral("[%1] %2: %3").arg(LevelWord(level), Timestamp(Clock::Now()), message));
    if (silent)
        return;
    if (level == Aviso)
        MsgInformation(message);
    else if (level == Alerta)
        MsgWarning(message);
    else
        MsgError(message);
}

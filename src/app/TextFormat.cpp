#include "app/TextFormat.h"

// Walks the template once, copying ordinary characters and replacing each two-character specifier;
// the argument index advances only for %s, %d and %x. Example: "%s=%d%%" with {"a", 5} gives
// "a=5%".
QString FormatText(const QString &format, const QVariantList &args)
{
    QString result;
    result.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A '%' that ends the template is copied as it stands.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        const QChar spec = format.at(i + 1);
        // Past the last argument an invalid QVariant is used, which produces empty text for every
        // specifier.
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        switch (spec.unicode()) {
        case 's':
            result += arg.toString();
            ++next;
            break;
        case 'd':
            result += arg.isValid() ? QString::number(arg.toLongLong()) : QString();
            ++next;
            break;
        case 'x':
            // The cast to 32 bits makes -1 print as FFFFFFFF.
            result += arg.isValid() ? QString::number(static_cast<quint32>(arg.toLongLong()), 16).toUpper()
                                    : QString();
            ++next;
            break;
        case '%':
            result += QLatin1Char('%');
            break;
        // An unknown specifier such as "%q" is kept as both characters and uses no argument.
        default:
            result += c;
            result += spec;
            break;
        }
        ++i;
    }
    return result;
}

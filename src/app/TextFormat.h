#pragma once

#include <QString>
#include <QVariantList>

// Fills a message template the way the program's texts are written: %s a text, %d a
// decimal integer, %x hexadecimal with upper-case digits and no leading zeros, %% a percent
// sign. A missing argument leaves the place empty.
QString FormatText(const QString &format, const QVariantList &args);

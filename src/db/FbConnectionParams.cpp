/*
 * Keeps key-value pairs in insertion order and searches them linearly without regard to case; a
 * duplicate key is answered by its first entry.
 */
#include "db/FbConnectionParams.h"

QString TFbConnectionParams::Value(const QString &key) const
{
    for (const auto &param : FParams)
        if (param.first.compare(key, Qt::CaseInsensitive) == 0)
            return param.second;
    return {};
}

bool TFbConnectionParams::Has(const QString &key) const
{
    for (const auto &param : FParams)
        if (param.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TFbConnectionParams::Set(const QString &key, const QString &value)
{
    for (auto &param : FParams)
        if (param.first.compare(key, Qt::CaseInsensitive) == 0) {
            param.second = value;
            return;
        }
    // An unknown key is appended at the end, so file order is kept.
    FParams.append({key, value});
}

/*
 * Offers registry-style typed reads and writes over the per-user settings store, against one
 * current key chosen by OpenKey or OpenKeyReadOnly. The object holds only the key path and a
 * read-only flag. Every read and write goes to the store, which reads the key's file again each
 * time. Reads never raise and give the caller's default on a missing value or a wrong type, while
 * writes raise ENVRError on any failure. Floats, currency and dates are kept as eight-byte
 * little-endian binary values, dates as days since day zero with the time of day as the fraction.
 */
#include "settings/NVRRegistry.h"

#include "util/NVRError.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Day zero of the day-count format: its midnight is 0.0 and each whole unit is one day.
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0));
constexpr qint64 MillisecondsPerDay = 86400000;

// Stores the double's bit pattern little-endian, so the stored bytes do not depend on the host's
// byte order.
QByteArray DoubleBytes(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

double BytesDouble(const QByteArray &bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Closes the previous key first, so a failed open leaves no key open and later reads give their
// defaults.
bool TNVRRegistry::OpenKey(const QString &key, bool canCreate)
{
    CloseKey();
    if (!UserSettingsStore::KeyExists(key)) {
        // CreateKey's error text is discarded; only the false result reaches the caller.
        if (!canCreate || !UserSettingsStore::CreateKey(key, nullptr))
            return false;
    }
    FCurrentKey = key;
    FReadOnly = false;
    return true;
}

bool TNVRRegistry::OpenKeyReadOnly(const QString &key)
{
    CloseKey();
    if (!UserSettingsStore::KeyExists(key))
        return false;
    FCurrentKey = key;
    FReadOnly = true;
    return true;
}

void TNVRRegistry::CloseKey()
{
    FCurrentKey.clear();
    FReadOnly = false;
}

bool TNVRRegistry::KeyExists(const QString &key) const
{
    return UserSettingsStore::KeyExists(key);
}

// Every typed read goes through here; with no key open it gives false.
bool TNVRRegistry::ReadValue(const QString &name, TRegValue &value) const
{
    return !FCurrentKey.isEmpty() && UserSettingsStore::ReadValue(FCurrentKey, name, value);
}

bool TNVRRegistry::ValueExists(const QString &name) const
{
    TRegValue value;
    return ReadValue(name, value);
}

bool TNVRRegistry::GetDataType(const QString &name, TRegDataType &type) const
{
    TRegValue value;
    if (!ReadValue(name, value))
        return false;
    type = value.Type;
    return true;
}

bool TNVRRegistry::DeleteValue(const QString &name)
{
    if (FCurrentKey.isEmpty() || FReadOnly)
        return false;
    return UserSettingsStore::DeleteValue(FCurrentKey, name, nullptr);
}

QString TNVRRegistry::ReadString(const QString &name, const QString &defaultValue) const
{
    TRegValue value;
    // An empty stored text counts as missing, so it gives the default.
    if (!ReadValue(name, value)
        || (value.Type != TRegDataType::String && value.Type != TRegDataType::ExpandString)
        || value.Text.isEmpty())
        return defaultValue;
    return value.Text;
}

int TNVRRegistry::ReadInteger(const QString &name, int defaultValue) const
{
    TRegValue value;
    if (!ReadValue(name, value) || value.Type != TRegDataType::Integer)
        return defaultValue;
    // The store parsed Integer values as 32-bit numbers, so the cast keeps them whole.
    return static_cast<int>(value.Number);
}

bool TNVRRegistry::ReadBool(const QString &name, bool defaultValue) const
{
    TRegValue value;
    if (!ReadValue(name, value) || value.Type != TRegDataType::Integer)
        return defaultValue;
    return value.Number != 0;
}

// Also accepts a 32-bit Integer, widened with its sign, e.g. a stored -1 gives -1.
qint64 TNVRRegistry::ReadInt64(const QString &name, qint64 defaultValue) const
{
    TRegValue value;
    if (!ReadValue(name, value))
        return defaultValue;
    if (value.Type == TRegDataType::Int64)
        return value.Number;
    if (value.Type == TRegDataType::Integer)
        return static_cast<qint32>(value.Number);
    return defaultValue;
}

// Float, currency and date values are all exactly eight binary bytes; any other length is treated
// as missing.
bool TNVRRegistry::ReadEightBytes(const QString &name, QByteArray &bytes) const
{
    TRegValue value;
    if (!ReadValue(name, value) || value.Type != TRegDataType::Binary || value.Bytes.size() != 8)
        return false;
    bytes = value.Bytes;
    return true;
}

double TNVRRegistry::ReadFloat(const QString &name, double defaultValue) const
{
    QByteArray bytes;
    if (!ReadEightBytes(name, bytes))
        return defaultValue;
    const double value = BytesDouble(bytes);
    // NaN and the infinities fall back to the default.
    return std::isfinite(value) ? value : defaultValue;
}

// The eight bytes are read as a signed little-endian integer, with no scaling.
qint64 TNVRRegistry::ReadCurrency(const QString &name, qint64 defaultValue) const
{
    QByteArray bytes;
    if (!ReadEightBytes(name, bytes))
        return defaultValue;
    return qFromLittleEndian<qint64>(bytes.constData());
}

QDateTime TNVRRegistry::ReadDateTime(const QString &name, const QDateTime &defaultValue) const
{
    QByteArray bytes;
    if (!ReadEightBytes(name, bytes))
        return defaultValue;
    const double days = BytesDouble(bytes);
    // Beyond year 9999 either way the value cannot be a date the program wrote.
    if (!std::isfinite(days) || days < -693593.0 || days > 2958466.0)
        return defaultValue;
    return DaysToDateTime(days);
}

QDate TNVRRegistry::ReadDate(const QString &name, const QDate &defaultValue) const
{
    // The invalid QDateTime tells a missing or out-of-range value apart from a stored one.
    const QDateTime value = ReadDateTime(name, QDateTime());
    return value.isValid() ? value.date() : defaultValue;
}

QTime TNVRRegistry::ReadTime(const QString &name, const QTime &defaultValue) const
{
    const QDateTime value = ReadDateTime(name, QDateTime());
    return value.isValid() ? value.time() : defaultValue;
}

bool TNVRRegistry::ReadBinaryData(const QString &name, QByteArray &data) const
{
    TRegValue value;
    if (!ReadValue(name, value) || value.Type != TRegDataType::Binary)
        return false;
    data = value.Bytes;
    return true;
}

void TNVRRegistry::Write(const QString &name, const TRegValue &value)
{
    // A missing key, a read-only key and a failure in the store all raise the same error.
    if (FCurrentKey.isEmpty() || FReadOnly
        || !UserSettingsStore::WriteValue(FCurrentKey, name, value, nullptr))
        throw ENVRError(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TNVRRegistry::WriteString(const QString &name, const QString &value)
{
    TRegValue v;
    v.Type = TRegDataType::String;
    v.Text = value;
    Write(name, v);
}

void TNVRRegistry::WriteExpandString(const QString &name, const QString &value)
{
    TRegValue v;
    v.Type = TRegDataType::ExpandString;
    v.Text = value;
    Write(name, v);
}

void TNVRRegistry::WriteInteger(const QString &name, int value)
{
    TRegValue v;
    v.Type = TRegDataType::Integer;
    v.Number = value;
    Write(name, v);
}

void TNVRRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TNVRRegistry::WriteInt64(const QString &name, qint64 value)
{
    TRegValue v;
    v.Type = TRegDataType::Int64;
    v.Number = value;
    Write(name, v);
}

void TNVRRegistry::WriteBinaryData(const QString &name, const QByteArray &data)
{
    TRegValue v;
    v.Type = TRegDataType::Binary;
    v.Bytes = data;
    Write(name, v);
}

// The double's bits are written as binary data, which ReadFloat and ReadDateTime decode again.
void TNVRRegistry::WriteFloat(const QString &name, double value)
{
    WriteBinaryData(name, DoubleBytes(value));
}

void TNVRRegistry::WriteCurrency(const QString &name, qint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    WriteBinaryData(name, bytes);
}

void TNVRRegistry::WriteDateTime(const QString &name, const QDateTime &value)
{
    WriteFloat(name, DateTimeToDays(value));
}

void TNVRRegistry::WriteDate(const QString &name, const QDate &value)
{
    // A date alone is written at midnight, so its count is a whole number.
    WriteDateTime(name, QDateTime(value, QTime(0, 0)));
}

void TNVRRegistry::WriteTime(const QString &name, const QTime &value)
{
    // A time alone is written on day zero, so only the fraction remains, e.g. 18:00 gives 0.75.
    WriteDateTime(name, QDateTime(DayZero.date(), value));
}

// Example: two days after day zero at 06:00 gives 2 + 0.25 = 2.25, and one day before day zero at
// 06:00 gives -1 - 0.25 = -1.25, not -0.75.
double TNVRRegistry::DateTimeToDays(const QDateTime &value)
{
    const qint64 days = DayZero.date().daysTo(value.date());
    const double fraction = static_cast<double>(value.time().msecsSinceStartOfDay()) / MillisecondsPerDay;
    // Before day zero the whole part counts down and the fraction still counts forward.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime TNVRRegistry::DaysToDateTime(double days)
{
    const double whole = std::trunc(days);
    // The fraction's magnitude is the time for negative counts as well: -1.25 gives whole -1 and
    // 0.25 of a day, so 06:00 on the day before day zero.
    const qint64 msecs = std::llround(std::fabs(days - whole) * MillisecondsPerDay);
    const QDate date = DayZero.date().addDays(static_cast<qint64>(whole));
    // Rounding a fraction just under 1 can reach 86400000 milliseconds; clamping to the day's last
    // millisecond keeps the time from rolling over to midnight.
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(qMin<qint64>(msecs, MillisecondsPerDay - 1))));
}

// Flags are numbered from 1 for the lowest bit to 32 for the highest, e.g. flag 3 tests the bit
// worth 4; numbers outside that range give false.
bool IsFlagSet(int value, int flag)
{
    if (flag < 1 || flag > 32)
        return false;
    // The shift is done unsigned, so flag 32 reads the sign bit as a plain 0 or 1.
    return (static_cast<quint32>(value) >> (flag - 1)) & 1u;
}

void SetFlag(int &value, int flag, bool on)
{
    // Flag numbers outside 1 to 32 leave value unchanged.
    if (flag < 1 || flag > 32)
        return;
    const quint32 bit = 1u << (flag - 1);
    quint32 bits = static_cast<quint32>(value);
    bits = on ? (bits | bit) : (bits & ~bit);
    value = static_cast<int>(bits);
}

#pragma once

#include "platform/UserSettingsStore.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Per-user settings access under the current user's store. Keys are written as in the
// registry ("\Software\Nevaro\Config"); reads never fail and give the caller's default; writes
// raise ENVRError("Failed to set data for '<name>'") when the store refuses them.
class TNVRRegistry
{
public:
    TNVRRegistry() = default;
    TNVRRegistry(const TNVRRegistry &) = delete;
    TNVRRegistry &operator=(const TNVRRegistry &) = delete;

    // Opens a key with full access; creates it when missing and canCreate is true.
    bool OpenKey(const QString &key, bool canCreate);
    // Opens an existing key for reading; writes through it fail.
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    bool KeyExists(const QString &key) const;
    QString CurrentPath() const { return FCurrentKey; }

    bool ValueExists(const QString &name) const;
    bool GetDataType(const QString &name, TRegDataType &type) const;
    bool DeleteValue(const QString &name);

    QString ReadString(const QString &name, const QString &defaultValue) const;
    int ReadInteger(const QString &name, int defaultValue) const;
    bool ReadBool(const QString &name, bool defaultValue) const;
    qint64 ReadInt64(const QString &name, qint64 defaultValue) const;
    double ReadFloat(const QString &name, double defaultValue) const;
    // Fixed point with four decimals, as the value is kept (12.3456 is 123456).
    qint64 ReadCurrency(const QString &name, qint64 defaultValue) const;
    QDate ReadDate(const QString &name, const QDate &defaultValue) const;
    QDateTime ReadDateTime(const QString &name, const QDateTime &defaultValue) const;
    QTime ReadTime(const QString &name, const QTime &defaultValue) const;
    // The bytes of a binary value; false when missing or of another type.
    bool ReadBinaryData(const QString &name, QByteArray &data) const;

    void WriteString(const QString &name, const QString &value);
    void WriteExpandString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    void WriteInt64(const QString &name, qint64 value);
    void WriteFloat(const QString &name, double value);
    void WriteCurrency(const QString &name, qint64 value);
    void WriteDate(const QString &name, const QDate &value);
    void WriteDateTime(const QString &name, const QDateTime &value);
    void WriteTime(const QString &name, const QTime &value);
    void WriteBinaryData(const QString &name, const QByteArray &data);

    // Days since 30 December 1899, the fraction being the time of day.
    static double DateTimeToDays(const QDateTime &value);
    static QDateTime DaysToDateTime(double days);

private:
    bool ReadValue(const QString &name, TRegValue &value) const;
    bool ReadEightBytes(const QString &name, QByteArray &bytes) const;
    void Write(const QString &name, const TRegValue &value);

    QString FCurrentKey;
    bool FReadOnly = false;
};

// Flags numbered from 1 to 32 in an integer: flag N is the bit of value 2^(N-1).
bool IsFlagSet(int value, int flag);
void SetFlag(int &value, int flag, bool on);

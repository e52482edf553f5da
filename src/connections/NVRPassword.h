#pragma once

#include <QString>

// The reversible form of passwords in the connections file, which the other programs of the
// house read too: each character as two upper-case hexadecimal digits, then Base64.

// Whether every character fits the two-digit form (codes up to 255).
bool CanEncodePassword(const QString &password);

// Raises ENVRError for a password that CanEncodePassword refuses.
QString EncodePassword(const QString &password);

// Never fails: what could be decoded before the first fault is the result.
QString DecodePassword(const QString &encoded);

QString PasswordNotStorableText();

#pragma once

#include <QByteArray>
#include <QString>

// Protects small secrets (the SMTP and proxy passwords) for the current user: authenticated
// encryption with a random key that lives in the user's configuration folder, readable by the
// user alone and made on first use. Someone who copies the settings without that key file
// cannot read the secrets back.
namespace UserSecret {

// Key file used for the protection (in the user's configuration folder).
QString KeyFileName();

bool Protect(const QString &plainText, QByteArray &protectedData, QString *error);

// False when the data was not made by Protect with this user's key or was altered.
bool Unprotect(const QByteArray &protectedData, QString &plainText, QString *error);

// Whether the bytes carry the mark of protected data (a caller tells them apart from an
// older clear-text value this way).
bool IsProtected(const QByteArray &data);

} // namespace UserSecret

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// Small operating-system helpers. None keeps state between calls; only GetLocalIPs talks
// to the operator (outside automatic mode), DeleteDirectoryTree raises, the rest report
// failure through their result.

// An IPv4 address as four bytes in network order: 127.0.0.1 is {127, 0, 0, 1}.
using TIP = std::array<quint8, 4>;

struct TNetConfigIP
{
    TIP IP{};
    TIP Mascara{};
};
using TNetConfigIPs = QList<TNetConfigIP>;

bool IsDirectoryWritable(const QString &directory);
QString FormatSize(qint64 &size);
QString FormatSizeFloat(double &size);
bool GetLocalIPs(TNetConfigIPs &list);
TIP StrToIP(const QString &text);
QString ResolveHostIP(const QString &hostName);
bool IsIPText(const QString &text);
qint64 GetFileSize64(const QString &fileName);
int LastCharPos(const QString &text, QChar character);
QString GetSpecialFolder(int kind);
int GetWindowsVersion();
QString LastErrorText();
// The system's message text for one error number (an errno value).
QString SysErrorText(int errorCode);
void WaitProcessingMessages(int milliseconds);
void DeleteDirectoryTree(const QString &directory);

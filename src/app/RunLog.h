#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

// The run log: the timestamped lines of one maintenance run, in the order written.
class TRunLog
{
public:
    static constexpr int Aviso = 0;
    static constexpr int Alerta = 1;
    static constexpr int Erro = 2;

    // Writes "[level] timestamp: message" and, unless silent, shows the message alone in a
    // box of the level's kind (boxes never appear in automatic mode).
    void AddLog(int level, const QString &format, const QVariantList &args = {}, bool silent = true);
    void Clear() { FLines.clear(); }
    const QStringList &Lines() const { return FLines; }

    static QString LevelWord(int level);
    // "DD/MM/YYYY HH:NN:SS:ZZZ" with the locale's date and time separators.
    static QString Timestamp(const QDateTime &moment);

private:
    QStringList FLines;
};

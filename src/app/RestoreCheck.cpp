/*
 * Decides whether a restored database may replace the original. Per-table record counts are read
 * from gbak's verbose backup and restore lines and compared in both directions, after a check that
 * the restore ended on its final message. The restored file is then opened to confirm it is online
 * and that every user index active before the rebuild is still active. Verify returns an empty
 * string on success, otherwise the first problem found, as text for the log.
 */
#include "app/RestoreCheck.h"

#include "db/FbConnection.h"
#include "util/NVRError.h"

#include <QRegularExpression>

namespace {
// A gbak line containing tableLead names the table whose count comes next; the next count line
// with countTail adds to that table and clears the name. Example: "gbak:writing data for table T1"
// followed by "gbak:   120 records written" gives T1 = 120.
QMap<QString, qint64> RecordCounts(const QStringList &lines, const QString &tableLead, const QString &countTail)
{
    static const QRegularExpression countLine(QStringLiteral("^gbak:\\s*(\\d+) records (written|restored)\\s*$"));
    QMap<QString, qint64> counts;
    QString table;
    for (const QString &line : lines) {
        const qsizetype lead = line.indexOf(tableLead);
        if (line.startsWith(QLatin1String("gbak:")) && lead >= 0) {
            table = line.mid(lead + tableLead.size());
            continue;
        }
        const QRegularExpressionMatch match = countLine.match(line);
        // A count line with no table pending, or with the other verb, is ignored. += sums a table
        // that is reported more than once.
        if (match.hasMatch() && match.captured(2) == countTail && !table.isNull()) {
            counts[table] += match.captured(1).toLongLong();
            table = QString();
        }
    }
    return counts;
}
} // namespace

QMap<QString, qint64> RestoreCheck::BackupRecordCounts(const QStringList &lines)
{
    return RecordCounts(lines, QStringLiteral("writing data for table "), QStringLiteral("written"));
}

QMap<QString, qint64> RestoreCheck::RestoreRecordCounts(const QStringList &lines)
{
    return RecordCounts(lines, QStringLiteral("restoring data for table "), QStringLiteral("restored"));
}

bool RestoreCheck::RestoreReachedEnd(const QStringList &lines)
{
    // Walks backward and skips blank lines, so only the last non-blank line decides; an empty list
    // gives false.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty())
            return line == QLatin1String("gbak:adjusting the ONLINE and FORCED WRITES flags");
    }
    return false;
}

QSet<QString> RestoreCheck::ActiveIndices(TFbConnection &connection)
{
    QSet<QString> names;
    // User indices only: a null system flag counts as 0 and a null inactive flag as active. TRIM
    // strips the padding of the name column so names compare equal across connections.
    const auto rows = connection.QueryRows(
        QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"));
    for (const auto &row : rows)
        names.insert(row.value(0).toString());
    return names;
}

QString RestoreCheck::Verify(const QStringList &backupLines, const QStringList &restoreLines,
                             const TFbConnectionParams &params, const QSet<QString> &indicesActiveBefore)
{
    // Checked first, because the counts of an unfinished restore are incomplete.
    if (!RestoreReachedEnd(restoreLines))
        return QStringLiteral("a restauração não chegou ao fim");

    // A table without records may be left out of the restore's report.
    const auto written = BackupRecordCounts(backupLines);
    const auto restored = RestoreRecordCounts(restoreLines);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        // A table missing from the restore report counts as 0, so it passes only if the backup
        // wrote 0 records. Example: T1 with 5 written and no restore entry gives "5 ... 0".
        const qint64 got = restored.value(it.key(), 0);
        if (got != it.value())
            return QStringLiteral("a tabela %1 tinha %2 registros no backup e %3 na restauração")
                .arg(it.key())
                .arg(it.value())
                .arg(got);
    }
    // The other direction: a restored table unknown to the backup is refused only if it has
    // records.
    for (auto it = restored.cbegin(); it != restored.cend(); ++it)
        if (!written.contains(it.key()) && it.value() != 0)
            return QStringLiteral("a tabela %1 não consta do backup").arg(it.key());

    try {
        TFbConnection connection;
        connection.Open(params);
        // A MON$SHUTDOWN_MODE of 0 means online; any other mode is refused.
        const qint64 shutdown = connection.QueryInt(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
        if (shutdown != 0)
            return QStringLiteral("o banco de dados restaurado ficou fora de linha (modo %1)").arg(shutdown);
        const QSet<QString> active = ActiveIndices(connection);
        QStringList lost;
        // Only indices active before are checked, so newly active ones do not matter. A QSet has
        // no fixed order, hence the sort before joining.
        for (const QString &index : indicesActiveBefore)
            if (!active.contains(index))
                lost.append(index);
        connection.Close();
        if (!lost.isEmpty()) {
            lost.sort();
            return QStringLiteral("índices inativos após a restauração: %1").arg(lost.join(QStringLiteral(", ")));
        }
    } catch (const ENVRError &error) {
        // A restored file that cannot be opened or queried is refused.
        return QStringLiteral("o banco de dados restaurado não abre: %1").arg(error.Message());
    }
    return {};
}

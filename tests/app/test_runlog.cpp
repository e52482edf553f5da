/*
 * Checks TRunLog's line format and its message boxes, the mapping of result codes to an exit
 * status and a printed result line, and how FormatText handles placeholders. init fixes the locale
 * to Brazilian Portuguese, the clock to one instant and automatic mode to off, so every expected
 * line can be compared exactly. cleanup restores the real clock. MessageRecorder captures the
 * boxes that AddLog shows.
 */
#include "MessageRecorder.h"
#include "app/ResultCodes.h"
#include "app/RunLog.h"
#include "app/TextFormat.h"
#include "platform/Clock.h"

#include <QtTest>

class TestRunLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The fixed time 13:05:09 and 42 ms shows up in every expected line as 13:05:09:042, with
        // the milliseconds padded to three digits.
        Clock::SetSource([] { return QDateTime(QDate(2024, 12, 14), QTime(13, 5, 9, 42)); });
        SetAutomatico(false);
    }
    void cleanup() { Clock::SetSource(nullptr); }

    void lines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("line");
        // Level 0 gives Aviso, 1 Alerta and 2 Erro. Each line is the bracketed level, the date,
        // the time with milliseconds, a colon and the formatted message.
        QTest::newRow("notice") << 0 << "Processo iniciado..." << QVariantList{}
                                << "[Aviso] 14/12/2024 13:05:09:042: Processo iniciado...";
        QTest::newRow("warning with a text") << 1 << "Arquivo %s existente." << QVariantList{"/d/E.dat"}
                                             << "[Alerta] 14/12/2024 13:05:09:042: Arquivo /d/E.dat existente.";
        // %x writes the code in the same form as the Resultado lines below, DBE01A for Backup.
        QTest::newRow("error with a code") << 2 << "Erro %x ao concluir manutenção no banco de dados!"
                                           << QVariantList{qint64(ResultCode::Backup)}
                                           << "[Erro] 14/12/2024 13:05:09:042: Erro DBE01A ao concluir manutenção no banco de dados!";
        // %d and %s are filled in order from args, with nothing added between them.
        QTest::newRow("number and unit") << 2 << "Favor liberar ~%d%s!" << QVariantList{6, "gb"}
                                         << "[Erro] 14/12/2024 13:05:09:042: Favor liberar ~6gb!";
    }

    void lines()
    {
        QFETCH(int, level);
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, line);
        TRunLog log;
        log.AddLog(level, format, args);
        QCOMPARE(log.Lines(), QStringList{line});
        // Error lines are recognised by their first six characters.
        QCOMPARE(line.startsWith(QLatin1String("[Erro]")), level == 2);
    }

    void boxes_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("automatico");
        QTest::addColumn<int>("boxes");
        // All three boxes appear only when neither silent nor automatic is set; either flag
        // suppresses every box, while the log lines are still kept.
        QTest::newRow("shown") << false << false << 3;
        QTest::newRow("silent") << true << false << 0;
        QTest::newRow("automatic mode") << false << true << 0;
    }

    void boxes()
    {
        QFETCH(bool, silent);
        QFETCH(bool, automatico);
        QFETCH(int, boxes);
        MessageRecorder recorder;
        // Automatic mode is a global setting, so it is set back right after the calls.
        SetAutomatico(automatico);
        TRunLog log;
        log.AddLog(0, QStringLiteral("a %s"), {"um"}, silent);
        log.AddLog(1, QStringLiteral("b"), {}, silent);
        log.AddLog(2, QStringLiteral("c"), {}, silent);
        SetAutomatico(false);
        QCOMPARE(log.Lines().size(), 3);
        QCOMPARE(recorder.Shown.size(), boxes);
        if (boxes) {
            // The message alone, in a box of the level's kind.
            QCOMPARE(recorder.Shown[0], qMakePair(TMsgKind::Information, QStringLiteral("a um")));
            QCOMPARE(recorder.Shown[1], qMakePair(TMsgKind::Warning, QStringLiteral("b")));
            QCOMPARE(recorder.Shown[2], qMakePair(TMsgKind::Error, QStringLiteral("c")));
        }
    }

    void exitStatus_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        // Each row pins both the exit status and the printed Resultado line for one code.
        QTest::newRow("success") << ResultCode::Success << 0 << "Resultado: 0 (0)";
        QTest::newRow("DBE001") << ResultCode::SmtpServer << 1 << "Resultado: DBE001 (14409729)";
        QTest::newRow("DBE007") << ResultCode::TempDirMissing << 7 << "Resultado: DBE007 (14409735)";
        QTest::newRow("DBE011") << ResultCode::Connection << 17 << "Resultado: DBE011 (14409745)";
        QTest::newRow("DBE01A") << ResultCode::Backup << 26 << "Resultado: DBE01A (14409754)";
        QTest::newRow("DBE01B") << ResultCode::Restore << 27 << "Resultado: DBE01B (14409755)";
        QTest::newRow("connection not found") << ResultCode::ConnectionNotFound << 254 << "Resultado: DBDFFE (14409726)";
        QTest::newRow("cancelled") << ResultCode::Cancelled << 255 << "Resultado: DBDFFF (14409727)";
        // NoDatabase has the DBE000 form, yet it must not exit with 0, which is Success's status
        // in this table.
        QTest::newRow("DBE000 is no success") << ResultCode::NoDatabase << 224 << "Resultado: DBE000 (14409728)";
    }

    void exitStatus()
    {
        QFETCH(qint32, code);
        QFETCH(int, status);
        QFETCH(QString, line);
        QCOMPARE(ResultCode::ExitStatus(code), status);
        QCOMPARE(ResultCode::ResultLine(code), line);
    }

    void formatKeepsWhatItDoesNotKnow()
    {
        // %% becomes %, an unknown %q stays as written, and a placeholder with no argument left
        // becomes empty.
        QCOMPARE(FormatText(QStringLiteral("100%% de %s, %q"), {"x"}), QStringLiteral("100% de x, %q"));
        QCOMPARE(FormatText(QStringLiteral("falta: [%s]"), {}), QStringLiteral("falta: []"));
    }
};

QTEST_GUILESS_MAIN(TestRunLog)
#include "test_runlog.moc"

/*
 * Checks how startup chooses between a screen, an offscreen run and a refusal, the settings
 * Initialize applies to the application, and how the real program behaves with no display. Started
 * that way, it must exit with the refusal status and message. display builds its environment from
 * NAME=value rows, so each case sees only the variables it lists.
 */
#include "app/Startup.h"
#include "controls/NVRDecimalRounding.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void display_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("expected");
        const QStringList none;
        // Either DISPLAY or WAYLAND_DISPLAY means a screen. Without one, only an /AUTO switch, in
        // any case and optionally followed by =value, allows an offscreen run.
        QTest::newRow("a display") << QStringList{"prog"} << QStringList{"DISPLAY=:0"} << int(Startup::TDisplay::Screen);
        QTest::newRow("wayland") << QStringList{"prog"} << QStringList{"WAYLAND_DISPLAY=w"} << int(Startup::TDisplay::Screen);
        QTest::newRow("no display, /AUTO") << QStringList{"prog", "/AUTO=Loja"} << none << int(Startup::TDisplay::Offscreen);
        QTest::newRow("no display, lower case") << QStringList{"prog", "/auto"} << none << int(Startup::TDisplay::Offscreen);
        QTest::newRow("no display, no /AUTO") << QStringList{"prog", "/FORCAR"} << none << int(Startup::TDisplay::Refused);
        // The first argument is the program name and is never read as a switch.
        QTest::newRow("program name is no switch") << QStringList{"/AUTO"} << none << int(Startup::TDisplay::Refused);
        // The switch word must be exactly AUTO before any =; a longer word does not match.
        QTest::newRow("/AUTOMATICO is another switch") << QStringList{"prog", "/AUTOMATICO"} << none
                                                      << int(Startup::TDisplay::Refused);
    }

    void display()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, expected);
        QProcessEnvironment env;
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        QCOMPARE(int(Startup::DecideDisplay(arguments, env)), expected);
    }

    void initializeSetsTheProgramUp()
    {
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        QVERIFY(application);
        Startup::Initialize(*application);
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Nevaro - Manutenção de bancos de dados"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(QApplication::font().pointSize(), 8);
        // After Initialize, 0.125 rounds to 0.12 and not 0.13, so an exact half does not round up.
        QCOMPARE(NVRDecimalRounding::RoundTo(0.125, 2), 0.12);
    }

    void programWithoutDisplayRefusesToStart()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removes every variable that could give the child a display or a platform plugin, so it
        // has to take the no-display path.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(NEVARO_PROGRAM), {});
        QVERIFY(program.waitForFinished(60000));
        // The refusal is written to standard error as a single line ending in a newline.
        QCOMPARE(program.exitCode(), Startup::NoDisplayExitStatus);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("Nenhum display disponível: a janela precisa de um display; use /AUTO para execução "
                                "automática.\n"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

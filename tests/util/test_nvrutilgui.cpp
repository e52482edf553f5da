/*
 * Exercises the folder browser and label-fitting helpers from the included header through Qt Test.
 * A fake picker, installed through SetDirectoryPicker, records the title, root and start folder it
 * is handed and returns a fixed answer, so BrowseDirectory runs without a dialog. cleanup removes
 * the picker after each test function. Paths in the data rows are built under a fresh temporary
 * folder. The label tests size a QLabel in pixels from its own font metrics and check what
 * FitLabelText leaves in it.
 */
#include "util/NVRUtilGui.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestNVRUtilGui : public QObject
{
    Q_OBJECT

private:
    struct TPickerCall
    {
        // Count lets a test check that the picker ran exactly once per BrowseDirectory call.
        int Count = 0;
        QString Title, Root, Directory;
    };

    // Installs a picker that records its call and answers with the given folder.
    static void AnswerPicker(TPickerCall &call, const QString &answer)
    {
        // call is captured by reference, so the record is the test's local TPickerCall; answer is
        // captured by value.
        SetDirectoryPicker([&call, answer](QWidget *, const QString &title, const QString &root,
                                           const QString &directory) {
            ++call.Count;
            call.Title = title;
            call.Root = root;
            call.Directory = directory;
            return answer;
        });
    }

private slots:
    // Runs after every test function, so a picker bound to one test's local record is not left for
    // the next test.
    void cleanup() { SetDirectoryPicker(nullptr); }

    void browseDirectory_data()
    {
        // root and start go into BrowseDirectory and answer is what the picker returns. The
        // expected columns hold what the picker must receive, the return value, and what is left
        // in the folder argument.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expectedRoot");
        QTest::addColumn<QString>("expectedStart");
        QTest::addColumn<bool>("expectedResult");
        QTest::addColumn<QString>("expectedDirectory");
        // "%T" stands for the temporary folder of the run.
        QTest::newRow("chosen") << "" << "%T/a" << "%T/b" << "" << "%T/a" << true << "%T/b";
        // The next rows cover a start folder that does not exist, which reaches the picker as an
        // empty start and is cleared on cancel, and a root that is a file, which reaches the
        // picker as empty.
        QTest::newRow("cancelled keeps an existing folder") << "" << "%T/a" << "" << "" << "%T/a" << false << "%T/a";
        QTest::newRow("missing folder opens unselected, cancel empties it")
            << "" << "%T/none" << "" << "" << "" << false << "";
        QTest::newRow("missing folder, then chosen") << "" << "%T/none" << "%T/b" << "" << "" << true << "%T/b";
        QTest::newRow("root folder passed on") << "%T" << "" << "%T/a" << "%T" << "" << true << "%T/a";
        QTest::newRow("root that is no folder is dropped") << "%T/file.txt" << "%T/a" << "" << "" << "%T/a" << false << "%T/a";
    }
    void browseDirectory()
    {
        QFETCH(QString, root);
        QFETCH(QString, start);
        QFETCH(QString, answer);
        QFETCH(QString, expectedRoot);
        QFETCH(QString, expectedStart);
        QFETCH(bool, expectedResult);
        QFETCH(QString, expectedDirectory);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QVERIFY(QDir(temp.path()).mkdir("a"));
        QVERIFY(QDir(temp.path()).mkdir("b"));
        QFile file(temp.filePath("file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // text is taken by value, so replace works on a copy and the table values stay untouched.
        const auto expand = [&temp](QString text) { return text.replace("%T", temp.path()); };

        TPickerCall call;
        AnswerPicker(call, expand(answer));
        QString directory = expand(start);
        // directory is passed in and out, and holds the result after the call.
        QCOMPARE(BrowseDirectory("Escolha a pasta", expand(root), directory), expectedResult);
        QCOMPARE(directory, expand(expectedDirectory));
        QCOMPARE(call.Count, 1);
        QCOMPARE(call.Title, QStringLiteral("Escolha a pasta"));
        QCOMPARE(call.Root, expand(expectedRoot));
        QCOMPARE(call.Directory, expand(expectedStart));
    }

    void fitLabelTextKeepsAFittingText()
    {
        QLabel label;
        const QString text = "C:/curto.dll";
        // Two pixels of slack over the text's own advance, so the whole text fits.
        label.setFixedWidth(QFontMetrics(label.font()).horizontalAdvance(text) + 2);
        FitLabelText(&label, text);
        QCOMPARE(label.text(), text);
    }

    void fitLabelTextShortensTheMiddle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("path") << "/usr/lib/x86_64-linux-gnu/nevaro/bibliotecas/libssl.so.3" << 150;
        QTest::newRow("narrow") << "abcdefghijklmnopqrstuvwxyz0123456789" << 60;
        // One character shorter than the row above, so head and tail cannot always get equal
        // counts.
        QTest::newRow("odd length") << "abcdefghijklmnopqrstuvwxyz012345678" << 80;
    }
    void fitLabelTextShortensTheMiddle()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QLabel label;
        label.setFixedWidth(width);
        const QFontMetrics metrics(label.font());
        // Makes sure shortening is needed; otherwise the checks below would prove nothing.
        QVERIFY(metrics.horizontalAdvance(text) > width);
        FitLabelText(&label, text);

        const QString shown = label.text();
        const qsizetype dots = shown.indexOf("...");
        // dots > 0 also requires at least one kept character before the ellipsis.
        QVERIFY2(dots > 0, qPrintable(shown));
        const QString head = shown.left(dots);
        const QString tail = shown.mid(dots + 3);
        QVERIFY(text.startsWith(head));
        QVERIFY(text.endsWith(tail));
        QVERIFY2(qAbs(head.size() - tail.size()) <= 3, qPrintable(shown)); // the middle went, not one end
        // Room left for kept characters, e.g. with width 60 and a 12-pixel "..." the head and tail
        // together must fit in 48 pixels.
        const int limit = width - metrics.horizontalAdvance("...");
        QVERIFY(metrics.horizontalAdvance(head + tail) <= limit);
        // Not shortened more than needed: one character back would not fit.
        QVERIFY(metrics.horizontalAdvance(text.left(head.size() + 1) + tail) > limit
                || metrics.horizontalAdvance(head + text.right(tail.size() + 1)) > limit);
    }

    void fitLabelTextEndsOnTinyLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << "W";
        QTest::newRow("two characters") << "WW";
        QTest::newRow("longer") << "WWWWWWWWWW";
    }
    void fitLabelTextEndsOnTinyLabels()
    {
        QFETCH(QString, text);
        QLabel label;
        // Both checks together require the label to end up with nothing but ellipses or nothing at
        // all.
        label.setFixedWidth(1); // narrower than "..." itself
        FitLabelText(&label, text);
        const QString shown = label.text();
        // With W being wide, any W left must come with a shorter text than the input.
        QVERIFY2(!shown.contains('W') || shown.size() < text.size(), qPrintable(shown));
        QVERIFY(QString(shown).remove("...").isEmpty());
    }
};

QTEST_MAIN(TestNVRUtilGui)
#include "test_nvrutilgui.moc"

/*
 * Tests for TNVRIniFile: lookups that ignore case, a missing file treated as empty, and updates
 * that keep comments and order. Further tests cover round trips in several encodings, refusal of
 * unparsable files without touching them, and writes through a symbolic link, into a read-only
 * folder or onto an unwritable file. Each test writes its input bytes first, then either calls
 * Load, ReadString and WriteString and then Save on an instance, or uses the static Update, which
 * loads the file and passes it to a callback. Tests that write then compare the exact bytes left
 * on disk.
 */
#include "connections/NVRIniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of failing inside the helper.
QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY only works in a void function; on failure it records the failure and returns from this
// helper, while the calling test keeps running.
void WriteAll(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}
} // namespace

class TestNVRIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot; reassigning the unique_ptr deletes the previous QTemporaryDir
    // and its files, so no test sees another test's output.
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // Only the path is built here; the file does not exist until a test writes it, which
        // missingFileIsEmpty relies on.
        FFile = FDir->filePath(QStringLiteral("FDConnectionDefs.ini"));
    }

    void readsWithoutRegardToCase()
    {
        // Input covers a section name with a space, spaces around '=' plus a trailing space in the
        // value, and a non-ASCII key.
        WriteAll(FFile, "[Banco A]\nDriverID=FB\nDatabase = /dados/a.fdb \n[nevaro]\nVersão=1\n");
        TNVRIniFile ini;
        QString error;
        QVERIFY2(ini.Load(FFile, &error), qPrintable(error));
        QVERIFY(ini.Exists());
        // Section names come back in file order and with their original case.
        QCOMPARE(ini.Sections(), (QStringList{QStringLiteral("Banco A"), QStringLiteral("nevaro")}));
        QVERIFY(ini.HasSection(QStringLiteral("BANCO a")));
        // Both section and key lookups ignore case, and the value " /dados/a.fdb " is returned
        // without the surrounding spaces.
        QCOMPARE(ini.ReadString(QStringLiteral("banco a"), QStringLiteral("DATABASE"), QString()),
                 QStringLiteral("/dados/a.fdb"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Nevaro"), QStringLiteral("Versão"), 9), 1);
        // A missing key yields the given default, 9, instead of 0.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Nevaro"), QStringLiteral("Falta"), 9), 9);
        const auto values = ini.SectionValues(QStringLiteral("Banco A"));
        QCOMPARE(values.size(), 2);
        // SectionValues keeps the key as spelled in the file, in file order.
        QCOMPARE(values[0].first, QStringLiteral("DriverID"));
    }

    void missingFileIsEmpty()
    {
        TNVRIniFile ini;
        // An absent file still loads successfully, even with a null error pointer; only Exists
        // reports that nothing was read.
        QVERIFY(ini.Load(FFile, nullptr));
        QVERIFY(!ini.Exists());
        QVERIFY(ini.Sections().isEmpty());
    }

    void keepsCommentsOrderAndOtherSections()
    {
        // Comments sit before the first section, inside [Z] and after the last key of [A], with a
        // blank line at the top.
        const QByteArray original = "; arquivo compartilhado\n\n[Z]\na=1\n; antes de b\nb=2\n[A]\nc=3\n; fim\n";
        WriteAll(FFile, original);
        QString error;
        QVERIFY(TNVRIniFile::Update(FFile, [](TNVRIniFile &ini) {
            // Section "a" matches the existing [A], so no new section is created.
            ini.WriteString(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("4"));
            return true;
        }, &error));
        const QByteArray written = ReadAll(FFile);
        QVERIFY(written.contains("; arquivo compartilhado"));
        QVERIFY(written.contains("; antes de b\nb=2"));
        QVERIFY(written.endsWith("; fim\n"));
        QVERIFY(written.indexOf("[Z]") < written.indexOf("[A]"));
        // The new key lands right after c=3, ahead of the trailing "; fim" comment, which stays at
        // the end of the file.
        QVERIFY(written.contains("[A]\nc=3\nd=4\n"));
    }

    void encodingsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<int>("encoding"); // QStringConverter::Encoding, or -1 for Latin-1
        QTest::newRow("UTF-8") << QByteArray() << int(QStringConverter::Utf8);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") << int(QStringConverter::Utf8);
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") << int(QStringConverter::Utf16BE);
        QTest::newRow("single-byte") << QByteArray() << -1;
    }

    void encodingsRoundTrip()
    {
        QFETCH(QByteArray, bom);
        QFETCH(int, encoding);
        // CRLF line ends and non-ASCII characters in the section, key and value.
        const QString text = QStringLiteral("[Versão]\r\nVersão=2\r\nNome=São Paulo\r\n");
        auto encode = [&](const QString &t) {
            if (encoding < 0)
                return t.toLatin1();
            QStringEncoder encoder(static_cast<QStringConverter::Encoding>(encoding));
            return QByteArray(encoder.encode(t));
        };
        // Each row writes its optional byte order mark followed by the text in that row's
        // encoding.
        WriteAll(FFile, bom + encode(text));
        TNVRIniFile ini;
        QString error;
        QVERIFY2(ini.Load(FFile, &error), qPrintable(error));
        QCOMPARE(ini.ReadString(QStringLiteral("versão"), QStringLiteral("Nome"), QString()), QStringLiteral("São Paulo"));
        ini.WriteString(QStringLiteral("Versão"), QStringLiteral("FireDAC"), QStringLiteral("1"));
        QVERIFY2(ini.Save(&error), qPrintable(error));
        // Save must reproduce the same mark, the same encoding and the CRLF line ends, including
        // on the newly added line.
        const QByteArray expected = bom + encode(QStringLiteral("[Versão]\r\nVersão=2\r\nNome=São Paulo\r\nFireDAC=1\r\n"));
        QCOMPARE(ReadAll(FFile), expected);
    }

    void unparsableFilesAreRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");
        QTest::newRow("binary garbage") << QByteArray("[a]\nx=1\n\x00\x01\x02\xFF", 11) << 3;
        QTest::newRow("unterminated section header") << QByteArray("[a]\nx=1\n[b\ny=2\n") << 3;
        QTest::newRow("huge line") << (QByteArray("[a]\nx=") + QByteArray(2 * 1024 * 1024, 'z')) << 2;
        QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFE[\0a\0]", 7) << 1;
    }

    void unparsableFilesAreRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        WriteAll(FFile, data);
        TNVRIniFile ini;
        QString error;
        QVERIFY(!ini.Load(FFile, &error));
        // The error must equal InvalidFileText for this file and line exactly.
        QCOMPARE(error, TNVRIniFile::InvalidFileText(FFile, line));
        bool called = false;
        // Update must fail before invoking the callback; the lambda sets called and returns true
        // in one expression.
        QVERIFY(!TNVRIniFile::Update(FFile, [&](TNVRIniFile &) { return called = true; }, &error));
        QVERIFY(!called);
        // A refused file keeps its original bytes.
        QCOMPARE(ReadAll(FFile), data);
    }

    void writesThroughLinkKeepingMode()
    {
        const QString target = FDir->filePath(QStringLiteral("real.ini"));
        WriteAll(target, "[a]\nx=1\n");
        // Owner read/write plus group read, so the test can tell whether the rewrite kept the
        // mode.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(target, FFile));
        QString error;
        QVERIFY2(TNVRIniFile::Update(FFile, [](TNVRIniFile &ini) {
            ini.WriteString(QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("2"));
            return true;
        }, &error), qPrintable(error));
        // The link is still a link, so the new content went to the target and did not replace the
        // link with a regular file.
        QVERIFY(QFileInfo(FFile).isSymLink());
        QCOMPARE(ReadAll(target), QByteArray("[a]\nx=1\ny=2\n"));
        // The mask drops the owner flags and keeps the user, group and other bits; for a file
        // owned by the test process the user bits equal the owner bits.
        QCOMPARE(QFile::permissions(target) & 0x0FFF,
                 QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        // No temporary file is left behind.
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    }

    void readOnlyFolderRewritesInPlace()
    {
        // Root ignores folder permissions, so the read-only condition cannot be set up.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders anyway");
        const QString folder = FDir->filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkdir(folder));
        const QString fileName = folder + QStringLiteral("/x.ini");
        WriteAll(fileName, "[a]\nx=1\n");
        // Read and execute only: no new file can be created in the folder, yet Update is expected
        // to succeed by writing over the existing file.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool ok = TNVRIniFile::Update(fileName, [](TNVRIniFile &ini) {
            ini.WriteString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("2"));
            return true;
        }, &error);
        // Write permission is restored before any assertion, because a failing QVERIFY returns at
        // once and QTemporaryDir could not remove the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(ReadAll(fileName), QByteArray("[a]\nx=2\n"));
    }

    void unwritableFileGivesError()
    {
        if (::geteuid() == 0)
            QSKIP("root writes read-only files anyway");
        const QString folder = FDir->filePath(QStringLiteral("ro2"));
        QVERIFY(QDir().mkdir(folder));
        const QString fileName = folder + QStringLiteral("/x.ini");
        WriteAll(fileName, "[a]\nx=1\n");
        // The file and its folder are both read-only, so neither an in-place write nor a
        // replacement is possible.
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool ok = TNVRIniFile::Update(fileName, [](TNVRIniFile &ini) {
            ini.WriteString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("2"));
            return true;
        }, &error);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        // The message is the write-failure text with the file name, followed by the reason.
        QVERIFY(error.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: ").arg(fileName)));
        QCOMPARE(ReadAll(fileName), QByteArray("[a]\nx=1\n"));
    }

    void eraseAndClearSections()
    {
        WriteAll(FFile, "[a]\nx=1\n[b]\ny=2\n[c]\nz=3\n");
        QVERIFY(TNVRIniFile::Update(FFile, [](TNVRIniFile &ini) {
            // "A" erases [a] regardless of case.
            ini.EraseSection(QStringLiteral("A"));
            ini.ClearSection(QStringLiteral("b"));
            ini.WriteString(QStringLiteral("b"), QStringLiteral("w"), QStringLiteral("9"));
            ini.AddSection(QStringLiteral("d"));
            return true;
        }, nullptr));
        // The exact bytes fix the layout: [a] leaves no trace, cleared [b] keeps its header and
        // gains w=9, and two empty lines come before [c] and before the new empty [d].
        QCOMPARE(ReadAll(FFile), QByteArray("[b]\nw=9\n\n\n[c]\nz=3\n\n\n[d]\n"));
    }

private:
    // Recreated in init for each test; owns every file the test writes.
    std::unique_ptr<QTemporaryDir> FDir;
    // Path of the file under test inside FDir.
    QString FFile;
};

// Creates a QCoreApplication without GUI support and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestNVRIniFile)
#include "test_nvrinifile.moc"

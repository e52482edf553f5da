/*
 * Qt Test cases for the general helpers: folder writability, size formatting, local IPv4
 * addresses, address parsing and name lookup, file sizes, special folders, error texts, event
 * waiting and recursive deletion. Message boxes are caught by a MessageRecorder for the life of
 * the test that creates it. The automatic mode that silences those boxes is reset after every
 * test. Cases that need privileges mount a tmpfs or run the probe program as user nobody through
 * setpriv. They skip with a reason when that is not possible.
 */
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "TmpfsMount.h"
#include "util/NVRError.h"
#include "util/NVRUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers TIP with the meta-type system so data rows can carry it as a column.
Q_DECLARE_METATYPE(TIP)

namespace {

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Whether a netmask is a run of one bits followed by zero bits.
bool IsNetmask(const TIP &mask)
{
    const quint32 value = (quint32(mask[0]) << 24) | (quint32(mask[1]) << 16)
                          | (quint32(mask[2]) << 8) | quint32(mask[3]);
    return (~value & (~value + 1)) == 0;
}

QString Dotted(const TIP &ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

// Runs the probe program as the unprivileged user; -1 when that cannot be done here.
int RunProbeAsNobody(const QString &mode, const QString &directory)
{
    QProcess process;
    process.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                              TestSupport::RunnableByAnyone(QStringLiteral(UTIL_PROBE)), mode, directory});
    // A timeout, a failed start or a crash all give -1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const int code = process.exitCode();
    // Only 0 and 1 are taken as probe answers; any other exit code gives -1.
    return code == 0 || code == 1 ? code : -1;
}

} // namespace

class TestNVRUtil : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function, so automatic mode set by one data row never
    // carries into later tests.
    void cleanup() { SetAutomatico(false); }

    void isDirectoryWritable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("expected");
        QTest::newRow("folder") << "dir" << true;
        QTest::newRow("folder with trailing slash") << "dir/" << true;
        QTest::newRow("a file") << "file.txt" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void isDirectoryWritable()
    {
        QFETCH(QString, relative);
        QFETCH(bool, expected);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QVERIFY(QDir(temp.path()).mkdir("dir"));
        WriteFile(temp.filePath("file.txt"), "x");
        // The empty row passes a null path rather than the bare temporary folder.
        const QString path = relative.isEmpty() ? QString() : temp.path() + "/" + relative;
        QCOMPARE(IsDirectoryWritable(path), expected);
        // Nothing is left behind.
        QCOMPARE(QDir(temp.filePath("dir")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 QStringList());
    }

    void isDirectoryWritableOnReadOnlyFileSystem()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // Mounted read-only over the temporary folder itself. The mode bits still allow writing,
        // so only the file system's refusal can make the answer false.
        TmpfsMount mount(temp.path(), true);
        if (!mount.Mounted())
            QSKIP("cannot mount a read-only tmpfs here (needs root)");
        QVERIFY(QFileInfo(temp.path()).isDir());
        QVERIFY(!IsDirectoryWritable(temp.path()));
    }

    void isDirectoryWritableForAnUnprivilegedUser()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // Others may traverse the temporary folder, so user nobody can reach the two subfolders.
        QVERIFY(QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));
        const QString readOnly = temp.filePath("somente-leitura");
        const QString open = temp.filePath("aberta");
        QVERIFY(QDir().mkdir(readOnly));
        QVERIFY(QDir().mkdir(open));
        QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
        // Without root, the mode bits decide for this process directly.
        if (::geteuid() != 0) {
            QVERIFY(!IsDirectoryWritable(readOnly));
            QVERIFY(IsDirectoryWritable(open));
            return;
        }
        // Root writes anywhere: ask as another user.
        const int openResult = RunProbeAsNobody("writable", open);
        if (openResult < 0)
            QSKIP("cannot run a program as user nobody (setpriv)");
        // The probe exits 0 for a writable folder and 1 otherwise. The open folder must be empty
        // afterwards, so the check leaves no trace.
        QCOMPARE(openResult, 0);
        QCOMPARE(RunProbeAsNobody("writable", readOnly), 1);
        QCOMPARE(QDir(open).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("scaled");
        QTest::addColumn<QString>("unit");
        QTest::newRow("zero") << qint64(0) << qint64(0) << "b";
        // FormatSize rescales its argument in place and returns the unit. A larger unit is taken
        // only above 1024, so 1024 stays in bytes. 1025 and 1500 drop to 1 kb by integer division,
        // and 1048577 becomes 1024 kb and stops there.
        QTest::newRow("exactly 1024 stays bytes") << qint64(1024) << qint64(1024) << "b";
        QTest::newRow("1025") << qint64(1025) << qint64(1) << "kb";
        QTest::newRow("1500") << qint64(1500) << qint64(1) << "kb";
        QTest::newRow("a megabyte and a byte stays in kb") << qint64(1048577) << qint64(1024) << "kb";
        QTest::newRow("1025 kb") << qint64(1025 * 1024) << qint64(1) << "mb";
        QTest::newRow("6 gigabytes") << qint64(6442450944LL) << qint64(6) << "gb";
        // gb is the largest unit: 5 shifted left by 40 gives 5120 gb.
        QTest::newRow("terabytes stay in gb") << qint64(5LL << 40) << qint64(5120) << "gb";
        // Negative sizes are left as bytes.
        QTest::newRow("negative") << qint64(-5000) << qint64(-5000) << "b";
    }
    void formatSize()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, scaled);
        QFETCH(QString, unit);
        QCOMPARE(FormatSize(size), unit);
        QCOMPARE(size, scaled);
    }

    void formatSizeFloat_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("scaled");
        QTest::addColumn<QString>("unit");
        QTest::newRow("zero") << 0.0 << 0.0 << "b";
        QTest::newRow("1024") << 1024.0 << 1024.0 << "b";
        // The floating variant keeps the fraction: 1536 divided by 1024 is 1.5 kb, and 2621440
        // divided twice is 2.5 mb.
        QTest::newRow("1536") << 1536.0 << 1.5 << "kb";
        QTest::newRow("2.5 mb") << 2621440.0 << 2.5 << "mb";
        QTest::newRow("terabytes stay in gb") << 2199023255552.0 << 2048.0 << "gb";
    }
    void formatSizeFloat()
    {
        QFETCH(double, size);
        QFETCH(double, scaled);
        QFETCH(QString, unit);
        QCOMPARE(FormatSizeFloat(size), unit);
        QCOMPARE(size, scaled);
    }

    void getLocalIPsListsRealInterfaces()
    {
        MessageRecorder boxes;
        TNetConfigIPs list{TNetConfigIP{{1, 2, 3, 4}, {255, 0, 0, 0}}};
        QVERIFY(GetLocalIPs(list));
        QVERIFY(boxes.Shown.isEmpty());
        // Loopback addresses, first byte 127, must be absent, and every mask must be a contiguous
        // netmask; success shows no message box.
        for (const TNetConfigIP &item : list) {
            QVERIFY2(item.IP[0] != 127, qPrintable(Dotted(item.IP)));
            QVERIFY2(IsNetmask(item.Mascara), qPrintable(Dotted(item.Mascara)));
        }
        for (const TNetConfigIP &item : list)
            QVERIFY(Dotted(item.IP) != "1.2.3.4"); // the list was emptied first

        // The system's own tool agrees both ways: each address listed is one it reports, and
        // each IPv4 address of an up, broadcast-style interface is listed.
        QProcess links;
        links.start("ip", {"-o", "link", "show", "up"});
        QProcess addresses;
        addresses.start("ip", {"-4", "-o", "addr", "show", "up"});
        if (!links.waitForFinished(30000) || links.exitCode() != 0 || !addresses.waitForFinished(30000)
            || addresses.exitCode() != 0)
            return; // no ip tool here: the checks above stand alone
        QSet<QString> plainInterfaces;
        // Matches lines such as "2: eth0: <BROADCAST,UP>". It captures the name, cut before any @
        // suffix, and the flag list between the angle brackets.
        static const QRegularExpression linkLine(R"(^\d+:\s+([^:@\s]+)\S*:\s+<([^>]*)>)",
                                                 QRegularExpression::MultilineOption);
        for (auto match = linkLine.globalMatch(QString::fromLocal8Bit(links.readAllStandardOutput()));
             match.hasNext();) {
            const auto found = match.next();
            const QStringList flags = found.captured(2).split(',');
            // Interfaces flagged neither LOOPBACK nor POINTOPOINT are those whose addresses the
            // helper must list.
            if (!flags.contains("LOOPBACK") && !flags.contains("POINTOPOINT"))
                plainInterfaces.insert(found.captured(1));
        }
        QSet<QString> ours;
        for (const TNetConfigIP &item : list) {
            int prefix = 0;
            for (quint8 byte : item.Mascara)
                prefix += qPopulationCount(byte);
            ours.insert(QStringLiteral("%1/%2").arg(Dotted(item.IP)).arg(prefix));
        }
        QSet<QString> reported;
        QSet<QString> expected;
        static const QRegularExpression addrLine(R"(^\d+:\s+(\S+)\s+inet\s+(\S+))",
                                                 QRegularExpression::MultilineOption);
        for (auto match = addrLine.globalMatch(QString::fromLocal8Bit(addresses.readAllStandardOutput()));
             match.hasNext();) {
            const auto found = match.next();
            reported.insert(found.captured(2));
            if (plainInterfaces.contains(found.captured(1)))
                expected.insert(found.captured(2));
        }
        // QSet::contains with a set tests for a subset. Every address the helper lists must be
        // reported by the tool, and every expected address must be listed.
        QVERIFY2(reported.contains(ours), qPrintable(QStringList(ours.values()).join(' ')));
        QVERIFY2(ours.contains(expected), qPrintable(QStringList(expected.values()).join(' ')));
    }

    void getLocalIPsReportsSocketFailure_data()
    {
        QTest::addColumn<bool>("automatico");
        QTest::newRow("interactive") << false;
        QTest::newRow("automatic") << true;
    }
    void getLocalIPsReportsSocketFailure()
    {
        QFETCH(bool, automatico);
        MessageRecorder boxes;
        SetAutomatico(automatico);
        TNetConfigIPs list{TNetConfigIP{{10, 0, 0, 1}, {255, 0, 0, 0}}};
        // With the descriptor limit at the lowest free number, no socket can be opened.
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        // dup returns the lowest unused descriptor, and closing it again leaves every descriptor
        // below it open. With the soft limit set to that number, new descriptors must lie below
        // it, so the socket call fails with EMFILE.
        const int lowestFree = ::dup(0);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &tight) == 0);
        const bool result = GetLocalIPs(list);
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // process unable to open files.
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);

        QVERIFY(!result);
        // Even on failure, the preloaded list is emptied.
        QVERIFY(list.isEmpty());
        // In automatic mode the failure is silent. Interactively, one error box shows the
        // Portuguese prefix followed by the EMFILE system text.
        if (automatico) {
            QVERIFY(boxes.Shown.isEmpty());
        } else {
            QCOMPARE(boxes.Shown.size(), 1);
            QCOMPARE(boxes.Shown.first().first, TMsgKind::Error);
            QCOMPARE(boxes.Shown.first().second,
                     QStringLiteral("Não foi possível criar socket. ") + SysErrorText(EMFILE));
        }
    }

    void strToIP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TIP>("expected");
        QTest::newRow("dotted") << "192.168.10.20" << TIP{192, 168, 10, 20};
        QTest::newRow("three fields") << "10.0.0" << TIP{10, 0, 0, 0};
        // Fields are taken modulo 256, so 300 becomes 44. Missing fields are zero and extra fields
        // are ignored. An empty field, a trailing dot or a value beyond an integer makes the whole
        // address zero.
        QTest::newRow("modulo 256") << "300.1.1.1" << TIP{44, 1, 1, 1};
        QTest::newRow("fifth field ignored") << "1.2.3.4.5" << TIP{1, 2, 3, 4};
        QTest::newRow("empty") << "" << TIP{0, 0, 0, 0};
        QTest::newRow("empty field") << "1..2.3" << TIP{0, 0, 0, 0};
        QTest::newRow("trailing dot") << "1.2.3." << TIP{0, 0, 0, 0};
        QTest::newRow("one number") << "7" << TIP{7, 0, 0, 0};
        QTest::newRow("beyond an integer") << "99999999999.1.1.1" << TIP{0, 0, 0, 0};
        // Text that is not numeric is resolved as a host name.
        QTest::newRow("localhost") << "localhost" << TIP{127, 0, 0, 1};
        // A 64-character label is longer than DNS allows, so the name cannot resolve and gives
        // zero.
        QTest::newRow("unresolvable name")
            << (QString(64, QLatin1Char('x')) + ".example") << TIP{0, 0, 0, 0};
    }
    void strToIP()
    {
        QFETCH(QString, text);
        QFETCH(TIP, expected);
        QCOMPARE(StrToIP(text), expected);
    }

    void strToIPOfThisMachine()
    {
        // Only a name the hosts file answers: no query may leave the machine.
        char host[256] = {};
        // The buffer is zeroed and one byte is held back, so the name stays terminated even if
        // truncated.
        QVERIFY(::gethostname(host, sizeof host - 1) == 0);
        const QString name = QString::fromLocal8Bit(host);
        QFile hosts("/etc/hosts");
        if (!hosts.open(QIODevice::ReadOnly))
            QSKIP("no hosts file");
        QString first;
        static const QRegularExpression blanks(R"(\s+)");
        for (const QString &line : QString::fromLocal8Bit(hosts.readAll()).split('\n')) {
            // Text after # is dropped; the first word is the address and the rest are names.
            const QStringList words = line.section('#', 0, 0).split(blanks, Qt::SkipEmptyParts);
            // Addresses containing a colon are IPv6 and are skipped. The first IPv4 line naming
            // this machine gives the expected answer.
            if (words.size() > 1 && words.mid(1).contains(name) && !words[0].contains(':')) {
                first = words[0];
                break;
            }
        }
        if (first.isEmpty())
            QSKIP("this machine's name is not in the hosts file; resolving it could leave the machine");
        // ResolveHostIP gives the address as dotted text, and StrToIP of the same name must give
        // the same four bytes.
        QCOMPARE(ResolveHostIP(name), first);
        QCOMPARE(Dotted(StrToIP(name)), first);
    }

    void resolveHostIPKeepsTheNameOnFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("label too long") << (QString(64, QLatin1Char('y')) + ".example");
        QTest::newRow("embedded nul") << QStringLiteral("local") + QChar(0) + QStringLiteral("host");
    }
    void resolveHostIPKeepsTheNameOnFailure()
    {
        QFETCH(QString, name);
        // Each row fails to resolve, and the name itself comes back unchanged.
        QCOMPARE(ResolveHostIP(name), name);
    }

    void isIPText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("address") << "10.1.2.3" << true;
        // Only the characters are checked, not the form: empty text and bare dots pass, while
        // spaces, minus signs and non-ASCII digits fail.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dots only") << "..." << true;
        QTest::newRow("name") << "servidor" << false;
        QTest::newRow("space") << "10.1.2.3 " << false;
        QTest::newRow("minus") << "-1.2.3.4" << false;
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false;
    }
    void isIPText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsIPText(text), expected);
    }

    void getFileSize64()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        WriteFile(temp.filePath("data.bin"), QByteArray(12345, 'a'));
        WriteFile(temp.filePath("empty.bin"), QByteArray());
        QCOMPARE(GetFileSize64(temp.filePath("data.bin")), qint64(12345));
        QCOMPARE(GetFileSize64(temp.filePath("empty.bin")), qint64(0));
        // Missing files and empty paths give -1, while an empty file gives 0.
        QCOMPARE(GetFileSize64(temp.filePath("missing.bin")), qint64(-1));
        QCOMPARE(GetFileSize64(QString()), qint64(-1));
        QVERIFY(QFile::link(temp.filePath("data.bin"), temp.filePath("link.bin")));
        // Symbolic links are followed: the link reports its target's size, and a dangling link
        // counts as missing.
        QCOMPARE(GetFileSize64(temp.filePath("link.bin")), qint64(12345));
        QVERIFY(QFile::link(temp.filePath("gone.bin"), temp.filePath("dangling.bin")));
        QCOMPARE(GetFileSize64(temp.filePath("dangling.bin")), qint64(-1));

        // Beyond 32 bits, without using the space: a sparse file.
        QFile big(temp.filePath("big.fdb"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 5 GiB plus 7 bytes, beyond any 32-bit size; resize makes a sparse file without writing
        // the data.
        const qint64 size = (qint64(5) << 30) + 7;
        if (!big.resize(size))
            QSKIP("this file system refuses a sparse 5 GB file");
        big.close();
        QCOMPARE(GetFileSize64(big.fileName()), size);
    }

    void lastCharPos_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("expected");
        // Positions count from 1: the last dot of "abc.def.fdb" is the eighth character, and -1
        // means absent.
        QTest::newRow("last full stop") << "abc.def.fdb" << QChar('.') << 8;
        QTest::newRow("absent") << "abc.def.fdb" << QChar('x') << -1;
        QTest::newRow("empty text") << "" << QChar('.') << -1;
        QTest::newRow("first character") << "a" << QChar('a') << 1;
        // The position counts characters, not encoded bytes: ç is eighth in "manutenção".
        QTest::newRow("accented") << "manutenção" << QChar(u'ç') << 8;
    }
    void lastCharPos()
    {
        QFETCH(QString, text);
        QFETCH(QChar, character);
        QFETCH(int, expected);
        QCOMPARE(LastCharPos(text, character), expected);
    }

    void getSpecialFolder()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Both variables point inside the temporary folder, so the expected paths are known.
        qputenv("TMPDIR", QFile::encodeName(temp.filePath("tmp")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath("config")));
        QVERIFY(QDir().mkdir(temp.filePath("tmp")));
        QVERIFY(QDir().mkdir(temp.filePath("config")));
        const QString tempFolder = GetSpecialFolder(2);
        const QString configFolder = GetSpecialFolder(9);
        const QString unknown = GetSpecialFolder(12345);
        // The old values come back before any comparison, so a failed check cannot leave them
        // changed. A variable that was unset before is unset again, since qgetenv gives a null
        // array for it.
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        // The test expects 2 to follow TMPDIR and 9 to follow XDG_CONFIG_HOME, each with a
        // trailing slash. An unknown number gives just "/".
        QCOMPARE(tempFolder, temp.filePath("tmp") + "/");
        QCOMPARE(configFolder, temp.filePath("config") + "/");
        QCOMPARE(unknown, QStringLiteral("/"));
    }

    void getWindowsVersionIsCurrent()
    {
        QCOMPARE(GetWindowsVersion(), 14);
    }

    void lastErrorText()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The failed open sets errno to ENOENT, which LastErrorText must turn into the same text
        // as SysErrorText.
        QVERIFY(::open(QFile::encodeName(temp.filePath("missing")).constData(), O_RDONLY) < 0);
        const QString text = LastErrorText();
        QVERIFY(!text.isEmpty());
        QCOMPARE(text, SysErrorText(ENOENT));
        // Different errors must give different texts.
        QVERIFY(SysErrorText(EACCES) != text);
    }

    void waitProcessingMessagesRunsPendingWork()
    {
        bool queued = false;
        bool timed = false;
        QMetaObject::invokeMethod(this, [&queued] { queued = true; }, Qt::QueuedConnection);
        QTimer::singleShot(1, this, [&timed] { timed = true; });
        // Within 300 ms, both a queued call and a 1 ms timer must have run. Zero and negative
        // waits must return without hanging.
        WaitProcessingMessages(300);
        QVERIFY(queued);
        QVERIFY(timed);
        WaitProcessingMessages(0);
        WaitProcessingMessages(-5);
    }

    void deleteDirectoryTreeRemovesEverything()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString top = temp.filePath("arvore");
        QVERIFY(QDir().mkpath(top + "/a/b/c"));
        QVERIFY(QDir().mkpath(top + "/vazia"));
        WriteFile(top + "/raiz.txt", "1");
        WriteFile(top + "/a/b/c/fundo.txt", "2");
        WriteFile(top + "/a/.oculto", "3");
        // Read-only files inside a read-only folder: the test expects them removed anyway.
        QVERIFY(::chmod(QFile::encodeName(top + "/raiz.txt").constData(), 0444) == 0);
        QVERIFY(::chmod(QFile::encodeName(top + "/a/b/c/fundo.txt").constData(), 0444) == 0);
        QVERIFY(::chmod(QFile::encodeName(top + "/a/b").constData(), 0555) == 0);
        // A link to outside: the link goes, what it points at stays.
        QVERIFY(QDir().mkdir(temp.filePath("fora")));
        WriteFile(temp.filePath("fora/guardar.txt"), "4");
        QVERIFY(QFile::link(temp.filePath("fora"), top + "/a/link"));

        DeleteDirectoryTree(top);
        QVERIFY(!QFileInfo::exists(top));
        // The file behind the link keeps its one byte.
        QCOMPARE(QFile(temp.filePath("fora/guardar.txt")).size(), qint64(1));
    }

    void deleteDirectoryTreeOfALinkRemovesOnlyTheLink()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QVERIFY(QDir().mkdir(temp.filePath("alvo")));
        WriteFile(temp.filePath("alvo/dado.txt"), "x");
        QVERIFY(QFile::link(temp.filePath("alvo"), temp.filePath("link")));
        // Called on a symbolic link to a folder, the link is removed and the folder it points at
        // is not entered.
        DeleteDirectoryTree(temp.filePath("link"));
        QVERIFY(!QFileInfo(temp.filePath("link")).isSymLink());
        QVERIFY(QFile::exists(temp.filePath("alvo/dado.txt")));
    }

    void deleteDirectoryTreeRaisesWithTheSystemText_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "missing" << ENOENT;
        QTest::newRow("a file") << "file.txt" << ENOTDIR;
    }
    void deleteDirectoryTreeRaisesWithTheSystemText()
    {
        QFETCH(QString, relative);
        QFETCH(int, error);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        WriteFile(temp.filePath("file.txt"), "keep");
        try {
            DeleteDirectoryTree(temp.filePath(relative));
            QFAIL("no error raised");
        } catch (const ENVRError &raised) {
            // The raised error carries the system text of the errno, and the existing file keeps
            // its four bytes.
            QCOMPARE(raised.Message(), SysErrorText(error));
        }
        QCOMPARE(QFile(temp.filePath("file.txt")).size(), qint64(4));
    }

    void deleteDirectoryTreeStopsAtMountPoints()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString top = temp.filePath("arvore");
        const QString mountDir = top + "/montado";
        QVERIFY(QDir().mkpath(mountDir));
        WriteFile(top + "/local.txt", "1");
        TmpfsMount mount(mountDir);
        if (!mount.Mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        WriteFile(mountDir + "/alheio.txt", "2");
        QVERIFY(QDir().mkdir(mountDir + "/sub"));

        // The other file system is not entered, so the tree cannot go completely.
        QVERIFY_THROWS_EXCEPTION(ENVRError, DeleteDirectoryTree(top));
        QVERIFY(QFile::exists(mountDir + "/alheio.txt"));

        // Named itself, a mount point is emptied and stays.
        DeleteDirectoryTree(mountDir);
        // A mounted folder cannot itself be removed, so the mount point stays as an empty folder.
        QVERIFY(QFileInfo(mountDir).isDir());
        QCOMPARE(QDir(mountDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void deleteDirectoryTreeForItsOwnerClearsReadOnlyFolders()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // chown below needs root, and as root the checks would pass on privilege alone, so the
        // deletion runs as another user.
        if (::geteuid() != 0)
            QSKIP("covered by deleteDirectoryTreeRemovesEverything when not root");
        // Others get write permission on the temporary folder, so nobody may remove the top folder
        // from it.
        QVERIFY(QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::WriteOther
                                                        | QFile::ExeOther));
        const QString top = temp.filePath("arvore");
        QVERIFY(QDir().mkpath(top + "/a/b"));
        WriteFile(top + "/a/b/f.txt", "1");
        const struct {
            const char *path;
            mode_t mode;
        } entries[] = {{"/a/b/f.txt", 0444}, {"/a/b", 0555}, {"/a", 0555}, {"", 0555}};
        for (const auto &entry : entries) {
            const QByteArray path = QFile::encodeName(top + entry.path);
            QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(path.constData(), entry.mode) == 0);
        }
        // As owner of every entry but without root, the probe can empty the read-only folders only
        // by changing their modes, which an owner may do.
        const int result = RunProbeAsNobody("deltree", top);
        if (result < 0)
            QSKIP("cannot run a program as user nobody (setpriv)");
        QCOMPARE(result, 0);
        QVERIFY(!QFileInfo::exists(top));
    }
};

QTEST_GUILESS_MAIN(TestNVRUtil)
#include "test_nvrutil.moc"

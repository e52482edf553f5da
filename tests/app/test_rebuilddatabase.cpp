/*
 * Runs TRebuildDatabase end to end and checks its result code, log lines, message boxes, the files
 * left in the folder and a digest of the data. Each test fills a Run with options, a log, a test
 * progress, a direct backup/restore runner and a test environment, then calls Go. The
 * environment's hooks (OnBeforeProtect, OnBeforeRestore) and overrides (Address, Interfaces, Free)
 * change conditions during or before the run. SmallDisk mounts size-limited tmpfs folders so that
 * real disk-full and read-only cases can happen. The clock is pinned to one moment, so dated file
 * names and log stamps are known in advance.
 */
#include "MessageRecorder.h"
#include "RebuildFixture.h"
#include "app/ResultCodes.h"
#include "db/FbClient.h"
#include "platform/Clock.h"

#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {
// File names use this moment to the second, as in EMPRESA_20241214130509, while log lines also
// show its 42 milliseconds as ":042".
const QDateTime Moment(QDate(2024, 12, 14), QTime(13, 5, 9, 42));

// Only "embedded" selects the in-process engine. Any other mode, "server" included, gets local
// server parameters.
TFbConnectionParams ParamsFor(const QString &mode, const QString &database)
{
    if (mode == QLatin1String("embedded"))
        return EmbeddedParams(database);
    return LocalServerParams(database);
}

// A tmpfs of the given size that the server may use; unmounted when it goes.
class SmallDisk
{
public:
    // Mounting needs privilege. On failure FMounted stays false and the tests skip. mode=0777 lets
    // a server running as another user write inside the mount.
    explicit SmallDisk(const QString &path, const QString &options) : FPath(path)
    {
        QDir().mkpath(path);
        FMounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                           QFile::encodeName(options + QStringLiteral(",mode=0777")).constData()) == 0;
    }
    // MNT_DETACH detaches the mount even while a server still holds files open in it, so the
    // destructor does not fail on a busy mount.
    ~SmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FPath).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }

private:
    QString FPath;
    bool FMounted = false;
};
} // namespace

class TestRebuildDatabase : public QObject
{
    Q_OBJECT

    struct Run
    {
        TRebuildOptions Options;
        TRunLog Log;
        TestProgress Progress;
        TDirectBackupRestore Runner;
        TestEnvironment Environment;
        // Stays -1 until Go stores the rebuild's result.
        qint32 Code = -1;

        // A new TRebuildDatabase is built over this Run's members on each call, so the options,
        // environment and hooks set by a test are the ones it sees.
        qint32 Go()
        {
            TRebuildDatabase rebuild(Options, Log, Progress, Runner, Environment);
            Code = rebuild.RebuildDatabase();
            return Code;
        }
        // Matches a fragment anywhere in any log line, which lets a test check a message without
        // knowing its timestamp prefix.
        bool Logged(const QString &fragment) const
        {
            for (const QString &line : Log.Lines())
                if (line.contains(fragment))
                    return true;
            return false;
        }
        // Passed to QVERIFY2 so that a failed check prints the whole log.
        QString Dump() const { return Log.Lines().join(QLatin1Char('\n')); }
    };

    std::unique_ptr<QTemporaryDir> FDir;
    QString FDatabase;
    // Records every message box for the life of the test object. init clears it so each test
    // counts only its own boxes.
    MessageRecorder FBoxes;

    // The connection name set here appears in the first log line. With CheckKeepFDB false the old
    // database file is deleted after a successful run.
    void Prepare(Run &run, const QString &mode = QStringLiteral("server"))
    {
        run.Options.ConnectionName = QStringLiteral("Loja Centro");
        run.Options.Params = ParamsFor(mode, FDatabase);
        run.Options.CheckKeepFDB = false;
    }

    QString Path(const QString &name) const { return FDir->filePath(name); }

private slots:
    void initTestCase()
    {
        // Every log stamp and dated name in these tests depends on this fixed source.
        // cleanupTestCase removes it. Turning automatic mode off makes failures show boxes, which
        // FBoxes counts.
        Clock::SetSource([] { return Moment; });
        SetAutomatico(false);
    }
    void cleanupTestCase()
    {
        Clock::SetSource(nullptr);
        TFbClient::ShutdownAll();
    }
    void init()
    {
        // Each test gets a new server-usable folder, and FDatabase points into it until a test
        // moves it onto a SmallDisk.
        FDir = ServerDir();
        FDatabase = Path(QStringLiteral("EMPRESA.FDB"));
        FBoxes.Shown.clear();
    }

    void fullRebuild_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("changePage");
        QTest::newRow("server, old file deleted") << "server" << false << false;
        QTest::newRow("server, old file kept, 4k to 16k pages") << "server" << true << true;
        QTest::newRow("in-process engine, kept, 16k pages") << "embedded" << true << true;
    }

    void fullRebuild()
    {
        QFETCH(QString, mode);
        QFETCH(bool, keep);
        QFETCH(bool, changePage);
        if (mode == QLatin1String("server"))
            NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(ParamsFor(mode, FDatabase));
        // The digest is taken before the rebuild so the data can be compared after the file has
        // been replaced.
        const QString before = Fixture::Digest(ParamsFor(mode, FDatabase));
        const qint64 sizeBefore = QFileInfo(FDatabase).size();

        Run run;
        Prepare(run, mode);
        run.Options.CheckKeepFDB = keep;
        run.Options.CheckPagina = changePage;
        run.Options.ComboPagina = QStringLiteral("16384");
        QCOMPARE(run.Go(), ResultCode::Success);

        QCOMPARE(Fixture::Digest(ParamsFor(mode, FDatabase)), before);
        // Larger pages have a larger minimum size; with the same pages the garbage must be gone.
        if (!changePage)
            QVERIFY2(QFileInfo(FDatabase).size() < sizeBefore,
                     qPrintable(QStringLiteral("%1 -> %2 bytes").arg(sizeBefore).arg(QFileInfo(FDatabase).size())));
        TFbConnection check;
        check.Open(ParamsFor(mode, FDatabase));
        // Without a page change the rebuilt file keeps the fixture's 4096-byte pages. With one, it
        // takes the 16384 given in ComboPagina.
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")), changePage ? 16384 : 4096);
        check.Close();

        // The dated kept copy has a lowercase .fdb extension even though the original is .FDB. The
        // .fbk backup is absent because it is gone after a successful run.
        QStringList expected{QStringLiteral("EMPRESA.FDB")};
        if (keep)
            expected.append(QStringLiteral("EMPRESA_20241214130509.fdb"));
        QCOMPARE(Fixture::FilesIn(FDir->path()), expected);
        if (keep)
            QCOMPARE(Fixture::Digest(ParamsFor(mode, Path(QStringLiteral("EMPRESA_20241214130509.fdb")))), before);

        // The log: the connection name, then each step's message and "Ok!".
        const QStringList lines = run.Log.Lines();
        QVERIFY(lines.first().startsWith(QStringLiteral("[Aviso] 14/12/2024 13:05:09:042: Nome da conexão a ser remontada: Loja Centro")));
        // 18 lines: one naming the connection, two for each of the eight steps, and one more.
        QCOMPARE(lines.size(), 1 + 8 * 2 + 1);
        QVERIFY(lines.at(4).endsWith(QStringLiteral("Banco de dados a ser remontado: ") + FDatabase));
        QVERIFY(lines.last().endsWith(QStringLiteral(": Ok!")));
        // Position and Count both 8 show that progress advanced once for each of the eight steps.
        QCOMPARE(run.Progress.Position, 8);
        QCOMPARE(run.Progress.Count, 8);
        QVERIFY(FBoxes.Shown.isEmpty());
    }

    void otherUsers_data()
    {
        QTest::addColumn<bool>("force");
        QTest::newRow("refused without forcing") << false;
        QTest::newRow("forced off") << true;
    }

    void otherUsers()
    {
        QFETCH(bool, force);
        NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        const QString before = Fixture::Digest(LocalServerParams(FDatabase));
        TFbConnection other;
        // This open attachment is the other user that the rebuild has to refuse or force off.
        other.Open(LocalServerParams(FDatabase));

        Run run;
        Prepare(run);
        run.Options.CheckDisconnect = force;
        if (!force) {
            QCOMPARE(run.Go(), ResultCode::Connection);
            QVERIFY(run.Logged(QStringLiteral("[Erro] ")));
            QVERIFY(run.Logged(QStringLiteral("Erro! Processo cancelado pois existem conexões ativas no banco de dados.")));
            QCOMPARE(FBoxes.Shown.size(), 1);
            QCOMPARE(FBoxes.Shown.first().second,
                     QStringLiteral("Erro! Processo cancelado pois existem conexões ativas no banco de dados."));
            QVERIFY(other.IsConnected());
            // 300 is the row count the fixture writes by default, so the refused run left the
            // other user's data readable.
            QCOMPARE(other.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ITEMS")), 300);
        } else {
            QCOMPARE(run.Go(), ResultCode::Success);
            QVERIFY(run.Progress.Messages.contains(QStringLiteral("Desconectando usuários...")));
            // The forced disconnect ended the other attachment, so its next query throws.
            QVERIFY_THROWS_EXCEPTION(ENVRError, other.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ITEMS")));
            // The accesses were cleared, the data kept.
            QCOMPARE(Fixture::Digest(LocalServerParams(FDatabase)), before.left(before.lastIndexOf('/')) + "/0");
        }
        // Whether refused or forced, the run leaves no backup or copy beside the database.
        QCOMPARE(Fixture::FilesIn(FDir->path()), QStringList{QStringLiteral("EMPRESA.FDB")});
    }

    // Each refusal stops with its code and leaves the database as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("message");
        // Each message is a fragment matched by Logged, so a trailing "[" or ":" only pins how the
        // line starts.
        QTest::newRow("wrong password") << "password" << ResultCode::Connection
                                        << "Erro ao conectar com o banco de dados Loja Centro! [";
        QTest::newRow("host written into the path") << "hostInPath" << ResultCode::LocalAccess
                                                    << "Erro! Não foi possível encontrar o arquivo local de banco de dados 127.0.0.1:";
        // The address is refused even though the machine shares the subnet. See the "subnet" setup
        // below.
        QTest::newRow("another machine of the same subnet") << "subnet" << ResultCode::LocalAccess
                                                            << "Erro! O endereço do banco de dados (localhost:";
        QTest::newRow("temporary folder not absolute") << "relativeTemp" << ResultCode::TempFolder
                                                       << "Erro! O diretório temporário (dados/tmp) não é de uma unidade local ou mapeada.";
        QTest::newRow("temporary folder on the network") << "networkTemp" << ResultCode::TempFolder
                                                         << "Erro! O diretório temporário (//servidor/tmp) não é de uma unidade local ou mapeada.";
        QTest::newRow("old backup file cannot be deleted") << "oldBackup" << ResultCode::OldBackup
                                                           << "Erro! Erro ao excluir arquivo FBK obsoleto (";
        // Free is set to exactly twice the database size, and that must still be refused. Enough
        // room means more than that amount.
        QTest::newRow("exactly the space needed") << "exactSpace" << ResultCode::SpaceDatabase
                                                  << "Erro! Não há espaço suficiente na unidade de disco ";
        // The only refusal that logs an alert and shows no box.
        QTest::newRow("leftover working copy") << "leftover" << ResultCode::LeftoverWorkingCopy
                                               << "[Alerta] 14/12/2024 13:05:09:042: Arquivo remanescente de dados ";
    }

    void refusals()
    {
        QFETCH(QString, mode);
        QFETCH(qint32, code);
        QFETCH(QString, message);
        NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        const QString before = Fixture::Digest(LocalServerParams(FDatabase));

        Run run;
        Prepare(run);
        if (mode == QLatin1String("password")) {
            run.Options.Params.Set(QStringLiteral("Password"), QStringLiteral("errada"));
        } else if (mode == QLatin1String("hostInPath")) {
            run.Options.Params.Set(QStringLiteral("Database"), QStringLiteral("127.0.0.1:") + FDatabase);
        } else if (mode == QLatin1String("subnet")) {
            // The server's name leads to 10.1.2.3; this machine is 10.1.2.4/24.
            run.Options.Params.Set(QStringLiteral("Server"), QStringLiteral("localhost"));
            run.Environment.Address = TIP{10, 1, 2, 3};
            run.Environment.Interfaces = TNetConfigIPs{{TIP{10, 1, 2, 4}, TIP{255, 255, 255, 0}}};
        } else if (mode == QLatin1String("relativeTemp")) {
            run.Options.CheckTempDir = true;
            run.Options.EditTempDir = QStringLiteral("dados/tmp");
        } else if (mode == QLatin1String("networkTemp")) {
            run.Options.CheckTempDir = true;
            run.Options.EditTempDir = QStringLiteral("//servidor/tmp");
        } else if (mode == QLatin1String("oldBackup")) {
            // A folder in the way cannot be deleted as a file, not even by root.
            QDir().mkpath(Path(QStringLiteral("EMPRESA_20241214130509.fbk/x")));
        } else if (mode == QLatin1String("exactSpace")) {
            // The size is read before the run. The lambda ignores the path and reports the same
            // free space for every disk asked about.
            const qint64 need = 2 * QFileInfo(FDatabase).size();
            run.Environment.Free = [need](const QString &) { return need; };
        } else if (mode == QLatin1String("leftover")) {
            // EMPRESA.dat is the working-copy name for EMPRESA.FDB, following the stem-plus-.dat
            // rule tested at the end.
            QFile leftover(Path(QStringLiteral("EMPRESA.dat")));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("earlier run");
        }
        // Taken after setup, so the blocking folder or leftover file counts as part of the
        // starting state that must survive.
        const QStringList filesBefore = Fixture::FilesIn(FDir->path());

        QCOMPARE(run.Go(), code);
        QVERIFY2(run.Logged(message), qPrintable(run.Dump()));
        // A refusal must neither add nor remove a file, nor change the data.
        QCOMPARE(Fixture::FilesIn(FDir->path()), filesBefore);
        QCOMPARE(Fixture::Digest(LocalServerParams(FDatabase)), before);
        if (mode == QLatin1String("leftover")) {
            QVERIFY(run.Logged(Path(QStringLiteral("EMPRESA.dat"))));
            QVERIFY(FBoxes.Shown.isEmpty());
        } else {
            QCOMPARE(FBoxes.Shown.size(), 1);
        }
    }

    void aServerOfThisMachineIsLocal()
    {
        NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        Run run;
        Prepare(run);
        run.Options.Params.Set(QStringLiteral("Server"), QStringLiteral("localhost"));
        // The name resolves to one of this machine's own addresses.
        run.Environment.Address = TIP{10, 1, 2, 4};
        run.Environment.Interfaces = TNetConfigIPs{{TIP{10, 1, 2, 4}, TIP{255, 255, 255, 0}}};
        QCOMPARE(run.Go(), ResultCode::Success);
        // The logged database keeps the "localhost:" prefix taken from the Server parameter.
        QVERIFY(run.Logged(QStringLiteral("Banco de dados a ser remontado: localhost:") + FDatabase));
    }

    void notEnoughSpace_data()
    {
        QTest::addColumn<bool>("temporary");
        QTest::newRow("database's disk") << false;
        QTest::newRow("temporary folder's disk") << true;
    }

    void notEnoughSpace()
    {
        QFETCH(bool, temporary);
        NEVARO_REQUIRE_SERVER();
        // The database on a 3 MB disk: its backup and its copy do not fit beside it.
        SmallDisk disk(Path(QStringLiteral("disco")), temporary ? QStringLiteral("size=64m") : QStringLiteral("size=3m"));
        SmallDisk tempDisk(Path(QStringLiteral("tmp")), QStringLiteral("size=256k"));
        if (!disk.Mounted() || !tempDisk.Mounted())
            QSKIP("tmpfs cannot be mounted here");
        FDatabase = Path(QStringLiteral("disco/EMPRESA.FDB"));
        // 300 rows with 4096-byte pages, so the file fits on the 3 MB disk but twice its size does
        // not.
        Fixture::MakeDatabase(LocalServerParams(FDatabase), 300, 4096);
        const QString before = Fixture::Digest(LocalServerParams(FDatabase));

        Run run;
        Prepare(run);
        run.Options.CheckTempDir = temporary;
        run.Options.EditTempDir = Path(QStringLiteral("tmp"));
        QCOMPARE(run.Go(), temporary ? ResultCode::SpaceTemp : ResultCode::SpaceDatabase);
        // The database disk must hold two copies of the file and the temporary disk one. For
        // example, a 1,000,000-byte file needs 2,000,000 bytes beside it.
        qint64 need = QFileInfo(FDatabase).size() * (temporary ? 1 : 2);
        // The expected text puts the byte count right before FormatSize's text for the same
        // amount.
        const QString unit = FormatSize(need);
        const QString expected =
            temporary ? QStringLiteral("Erro! Não há espaço suficiente na unidade de disco temporária %1 para execução "
                                       "deste procedimento! Favor liberar ~%2%3 para execução deste procedimento!")
                            .arg(Path(QStringLiteral("tmp")))
                            .arg(need)
                            .arg(unit)
                      : QStringLiteral("Erro! Não há espaço suficiente na unidade de disco %1 para execução deste "
                                       "procedimento! Favor liberar ~%2%3 para execução deste procedimento!")
                            .arg(Path(QStringLiteral("disco")))
                            .arg(need)
                            .arg(unit);
        QVERIFY2(run.Log.Lines().last().endsWith(expected), qPrintable(run.Dump()));
        QCOMPARE(Fixture::Digest(LocalServerParams(FDatabase)), before);
        // Nothing is left on the small disk except the database.
        QCOMPARE(Fixture::FilesIn(Path(QStringLiteral("disco"))), QStringList{QStringLiteral("EMPRESA.FDB")});
    }

    void unwritableTemporaryFolder()
    {
        NEVARO_REQUIRE_SERVER();
        // A read-only mount makes the folder unwritable for every user, root included.
        SmallDisk readOnly(Path(QStringLiteral("ro")), QStringLiteral("ro,size=1m"));
        if (!readOnly.Mounted())
            QSKIP("tmpfs cannot be mounted here");
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        Run run;
        Prepare(run);
        run.Options.CheckTempDir = true;
        run.Options.EditTempDir = Path(QStringLiteral("ro"));
        QCOMPARE(run.Go(), ResultCode::TempFolder);
        QVERIFY(run.Logged(QStringLiteral("Erro! O diretório temporário (%1) está protegido para gravação.").arg(Path(QStringLiteral("ro")))));
        // The run stopped before touching the database.
        QVERIFY(QFile::exists(FDatabase));
    }

    // A client that attaches after the checks keeps the file open under its new name: the
    // run puts it back and stops, and what the client wrote stays in the database.
    void clientAttachedBeforeTheMove()
    {
        NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        TFbConnection late;
        Run run;
        Prepare(run);
        // The hook runs inside Go after the checks have passed and before the file is protected,
        // so this attachment arrives too late to be refused.
        run.Environment.OnBeforeProtect = [&] {
            late.Open(LocalServerParams(FDatabase));
            late.Execute(QStringLiteral("INSERT INTO ITEMS VALUES (100001, 'tardio')"));
        };
        // The run notices the file is still held open, moves it back and stops with Protect.
        QCOMPARE(run.Go(), ResultCode::Protect);
        QVERIFY2(run.Logged(QStringLiteral("Erro: arquivo ainda aberto por um servidor de banco de dados.")),
                 qPrintable(run.Dump()));
        QVERIFY(FBoxes.Shown.isEmpty());
        // The late connection still works after the run, so the file it holds is the one back
        // under the original name.
        late.Execute(QStringLiteral("INSERT INTO ITEMS VALUES (100002, 'depois')"));
        late.Close();
        QCOMPARE(Fixture::FilesIn(FDir->path()), QStringList{QStringLiteral("EMPRESA.FDB")});
        TFbConnection check;
        check.Open(LocalServerParams(FDatabase));
        // Both late rows, IDs 100001 and 100002, are in the database.
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE ID > 100000")), 2);
    }

    void failedBackup()
    {
        NEVARO_REQUIRE_SERVER();
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        const QString before = Fixture::Digest(LocalServerParams(FDatabase));
        // Writable for this process, closed to the server.
        const QString closed = Path(QStringLiteral("fechado"));
        QDir().mkpath(closed);
        // Owner-only permissions let this process create the folder while a server running as
        // another user cannot write the backup into it.
        QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        Run run;
        Prepare(run);
        run.Options.CheckTempDir = true;
        run.Options.EditTempDir = closed;
        QCOMPARE(run.Go(), ResultCode::Backup);
        QVERIFY(run.Logged(QStringLiteral("Erro! Erro ao efetuar backup do banco de dados %1 para %2/EMPRESA_20241214130509.fbk!")
                               .arg(FDatabase, closed)));
        QCOMPARE(FBoxes.Shown.size(), 2);  // the server's message, then the step's
        QCOMPARE(Fixture::Digest(LocalServerParams(FDatabase)), before);
        // The failed backup leaves only the database and the test's own folder.
        QCOMPARE(Fixture::FilesIn(FDir->path()), (QStringList{QStringLiteral("EMPRESA.FDB"), QStringLiteral("fechado")}));
        // No partial backup remains in the closed folder.
        QVERIFY(Fixture::FilesIn(closed).isEmpty());
    }

    void failedRestore_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("truncated backup") << "truncated";
        QTest::newRow("disk full during the restore") << "full";
    }

    void failedRestore()
    {
        QFETCH(QString, how);
        NEVARO_REQUIRE_SERVER();
        // 24 MB fits the database, its backup and its copy, so the space checks pass and only the
        // hook causes the failure.
        SmallDisk disk(Path(QStringLiteral("disco")), QStringLiteral("size=24m"));
        if (!disk.Mounted())
            QSKIP("tmpfs cannot be mounted here");
        FDatabase = Path(QStringLiteral("disco/EMPRESA.FDB"));
        Fixture::MakeDatabase(LocalServerParams(FDatabase));
        const QString before = Fixture::Digest(LocalServerParams(FDatabase));
        // With no temporary folder set, the backup is written on the database's own disk.
        const QString backup = Path(QStringLiteral("disco/EMPRESA_20241214130509.fbk"));
        const QString filler = Path(QStringLiteral("disco/filler"));

        Run run;
        Prepare(run);
        // The hook runs after the backup is written and before the restore starts.
        run.Environment.OnBeforeRestore = [&] {
            if (how == QLatin1String("truncated")) {
                QFile file(backup);
                QVERIFY(file.resize(file.size() / 2));
            } else {
                // Leave the restore almost no room after the checks have passed.
                QFile file(filler);
                QVERIFY(file.open(QIODevice::WriteOnly));
                const QByteArray block(64 * 1024, 'f');
                // Writes 64 KB blocks until a short write shows the disk is full.
                while (file.write(block) == block.size()) {}
                file.close();
            }
        };
        QCOMPARE(run.Go(), ResultCode::Restore);
        // The filler goes before the checks so the folder listing below is not disturbed by it.
        QFile::remove(filler);
        QVERIFY(run.Logged(QStringLiteral("Erro! Erro ao restaurar banco de dados %1 para %2!").arg(backup, FDatabase)));
        // Backup and working copy are both removed, and the original file is back in place.
        QCOMPARE(Fixture::FilesIn(Path(QStringLiteral("disco"))), QStringList{QStringLiteral("EMPRESA.FDB")});
        QCOMPARE(Fixture::Digest(LocalServerParams(FDatabase)), before);
    }

    // The in-process engine writes files as this process's user; the new database takes the
    // owner, group and mode of the one it replaces.
    void newFileKeepsOwnerAndMode()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        Fixture::MakeDatabase(EmbeddedParams(FDatabase));
        const QByteArray path = QFile::encodeName(FDatabase);
        // Gives the file a uid and gid that differ from root's, so keeping them can be told apart
        // from the engine's default owner.
        QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(path.constData(), 0640) == 0);
        Run run;
        Prepare(run, QStringLiteral("embedded"));
        QCOMPARE(run.Go(), ResultCode::Success);
        struct stat info;
        QVERIFY(::stat(path.constData(), &info) == 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_gid, gid_t(65534));
        // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
    }

    // When the old file cannot go back to its name, the log says where it was left.
    void failedUndoNamesTheFileLeftBehind()
    {
        Fixture::MakeDatabase(EmbeddedParams(FDatabase));
        const QString before = Fixture::Digest(EmbeddedParams(FDatabase));
        // The rebuild moves the database here while it works. The test expects it to stay here
        // when moving it back fails.
        const QString workingCopy = Path(QStringLiteral("EMPRESA.dat"));
        Run run;
        Prepare(run, QStringLiteral("embedded"));
        // Halving the backup makes the restore fail, and opening the original name for writing
        // creates an empty file that blocks the move back.
        run.Environment.OnBeforeRestore = [&] {
            QFile backup(Path(QStringLiteral("EMPRESA_20241214130509.fbk")));
            QVERIFY(backup.resize(backup.size() / 2));
            QFile intruder(FDatabase);
            QVERIFY(intruder.open(QIODevice::WriteOnly));
        };
        QCOMPARE(run.Go(), ResultCode::Restore);
        QVERIFY2(run.Logged(QStringLiteral("[Alerta] 14/12/2024 13:05:09:042: Não foi possível mover o arquivo %1 de volta para %2")
                                .arg(workingCopy, FDatabase)),
                 qPrintable(run.Dump()));
        QVERIFY(run.Logged(QStringLiteral("O banco de dados ficou em %1.").arg(workingCopy)));
        // The empty file created by the hook is still at the original name.
        QCOMPARE(QFileInfo(FDatabase).size(), 0);
        // The data survives, intact, in the working copy named in the log.
        QCOMPARE(Fixture::Digest(EmbeddedParams(workingCopy)), before);
        QCOMPARE(Fixture::FilesIn(FDir->path()), (QStringList{QStringLiteral("EMPRESA.FDB"), QStringLiteral("EMPRESA.dat")}));
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("before the checks") << "Verificando acesso local/físico ao banco de dados...";
        QTest::newRow("before the backup") << "Iniciando backup do banco de dados...";
        QTest::newRow("before the restore") << "Iniciando restauração do banco de dados...";
    }

    void cancel()
    {
        QFETCH(QString, step);
        Fixture::MakeDatabase(EmbeddedParams(FDatabase));
        const QString before = Fixture::Digest(EmbeddedParams(FDatabase));
        Run run;
        Prepare(run, QStringLiteral("embedded"));
        // The run must throw EAbort and never log this step's message.
        run.Progress.CancelAt = step;
        // EAbort escapes Go here, because the Run does not catch it.
        QVERIFY_THROWS_EXCEPTION(EAbort, run.Go());
        QVERIFY(!run.Logged(step));
        // Cancelling at any of the three points leaves only the untouched database.
        QCOMPARE(Fixture::FilesIn(FDir->path()), QStringList{QStringLiteral("EMPRESA.FDB")});
        QCOMPARE(Fixture::Digest(EmbeddedParams(FDatabase)), before);
    }

    void namesComeFromTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("workingCopy");
        QTest::newRow("usual") << "/dados/EMPRESA.FDB" << "/dados/EMPRESA" << "/dados/EMPRESA.dat";
        QTest::newRow("dot in a folder") << "/dados.2024/EMPRESA" << "/dados.2024/EMPRESA" << "/dados.2024/EMPRESA.dat";
        // Only the last extension of the file name is dropped: a dot in a folder name is kept, and
        // "abc.def.fdb" keeps "abc.def".
        QTest::newRow("two dots") << "/d/abc.def.fdb" << "/d/abc.def" << "/d/abc.def.dat";
        QTest::newRow("no dot at all") << "/d/EMPRESA" << "/d/EMPRESA" << "/d/EMPRESA.dat";
    }

    void namesComeFromTheFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, stem);
        QFETCH(QString, workingCopy);
        // Both names are static and come from the path alone, so no database or server is needed.
        QCOMPARE(TRebuildDatabase::StemName(path), stem);
        QCOMPARE(TRebuildDatabase::WorkingCopyName(path), workingCopy);
    }
};

// The rebuild tests use no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestRebuildDatabase)
#include "test_rebuilddatabase.moc"

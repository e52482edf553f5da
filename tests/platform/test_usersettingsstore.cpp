/*
 * Tests UserSettingsStore, which keeps registry-style keys as files under a per-user config
 * folder. initTestCase points HOME and XDG_CONFIG_HOME into one temporary folder shared by all
 * tests, so files written by one test stay for the next. Each test therefore uses its own key
 * name. The tests cover how a key path maps to a file name and which paths are refused, and the
 * folder used without XDG_CONFIG_HOME. They also check that typed values are read back in order
 * with names matched regardless of case, that a damaged file is set aside on write, and that an
 * empty key can be created.
 */
#include "platform/UserSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestUserSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8());
    }

    void keyFileNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("relative");
        // A key under \Software\Nevaro maps to its last part alone, e.g. Manutenção.json directly
        // in config/Nevaro/.
        QTest::newRow("area") << "\\Software\\Nevaro\\Manutenção" << "Manutenção.json";
        // The leading backslash is optional and gives the same kind of name.
        QTest::newRow("no leading delimiter") << "Software\\Nevaro\\Config" << "Config.json";
        // A key of another vendor keeps its whole path, turned into folders, under the Nevaro
        // folder.
        QTest::newRow("other vendor") << "\\Software\\Embarcadero\\BDS\\12.0\\dbExpress"
                                      << "Software/Embarcadero/BDS/12.0/dbExpress.json";
        // An empty expected name means KeyFileName returns an empty string. This row and the next
        // three are refused for "..", a slash inside a part, a root other than Software, and a
        // vendor with no area.
        QTest::newRow("dot dot") << "\\Software\\Nevaro\\..\\x" << "";
        QTest::newRow("slash inside") << "\\Software\\Nevaro\\a/b" << "";
        QTest::newRow("not under Software") << "\\System\\Nevaro" << "";
        QTest::newRow("vendor only") << "\\Software\\Nevaro" << "";
    }

    void keyFileNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, relative);
        // The expected path joins the "/config" folder set in initTestCase with Nevaro/ and the
        // relative name.
        const QString expected = relative.isEmpty() ? QString() : FHome.path() + QStringLiteral("/config/Nevaro/") + relative;
        QCOMPARE(UserSettingsStore::KeyFileName(key), expected);
    }

    void homeWithoutXdg()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        // Without XDG_CONFIG_HOME, the folder falls back to HOME/.config/Nevaro/ and keeps the
        // trailing slash.
        QCOMPARE(UserSettingsStore::ConfigFolder(), FHome.path() + QStringLiteral("/.config/Nevaro/"));
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void valuesKeepTheirTypes()
    {
        const QString key = QStringLiteral("\\Software\\Nevaro\\Tipos");
        // The key must be absent before the first write, which then creates its file.
        QVERIFY(!UserSettingsStore::KeyExists(key));
        QString error;
        TRegValue text;
        // Characters such as ; = [ ] and accents must come back unchanged.
        text.Text = QStringLiteral("ção;=[x]");
        TRegValue expand;
        expand.Type = TRegDataType::ExpandString;
        expand.Text = QStringLiteral("%TEMP%");
        TRegValue dword;
        dword.Type = TRegDataType::Integer;
        dword.Number = -7;
        TRegValue qword;
        qword.Type = TRegDataType::Int64;
        // This is 2^53 + 1, the smallest positive integer a double cannot hold, so it must be
        // stored without passing through one.
        qword.Number = Q_INT64_C(9007199254740993); // not exact as a double
        TRegValue binary;
        binary.Type = TRegDataType::Binary;
        // The length 3 is given explicitly so that the leading zero byte is kept; 0xFF checks a
        // high byte.
        binary.Bytes = QByteArray("\x00\xFF\x10", 3);
        QVERIFY2(UserSettingsStore::WriteValue(key, QStringLiteral("Texto"), text, &error), qPrintable(error));
        QVERIFY(UserSettingsStore::WriteValue(key, QStringLiteral("Expand"), expand, &error));
        QVERIFY(UserSettingsStore::WriteValue(key, QStringLiteral("Opções"), dword, &error));
        QVERIFY(UserSettingsStore::WriteValue(key, QStringLiteral("Grande"), qword, &error));
        QVERIFY(UserSettingsStore::WriteValue(key, QStringLiteral("Bin"), binary, &error));

        QList<TRegNamedValue> values;
        QVERIFY(UserSettingsStore::ReadValues(key, values, &error));
        // The five values come back in the order they were first written.
        QCOMPARE(values.size(), 5);
        QCOMPARE(values[0].Value.Text, text.Text);
        QCOMPARE(values[1].Value.Type, TRegDataType::ExpandString);
        QCOMPARE(values[2].Value.Type, TRegDataType::Integer);
        QCOMPARE(values[2].Value.Number, qint64(-7));
        QCOMPARE(values[3].Value.Number, qword.Number);
        QCOMPARE(values[4].Value.Bytes, binary.Bytes);

        // Names compare without regard to case; a rewrite keeps the place of the value.
        dword.Number = 31;
        // The upper-case name replaces the existing value instead of adding a sixth.
        QVERIFY(UserSettingsStore::WriteValue(key, QStringLiteral("OPÇÕES"), dword, &error));
        TRegValue read;
        QVERIFY(UserSettingsStore::ReadValue(key, QStringLiteral("opções"), read));
        QCOMPARE(read.Number, qint64(31));
        QVERIFY(UserSettingsStore::ReadValues(key, values, &error));
        // The stored name keeps its first spelling and its place at index 2.
        QCOMPARE(values[2].Name, QStringLiteral("Opções"));

        // Deletion matches names regardless of case; the second attempt returns false because
        // nothing is left.
        QVERIFY(UserSettingsStore::DeleteValue(key, QStringLiteral("bin"), &error));
        QVERIFY(!UserSettingsStore::ReadValue(key, QStringLiteral("Bin"), read));
        QVERIFY(!UserSettingsStore::DeleteValue(key, QStringLiteral("Bin"), &error));

        const QFileInfo info(UserSettingsStore::KeyFileName(key));
        // The key's file must not be readable by group or others.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void damagedFileIsSetAsideOnWrite()
    {
        const QString key = QStringLiteral("\\Software\\Nevaro\\Estragado");
        const QString fileName = UserSettingsStore::KeyFileName(key);
        QVERIFY(QDir().mkpath(QFileInfo(fileName).absolutePath()));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds bytes that cannot be parsed as settings.
        file.write("\x01\x02not json{{{");
        file.close();

        TRegValue read;
        // Reading from the damaged file returns false.
        QVERIFY(!UserSettingsStore::ReadValue(key, QStringLiteral("X"), read));
        TRegValue value;
        value.Text = QStringLiteral("novo");
        QString error;
        // Writing succeeds by starting a new file for the key.
        QVERIFY2(UserSettingsStore::WriteValue(key, QStringLiteral("X"), value, &error), qPrintable(error));
        QVERIFY(UserSettingsStore::ReadValue(key, QStringLiteral("X"), read));
        QCOMPARE(read.Text, QStringLiteral("novo"));
        const QStringList aside = QFileInfo(fileName).dir().entryList({QStringLiteral("Estragado.json.invalido-*")});
        // Exactly one copy named Estragado.json.invalido-<suffix> must exist, holding the original
        // bytes.
        QCOMPARE(aside.size(), 1);
        QFile old(QFileInfo(fileName).dir().filePath(aside.first()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("\x01\x02not json{{{"));
    }

    void createKey()
    {
        const QString key = QStringLiteral("\\Software\\Nevaro\\Vazio");
        QString error;
        QVERIFY(UserSettingsStore::CreateKey(key, &error));
        QVERIFY(UserSettingsStore::KeyExists(key));
        QList<TRegNamedValue> values;
        QVERIFY(UserSettingsStore::ReadValues(key, values, &error));
        QVERIFY(values.isEmpty());
        // CreateKey refuses a path with ".." just as KeyFileName does.
        QVERIFY(!UserSettingsStore::CreateKey(QStringLiteral("\\Software\\..\\x"), &error));
    }

private:
    QTemporaryDir FHome;
};

QTEST_GUILESS_MAIN(TestUserSettingsStore)
#include "test_usersettingsstore.moc"

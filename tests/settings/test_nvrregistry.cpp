/*
 * Tests TNVRRegistry, which reads and writes values under a named key, along with the IsFlagSet
 * and SetFlag helpers. initTestCase points HOME and XDG_CONFIG_HOME into a temporary folder and
 * seeds \Software\Nevaro\Teste through UserSettingsStore with values of known types. The tests
 * cover opening keys and how each typed read falls back to its default when the stored type does
 * not fit. They also cover typed writes read back, the day count used for dates, the error for a
 * write to a read-only key, and flag bits numbered from 1.
 */
#include "settings/NVRRegistry.h"

#include "util/NVRError.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Key = QStringLiteral("\\Software\\Nevaro\\Teste");

// Writes straight through the store. A failed QVERIFY2 marks the running test failed but returns
// only from Put, so seeding goes on with the next value.
void Put(const QString &name, const TRegValue &value)
{
    QString error;
    QVERIFY2(UserSettingsStore::WriteValue(Key, name, value, &error), qPrintable(error));
}

// Each helper sets the type and only the field that type uses, leaving the others at their
// defaults.
TRegValue Str(const QString &text, TRegDataType type = TRegDataType::String)
{
    TRegValue v;
    v.Type = type;
    v.Text = text;
    return v;
}

TRegValue Num(qint64 number, TRegDataType type)
{
    TRegValue v;
    v.Type = type;
    v.Number = number;
    return v;
}

TRegValue Bin(const QByteArray &bytes)
{
    TRegValue v;
    v.Type = TRegDataType::Binary;
    v.Bytes = bytes;
    return v;
}
} // namespace

class TestNVRRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/cfg")).toUtf8());
        Put(QStringLiteral("Texto"), Str(QStringLiteral("abc")));
        Put(QStringLiteral("Expand"), Str(QStringLiteral("%HOME%"), TRegDataType::ExpandString));
        Put(QStringLiteral("Vazio"), Str(QString()));
        Put(QStringLiteral("Int"), Num(-5, TRegDataType::Integer));
        Put(QStringLiteral("Zero"), Num(0, TRegDataType::Integer));
        Put(QStringLiteral("Int64"), Num(Q_INT64_C(-5000000000), TRegDataType::Int64));
        // Binary values of 4 and 9 bytes, which none of the typed reads below accept.
        Put(QStringLiteral("Bin4"), Bin(QByteArray(4, '\1')));
        Put(QStringLiteral("Bin9"), Bin(QByteArray(9, '\1')));
    }

    void openingKeys()
    {
        TNVRRegistry registry;
        // A missing key fails to open read-only and without create, and neither attempt brings it
        // into existence.
        QVERIFY(!registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Nevaro\\NaoExiste")));
        QVERIFY(!registry.OpenKey(QStringLiteral("\\Software\\Nevaro\\NaoExiste"), false));
        QVERIFY(!registry.KeyExists(QStringLiteral("\\Software\\Nevaro\\NaoExiste")));
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Nevaro\\Nova"), true));
        QVERIFY(registry.KeyExists(QStringLiteral("\\Software\\Nevaro\\Nova")));
        // An unopened key reads defaults and refuses writes.
        TNVRRegistry closed;
        // An object that opened no key returns the default on read and throws ENVRError on write.
        QCOMPARE(closed.ReadInteger(QStringLiteral("Int"), 3), 3);
        QVERIFY_THROWS_EXCEPTION(ENVRError, closed.WriteInteger(QStringLiteral("Int"), 1));
    }

    void readsFallBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("string");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<qint64>("int64");
        QTest::addColumn<double>("floating");
        // Defaults: "def", 42, true, 77, 1.5.
        QTest::newRow("string") << "Texto" << "abc" << 42 << true << qint64(77) << 1.5;
        QTest::newRow("expandable string") << "Expand" << "%HOME%" << 42 << true << qint64(77) << 1.5;
        // An empty string reads as missing, so the default "def" comes back.
        QTest::newRow("empty string") << "Vazio" << "def" << 42 << true << qint64(77) << 1.5;
        // A 32-bit value is also accepted by ReadInt64, which gives -5.
        QTest::newRow("32-bit") << "Int" << "def" << -5 << true << qint64(-5) << 1.5;
        // ReadBool treats a stored integer as nonzero or not, so 0 gives false while -5 gives
        // true.
        QTest::newRow("32-bit zero") << "Zero" << "def" << 0 << false << qint64(0) << 1.5;
        // ReadInteger does not narrow a 64-bit value; it returns the default 42.
        QTest::newRow("64-bit") << "Int64" << "def" << 42 << true << qint64(-5000000000) << 1.5;
        QTest::newRow("4 bytes binary") << "Bin4" << "def" << 42 << true << qint64(77) << 1.5;
        QTest::newRow("9 bytes binary") << "Bin9" << "def" << 42 << true << qint64(77) << 1.5;
        QTest::newRow("missing") << "Falta" << "def" << 42 << true << qint64(77) << 1.5;
        // Names match regardless of case, so TEXTO reads Texto.
        QTest::newRow("other case") << "TEXTO" << "abc" << 42 << true << qint64(77) << 1.5;
    }

    void readsFallBack()
    {
        QFETCH(QString, name);
        TNVRRegistry registry;
        QVERIFY(registry.OpenKeyReadOnly(Key));
        QTEST(registry.ReadString(name, QStringLiteral("def")), "string");
        QTEST(registry.ReadInteger(name, 42), "integer");
        QTEST(registry.ReadBool(name, true), "boolean");
        QTEST(registry.ReadInt64(name, 77), "int64");
        // No row stores a float, so ReadFloat gives 1.5 for all of them, integers included.
        QTEST(registry.ReadFloat(name, 1.5), "floating");
        // ReadCurrency and ReadDate also return their defaults for every row.
        QCOMPARE(registry.ReadCurrency(name, 9), qint64(9));
        QCOMPARE(registry.ReadDate(name, QDate(2001, 2, 3)), QDate(2001, 2, 3));
    }

    void writesRoundTrip()
    {
        TNVRRegistry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Nevaro\\Escrita"), true));
        registry.WriteString(QStringLiteral("Email SMTP"), QStringLiteral("smtp.exemplo"));
        registry.WriteInteger(QStringLiteral("Email Porta"), 587);
        registry.WriteBool(QStringLiteral("Ligado"), true);
        // 2^40 does not fit in 32 bits, and the later ReadInteger shows that it is not narrowed.
        registry.WriteInt64(QStringLiteral("Grande"), Q_INT64_C(1) << 40);
        registry.WriteFloat(QStringLiteral("Real"), 2.25);
        registry.WriteCurrency(QStringLiteral("Moeda"), 123456);
        // The 250 ms must survive the round trip too.
        const QDateTime when(QDate(2024, 5, 6), QTime(12, 30, 15, 250));
        registry.WriteDateTime(QStringLiteral("Quando"), when);
        // 1850 lies before day zero, so it is stored as a negative day count.
        registry.WriteDate(QStringLiteral("Dia"), QDate(1850, 1, 2));
        registry.WriteTime(QStringLiteral("Hora"), QTime(6, 0));

        QCOMPARE(registry.ReadString(QStringLiteral("Email SMTP"), QString()), QStringLiteral("smtp.exemplo"));
        QCOMPARE(registry.ReadInteger(QStringLiteral("Email Porta"), 0), 587);
        QCOMPARE(registry.ReadBool(QStringLiteral("Ligado"), false), true);
        QCOMPARE(registry.ReadInt64(QStringLiteral("Grande"), 0), Q_INT64_C(1) << 40);
        QCOMPARE(registry.ReadInteger(QStringLiteral("Grande"), -1), -1); // another type
        QCOMPARE(registry.ReadFloat(QStringLiteral("Real"), 0), 2.25);
        QCOMPARE(registry.ReadCurrency(QStringLiteral("Moeda"), 0), qint64(123456));
        QCOMPARE(registry.ReadDateTime(QStringLiteral("Quando"), QDateTime()), when);
        QCOMPARE(registry.ReadDate(QStringLiteral("Dia"), QDate()), QDate(1850, 1, 2));
        QCOMPARE(registry.ReadTime(QStringLiteral("Hora"), QTime()), QTime(6, 0));
        QCOMPARE(registry.ReadFloat(QStringLiteral("Quando"), 0),
                 TNVRRegistry::DateTimeToDays(when)); // stored as the day count
        TRegDataType type;
        // GetDataType reports the type WriteInt64 used.
        QVERIFY(registry.GetDataType(QStringLiteral("Grande"), type));
        QCOMPARE(type, TRegDataType::Int64);
        QVERIFY(registry.DeleteValue(QStringLiteral("Ligado")));
        QVERIFY(!registry.ValueExists(QStringLiteral("Ligado")));
    }

    void dayCount()
    {
        // Day zero is 1899-12-30 at midnight. 1900-01-01 18:00 is 2 days plus 0.75 of a day,
        // giving 2.75.
        QCOMPARE(TNVRRegistry::DateTimeToDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        QCOMPARE(TNVRRegistry::DateTimeToDays(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
        // Before day zero the fraction counts away from zero. 1899-12-29 06:00 is -(1 + 0.25) =
        // -1.25, not -1 + 0.25. DaysToDateTime reads it back the same way.
        QCOMPARE(TNVRRegistry::DateTimeToDays(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
        QCOMPARE(TNVRRegistry::DaysToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    }

    void writeOnReadOnlyKeyFailsWithItsText()
    {
        TNVRRegistry registry;
        QVERIFY(registry.OpenKeyReadOnly(Key));
        try {
            registry.WriteInt64(QStringLiteral("Grande"), 1);
            QFAIL("no error");
        } catch (const ENVRError &e) {
            // The error text names the value that could not be written.
            QCOMPARE(e.Message(), QStringLiteral("Failed to set data for 'Grande'"));
        }
        // The stored values are still readable after the refused write.
        QCOMPARE(registry.ReadInt64(QStringLiteral("Int64"), 0), Q_INT64_C(-5000000000));
    }

    void flags_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("set");
        // Flags count from 1, so flag 4 is the bit worth 8 and flag 1 is the bit worth 1.
        QTest::newRow("flag 4 of 8") << 8 << 4 << true;
        QTest::newRow("flag 1 of 8") << 8 << 1 << false;
        // 31 has the lowest five bits set, so flag 5 is set.
        QTest::newRow("flag 5 of 31") << 31 << 5 << true;
        // Flag 32 is the sign bit, 0x80000000.
        QTest::newRow("flag 32 of sign bit") << int(0x80000000u) << 32 << true;
        // Flags 0 and 33 fall outside 1 to 32 and read false even with every bit set.
        QTest::newRow("flag 0") << -1 << 0 << false;
        QTest::newRow("flag 33") << -1 << 33 << false;
    }

    void flags()
    {
        QFETCH(int, value);
        QFETCH(int, flag);
        QTEST(IsFlagSet(value, flag), "set");
    }

    void setFlag()
    {
        int value = 0;
        // Sets flags 1, 3, 4 and 5: 1 + 4 + 8 + 16 = 29.
        for (int flag = 1; flag <= 5; ++flag)
            SetFlag(value, flag, flag != 2);
        QCOMPARE(value, 29);
        // Clearing flag 4 removes 8, leaving 21.
        SetFlag(value, 4, false);
        QCOMPARE(value, 21);
        // Flag 32 adds the sign bit: 0x80000000 + 21 = 0x80000015.
        SetFlag(value, 32, true);
        QCOMPARE(value, int(0x80000015u));
        // Flags 0 and 33 are ignored, so the value stays 0x80000015.
        SetFlag(value, 0, true);
        SetFlag(value, 33, false);
        QCOMPARE(value, int(0x80000015u));
    }

private:
    QTemporaryDir FHome;
};

QTEST_GUILESS_MAIN(TestNVRRegistry)
#include "test_nvrregistry.moc"

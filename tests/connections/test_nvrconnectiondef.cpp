/*
 * Checks TNVRConnectionDef's parameter list, its semicolon-separated text form and its naming
 * rules, and how TNVRConnectionDefs refuses duplicate names. Parameter names match without regard
 * to case. The list keeps each entry's first spelling and its order of insertion, and setting an
 * empty value removes the entry.
 */
#include "connections/NVRConnectionDef.h"
#include "connections/NVRConnectionDefs.h"

#include "util/NVRError.h"

#include <QtTest>

class TestNVRConnectionDef : public QObject
{
    Q_OBJECT

private slots:
    void parametersWithoutRegardToCase()
    {
        TNVRConnectionDef def(nullptr);
        def.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
        def.SetParam(QStringLiteral("database"), QStringLiteral("/a.fdb"));
        // Same key in another case: the value is replaced, but the entry keeps its first spelling,
        // database, and its position.
        def.SetParam(QStringLiteral("DATABASE"), QStringLiteral("/b.fdb"));
        QCOMPARE(def.Params().size(), 2);
        QCOMPARE(def.Param(QStringLiteral("Database")), QStringLiteral("/b.fdb"));
        QCOMPARE(def.Params()[1].first, QStringLiteral("database"));
        // An empty value removes the parameter rather than storing an empty one.
        def.SetParam(QStringLiteral("driverid"), QString());
        QVERIFY(!def.HasParam(QStringLiteral("DriverID")));
        QCOMPARE(def.Param(QStringLiteral("Falta")), QString());
        // Name is answered by Param under any case but is not counted in Params, which still holds
        // only database.
        def.SetParam(QStringLiteral("Name"), QStringLiteral("Banco"));
        QCOMPARE(def.Name(), QStringLiteral("Banco"));
        QCOMPARE(def.Param(QStringLiteral("NAME")), QStringLiteral("Banco"));
        QCOMPARE(def.Params().size(), 1);
    }

    void connectionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("plain") << "DriverID=FB;Database=/a.fdb" << QStringList{"DriverID", "FB", "Database", "/a.fdb"};
        // A value that contains ; is quoted, with inner quotes doubled; parsing undoes both.
        QTest::newRow("semicolon in value") << "Password=\"a;b\"\"c\";User_Name=x"
                                            << QStringList{"Password", "a;b\"c", "User_Name", "x"};
        QTest::newRow("empty value drops the key") << "A=;B=1" << QStringList{"B", "1"};
        QTest::newRow("pair without equals ignored") << "junk;B=1;" << QStringList{"B", "1"};
        QTest::newRow("equals in value") << "X=a=b" << QStringList{"X", "a=b"};
    }

    void connectionText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        TNVRConnectionDef def(nullptr);
        // ParseString must replace the existing parameters, so Old must not show up in the result.
        def.SetParam(QStringLiteral("Old"), QStringLiteral("gone"));
        def.ParseString(text);
        QStringList got;
        for (const auto &pair : def.Params())
            got << pair.first << pair.second;
        QCOMPARE(got, pairs);
        TNVRConnectionDef again(nullptr);
        // BuildString and ParseString must round-trip to the same list, quoted values included.
        again.ParseString(def.BuildString());
        QCOMPARE(again.Params(), def.Params());
    }

    void renameRefusedWhenTaken()
    {
        TNVRConnectionDefs store;
        TNVRConnectionDef *a = store.Add();
        a->SetName(QStringLiteral("Banco"));
        TNVRConnectionDef *b = store.Add();
        b->SetName(QStringLiteral("Outro"));
        try {
            // Names are compared without case, so BANCO clashes with Banco; SetName throws and the
            // old name stays.
            b->SetName(QStringLiteral("BANCO"));
            QFAIL("no error");
        } catch (const ENVRError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Já existe uma definição de conexão com o nome BANCO."));
        }
        QCOMPARE(b->Name(), QStringLiteral("Outro"));
        a->SetName(QStringLiteral("BANCO")); // its own name in another case
        QCOMPARE(a->Name(), QStringLiteral("BANCO"));
        // Find also ignores case, and it gives nullptr when no definition matches.
        QCOMPARE(store.Find(QStringLiteral("banco")), a);
        QCOMPARE(store.Find(QStringLiteral("nada")), nullptr);
    }

    void persistenceNeedsAName()
    {
        TNVRConnectionDef def(nullptr);
        QVERIFY(!def.IsPersistent());
        // An unnamed definition cannot be marked persistent, and the failed call leaves it
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(ENVRError, def.MarkPersistent());
        QVERIFY(!def.IsPersistent());
        def.SetName(QStringLiteral("x"));
        def.MarkPersistent();
        QVERIFY(def.IsPersistent());
    }
};

QTEST_GUILESS_MAIN(TestNVRConnectionDef)
#include "test_nvrconnectiondef.moc"

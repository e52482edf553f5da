/*
 * Tests UserSecret, which seals a string into bytes with a per-user key file and opens it again.
 * init gives every test a new temporary home, with HOME and XDG_CONFIG_HOME pointed inside it. The
 * tests check round trips, the key file's size and permissions, that each seal differs, and that
 * altered data, foreign data, a replaced key or a damaged key file are refused.
 */
#include "platform/UserSecret.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestUserSecret : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before each test. Replacing FHome destroys the previous QTemporaryDir, which
        // removes its folder and any key left in it.
        FHome = std::make_unique<QTemporaryDir>();
        QVERIFY(FHome->isValid());
        qputenv("HOME", FHome->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome->path() + QStringLiteral("/cfg")).toUtf8());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("s3nh@");
        QTest::newRow("accents and beyond 255") << QStringLiteral("ação€漢");
    }

    void roundTrip()
    {
        QFETCH(QString, secret);
        QByteArray sealed;
        QString error;
        QVERIFY2(UserSecret::Protect(secret, sealed, &error), qPrintable(error));
        QVERIFY(UserSecret::IsProtected(sealed));
        // Sealed bytes must not contain the plain UTF-8 text. The empty case is skipped because an
        // empty array is found in any array.
        if (!secret.isEmpty())
            QVERIFY(!sealed.contains(secret.toUtf8()));
        QString back;
        QVERIFY2(UserSecret::Unprotect(sealed, back, &error), qPrintable(error));
        QCOMPARE(back, secret);

        const QFileInfo key(UserSecret::KeyFileName());
        QVERIFY(key.isFile());
        // The mask keeps only the group and other bits, and none of them may be set.
        QCOMPARE(key.size(), qint64(32));
        QCOMPARE(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void sameKeyAcrossCalls()
    {
        QByteArray first;
        QByteArray second;
        QVERIFY(UserSecret::Protect(QStringLiteral("a"), first, nullptr));
        QVERIFY(UserSecret::Protect(QStringLiteral("a"), second, nullptr));
        // Sealing the same text twice must give different bytes; the first still opens to "a".
        QVERIFY(first != second); // fresh nonce each time
        QString back;
        QVERIFY(UserSecret::Unprotect(first, back, nullptr));
        QCOMPARE(back, QStringLiteral("a"));
    }

    void alteredOrForeignDataIsRefused()
    {
        QByteArray sealed;
        QVERIFY(UserSecret::Protect(QStringLiteral("segredo"), sealed, nullptr));
        QByteArray altered = sealed;
        // Flipping the lowest bit of the last byte must make Unprotect fail and fill in the error
        // text.
        altered[altered.size() - 1] = char(altered.at(altered.size() - 1) ^ 1);
        QString back;
        QString error;
        QVERIFY(!UserSecret::Unprotect(altered, back, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!UserSecret::Unprotect(QByteArray("segredo"), back, &error));
        QVERIFY(!UserSecret::IsProtected(QByteArray("segredo")));

        // Another user's key (a new key file) cannot open it.
        QVERIFY(QFile::remove(UserSecret::KeyFileName()));
        QByteArray other;
        QVERIFY(UserSecret::Protect(QStringLiteral("x"), other, nullptr));
        QVERIFY(!UserSecret::Unprotect(sealed, back, &error));
    }

    void damagedKeyFileFails()
    {
        QVERIFY(QDir().mkpath(QFileInfo(UserSecret::KeyFileName()).absolutePath()));
        QFile key(UserSecret::KeyFileName());
        QVERIFY(key.open(QIODevice::WriteOnly));
        // A five-byte key file in place of 32 bytes makes Protect fail with an error that names
        // the file.
        key.write("short");
        key.close();
        QByteArray sealed;
        QString error;
        QVERIFY(!UserSecret::Protect(QStringLiteral("x"), sealed, &error));
        QVERIFY(error.contains(UserSecret::KeyFileName()));
    }

private:
    std::unique_ptr<QTemporaryDir> FHome;
};

QTEST_GUILESS_MAIN(TestUserSecret)
#include "test_usersecret.moc"

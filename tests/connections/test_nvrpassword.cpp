/*
 * Tests for EncodePassword, DecodePassword and CanEncodePassword. Most expected encodings are
 * built as the base64 of each character's two upper-case hex digits. The tests also check that a
 * round trip gives back the original and that the encoded text has no line breaks. They cover how
 * decoding copes with damaged input and the refusal of characters above 255, both by
 * CanEncodePassword and by an exception from EncodePassword.
 */
#include "connections/NVRPassword.h"

#include "util/NVRError.h"

#include <QtTest>

class TestNVRPassword : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("abc") << "abc" << "NjE2MjYz";
        QTest::newRow("empty") << "" << "";
        // "ç" is one Latin-1 character, so it becomes the two hex digits E7 before base64.
        QTest::newRow("latin-1 accents") << QStringLiteral("ç") << QString::fromLatin1(QByteArray("E7").toBase64());
        QTest::newRow("control character") << QStringLiteral("\x01") << QString::fromLatin1(QByteArray("01").toBase64());
    }

    void encode()
    {
        QFETCH(QString, password);
        QTEST(EncodePassword(password), "encoded");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("short") << "masterkey";
        QTest::newRow("29 characters") << QString(29, QLatin1Char('x'));
        // Twenty repeats make a long input, so the base64 output must still stay on one line.
        QTest::newRow("long with symbols") << QStringLiteral("Sênha;=[]\"'\\ ÿ").repeated(20);
    }

    void roundTrip()
    {
        QFETCH(QString, password);
        const QString encoded = EncodePassword(password);
        QVERIFY(!encoded.contains(QLatin1Char('\n')));
        QVERIFY(!encoded.contains(QLatin1Char('\r')));
        QCOMPARE(DecodePassword(encoded), password);
    }

    void decodeTolerates_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        // Line breaks inside the base64 text are skipped.
        QTest::newRow("line breaks") << "NjE2\r\nMjYz" << "abc";
        QTest::newRow("lower-case digits") << QString::fromLatin1(QByteArray("6a6B").toBase64()) << "jk";
        // A trailing lone hex digit is dropped.
        QTest::newRow("last single digit") << QString::fromLatin1(QByteArray("6162F").toBase64()) << "ab";
        // Decoding stops at the first invalid pair but keeps the characters before it.
        QTest::newRow("bad pair stops") << QString::fromLatin1(QByteArray("6162ZZ63").toBase64()) << "ab";
        // "+1" is not accepted as a hex pair, so only "a" survives.
        QTest::newRow("sign in pair") << QString::fromLatin1(QByteArray("61+1").toBase64()) << "a";
        // Text that is not base64 decodes to an empty string.
        QTest::newRow("not base64") << "!!!não é base64" << "";
        QTest::newRow("empty") << "" << "";
    }

    void decodeTolerates()
    {
        QFETCH(QString, encoded);
        QTEST(DecodePassword(encoded), "decoded");
    }

    void charactersAbove255AreRefused()
    {
        // "€" is above 255 and is refused, while "ÿ", at 255, is still accepted.
        const QString password = QStringLiteral("senha€");
        QVERIFY(!CanEncodePassword(password));
        QVERIFY(CanEncodePassword(QStringLiteral("senhaÿ")));
        try {
            EncodePassword(password);
            QFAIL("no error");
        } catch (const ENVRError &e) {
            // The exception carries this exact user-facing message.
            QCOMPARE(e.Message(), QStringLiteral("A senha contém caracteres que o arquivo de conexões não pode guardar."));
        }
    }
};

QTEST_GUILESS_MAIN(TestNVRPassword)
#include "test_nvrpassword.moc"

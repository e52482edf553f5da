/*
 * Data-driven Qt tests for the static helpers of NVRNumberText: tolerant reading of
 * locale-formatted number text, writing and reading 64-bit integers in bases 2 to 36, pattern
 * formatting and scientific formatting. Each _data slot builds a table of rows, and the slot of
 * the same name runs once per row. That slot fetches the row, calls the helper with a QLocale
 * built from the row's locale name where one is needed, and compares the result with the expected
 * column.
 */
#include "controls/NVRNumberText.h"

#include <QLocale>
#include <QtTest>

#include <stdexcept>

class TestNVRNumberText : public QObject
{
    Q_OBJECT

private slots:
    // The rows show how lenient the reader is: a lone dot in pt_BR still counts as a decimal
    // point, and a trailing separator or stray letters are dropped. Text with no readable number,
    // such as "-" or "--1", gives 0.
    void readTolerant_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("br thousands") << "pt_BR" << "1.234,56" << 1234.56;
        QTest::newRow("br dot alone") << "pt_BR" << "1.5" << 1.5;
        QTest::newRow("br trailing sep") << "pt_BR" << "12," << 12.0;
        QTest::newRow("br minus alone") << "pt_BR" << "-" << 0.0;
        QTest::newRow("br letters") << "pt_BR" << "R$ 7x" << 7.0;
        QTest::newRow("br garbage") << "pt_BR" << "--1" << 0.0;
        QTest::newRow("br exponent") << "pt_BR" << "1,5E3" << 1500.0;
        QTest::newRow("us thousands") << "en_US" << "1,234.56" << 1234.56;
        QTest::newRow("us negative") << "en_US" << "-12.5" << -12.5;
        QTest::newRow("empty") << "en_US" << "" << 0.0;
    }
    void readTolerant()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        // ReadTolerant returns long double, so it is narrowed to double for QCOMPARE's fuzzy
        // double comparison against the double column.
        const long double value = NVRNumberText::ReadTolerant(text, QLocale(locale));
        QFETCH(double, expected);
        QCOMPARE(double(value), expected);
    }

    void bases_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("binary") << 2 << qint64(5) << "101";
        QTest::newRow("hex") << 16 << qint64(255) << "FF";
        QTest::newRow("octal") << 8 << qint64(8) << "10";
        QTest::newRow("zero") << 16 << qint64(0) << "0";
        QTest::newRow("base 36") << 36 << qint64(35) << "Z";
    }
    void bases()
    {
        QFETCH(int, base);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        // Each row is checked both ways, and lowercase digits must read the same, e.g. "ff" in
        // base 16 gives 255.
        QCOMPARE(NVRNumberText::WriteBase(value, base), text);
        QCOMPARE(NVRNumberText::ReadBase(text, base), value);
        QCOMPARE(NVRNumberText::ReadBase(text.toLower(), base), value);
    }

    void badBaseIsRefused()
    {
        // The rows use bases from 2 to 36, and bases 1 and 37 lie just outside them, so both
        // helpers must throw std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NVRNumberText::WriteBase(1, 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NVRNumberText::ReadBase("1", 37));
    }

    void formatPattern_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // In the pattern, '.' and ',' are placeholders that the locale turns into its own
        // separators, so the same pattern gives 1.234,50 in pt_BR and 1,234.50 in en_US. Text
        // after ';' is the section used for negatives.
        QTest::newRow("br history") << "pt_BR" << 1234.5 << "#,##0.00" << "1.234,50";
        QTest::newRow("us history") << "en_US" << 1234.5 << "#,##0.00" << "1,234.50";
        QTest::newRow("negative") << "pt_BR" << -12.0 << "#,##0.00" << "-12,00";
        QTest::newRow("optional decimals") << "pt_BR" << 12.5 << "0.##" << "12,5";
        QTest::newRow("literals") << "pt_BR" << 3.0 << "Qtd 000" << "Qtd 003";
        QTest::newRow("negative section") << "en_US" << -5.0 << "0.0;(0.0)" << "(5.0)";
    }
    void formatPattern()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(NVRNumberText::FormatPattern(value, pattern, QLocale(locale)), expected);
    }

    void scientific()
    {
        // The count is of significant digits, so 1500 with 3 gives 1,50, and the exponent is
        // written with a sign and three digits.
        QCOMPARE(NVRNumberText::FormatScientific(1500, 3, QLocale("pt_BR")), QStringLiteral("1,50E+003"));
        QCOMPARE(NVRNumberText::FormatScientific(-0.00125, 2, QLocale("en_US")), QStringLiteral("-1.3E-003"));
    }
};

QTEST_MAIN(TestNVRNumberText)
#include "test_nvrnumbertext.moc"

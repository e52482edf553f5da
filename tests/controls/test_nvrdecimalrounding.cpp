/*
 * Tests NVRDecimalRounding: DecimalRound rounds a half in the decimal digits to the even
 * neighbour, NaN and infinity pass through unchanged, and InstallDecimalRounding changes what
 * RoundTo does until UninstallDecimalRounding. cleanup uninstalls after every test function so an
 * installed routine does not carry into the next one.
 */
#include "controls/NVRDecimalRounding.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestNVRDecimalRounding : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { NVRDecimalRounding::UninstallDecimalRounding(); }

    void decimalRound_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("expected");
        // Half to even on the last kept digit: 0.125 keeps 2 and gives 0.12, while 0.135 moves 3
        // to 4 and gives 0.14.
        QTest::newRow("0.125 to even") << 0.125 << 2 << 0.12;
        QTest::newRow("0.135 to even") << 0.135 << 2 << 0.14;
        QTest::newRow("-0.125") << -0.125 << 2 << -0.12;
        // These rows expect the written decimal half to round to even, 1.015 to 1.02 and 1.005 to
        // 1.0.
        QTest::newRow("1.015 near half") << 1.015 << 2 << 1.02;
        QTest::newRow("1.005 near half") << 1.005 << 2 << 1.0;
        QTest::newRow("2.5 to 2") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to 4") << 3.5 << 0 << 4.0;
        QTest::newRow("not a half") << 1234.5678 << 2 << 1234.57;
        QTest::newRow("below half") << 0.1249 << 2 << 0.12;
        QTest::newRow("zero") << 0.0 << 2 << 0.0;
    }
    void decimalRound()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, expected);
        QCOMPARE(NVRDecimalRounding::DecimalRound(value, digits), expected);
    }

    void nonFiniteUnchanged()
    {
        QVERIFY(std::isnan(NVRDecimalRounding::DecimalRound(std::numeric_limits<double>::quiet_NaN(), 2)));
        QCOMPARE(NVRDecimalRounding::DecimalRound(std::numeric_limits<double>::infinity(), 2),
                 std::numeric_limits<double>::infinity());
    }

    void installReplacesTheRoutine()
    {
        // Before install RoundTo rounds 0.125 up to 0.13; after install it gives the even result
        // 0.12.
        QCOMPARE(NVRDecimalRounding::RoundTo(0.125, 2), 0.13);
        NVRDecimalRounding::InstallDecimalRounding();
        QCOMPARE(NVRDecimalRounding::RoundTo(0.125, 2), 0.12);
        QCOMPARE(NVRDecimalRounding::RoundTo(0.135, 2), 0.14);
    }
};

QTEST_MAIN(TestNVRDecimalRounding)
#include "test_nvrdecimalrounding.moc"

/*
 * Tests TNVRCalculator by resetting it to a start value, pressing key captions in order and
 * comparing the display text. The Brazilian locale set once for the test case makes the decimal
 * separator a comma in both typed keys and display. Errors such as division by zero show Erro and
 * stay until C is pressed. HistorySymbol maps operator captions to the symbols tested below, and
 * digits and the separator to an empty string.
 */
#include "controls/NVRCalculator.h"

#include <QLocale>
#include <QtTest>

class TestNVRCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void sequences_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("add") << 12.0 << QStringList{"+", "3", "="} << "15";
        // Operators apply left to right: 2 * 3 gives 6, then 6 - 1 gives 5.
        QTest::newRow("chain") << 2.0 << QStringList{"*", "3", "-", "1", "="} << "5";
        QTest::newRow("decimals") << 0.0 << QStringList{"1", ",", "5", "/", "2", "="} << "0,75";
        QTest::newRow("sqrt") << 16.0 << QStringList{"sqrt"} << "4";
        // The percent is taken of the first operand: 10% of 200 is 20, and 200 + 20 shows 220.
        QTest::newRow("percent of operand") << 200.0 << QStringList{"+", "1", "0", "%", "="} << "220";
        QTest::newRow("reciprocal") << 4.0 << QStringList{"1/x"} << "0,25";
        QTest::newRow("sign") << 7.0 << QStringList{"±"} << "-7";
        QTest::newRow("backspace") << 0.0 << QStringList{"1", "2", "3", "←"} << "12";
        QTest::newRow("clear") << 9.0 << QStringList{"+", "1", "C"} << "0";
        QTest::newRow("divide by zero") << 1.0 << QStringList{"/", "0", "="} << "Erro";
        QTest::newRow("sqrt of negative") << -4.0 << QStringList{"sqrt"} << "Erro";
        // After an error, digit 5 does not replace Erro; in the next row only C clears it so that
        // 5 is shown.
        QTest::newRow("error until clear") << 1.0 << QStringList{"/", "0", "=", "5"} << "Erro";
        QTest::newRow("clear after error") << 1.0 << QStringList{"/", "0", "=", "C", "5"} << "5";
    }
    void sequences()
    {
        QFETCH(QStringList, keys);
        TNVRCalculator calculator;
        QFETCH(double, start);
        calculator.Reset(start);
        for (const QString &key : keys)
            calculator.Press(key);
        QFETCH(QString, display);
        QCOMPARE(calculator.DisplayText(), display);
    }

    void valueOfResult()
    {
        TNVRCalculator calculator;
        calculator.Reset(12);
        calculator.Press("+");
        calculator.Press("3");
        calculator.Press("=");
        // Value and HasError report the result of = apart from the display text.
        QCOMPARE(double(calculator.Value()), 15.0);
        QVERIFY(!calculator.HasError());
    }

    void historySymbols_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("=") << "=" << "=";
        QTest::newRow("±") << "±" << "_";
        QTest::newRow("/") << "/" << "/";
        QTest::newRow("*") << "*" << "*";
        QTest::newRow("-") << "-" << "-";
        QTest::newRow("+") << "+" << "+";
        QTest::newRow("sqrt") << "sqrt" << "q";
        QTest::newRow("%") << "%" << "%";
        QTest::newRow("1/x") << "1/x" << "r";
        QTest::newRow("digit") << "7" << "";
        QTest::newRow("separator") << "," << "";
    }
    void historySymbols()
    {
        QFETCH(QString, caption);
        QFETCH(QString, symbol);
        QCOMPARE(TNVRCalculator::HistorySymbol(caption), symbol);
    }
};

QTEST_MAIN(TestNVRCalculator)
#include "test_nvrcalculator.moc"

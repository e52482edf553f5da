/*
 * Data-driven Qt tests for TNVRNumEditValue, the value model behind a numeric edit. They cover how
 * each display format filters typed text, reads it into a number and shows it, along with bounds,
 * stepping, signs, critical-point colouring, change notification and the rounding, validation and
 * value-changed callbacks. Most slots set the process-wide default QLocale first, because
 * separators and currency symbols in the expected texts follow it, and then build a fresh object.
 * initTestCase installs decimal rounding and pins the clock before any slot runs, and
 * cleanupTestCase undoes both.
 */
#include "controls/NVRDecimalRounding.h"
#include "controls/NVRNumEditValue.h"
#include "platform/Clock.h"

#include <QtTest>

// Registers the enum with QMetaType so it can serve as a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TNVRDisplayFormat)

class TestNVRNumEditValue : public QObject
{
    Q_OBJECT

private:
    // Changes the process-wide default QLocale, which stays in force until the next call or until
    // cleanupTestCase.
    static void UseLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }

    // Format set up as a window would: format first, then its decimals and characters.
    static void Setup(TNVRNumEditValue &v, TNVRDisplayFormat format, int decimals)
    {
        // The format goes first because SetDecimalPlaces is ignored while the format takes no
        // decimals (see decimalPlacesOnlyForDecimalFormats), and dfCurrency resets the decimals to
        // 2. The reverse order would therefore lose the row's decimals.
        v.SetDisplayFormat(format);
        v.SetDecimalPlaces(decimals);
        if (format == dfCheckChars || format == dfNonCheckChars)
            v.SetCheckChars(QStringLiteral("xyz0"));
        if (format == dfCustom) {
            v.SetCustomFormat(QStringLiteral("0.0"));
            // The callback refuses any letter by clearing accept, which is why the custom row
            // expects "k" to be refused.
            v.SetOnCustomValidate([](QObject *, QChar key, const QString &, int, bool &accept) {
                accept = !key.isLetter();
            });
        }
    }

private slots:
    void initTestCase()
    {
        // Installed once here, so it is in place for every slot below.
        NVRDecimalRounding::InstallDecimalRounding();
        // With the clock pinned to 2024, the year rows read "24" as 2024 and "85" as 1985,
        // whatever the real date.
        Clock::SetSource([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
    }
    void cleanupTestCase()
    {
        // Clears the pinned clock source and puts the default locale back to C.
        Clock::SetSource(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // Each format: the text it keeps of a typed text, what it displays, how it reads the
    // value, and one character it refuses.
    void formats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TNVRDisplayFormat>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QString>("display");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refused");

        // Every row is built once per locale, and the expected texts go through sep so they carry
        // that locale's decimal separator.
        for (const QString &locale : {QStringLiteral("pt_BR"), QStringLiteral("en_US")}) {
            const bool br = locale == QLatin1String("pt_BR");
            const auto row = [&](const char *name) {
                // Prefixing the locale keeps row names distinct across the two passes, e.g. "en_US
                // hex".
                return &QTest::newRow(qPrintable(locale + QLatin1Char(' ') + QLatin1String(name)));
            };
            // Turns a pt_BR text into its en_US form by swapping commas for dots, e.g. "1,23E+03"
            // becomes "1.23E+03". In pt_BR the text comes back unchanged.
            const auto sep = [br](QString s) { return br ? s : s.replace(QLatin1Char(','), QLatin1Char('.')); };
            // Typed text with a group separator. The numeric rows expect the separator dropped
            // from the edit text, so 1.234,5 is kept as 1234,5.
            const QString grouped = br ? "1.234,5" : "1,234.5";
            *row("alphabetic") << locale << dfAlphabetic << 0 << "ab1c" << "abc" << "abc" << 0.0 << "1";
            *row("alphanumeric") << locale << dfAlphaNumeric << 0 << "a1-b" << "a1b" << "a1b" << 1.0 << "-";
            *row("binary") << locale << dfBinary << 0 << "1021" << "101" << "101" << 5.0 << "2";
            *row("check chars") << locale << dfCheckChars << 0 << "x0q" << "x0" << "x0" << 0.0 << "q";
            *row("currency") << locale << dfCurrency << 2 << grouped << sep("1234,5")
                             << (br ? "R$\u00A01.234,50" : "$1,234.50") << 1234.5 << "a";
            *row("custom") << locale << dfCustom << 2 << sep("12,34") << sep("12,34") << sep("12,3") << 12.34
                           << "k";
            *row("float") << locale << dfFloat << 2 << grouped << sep("1234,5") << (br ? "1.234,50" : "1,234.50")
                          << 1234.5 << "a";
            *row("float general") << locale << dfFloatGeneral << 3 << sep("1234,5") << sep("1234,5")
                                  << sep("1,23E+03") << 1234.5 << "x";
            *row("hex") << locale << dfHex << 0 << "1fG" << "1f" << "1f" << 31.0 << "G";
            *row("integer") << locale << dfInteger << 0 << "12a3" << "123" << "123" << 123.0 << "a";
            *row("non check chars") << locale << dfNonCheckChars << 0 << "ax0b" << "ab" << "ab" << 0.0 << "x";
            *row("none") << locale << dfNone << 0 << "a b!" << "a b!" << "a b!" << 0.0 << "";
            *row("octal") << locale << dfOctal << 0 << "178" << "17" << "17" << 15.0 << "8";
            *row("percent") << locale << dfPercent << 1 << sep("12,34") << sep("12,34") << sep("12,3%") << 12.3
                            << "x";
            *row("scientific") << locale << dfScientific << 3 << sep("1,5E3") << sep("1,5E3") << sep("1,50E+003")
                               << 1500.0 << "x";
            *row("year two digits") << locale << dfYear << 0 << "24" << "2024" << "2024" << 2024.0 << "a";
            *row("year old century") << locale << dfYear << 0 << "85" << "1985" << "1985" << 1985.0 << "a";
            *row("decimal") << locale << dfDecimal << 2 << grouped << sep("1234,5") << sep("1234,5") << 1234.5
                            << "a";
            *row("identifier") << locale << dfIdentifier << 0 << "1_a1!" << "_a1" << "_a1" << 1.0 << "!";
            *row("float fixed") << locale << dfFloatFixed << 2 << grouped << sep("1234,5") << sep("1234,50")
                                << 1234.5 << "a";
            *row("bcd") << locale << dfBcd << 0 << "12" << "" << "" << 0.0 << "1";
        }
    }
    void formats()
    {
        QFETCH(QString, locale);
        QFETCH(TNVRDisplayFormat, format);
        QFETCH(QString, refused);
        UseLocale(locale);
        TNVRNumEditValue v;
        QFETCH(int, decimals);
        Setup(v, format, decimals);
        QFETCH(QString, typed);
        v.SetEditText(typed);
        QFETCH(QString, editText);
        QCOMPARE(v.EditText(), editText);
        QFETCH(QString, display);
        QCOMPARE(v.DisplayText(), display);
        QFETCH(double, value);
        // Value() is long double and is narrowed to double for the comparison. Rows whose text
        // holds only letters, like alphabetic, expect 0.
        QCOMPARE(double(v.Value()), value);
        // The refused key is offered at text size plus one, just past the kept text. dfNone has no
        // refused key, so it instead checks that '#' is accepted at position 1.
        if (!refused.isEmpty()) {
            QChar key = refused.at(0);
            QVERIFY(!v.IsValidChar(v.EditText(), key, int(v.EditText().size()) + 1));
        } else {
            QChar key = QLatin1Char('#');
            QVERIFY(v.IsValidChar(v.EditText(), key, 1));
        }
    }

    // Writing a value: the plain text kept and the text shown.
    void valueWrite_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TNVRDisplayFormat>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QString>("display");
        // A negative amount follows the locale: pt_BR puts the minus after the symbol, while en_US
        // wraps the amount in parentheses. The edit text keeps neither the symbol nor the
        // grouping.
        QTest::newRow("br currency") << "pt_BR" << dfCurrency << 2 << -1234.567 << "-1234,57" << "R$\u00A0-1.234,57";
        QTest::newRow("us currency") << "en_US" << dfCurrency << 2 << -1234.567 << "-1234.57" << "($1,234.57)";
        QTest::newRow("br float") << "pt_BR" << dfFloat << 2 << -1234.567 << "-1234,57" << "-1.234,57";
        QTest::newRow("us float") << "en_US" << dfFloat << 2 << -1234.567 << "-1234.57" << "-1,234.57";
        // Writing 0.125 with two decimals gives 0,13 in both the edit text and the display.
        QTest::newRow("br fixed") << "pt_BR" << dfFloatFixed << 2 << 0.125 << "0,13" << "0,13";
        // Integer and base formats drop the fraction rather than round it: -1234.9 becomes -1234,
        // and 5.9 becomes 101, i.e. 5.
        QTest::newRow("br integer truncates") << "pt_BR" << dfInteger << 0 << -1234.9 << "-1234" << "-1234";
        QTest::newRow("binary") << "pt_BR" << dfBinary << 0 << 5.9 << "101" << "101";
        QTest::newRow("hex") << "en_US" << dfHex << 0 << 255.0 << "FF" << "FF";
        QTest::newRow("octal") << "en_US" << dfOctal << 0 << 8.0 << "10" << "10";
        // With zero decimals, dfDecimal still writes 12.25 unrounded.
        QTest::newRow("us decimal") << "en_US" << dfDecimal << 0 << 12.25 << "12.25" << "12.25";
        // Percent writes 12.25 with one decimal as 12,3 and adds the sign only to the display
        // text.
        QTest::newRow("br percent") << "pt_BR" << dfPercent << 1 << 12.25 << "12,3" << "12,3%";
    }
    void valueWrite()
    {
        QFETCH(TNVRDisplayFormat, format);
        QFETCH(QString, locale);
        UseLocale(locale);
        TNVRNumEditValue v;
        QFETCH(int, decimals);
        Setup(v, format, decimals);
        QFETCH(double, value);
        v.SetValue(value);
        QFETCH(QString, editText);
        QCOMPARE(v.EditText(), editText);
        QFETCH(QString, display);
        QCOMPARE(v.DisplayText(), display);
    }

    void integerAndCurrencyBothWays()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        QCOMPARE(v.AsInteger(), qint64(0)); // empty integer field
        v.SetAsInteger(42);
        QCOMPARE(v.EditText(), QStringLiteral("42"));
        // Text with no digits also reads as 0 through AsInteger.
        v.SetEditText("abc");
        QCOMPARE(v.AsInteger(), qint64(0));
        v.SetDisplayFormat(dfCurrency);
        // TNVRCurrency holds 12.3456 as 123456, i.e. scaled by four decimal places. The edit text
        // keeps all four, while the display rounds to the two decimals that dfCurrency sets.
        v.SetAsCurrency(TNVRCurrency::FromFloat(12.3456L));
        QCOMPARE(v.EditText(), QStringLiteral("12,3456"));
        QCOMPARE(v.AsCurrency(), TNVRCurrency{123456});
        QCOMPARE(v.DisplayText(), QStringLiteral("R$\u00A012,35"));
        v.SetDisplayFormat(dfHex);
        // On a base format the currency's fraction is dropped: 255.9 is written as FF and reads
        // back as exactly 255.
        v.SetAsCurrency(TNVRCurrency::FromFloat(255.9L));
        QCOMPARE(v.EditText(), QStringLiteral("FF"));
        QCOMPARE(v.AsCurrency(), TNVRCurrency::FromFloat(255));
    }

    void formatChangeCarriesValue_data()
    {
        QTest::addColumn<TNVRDisplayFormat>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TNVRDisplayFormat>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer to hex") << dfInteger << "255" << dfHex << "FF";
        QTest::newRow("hex to integer") << dfHex << "FF" << dfInteger << "255";
        QTest::newRow("binary to octal") << dfBinary << "1000" << dfOctal << "10";
        // The value is carried across the change, not the text: 5,7 read as a float becomes 101 in
        // binary, with its fraction dropped.
        QTest::newRow("float to binary") << dfFloat << "5,7" << dfBinary << "101";
        QTest::newRow("integer to float") << dfInteger << "12" << dfFloat << "12";
    }
    void formatChangeCarriesValue()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        QFETCH(TNVRDisplayFormat, from);
        v.SetDisplayFormat(from);
        QFETCH(QString, text);
        v.SetEditText(text);
        QFETCH(TNVRDisplayFormat, to);
        v.SetDisplayFormat(to);
        QFETCH(QString, expected);
        QCOMPARE(v.EditText(), expected);
    }

    void formatSetsAlignmentAndLength()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        // A fresh object is right-aligned, and dfAlphabetic switches it to left.
        QVERIFY(v.Alignment() & Qt::AlignRight);
        v.SetDisplayFormat(dfAlphabetic);
        QVERIFY(v.Alignment() & Qt::AlignLeft);
        v.SetDisplayFormat(dfYear);
        // dfYear limits the text to four characters, and switching to dfInteger sets the limit
        // back to 0.
        QCOMPARE(v.MaxLength(), 4);
        v.SetDisplayFormat(dfInteger);
        QCOMPARE(v.MaxLength(), 0);
        v.SetDisplayFormat(dfCurrency);
        QCOMPARE(v.DecimalPlaces(), 2);
    }

    void decimalPlacesOnlyForDecimalFormats()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDecimalPlaces(2);
        // The setter is ignored under the starting format, so the count stays 0. After the switch
        // to dfFloat, the same setter takes effect.
        QCOMPARE(v.DecimalPlaces(), 0);
        v.SetDisplayFormat(dfFloat);
        v.SetDecimalPlaces(3);
        QCOMPARE(v.DecimalPlaces(), 3);
    }

    void roundingOnReading()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfFloat);
        v.SetDecimalPlaces(2);
        v.SetEditText("0,125");
        // Reading rounds to two decimals with ties going to the even digit: 0,125 gives 0,12 and
        // 0,135 gives 0,14.
        QCOMPARE(double(v.Value()), 0.12);
        v.SetEditText("0,135");
        QCOMPARE(double(v.Value()), 0.14);
    }

    void zeroEmpty()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetZeroEmpty(true);
        v.SetEditText("0");
        // Zero empty blanks only the display; the edit text still holds 0.
        QCOMPARE(v.DisplayText(), QString());
        QCOMPARE(v.EditText(), QStringLiteral("0"));
        v.SetEditText("3");
        QCOMPARE(v.DisplayText(), QStringLiteral("3"));
    }

    void allowEmpty()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetEditText("");
        // Without allow empty, an empty edit text still displays 0. Turning it on blanks the
        // display at once, with no new text set.
        QCOMPARE(v.DisplayText(), QStringLiteral("0"));
        v.SetAllowEmpty(true);
        QCOMPARE(v.DisplayText(), QString());
    }

    void trimDecimals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TNVRDisplayFormat>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("display");
        QTest::newRow("br one zero") << "pt_BR" << dfFloat << 12.5 << "12,5";
        QTest::newRow("br all zeros") << "pt_BR" << dfFloat << 12.0 << "12";
        QTest::newRow("us one zero") << "en_US" << dfFloat << 12.5 << "12.5";
        QTest::newRow("percent keeps sign") << "pt_BR" << dfPercent << 12.0 << "12%";
        QTest::newRow("scientific keeps exponent") << "pt_BR" << dfScientific << 1500.0 << "1,5E+003";
    }
    void trimDecimals()
    {
        QFETCH(TNVRDisplayFormat, format);
        QFETCH(QString, locale);
        UseLocale(locale);
        TNVRNumEditValue v;
        v.SetDisplayFormat(format);
        // Scientific gets four decimals and the other formats two. Trimming drops trailing zeros
        // of the mantissa but keeps the exponent, and a display with no decimals left also loses
        // its separator, so 12,00 becomes 12.
        v.SetDecimalPlaces(format == dfScientific ? 4 : 2);
        v.SetTrimDecimals(true);
        QFETCH(double, value);
        v.SetValue(value);
        QFETCH(QString, display);
        QCOMPARE(v.DisplayText(), display);
    }

    void prefixAndSuffix()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDisplayPrefix("Nº ");
        v.SetDisplaySuffix(" un");
        v.SetEditText("12");
        QCOMPARE(v.DisplayText(), QStringLiteral("Nº 12 un"));
        // Feeding the displayed text back strips the prefix and suffix, so the edit text is the
        // bare 12.
        v.SetEditText(v.DisplayText());
        QCOMPARE(v.EditText(), QStringLiteral("12"));
    }

    void boundsApplied_data()
    {
        QTest::addColumn<bool>("hasMax");
        QTest::addColumn<bool>("hasMin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The bounds are always 10 and 100; only the HasMax and HasMin flags decide whether typed
        // text is clamped.
        QTest::newRow("above max") << true << false << "150" << "100";
        QTest::newRow("below min") << false << true << "5" << "10";
        QTest::newRow("inside") << true << true << "50" << "50";
        QTest::newRow("no bounds in force") << false << false << "150" << "150";
    }
    void boundsApplied()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetMaxValue(100);
        v.SetMinValue(10);
        QFETCH(bool, hasMax);
        v.SetHasMaxValue(hasMax);
        QFETCH(bool, hasMin);
        v.SetHasMinValue(hasMin);
        QFETCH(QString, typed);
        v.SetEditText(typed);
        QFETCH(QString, expected);
        QCOMPARE(v.EditText(), expected);
    }

    void boundsMoveEachOther()
    {
        TNVRNumEditValue v;
        v.SetMaxValue(10);
        // Setting a minimum above the maximum raises the maximum to match, and a maximum below the
        // minimum lowers the minimum.
        v.SetMinValue(20);
        QCOMPARE(double(v.MaxValue()), 20.0);
        v.SetMaxValue(5);
        QCOMPARE(double(v.MinValue()), 5.0);
    }

    void stepping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        // With both bounds at 0, stepping up from 80 gives 81 and is capped only at 2147483647,
        // while stepping down stops at 0. A minimum of -5 lets the value step down to -5 and no
        // further.
        QTest::newRow("plus") << "80" << 0.0 << 0.0 << true << "81";
        QTest::newRow("plus at max") << "81" << 81.0 << 0.0 << true << "81";
        QTest::newRow("plus at int limit") << "2147483647" << 0.0 << 0.0 << true << "2147483647";
        QTest::newRow("plus below int limit") << "2147483646" << 0.0 << 0.0 << true << "2147483647";
        QTest::newRow("minus at min 0") << "0" << 0.0 << 0.0 << false << "0";
        QTest::newRow("minus") << "5" << 0.0 << 0.0 << false << "4";
        QTest::newRow("minus to negative min") << "-4" << 0.0 << -5.0 << false << "-5";
        QTest::newRow("minus at negative min") << "-5" << 0.0 << -5.0 << false << "-5";
    }
    void stepping()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        QFETCH(double, minValue);
        v.SetMinValue(minValue);
        QFETCH(double, maxValue);
        v.SetMaxValue(maxValue);
        QFETCH(QString, start);
        v.SetEditText(start);
        QFETCH(bool, up);
        if (up)
            v.StepUp();
        else
            v.StepDown();
        QFETCH(QString, expected);
        QCOMPARE(v.EditText(), expected);
    }

    void signKeysOnFloat()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfFloat);
        v.SetDecimalPlaces(1);
        v.SetEditText("2,5");
        // On dfFloat the step keys flip the sign instead of adding or taking 1, so 2,5 becomes
        // -2,5 and then back again.
        v.StepDown();
        QCOMPARE(v.EditText(), QStringLiteral("-2,5"));
        v.StepUp();
        QCOMPARE(v.EditText(), QStringLiteral("2,5"));
        v.ForceNegative();
        QCOMPARE(double(v.Value()), -2.5);
        v.ForcePositive();
        QCOMPARE(double(v.Value()), 2.5);
    }

    void separatorOnlyOnce_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("br first") << "pt_BR" << "12" << 0 << 0 << true;
        QTest::newRow("br second") << "pt_BR" << "1,2" << 0 << 0 << false;
        QTest::newRow("br over selected one") << "pt_BR" << "1,2" << 1 << 1 << true;
        QTest::newRow("us second") << "en_US" << "1.2" << 0 << 0 << false;
    }
    void separatorOnlyOnce()
    {
        QFETCH(QString, locale);
        UseLocale(locale);
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfFloat);
        // The key is the locale's own decimal separator: ',' in pt_BR and '.' in en_US.
        QChar key = QLocale().decimalPoint().at(0);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(bool, accepted);
        // Position text size plus one puts the key after the text. A second separator is refused
        // unless the selection covers the one already there, as start 1 with length 1 does over
        // the ',' in "1,2".
        QCOMPARE(v.IsValidChar(text, key, int(text.size()) + 1, selectionStart, selectionLength), accepted);
    }

    void keypadDecimalBecomesSeparator()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfFloat);
        // With these set, the keypad's '.' is accepted, and the key, passed by reference, is
        // replaced with pt_BR's ','.
        v.SetForceDecimalSeparatorInput(true);
        v.SetLastKeyWasKeypadDecimal(true);
        QChar key = QLatin1Char('.');
        QVERIFY(v.IsValidChar("1", key, 2));
        QCOMPARE(key, QLatin1Char(','));
    }

    void currencySign_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("editText");
        // The symbol and spaces are cleaned out of currency text. Parentheses read as a minus, a
        // doubled minus collapses to one, and a plus after the digits is dropped.
        QTest::newRow("br minus") << "pt_BR" << "R$ -12,5" << "-12,5";
        QTest::newRow("us parenthesis") << "en_US" << "($12.50)" << "-12.50";
        QTest::newRow("minus twice") << "pt_BR" << "--3" << "-3";
        QTest::newRow("plus not first") << "pt_BR" << "3+" << "3";
    }
    void currencySign()
    {
        QFETCH(QString, locale);
        UseLocale(locale);
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfCurrency);
        QFETCH(QString, typed);
        v.SetEditText(typed);
        QFETCH(QString, editText);
        QCOMPARE(v.EditText(), editText);
    }

    void criticalPointsColour_data()
    {
        QTest::addColumn<int>("checkPoints");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("valid");
        using C = TNVRNumEditValue::TTextColor;
        QTest::newRow("none") << int(cpNone) << "500" << int(C::Standard) << true;
        QTest::newRow("below") << int(cpMinValue) << "5" << int(C::Below) << false;
        // Both bounds are excluded, so a value equal to a bound counts as outside: 10 gives Below
        // and 100 gives Above, and both are invalid.
        QTest::newRow("at min, excluded") << int(cpMinValue) << "10" << int(C::Below) << false;
        QTest::newRow("above") << int(cpMaxValue) << "101" << int(C::Above) << false;
        QTest::newRow("both inside") << int(cpBoth) << "50" << int(C::Standard) << true;
        QTest::newRow("both above") << int(cpBoth) << "100" << int(C::Above) << false;
    }
    void criticalPointsColour()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        TNVRCriticalPoints points;
        QFETCH(int, checkPoints);
        points.CheckPoints = TNVRCheckPoints(checkPoints);
        points.MinValue = 10;
        points.MaxValue = 100;
        points.MinValueIncluded = false;
        points.MaxValueIncluded = false;
        v.SetCriticalPoints(points);
        QFETCH(QString, text);
        v.SetEditText(text);
        QFETCH(int, colour);
        // The colour is compared as an int because the rows store the enum values as ints.
        QCOMPARE(int(v.TextColor()), colour);
        QFETCH(bool, valid);
        QCOMPARE(v.IsValid(), valid);
    }

    void isValidEventHasLastWord()
    {
        TNVRNumEditValue v;
        // The callback gets the result by reference and can overturn it; here it forces false on
        // an object with no bounds.
        v.SetOnIsValid([](QObject *, bool &valid) { valid = false; });
        QVERIFY(!v.IsValid());
    }

    void valueChangedOnlyWhenSettledTextChanges()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        int changes = 0;
        v.SetOnValueChanged([&](QObject *) { ++changes; });
        // Setting the same settled text again does not notify, and SetTypedText changes only the
        // typed text, so the count stays at 1.
        v.SetEditText("12");
        v.SetEditText("12");
        v.SetTypedText("13");
        QCOMPARE(changes, 1);
        // EditText now returns the typed 13. Settling it differs from the settled 12, so it
        // notifies a second time, and EnterText then reports 13.
        v.SetEditText(v.EditText());
        QCOMPARE(changes, 2);
        QCOMPARE(v.EnterText(), QStringLiteral("13"));
    }

    void clear_data()
    {
        QTest::addColumn<TNVRDisplayFormat>("format");
        QTest::addColumn<QString>("expected");
        // Clear leaves 0 in the numeric formats and empty text in dfAlphabetic.
        QTest::newRow("integer") << dfInteger << "0";
        QTest::newRow("hex") << dfHex << "0";
        QTest::newRow("float") << dfFloat << "0";
        QTest::newRow("alphabetic") << dfAlphabetic << "";
    }
    void clear()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        QFETCH(TNVRDisplayFormat, format);
        v.SetDisplayFormat(format);
        v.SetEditText("1");
        v.Clear();
        QFETCH(QString, expected);
        QCOMPARE(v.EditText(), expected);
    }

    void assign()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue source;
        source.SetDisplayFormat(dfFloat);
        source.SetDecimalPlaces(3);
        source.SetMaxValue(50);
        source.SetHasMaxValue(true);
        source.SetZeroEmpty(true);
        TNVRNumEditValue target;
        target.SetEditText("70");
        // Assign copies the format settings, and the copied maximum of 50 is then applied to the
        // target's 70.
        target.Assign(source);
        QCOMPARE(target.DisplayFormat(), dfFloat);
        QCOMPARE(target.DecimalPlaces(), 3);
        QVERIFY(target.HasMaxValue());
        QVERIFY(target.ZeroEmpty());
        QCOMPARE(double(target.Value()), 50.0);
    }

    void decimalRoundingEvent()
    {
        UseLocale("pt_BR");
        TNVRNumEditValue v;
        v.SetDisplayFormat(dfFloat);
        v.SetDecimalPlaces(2);
        // The callback takes over the rounding step: it gets the value by reference along with the
        // decimal count, and here it floors it. So 7,9 displays as 7,00 while the edit text keeps
        // 7,9.
        v.SetOnDecimalRounding([](QObject *, long double &value, int) { value = std::floor(value); });
        v.SetEditText("7,9");
        QCOMPARE(v.DisplayText(), QStringLiteral("7,00"));
        QCOMPARE(v.EditText(), QStringLiteral("7,9"));
    }
};

QTEST_MAIN(TestNVRNumEditValue)
#include "test_nvrnumeditvalue.moc"

/*
 * Tests TNVRNewNumEdit, a numeric edit with a calculator popup, together with the decimal rounding
 * it uses. It checks defaults, + and - stepping, key filtering per display format and locale, and
 * how bounds, Escape, paste, Return and prefixes act on the value. It also covers the
 * critical-point text colour and how TNVRCalculatorPopup records history, writes typed digits into
 * the edit and returns or discards a result. Decimal rounding is installed once for the whole test
 * case, and init resets the locale to Brazilian before each test because typingFilters changes it.
 * Widget tests go through Window, which must be shown and focused before keys are sent.
 */
#include "controls/NVRCalculatorPopup.h"
#include "controls/NVRDecimalRounding.h"
#include "controls/NVRNewEdit.h"
#include "controls/NVRNewNumEdit.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestNVRNewNumEdit : public QObject
{
    Q_OBJECT

private:
    struct Window
    {
        QWidget form;
        // num is created before other, so Tab and Return from num move focus to other.
        TNVRNewNumEdit *num = new TNVRNewNumEdit(&form);
        TNVRNewEdit *other = new TNVRNewEdit(&form);
        Window()
        {
            auto *layout = new QVBoxLayout(&form);
            layout->addWidget(num);
            layout->addWidget(other);
        }
        bool ShowAndFocus()
        {
            form.show();
            QApplication::setActiveWindow(&form);
            if (!QTest::qWaitForWindowActive(&form))
                return false;
            num->setFocus();
            return num->hasFocus();
        }
    };

private slots:
    // Installed once and not uninstalled here, so every test in this file runs with the installed
    // rounding.
    void initTestCase() { NVRDecimalRounding::InstallDecimalRounding(); }
    // Reset before each test, since typingFilters sets other locales that would change the
    // separators later tests expect.
    void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void defaults()
    {
        TNVRNewNumEdit edit;
        QCOMPARE(edit.DisplayFormat(), dfInteger);
        QCOMPARE(edit.ClickKey(), int(Qt::Key_F3));
        // A fresh edit is 97 pixels wide and its text is empty, yet AsInteger reads 0.
        QCOMPARE(edit.width(), 97);
        QVERIFY(edit.alignment() & Qt::AlignRight);
        QVERIFY(edit.ButtonFlat());
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.AsInteger(), qint64(0));
    }

    void plusAndMinusStep_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<qint64>("expected");
        // In this row a max of 0 does not limit stepping, so 80 gives 81.
        QTest::newRow("plus") << qint64(80) << 0.0 << 0.0 << "+" << qint64(81);
        // With max 81, two + presses from 80 stop at 81.
        QTest::newRow("plus twice at max 81") << qint64(80) << 81.0 << 0.0 << "++" << qint64(81);
        // Stepping stops at 2147483647, the largest 32-bit int, even with no max set.
        QTest::newRow("plus stops at int limit") << qint64(2147483646) << 0.0 << 0.0 << "++" << qint64(2147483647);
        QTest::newRow("minus at min 0") << qint64(0) << 0.0 << 0.0 << "-" << qint64(0);
        QTest::newRow("minus from 5") << qint64(5) << 0.0 << 0.0 << "-" << qint64(4);
        // D turns 25 into -25; d then c gives 25 back.
        QTest::newRow("D then C") << qint64(25) << 0.0 << 0.0 << "D" << qint64(-25);
        QTest::newRow("D then C back") << qint64(25) << 0.0 << 0.0 << "dc" << qint64(25);
    }
    void plusAndMinusStep()
    {
        Window w;
        QFETCH(double, minValue);
        w.num->Values().SetMinValue(minValue);
        QFETCH(double, maxValue);
        w.num->Values().SetMaxValue(maxValue);
        QFETCH(qint64, start);
        w.num->SetAsInteger(start);
        QVERIFY(w.ShowAndFocus());
        QFETCH(QString, keys);
        QTest::keyClicks(w.num, keys);
        QFETCH(qint64, expected);
        QCOMPARE(w.num->AsInteger(), expected);
        QCOMPARE(w.num->text(), QString::number(expected));
        // After a step the whole text is selected.
        QCOMPARE(w.num->selectedText(), w.num->text());
    }

    void typingFilters_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer letters refused") << "pt_BR" << int(dfInteger) << "1a2b!3" << "123";
        QTest::newRow("integer separator refused") << "pt_BR" << int(dfInteger) << "1,2" << "12";
        // In pt_BR a typed dot is entered as the decimal comma, so 1.5 shows 1,5.
        QTest::newRow("br dot types comma") << "pt_BR" << int(dfFloat) << "1.5" << "1,5";
        // Once a separator is in the text, a second one is dropped: 1.5,2 shows 1,52.
        QTest::newRow("br second separator refused") << "pt_BR" << int(dfFloat) << "1.5,2" << "1,52";
        QTest::newRow("us comma types dot") << "en_US" << int(dfFloat) << "1,5.2" << "1.52";
        // In hex format, hex letters are kept as typed and x is dropped: 1fxC shows 1fC.
        QTest::newRow("hex letters typed") << "pt_BR" << int(dfHex) << "1fxC" << "1fC";
        QTest::newRow("scientific") << "en_US" << int(dfScientific) << "1.5e+3x" << "1.5e+3";
    }
    void typingFilters()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        Window w;
        QFETCH(int, format);
        w.num->SetDisplayFormat(TNVRDisplayFormat(format));
        QVERIFY(w.ShowAndFocus());
        // The text is cleared first so the typed keys make up the whole content.
        w.num->selectAll();
        QTest::keyClick(w.num, Qt::Key_Backspace);
        QFETCH(QString, typed);
        QTest::keyClicks(w.num, typed);
        QFETCH(QString, shown);
        QCOMPARE(w.num->text(), shown);
    }

    void editingKeysStillWork()
    {
        Window w;
        QVERIFY(w.ShowAndFocus());
        w.num->selectAll();
        QTest::keyClicks(w.num, "123");
        // Backspace, copy, cut and paste still pass through the key filter.
        QTest::keyClick(w.num, Qt::Key_Backspace);
        QCOMPARE(w.num->text(), QStringLiteral("12"));
        w.num->selectAll();
        QTest::keyClick(w.num, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
        QTest::keyClick(w.num, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w.num->text(), QString());
        QTest::keyClick(w.num, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.num->text(), QStringLiteral("12"));
    }

    void zeroEmptyKeepsEditText()
    {
        Window w;
        w.num->Values().SetZeroEmpty(true);
        w.num->SetValue(0);
        // ZeroEmpty hides a value of 0 in the shown text while EditText keeps 0.
        QCOMPARE(w.num->text(), QString());
        QCOMPARE(w.num->EditText(), QStringLiteral("0"));
    }

    void trimDecimals()
    {
        Window w;
        w.num->SetDisplayFormat(dfFloat);
        w.num->SetDecimalPlaces(2);
        w.num->Values().SetTrimDecimals(true);
        w.num->SetValue(12.5);
        // TrimDecimals drops trailing zeros: with 2 places, 12.5 shows 12,5 and 12.0 shows 12.
        QCOMPARE(w.num->text(), QStringLiteral("12,5"));
        w.num->SetValue(12.0);
        QCOMPARE(w.num->text(), QStringLiteral("12"));
    }

    void boundAppliedOnLeaving()
    {
        Window w;
        w.num->Values().SetMaxValue(100);
        w.num->Values().SetHasMaxValue(true);
        int changes = 0;
        w.num->Values().SetOnValueChanged([&](QObject *sender) {
            QCOMPARE(sender, w.num);
            ++changes;
        });
        QVERIFY(w.ShowAndFocus());
        w.num->selectAll();
        QTest::keyClicks(w.num, "150");
        QCOMPARE(w.num->EditText(), QStringLiteral("150")); // typing does not bound
        // Leaving with Tab clamps 150 to the max of 100 and raises OnValueChanged once, with the
        // num edit as sender.
        QTest::keyClick(w.num, Qt::Key_Tab);
        QVERIFY(w.other->hasFocus());
        QCOMPARE(w.num->AsInteger(), qint64(100));
        QCOMPARE(w.num->text(), QStringLiteral("100"));
        QCOMPARE(changes, 1);
    }

    void escReturnsToSettledValue()
    {
        Window w;
        w.num->SetAsInteger(5);
        QVERIFY(w.ShowAndFocus());
        w.num->selectAll();
        QTest::keyClicks(w.num, "99");
        QCOMPARE(w.num->text(), QStringLiteral("99"));
        // Escape restores the last settled value 5, selects it and keeps focus in the edit.
        QTest::keyClick(w.num, Qt::Key_Escape);
        QCOMPARE(w.num->text(), QStringLiteral("5"));
        QCOMPARE(w.num->selectedText(), QStringLiteral("5"));
        QVERIFY(w.num->hasFocus());
    }

    void pasteKeepsValidCharacters()
    {
        Window w;
        int after = 0;
        w.num->SetOnAfterPaste([&](QObject *) {
            QCOMPARE(w.num->EditText(), QStringLiteral("123"));
            ++after;
        });
        QVERIFY(w.ShowAndFocus());
        w.num->selectAll();
        QTest::keyClick(w.num, Qt::Key_Backspace);
        // Only digits survive the paste: 1a2b3 becomes 123, already filtered when OnAfterPaste
        // runs, and the result is left selected.
        QGuiApplication::clipboard()->setText("1a2b3");
        QTest::keyClick(w.num, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.num->text(), QStringLiteral("123"));
        QCOMPARE(w.num->selectedText(), QStringLiteral("123"));
        QCOMPARE(after, 1);
    }

    void enterMovesFocus()
    {
        Window w;
        QVERIFY(w.ShowAndFocus());
        QTest::keyClicks(w.num, "7");
        // Return settles 7 and moves focus to other; Shift+Return on other moves it back.
        QTest::keyClick(w.num, Qt::Key_Return);
        QVERIFY(w.other->hasFocus());
        QCOMPARE(w.num->AsInteger(), qint64(7));
        QTest::keyClick(w.other, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(w.num->hasFocus());
        bool asked = false;
        w.num->SetOnEnterKeyPress([&](QObject *, bool &move) {
            asked = true;
            move = false;
        });
        // With the handler clearing move, Return keeps focus and leaves the text at 7.
        QTest::keyClick(w.num, Qt::Key_Return);
        QVERIFY(asked);
        QVERIFY(w.num->hasFocus());
        QCOMPARE(w.num->text(), QStringLiteral("7"));
    }

    void prefixAndSuffixShown()
    {
        Window w;
        w.num->Values().SetDisplayPrefix("Porta ");
        w.num->SetAsInteger(25);
        // The prefix is part of the shown text but not of the value.
        QCOMPARE(w.num->text(), QStringLiteral("Porta 25"));
        QVERIFY(w.ShowAndFocus());
        w.num->setCursorPosition(int(w.num->text().size()));
        QTest::keyClicks(w.num, "8");
        QTest::keyClick(w.num, Qt::Key_Tab);
        // With the cursor at the end, typing 8 after 25 gives 258 once Tab settles it, and the
        // prefix is shown again.
        QCOMPARE(w.num->AsInteger(), qint64(258));
        QCOMPARE(w.num->text(), QStringLiteral("Porta 258"));
    }

    void criticalColourPainted()
    {
        Window w;
        TNVRCriticalPoints points;
        points.CheckPoints = cpMaxValue;
        points.MaxValue = 10;
        w.num->Values().SetCriticalPoints(points);
        w.num->SetAsInteger(11);
        // With cpMaxValue and MaxValue 10, the value 11 paints the text in ColorAbove; 3 brings
        // back StandardFontColor.
        QCOMPARE(w.num->palette().color(QPalette::Text), points.ColorAbove);
        w.num->SetAsInteger(3);
        QCOMPARE(w.num->palette().color(QPalette::Text), w.num->StandardFontColor());
    }

    void textWriteSettles()
    {
        TNVRNewNumEdit edit;
        edit.SetText("4x2");
        // SetText filters the written text the same way typing does, so 4x2 becomes 42.
        QCOMPARE(edit.EditText(), QStringLiteral("42"));
        QCOMPARE(edit.Text(), QStringLiteral("42"));
    }

    void clearEmptiesHistory()
    {
        TNVRNewNumEdit edit;
        edit.SetAsInteger(9);
        edit.Calculator()->History()->appendPlainText("9,00 +");
        // Clear resets the edit text to 0 and empties the calculator history.
        edit.Clear();
        QCOMPARE(edit.EditText(), QStringLiteral("0"));
        QVERIFY(edit.Calculator()->History()->toPlainText().isEmpty());
    }

    void calculatorLayout()
    {
        TNVRNewNumEdit edit;
        TNVRCalculatorPopup *popup = edit.Calculator();
        // The popup layout is checked to the pixel, along with the history font, alignment and
        // scroll bar policy.
        QCOMPARE(popup->size(), QSize(247, 127));
        QPlainTextEdit *history = popup->History();
        QCOMPARE(history->geometry(), QRect(135, 6, 104, 113));
        QCOMPARE(history->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(history->font().pointSize(), 7);
        QCOMPARE(history->document()->defaultTextOption().alignment(), Qt::AlignRight);
        QCOMPARE(history->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Each listed caption must find a button through Button; a failure names the missing
        // caption.
        for (const QString caption : {"0", "1", "9", ",", "+", "-", "*", "/", "=", "±", "sqrt", "%", "1/x", "C", "←"})
            QVERIFY2(popup->Button(caption) != nullptr, qPrintable(caption));
    }

    void calculatorHistoryAndResult()
    {
        Window w;
        w.num->SetAsInteger(12);
        QVERIFY(w.ShowAndFocus());
        QTest::keyClick(w.num, Qt::Key_F3);
        TNVRCalculatorPopup *popup = w.num->Calculator();
        QVERIFY(popup->isVisible());
        QVERIFY(w.num->PopupVisible());
        QPlainTextEdit *history = popup->History();
        // Pressing + writes the first operand to history with two decimals, 12,00 +.
        QTest::mouseClick(popup->Button("+"), Qt::LeftButton);
        QCOMPARE(history->toPlainText(), QStringLiteral("12,00 +"));
        QTest::mouseClick(popup->Button("3"), Qt::LeftButton);
        QCOMPARE(history->toPlainText(), QStringLiteral("12,00 +"));
        // A digit pressed in the popup appears in the edit but not yet in history.
        QCOMPARE(w.num->text(), QStringLiteral("3"));
        QTest::keyClick(popup, Qt::Key_0);
        QCOMPARE(w.num->text(), QStringLiteral("30"));
        QTest::keyClick(popup, Qt::Key_Return); // "=" and accept
        QVERIFY(!popup->isVisible());
        // = appends 30,00 =, and 12 + 30 gives 42, which is written back to the edit.
        QCOMPARE(history->toPlainText(), QStringLiteral("12,00 +\n30,00 ="));
        QCOMPARE(w.num->AsInteger(), qint64(42));
        QCOMPARE(w.num->text(), QStringLiteral("42"));
    }

    void calculatorClearAndCancel()
    {
        Window w;
        w.num->SetAsInteger(12);
        QVERIFY(w.ShowAndFocus());
        w.num->ButtonClick();
        TNVRCalculatorPopup *popup = w.num->Calculator();
        // Asterisk records an operator line in history; C then empties the history.
        QTest::keyClick(popup, Qt::Key_Asterisk);
        QVERIFY(!popup->History()->toPlainText().isEmpty());
        QTest::mouseClick(popup->Button("C"), Qt::LeftButton);
        QVERIFY(popup->History()->toPlainText().isEmpty());
        QTest::keyClicks(popup, "7");
        // Escape closes the popup without applying 7, so the edit keeps 12.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(w.num->AsInteger(), qint64(12));
        QCOMPARE(w.num->text(), QStringLiteral("12"));
    }

    void calculatorThousandsSeparatorIgnored()
    {
        Window w;
        w.num->SetDisplayFormat(dfFloat);
        w.num->SetDecimalPlaces(2);
        QVERIFY(w.ShowAndFocus());
        w.num->ButtonClick();
        TNVRCalculatorPopup *popup = w.num->Calculator();
        // In pt_BR the dot is the thousands separator; the popup drops it, so 1.5 shows 15, and a
        // comma then starts the decimals.
        QTest::keyClicks(popup, "1.5");
        QCOMPARE(w.num->text(), QStringLiteral("15"));
        QTest::keyClicks(popup, ",2");
        QCOMPARE(w.num->text(), QStringLiteral("15,2"));
        QTest::keyClick(popup, Qt::Key_Enter);
        // Enter accepts the value and formats it with the 2 decimal places, giving 15,20.
        QCOMPARE(w.num->text(), QStringLiteral("15,20"));
    }

    void buttonEventReplacesCalculator()
    {
        TNVRNewNumEdit edit;
        int clicks = 0;
        // With OnButtonClick set, ButtonClick calls the handler instead of showing the calculator.
        edit.SetOnButtonClick([&](QObject *) { ++clicks; });
        edit.ButtonClick();
        QCOMPARE(clicks, 1);
        QVERIFY(!edit.PopupVisible());
    }
};

QTEST_MAIN(TestNVRNewNumEdit)
#include "test_nvrnewnumedit.moc"

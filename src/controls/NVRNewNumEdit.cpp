/*
 * Binds a TNVRNumEditValue to a button line edit and a calculator popup. Typed text flows one way
 * into the value object through textChanged. Commits (focus out, Escape, paste, SetText) go
 * through SetEditText, whose ViewChanged callback runs ApplyView to write the display text,
 * alignment, length limit and colour back; FSelfChange keeps those writes from being taken as
 * typing. The button or its key opens the calculator seeded with the current value; its keys and
 * buttons feed TNVRCalculator and the history, and an accepted close stores the result through
 * SetValue.
 */
#include "controls/NVRNewNumEdit.h"

#include "controls/NVRCalculatorPopup.h"
#include "controls/NVRNumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>

namespace {

const QString GlyphKey = QStringLiteral("NVRNEWNUMEDITGLYPH");
constexpr int DefaultWidth = 97;

// One calculator glyph for every numeric edit.
QIcon CalculatorGlyph()
{
    QPixmap pixmap;
    // The glyph is drawn only when the cache lacks it, whether it was never stored or was evicted;
    // every edit asks here, so all share one image.
    if (!QPixmapCache::find(GlyphKey, &pixmap)) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
        painter.drawRect(2, 1, 11, 13);
        painter.fillRect(4, 3, 8, 3, Qt::darkGreen);
        // A 3 by 3 grid of key marks below the display strip.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                painter.fillRect(4 + column * 3, 8 + row * 2, 2, 1, Qt::black);
        }
        painter.end();
        QPixmapCache::insert(GlyphKey, pixmap);
    }
    return QIcon(pixmap);
}

// Formats whose characters are the number itself: here "+", "-", "C" and "D" are the
// sign keys and only digits and the separator get through. In the other formats letters
// and signs are content, and the format's own check decides.
bool SignKeysApply(TNVRDisplayFormat format)
{
    switch (format) {
    case dfBinary: case dfCurrency: case dfFloat: case dfFloatGeneral: case dfInteger:
    case dfOctal: case dfPercent: case dfYear: case dfDecimal: case dfFloatFixed:
        return true;
    default:
        return false;
    }
}

} // namespace

TNVRNewNumEdit::TNVRNewNumEdit(QWidget *parent)
    : TNVRButtonEdit(parent), FValues(this)
{
    FCalculator.Reset(0);
    SetTrimText(false);
    SetClickKey(Qt::Key_F3);
    SetButtonGlyph(CalculatorGlyph());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(DefaultWidth, sizeHint().height());
    // ApplyView returns to this colour whenever the value is inside its critical points.
    FStandardFontColor = palette().color(QPalette::Text);
    // The keypad's decimal key types "." on the usual layouts.
    FValues.SetForceDecimalSeparatorInput(QLocale().decimalPoint() != QLatin1String("."));
    // Every FormatDisplay of the value object ends here, mirroring its state on the line edit.
    FValues.ViewChanged = [this] { ApplyView(); };

    FPopup = new TNVRCalculatorPopup(this);
    connect(FPopup, &TNVRCalculatorPopup::ButtonPressed, this, &TNVRNewNumEdit::CalculatorButton);
    connect(FPopup, &TNVRCalculatorPopup::KeyPressed, this, &TNVRNewNumEdit::CalculatorKey);
    connect(FPopup, &TNVRCalculatorPopup::Closed, this, &TNVRNewNumEdit::CalculatorClosed);

    // Keystrokes are stored raw through SetTypedText; checks and formatting wait for a commit.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!FSelfChange)
            FValues.SetTypedText(text);
    });
}

QString TNVRNewNumEdit::Text() const
{
    // Returns the shown text as it is, prefix, suffix and blanks included, unlike the trimming
    // base version.
    return text();
}

void TNVRNewNumEdit::SetText(const QString &value)
{
    // The text is shown at once and then committed; the commit's ViewChanged replaces it with the
    // formatted display text.
    ShowSelf(value);
    FValues.SetEditText(value);
}

void TNVRNewNumEdit::SetMaxLengthLimit(int maxLength)
{
    FValues.SetMaxLength(maxLength);
    ApplyView();
}

void TNVRNewNumEdit::Clear()
{
    FValues.Clear();
    ClearHistory();
}

void TNVRNewNumEdit::ClearHistory()
{
    FPopup->History()->clear();
}

bool TNVRNewNumEdit::PopupVisible() const
{
    return FPopup->isVisible();
}

void TNVRNewNumEdit::ShowSelf(const QString &text)
{
    // Skipping an unchanged text keeps setText from moving the cursor and dropping the selection.
    if (this->text() == text)
        return;
    // The flag makes the textChanged handler ignore this change, so display formatting is not
    // stored as typed text.
    FSelfChange = true;
    setText(text);
    FSelfChange = false;
}

void TNVRNewNumEdit::ApplyView()
{
    ShowSelf(FValues.DisplayText());
    setAlignment(FValues.Alignment());
    // A limit of 0 means none and maps to QLineEdit's default of 32767.
    setMaxLength(FValues.MaxLength() > 0 ? FValues.MaxLength() : 32767);
    QColor color = FStandardFontColor;
    if (FValues.TextColor() == TNVRNumEditValue::TTextColor::Below)
        color = FValues.CriticalPoints().ColorBelow;
    else if (FValues.TextColor() == TNVRNumEditValue::TTextColor::Above)
        color = FValues.CriticalPoints().ColorAbove;
    if (palette().color(QPalette::Text) != color) {
        QPalette p = palette();
        p.setColor(QPalette::Text, color);
        // FSettingColor marks this palette change as the edit's own, so changeEvent keeps
        // FStandardFontColor.
        FSettingColor = true;
        setPalette(p);
        FSettingColor = false;
    }
}

void TNVRNewNumEdit::changeEvent(QEvent *event)
{
    // A palette set from outside is the new standard colour to come back to.
    if (event->type() == QEvent::PaletteChange && !FSettingColor)
        FStandardFontColor = palette().color(QPalette::Text);
    TNVRButtonEdit::changeEvent(event);
}

void TNVRNewNumEdit::keyPressEvent(QKeyEvent *event)
{
    FLastDownKey = event->key();
    // A keypad period or comma is remembered so that IsValidChar can turn it into the locale
    // separator when ForceDecimalSeparatorInput is set.
    FValues.SetLastKeyWasKeypadDecimal((event->modifiers() & Qt::KeypadModifier)
                                       && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma));
    if (event->key() == Qt::Key_Escape) {
        // Escape returns to EnterText, the text of the last commit, and selects it.
        FValues.SetEditText(FValues.EnterText());
        setSelection(0, int(FValues.EditText().size()));
        event->accept();
        return;
    }
    if (HandleEnterKey(event))
        return;

    const QString typed = event->text();
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Keys that type no single printable character, or that are held with Ctrl, Alt or Meta, go to
    // the base class, so navigation, editing, shortcuts and paste keep working.
    if (typed.size() != 1 || !plainKey || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127) {
        TNVRButtonEdit::keyPressEvent(event);
        return;
    }

    const QLocale locale;
    const QChar separator = locale.decimalPoint().at(0);
    QChar key = typed.at(0);
    // Period and comma both type the locale separator: with ',' as the decimal point, '.' enters
    // ','.
    if (key == QLatin1Char('.') || key == QLatin1Char(','))
        key = separator;
    const TNVRDisplayFormat format = FValues.DisplayFormat();
    // In a read-only field these keys are not commands; they fall through to the checks below.
    if (SignKeysApply(format) && !isReadOnly()) {
        // '+' and '-' call StepUp and StepDown, which only set the sign outside dfInteger.
        if (key == QLatin1Char('+') || key == QLatin1Char('-')) {
            if (key == QLatin1Char('+'))
                FValues.StepUp();
            else
                FValues.StepDown();
            selectAll();
            event->accept();
            return;
        }
        const QChar upper = key.toUpper();
        // 'C' forces the value positive and 'D' forces it negative, in either letter case.
        if (upper == QLatin1Char('C') || upper == QLatin1Char('D')) {
            if (upper == QLatin1Char('C'))
                FValues.ForcePositive();
            else
                FValues.ForceNegative();
            selectAll();
            event->accept();
            return;
        }
    }

    // Positions are measured in the text without prefix and currency symbol, as IsValidChar sees
    // it, and it counts from 1. With the prefix "$ " and the cursor at 5, position is 3 and 4 is
    // passed.
    const int prefix = int(FValues.DisplayPrefix().size());
    const QString stripped = FValues.Strip(text());
    const int position = qMax(0, cursorPosition() - prefix);
    const int strippedSize = int(stripped.size());
    // The selection start is clamped to the stripped text, and the length is cut at its end.
    const int selStart = hasSelectedText() ? qBound(0, selectionStart() - prefix, strippedSize) : 0;
    const int selLength = hasSelectedText() ? qMin(int(selectedText().size()), strippedSize - selStart) : 0;
    // A rejected key is accepted and dropped, so neither the line edit nor the parent gets it.
    if (!FValues.IsValidChar(stripped, key, position + 1, selStart, selLength)) {
        event->accept();
        return;
    }
    // In sign-key formats only ASCII digits and the separator reach the text; a letter or sign
    // that passed IsValidChar is still dropped here.
    if (SignKeysApply(format) && !(key.isDigit() && key.unicode() < 128) && key != QLatin1Char('.') && key != separator) {
        event->accept();
        return;
    }
    // The event is rebuilt because the separator mapping and IsValidChar may have changed the
    // character; its acceptance is copied back.
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), QString(key), event->isAutoRepeat(),
                        event->count());
    TNVRButtonEdit::keyPressEvent(&forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void TNVRNewNumEdit::keyReleaseEvent(QKeyEvent *event)
{
    // Clearing the flags keeps a later paste or programmatic edit from being read as a keypad key.
    FLastDownKey = 0;
    FValues.SetLastKeyWasKeypadDecimal(false);
    TNVRButtonEdit::keyReleaseEvent(event);
}

void TNVRNewNumEdit::focusInEvent(QFocusEvent *event)
{
    TNVRButtonEdit::focusInEvent(event);
    // When focus comes back from the calculator, what it left shown stays; any other focus-in
    // rewrites the value's display.
    if (event->reason() != Qt::PopupFocusReason)
        FValues.FormatDisplay();
}

void TNVRNewNumEdit::focusOutEvent(QFocusEvent *event)
{
    // The calculator taking the keyboard is not the operator leaving the field.
    if (event->reason() != Qt::PopupFocusReason)
        FValues.SetEditText(text());
    TNVRButtonEdit::focusOutEvent(event);
}

void TNVRNewNumEdit::AfterPaste()
{
    // The base paste has already inserted the clipboard text; it is stripped, reduced to valid
    // characters and committed before the after-paste event runs.
    FValues.SetEditText(FValues.MakeValid(FValues.Strip(text())));
    selectAll();
    CallAfterPaste();
}

void TNVRNewNumEdit::DefaultButtonAction()
{
    // The button toggles: pressing it while the calculator is open closes it as accepted.
    if (PopupVisible()) {
        FPopup->CloseAccepted();
        return;
    }
    if (isReadOnly())
        return;
    // The calculator starts from the current value, and its display replaces the field text while
    // it is open.
    FCalculator.Reset(FValues.Value());
    ShowSelf(FCalculator.DisplayText());
    // The popup's right edge lines up with the edit's, and its top with the edit's bottom.
    FPopup->Popup(mapToGlobal(QPoint(width() - FPopup->width(), height())));
}

void TNVRNewNumEdit::AddHistory(const QString &caption)
{
    // "C" clears the calculator and also empties the history.
    if (caption == QLatin1String("C")) {
        ClearHistory();
        return;
    }
    // A caption with no history symbol leaves no line.
    const QString symbol = TNVRCalculator::HistorySymbol(caption);
    if (symbol.isEmpty())
        return;
    const QLocale locale;
    const long double shown = NVRNumberText::ReadTolerant(text(), locale);
    FPopup->History()->appendPlainText(NVRNumberText::FormatPattern(shown, QStringLiteral("#,##0.00"), locale)
                                       + QLatin1Char(' ') + symbol);
}

void TNVRNewNumEdit::CalculatorButton(const QString &caption)
{
    // History comes first because AddHistory reads the shown number before Press changes it, so
    // each line holds the operand the key then acts on.
    AddHistory(caption);
    FCalculator.Press(caption);
    ShowSelf(FCalculator.DisplayText());
}

void TNVRNewNumEdit::CalculatorKey(QKeyEvent *event)
{
    // Every key is consumed here, mapped or not.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape hides the popup without CloseAccepted.
        FPopup->hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // "=" is pressed before accepting, so a pending operation is part of the result.
        FPopup->Press(QStringLiteral("="));
        FPopup->CloseAccepted();
        return;
    case Qt::Key_Backspace:
        FPopup->Press(TNVRCalculator::Backspace);
        return;
    default:
        break;
    }
    if (event->text().size() != 1)
        return;
    const QLocale locale;
    // Uppercasing makes "q", "r" and "c" work like their capitals.
    const QChar key = event->text().at(0).toUpper();
    // The thousands separator is not a key of the calculator ("." in a comma locale).
    if (QString(key) == locale.groupSeparator())
        return;
    // Comma, period and the locale's separator all press the locale decimal point.
    if (QString(key) == locale.decimalPoint() || key == QLatin1Char(',') || key == QLatin1Char('.')) {
        FPopup->Press(locale.decimalPoint());
        return;
    }
    if (key.isDigit() && key.unicode() < 128) {
        FPopup->Press(QString(key));
        return;
    }
    switch (key.unicode()) {
    case '%': case '*': case '+': case '-': case '/': case '=': case 'C':
        FPopup->Press(QString(key));
        return;
    case 'Q':
        FPopup->Press(QStringLiteral("sqrt"));
        return;
    case 'R':
        FPopup->Press(QStringLiteral("1/x"));
        return;
    // '_' gives plus/minus because '-' is subtraction.
    case '_':
        FPopup->Press(TNVRCalculator::PlusMinus);
        return;
    default:
        return;
    }
}

void TNVRNewNumEdit::CalculatorClosed(bool accepted)
{
    // A cancelled calculator or an error result gets the value's own display back over the
    // calculator's text.
    if (accepted && !FCalculator.HasError())
        FValues.SetValue(FCalculator.Value());
    else
        FValues.FormatDisplay();
}

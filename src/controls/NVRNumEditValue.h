/*
 * Declares the model side of the numeric edit. Getters hand out references or copies of stored
 * fields, so the owner can read state cheaply. The behaviour lives in the out-of-line setters, key
 * handlers and value accessors. Properties fall into four groups: format (DisplayFormat,
 * DecimalPlaces, CheckChars), bounds (the Has flags with MinValue and MaxValue), presentation
 * (prefix, suffix, alignment, critical points) and optional std::function hooks that the owner
 * installs. As constructed it is an integer edit with no bounds, right-aligned, with auto
 * alignment on and a length limit of 0.
 */
#pragma once

#include "controls/NVRCurrency.h"
#include "controls/NVRNumFormat.h"

#include <QString>

#include <functional>

class QObject;

// The state and rules of the numeric edit without its window: the plain value text
// (EditText), its validation by display format, the bounds, and the text to display. The
// edit binds it to a line edit and calls back through ViewChanged.
class TNVRNumEditValue
{
public:
    // Standard is the value FTextColor starts with; the other two name the states the text colour
    // can take besides it.
    enum class TTextColor { Standard, Below, Above };

    using TCustomValidate = std::function<void(QObject *sender, QChar key, const QString &text, int position, bool &accept)>;
    using TCustomGetValue = std::function<void(QObject *sender, const QString &text, long double &value)>;
    using TIsValidEvent = std::function<void(QObject *sender, bool &valid)>;
    using TDecimalRounding = std::function<void(QObject *sender, long double &value, int decimalPlaces)>;
    using TNotify = std::function<void(QObject *sender)>;

    // Explicit, so a bare QObject pointer never converts into a value object by accident; the
    // sender may be left null.
    explicit TNVRNumEditValue(QObject *sender = nullptr);

    // Called after the display text, colour, alignment or length limit changed.
    std::function<void()> ViewChanged;

    // --- texts
    const QString &EditText() const { return FEditText; }
    void SetEditText(const QString &text);
    // What typing does: stores the stripped text as it is, without validation or bounds.
    void SetTypedText(const QString &displayedText);
    const QString &EnterText() const { return FEnterText; }
    const QString &DisplayText() const { return FDisplayText; }
    TTextColor TextColor() const { return FTextColor; }
    Qt::Alignment Alignment() const { return FAlignment; }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength) { FMaxLength = maxLength; }

    QString Strip(const QString &displayedText) const;
    QString MakeValid(const QString &text) const;
    // `selectionStart`/`selectionLength` describe the part of `text` the key replaces.
    bool IsValidChar(const QString &text, QChar &key, int position, int selectionStart = 0,
                     int selectionLength = 0) const;
    void FormatDisplay();

    // --- value
    long double Value() const;
    void SetValue(long double value);
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value);
    TNVRCurrency AsCurrency() const;
    void SetAsCurrency(TNVRCurrency value);
    bool IsValid() const;
    void Clear();
    void Assign(const TNVRNumEditValue &source);

    // --- keys of the edit
    void StepUp();
    void StepDown();
    void ForcePositive();
    void ForceNegative();
    // Like the other inline setters (SetMaxLength, SetAutoAlignment,
    // SetForceDecimalSeparatorInput), this only stores the flag and does not call ViewChanged
    // itself.
    void SetLastKeyWasKeypadDecimal(bool keypad) { FLastKeyKeypadDecimal = keypad; }

    // --- properties
    TNVRDisplayFormat DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(TNVRDisplayFormat format);
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int decimals);
    const QString &CheckChars() const { return FCheckChars; }
    void SetCheckChars(const QString &chars);
    void RecalcCheckChars();
    bool HasMaxValue() const { return FHasMaxValue; }
    void SetHasMaxValue(bool has);
    bool HasMinValue() const { return FHasMinValue; }
    void SetHasMinValue(bool has);
    long double MaxValue() const { return FMaxValue; }
    void SetMaxValue(long double value);
    long double MinValue() const { return FMinValue; }
    void SetMinValue(long double value);
    bool ZeroEmpty() const { return FZeroEmpty; }
    void SetZeroEmpty(bool zeroEmpty);
    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool allowEmpty);
    bool TrimDecimals() const { return FTrimDecimals; }
    void SetTrimDecimals(bool trim);
    const QString &DisplayPrefix() const { return FDisplayPrefix; }
    void SetDisplayPrefix(const QString &prefix);
    const QString &DisplaySuffix() const { return FDisplaySuffix; }
    void SetDisplaySuffix(const QString &suffix);
    bool AutoAlignment() const { return FAutoAlignment; }
    void SetAutoAlignment(bool autoAlignment) { FAutoAlignment = autoAlignment; }
    const QString &CustomFormat() const { return FCustomFormat; }
    void SetCustomFormat(const QString &format);
    const TNVRCriticalPoints &CriticalPoints() const { return FCriticalPoints; }
    void SetCriticalPoints(const TNVRCriticalPoints &points);
    bool ForceDecimalSeparatorInput() const { return FForceDecimalSeparatorInput; }
    void SetForceDecimalSeparatorInput(bool force) { FForceDecimalSeparatorInput = force; }

    // Each setter moves the handler into its member; passing an empty std::function leaves that
    // hook empty.
    void SetOnCustomValidate(TCustomValidate handler) { FOnCustomValidate = std::move(handler); }
    void SetOnCustomGetValue(TCustomGetValue handler) { FOnCustomGetValue = std::move(handler); }
    void SetOnIsValid(TIsValidEvent handler) { FOnIsValid = std::move(handler); }
    void SetOnDecimalRounding(TDecimalRounding handler) { FOnDecimalRounding = std::move(handler); }
    void SetOnValueChanged(TNotify handler) { FOnValueChanged = std::move(handler); }

private:
    long double LimitToBounds(long double value) const;
    long double ReadValue(const QString &text, TNVRDisplayFormat format) const;
    long double RoundForDisplay(long double value) const;
    QString FormattedText() const;
    void ShowDisplay(const QString &text);
    void ExpandYear();
    void EnforceMaxValue();
    void EnforceMinValue();
    void NotifyValueChanged();
    void UpdateColor();

    // Null unless the constructor is given a sender.
    QObject *FSender = nullptr;
    QString FCheckChars = QStringLiteral("01234567890");
    int FDecimalPlaces = 0;
    TNVRDisplayFormat FDisplayFormat = dfInteger;
    QString FEditText;
    bool FHasMaxValue = false;
    bool FHasMinValue = false;
    // Both bounds start at 0 with HasMinValue and HasMaxValue off.
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FZeroEmpty = false;
    QString FEnterText;
    QString FDisplayPrefix;
    QString FDisplaySuffix;
    TNVRCriticalPoints FCriticalPoints;
    bool FAutoAlignment = true;
    bool FTrimDecimals = false;
    bool FAllowEmpty = false;
    bool FEnforcingMinMaxValue = false;
    bool FForceDecimalSeparatorInput = false;
    bool FLastKeyKeypadDecimal = false;
    QString FCustomFormat;
    int FMaxLength = 0;
    // Matches what NVRNumFormat::AlignmentFor returns for dfInteger, the format this class starts
    // in.
    Qt::Alignment FAlignment = Qt::AlignRight | Qt::AlignVCenter;
    QString FDisplayText;
    TTextColor FTextColor = TTextColor::Standard;

    TCustomValidate FOnCustomValidate;
    TCustomGetValue FOnCustomGetValue;
    TIsValidEvent FOnIsValid;
    TDecimalRounding FOnDecimalRounding;
    TNotify FOnValueChanged;
};

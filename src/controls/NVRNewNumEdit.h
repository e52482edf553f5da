#pragma once

#include "controls/NVRButtonEdit.h"
#include "controls/NVRCalculator.h"
#include "controls/NVRNumEditValue.h"

class TNVRCalculatorPopup;

// Validated number field: takes only the characters of its display format, keeps its value
// within optional bounds, shows it formatted, and drops down a calculator with a history.
// The rules live in TNVRNumEditValue (Values()); this class binds them to the line edit.
class TNVRNewNumEdit : public TNVRButtonEdit
{
    Q_OBJECT

public:
    explicit TNVRNewNumEdit(QWidget *parent = nullptr);

    TNVRNumEditValue &Values() { return FValues; }
    const TNVRNumEditValue &Values() const { return FValues; }

    // The displayed text; writing it settles EditText from it.
    QString Text() const override;
    void SetText(const QString &value) override;

    QString EditText() const { return FValues.EditText(); }
    void SetEditText(const QString &text) { FValues.SetEditText(text); }
    long double Value() const { return FValues.Value(); }
    void SetValue(long double value) { FValues.SetValue(value); }
    qint64 AsInteger() const { return FValues.AsInteger(); }
    void SetAsInteger(qint64 value) { FValues.SetAsInteger(value); }
    TNVRCurrency AsCurrency() const { return FValues.AsCurrency(); }
    void SetAsCurrency(TNVRCurrency value) { FValues.SetAsCurrency(value); }
    TNVRDisplayFormat DisplayFormat() const { return FValues.DisplayFormat(); }
    void SetDisplayFormat(TNVRDisplayFormat format) { FValues.SetDisplayFormat(format); }
    void SetDecimalPlaces(int decimals) { FValues.SetDecimalPlaces(decimals); }
    // 0 for no limit.
    void SetMaxLengthLimit(int maxLength);
    bool IsValid() const { return FValues.IsValid(); }
    void Clear();
    void ClearHistory();
    void Assign(const TNVRNewNumEdit &source) { FValues.Assign(source.FValues); }

    bool PopupVisible() const override;
    TNVRCalculatorPopup *Calculator() const { return FPopup; }
    const QColor &StandardFontColor() const { return FStandardFontColor; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool CaseKeysAllowed() const override { return false; }
    void AfterPaste() override;
    void DefaultButtonAction() override;

private:
    void ApplyView();
    void ShowSelf(const QString &text);
    void CalculatorButton(const QString &caption);
    void CalculatorKey(QKeyEvent *event);
    void CalculatorClosed(bool accepted);
    void AddHistory(const QString &caption);

    TNVRNumEditValue FValues;
    TNVRCalculator FCalculator;
    TNVRCalculatorPopup *FPopup = nullptr;
    bool FSelfChange = false;
    bool FSettingColor = false;
    QColor FStandardFontColor;
    int FLastDownKey = 0;
};

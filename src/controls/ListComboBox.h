#pragma once

#include "controls/NVRControlEvents.h"

#include <QComboBox>
#include <QStringList>

// Drop-down list that shows one text per entry and carries a parallel list of values, so the
// operator picks a readable text while the program stores and compares the value.
class TListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TListComboBox(QWidget *parent = nullptr);

    // To be called once the window has set the control up (after setupUi): the selection
    // at that moment is the one Esc returns to.
    void Loaded();

    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

    // The caller keeps this list in step with Items; it may be shorter.
    QStringList &ItemsValues() { return FItemsValues; }
    const QStringList &ItemsValues() const { return FItemsValues; }
    void SetItemsValues(const QStringList &values) { FItemsValues = values; }

    int MenuWidth() const { return FMenuWidth; }
    void SetMenuWidth(int width);

    QString ValueText() const;
    void RestoreIniValues();
    void SortAll();

    bool ShowValue() const { return FShowValue; }
    void SetOnEnterKeyPress(TOnEnterKeyPress handler) { FOnEnterKeyPress = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyMenuWidth();
    void QuickSort(int low, int high);
    void Exchange(int i, int j);
    void ToggleShowValue();

    int FMenuWidth = 0;
    QStringList FItemsValues;
    int FIniIndex = -1;
    bool FShowValue = false;
    TOnEnterKeyPress FOnEnterKeyPress;
};

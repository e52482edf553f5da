/*
 * A combo box that keeps FItemsValues parallel to the item texts by index. Sorting swaps texts and
 * values together, ValueText reads the value at the current index, and F9 toggles a "value || "
 * prefix on each text. Loaded records the index that Esc restores. Enter can move the focus
 * instead of reaching the combo box.
 */
#include "controls/ListComboBox.h"

#include "controls/NVRControlKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {
const QString ValueSeparator = QStringLiteral(" || ");
}

TListComboBox::TListComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void TListComboBox::Loaded()
{
    FIniIndex = ItemIndex();
    // A negative width set earlier is not applied here, whereas SetMenuWidth applies any width at
    // once.
    if (FMenuWidth >= 0)
        ApplyMenuWidth();
}

QStringList TListComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TListComboBox::SetItems(const QStringList &items)
{
    clear();
    addItems(items);
}

void TListComboBox::SetMenuWidth(int width)
{
    FMenuWidth = width;
    ApplyMenuWidth();
}

void TListComboBox::ApplyMenuWidth()
{
    // A negative width cannot be a minimum; the list keeps its natural width then.
    view()->setMinimumWidth(qMax(0, FMenuWidth));
}

QString TListComboBox::ValueText() const
{
    const int index = ItemIndex();
    // With no selection (-1), or a values list shorter than the selected index, the result is
    // empty text.
    if (index >= 0 && index < FItemsValues.size())
        return FItemsValues.at(index);
    return QString();
}

void TListComboBox::RestoreIniValues()
{
    SetItemIndex(FIniIndex);
}

void TListComboBox::SortAll()
{
    // Sorting happens only when every entry has a value, so that Exchange never swaps a value that
    // is out of range.
    if (count() == 0 || count() != FItemsValues.size())
        return;
    QuickSort(0, count() - 1);
}

void TListComboBox::QuickSort(int low, int high)
{
    // Ordinal comparison on purpose: the values are program data, not words to collate.
    int i = 0;
    do {
        i = low;
        int j = high;
        // The pivot is kept as an index, not as a copy of its text. When a swap moves the pivot
        // entry, p follows it, so the comparisons keep using the same text. The left part is
        // sorted by a recursive call, and the right part by the outer loop.
        int p = (low + high) / 2;
        do {
            while (QString::compare(itemText(i), itemText(p), Qt::CaseSensitive) < 0)
                ++i;
            while (QString::compare(itemText(j), itemText(p), Qt::CaseSensitive) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    Exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j)
            QuickSort(low, j);
        low = i;
    } while (i < high);
}

void TListComboBox::Exchange(int i, int j)
{
    const QString text = itemText(i);
    setItemText(i, itemText(j));
    setItemText(j, text);
    FItemsValues.swapItemsAt(i, j);
}

void TListComboBox::ToggleShowValue()
{
    const int index = ItemIndex();
    // Signals are blocked and the index is set back, so rewriting the texts is not reported as a
    // change of selection.
    const bool blocked = blockSignals(true);
    setUpdatesEnabled(false);
    for (int i = 0; i < count(); ++i) {
        // An entry without a value keeps its text; the others still change.
        if (i >= FItemsValues.size())
            continue;
        const QString text = itemText(i);
        const QString &value = FItemsValues.at(i);
        if (FShowValue) {
            const QString prefix = value + ValueSeparator;
            // Only a prefix that is really present is removed. "10 || Box" becomes "Box", while a
            // text without the prefix stays as it is.
            if (text.startsWith(prefix))
                setItemText(i, text.mid(prefix.size()));
        } else {
            setItemText(i, value + ValueSeparator + text);
        }
    }
    setUpdatesEnabled(true);
    setCurrentIndex(index);
    blockSignals(blocked);
    // The flag flips after the loop, so FShowValue being true means the texts now carry their
    // values.
    FShowValue = !FShowValue;
}

void TListComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (NVRControlKeys::ShouldMoveOnEnter(this, FOnEnterKeyPress)) {
            // Shift+Enter moves the focus to the previous control instead of the next one.
            focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
            // Once the focus has moved the key is spent: letting it travel on would also
            // press a dialog's default button.
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        RestoreIniValues();
        event->accept();
        return;
    case Qt::Key_F9:
        ToggleShowValue();
        event->accept();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

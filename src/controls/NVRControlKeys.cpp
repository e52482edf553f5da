/*
 * Helpers shared by the input controls: trimming text, deciding whether Enter moves the focus, and
 * checking whether a control can take the focus.
 */
#include "controls/NVRControlKeys.h"

#include <QWidget>

namespace NVRControlKeys {

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // "\t ab \n" becomes "ab". An all-blank text ends with first one past last, so mid returns an
    // empty text.
    while (first <= last && text.at(first).unicode() <= 32)
        ++first;
    while (last >= first && text.at(last).unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

bool ShouldMoveOnEnter(QWidget *control, const TOnEnterKeyPress &onEnterKeyPress)
{
    bool moveToNextControl = true;
    if (onEnterKeyPress)
        onEnterKeyPress(control, moveToNextControl);
    // A control that is its own window never moves the focus on Enter, even when no handler vetoes
    // the move.
    return moveToNextControl && control->window() != control;
}

bool CanFocus(const QWidget *control)
{
    const QWidget *form = control->window();
    if (form == nullptr || form == control)
        return false;
    for (const QWidget *w = control; w != nullptr && w != form; w = w->parentWidget()) {
        if (w->isHidden() || !w->isEnabled())
            return false;
    }
    return form->isVisible() || !form->isActiveWindow();
}

} // namespace NVRControlKeys

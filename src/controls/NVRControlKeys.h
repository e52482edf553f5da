#pragma once

#include "controls/NVRControlEvents.h"

#include <QString>

class QWidget;

// Conventions every input control of the program shares.
namespace NVRControlKeys {

// Removes leading and trailing blanks and control characters (codes up to 32).
QString TrimBlanks(const QString &text);

// Asks the veto event and reports whether the focus should move on Enter: true when nobody
// vetoed and the control sits on a window of its own.
bool ShouldMoveOnEnter(QWidget *control, const TOnEnterKeyPress &onEnterKeyPress);

// False when the control cannot take the focus: no window, or the control or one of its
// parents below the window hidden or disabled, or an invisible window that is active.
bool CanFocus(const QWidget *control);

} // namespace NVRControlKeys

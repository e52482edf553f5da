/*
 * Check box that handles Return and Enter itself: it moves the focus forward, or back with Shift,
 * when ShouldMoveOnEnter permits, and always accepts the key; other keys reach QCheckBox.
 */
#include "controls/NVRNewCheckBox.h"

#include "controls/NVRControlKeys.h"

#include <QKeyEvent>

TNVRNewCheckBox::TNVRNewCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

TNVRNewCheckBox::TNVRNewCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

void TNVRNewCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (NVRControlKeys::ShouldMoveOnEnter(this, FOnEnterKeyPress))
            focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

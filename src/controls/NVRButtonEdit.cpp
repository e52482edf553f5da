/*
 * A line edit with a three-dot button at its trailing end. Clicking the button, or pressing the
 * click key with no modifier other than keypad, runs ButtonClick.
 */
#include "controls/NVRButtonEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {
QIcon EllipsisGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Three 2×2 squares are drawn along the bottom of a transparent 16×16 pixmap, at x 3, 7 and
    // 11.
    for (int x : {3, 7, 11})
        painter.drawRect(x, 11, 2, 2);
    return QIcon(pixmap);
}
} // namespace

TNVRButtonEdit::TNVRButtonEdit(QWidget *parent)
    : TNVREditBase(parent)
{
    FButton = addAction(EllipsisGlyph(), QLineEdit::TrailingPosition);
    connect(FButton, &QAction::triggered, this, [this] { ButtonClick(); });
}

bool TNVRButtonEdit::ShowButton() const
{
    return FButton->isVisible();
}

void TNVRButtonEdit::SetShowButton(bool show)
{
    FButton->setVisible(show);
}

void TNVRButtonEdit::SetButtonGlyph(const QIcon &glyph)
{
    FButton->setIcon(glyph);
}

void TNVRButtonEdit::ButtonClick()
{
    emit ButtonClicked();
    // The signal goes out on every press. An assigned handler replaces DefaultButtonAction rather
    // than running before it.
    if (FOnButtonClick)
        FOnButtonClick(this);
    else
        DefaultButtonAction();
}

void TNVRButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (FClickKey != 0 && event->key() == FClickKey
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ButtonClick();
        event->accept();
        return;
    }
    TNVREditBase::keyPressEvent(event);
}

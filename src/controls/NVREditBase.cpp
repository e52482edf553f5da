/*
 * Extends QLineEdit with the program's key, paste and password rules. keyPressEvent lets Enter
 * reach the base class while a popup shows; otherwise it applies the shared Enter convention, the
 * Alt+Up/Down case change, the program's paste and the copy refusal before falling back to
 * QLineEdit. Every paste route ends in PasteFrom: the keyboard, the context menu and the middle
 * button. PasteFrom lets the before-paste event rewrite the text and then calls the virtual
 * AfterPaste, which subclasses override while still calling CallAfterPaste.
 */
#include "controls/NVREditBase.h"

#include "controls/NVRControlKeys.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

TNVREditBase::TNVREditBase(QWidget *parent)
    : QLineEdit(parent)
{
}

QString TNVREditBase::Text() const
{
    return FTrimText ? NVRControlKeys::TrimBlanks(text()) : text();
}

void TNVREditBase::SetText(const QString &value)
{
    setText(FTrimText ? NVRControlKeys::TrimBlanks(value) : value);
}

void TNVREditBase::SetThemedPassword(bool themed)
{
    FThemedPassword = themed;
    UpdateEchoMode();
}

void TNVREditBase::SetPasswordChar(QChar passwordChar)
{
    FPasswordChar = passwordChar;
    UpdateEchoMode();
}

void TNVREditBase::UpdateEchoMode()
{
    // Qt masks with the style's own character; any mask request means a password field.
    const bool masked = FThemedPassword || !FPasswordChar.isNull();
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

bool TNVREditBase::CopyRefused() const
{
    return FProtectPassword;
}

bool TNVREditBase::CanFocus() const
{
    return NVRControlKeys::CanFocus(this);
}

void TNVREditBase::SetFocus()
{
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
}

bool TNVREditBase::HandleEnterKey(QKeyEvent *event)
{
    // Only Return and Enter count; false tells the caller to go on with its own key handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Plain Enter moves forward and Shift+Enter moves back, and only when ShouldMoveOnEnter allows
    // it for the installed handler.
    if (NVRControlKeys::ShouldMoveOnEnter(this, FOnEnterKeyPress))
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    // Consumed also after a veto: the key neither beeps nor reaches a default button.
    event->accept();
    return true;
}

void TNVREditBase::keyPressEvent(QKeyEvent *event)
{
    // With a popup open, Enter goes to QLineEdit untouched instead of moving the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PopupVisible()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (HandleEnterKey(event))
        return;
    if ((event->modifiers() & Qt::AltModifier)
        && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && CaseKeysAllowed()
        && !PopupVisible()) {
        // On a read-only field the key is still accepted, so it does nothing rather than reaching
        // the parent.
        if (!isReadOnly()) {
            const QLocale locale;
            // The whole text changes case by the current locale. It is read and written through
            // Text and SetText, so trimming applies, and the result is then selected.
            SetText(event->key() == Qt::Key_Up ? locale.toUpper(Text()) : locale.toLower(Text()));
            selectAll();
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // With ProtectPassword set, the copy and cut shortcuts are swallowed.
    if (CopyRefused() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNVREditBase::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The standard actions carry Qt's (translated) texts; find them by those.
    const auto startsWith = [](QAction *action, const char *source) {
        // tr maps the untranslated source to the text the menu shows, so the prefix match finds
        // each action in any language.
        return action->text().startsWith(QLineEdit::tr(source));
    };
    for (QAction *action : menu->actions()) {
        if (startsWith(action, "&Paste")) {
            // Disconnecting first keeps QLineEdit's own paste slot from running as well as Paste.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { Paste(); });
        } else if (CopyRefused() && (startsWith(action, "Cu&t") || startsWith(action, "&Copy"))) {
            action->setEnabled(false);
        }
    }
    menu->exec(event->globalPos());
    // The menu from createStandardContextMenu belongs to this method and is deleted once exec
    // returns.
    delete menu;
}

void TNVREditBase::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection: it goes through the program's paste.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TNVREditBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        // Without a selection clipboard, the middle button does nothing.
        if (QGuiApplication::clipboard()->supportsSelection())
            PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNVREditBase::PasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData(mode);
    // Clipboard content without text, such as an image, is ignored.
    if (data == nullptr || !data->hasText())
        return;
    QString text = clipboard->text(mode);
    if (FOnBeforePaste) {
        FOnBeforePaste(this, text);
        // The handler's changes are written back to the same clipboard mode because paste() reads
        // the clipboard, not this string, so the rewritten text also stays in the clipboard.
        clipboard->setText(text, mode);
    }
    if (mode == QClipboard::Clipboard)
        paste();
    else
        insert(text);
    AfterPaste();
}

void TNVREditBase::AfterPaste()
{
    CallAfterPaste();
}

void TNVREditBase::CallAfterPaste()
{
    if (FOnAfterPaste)
        FOnAfterPaste(this);
}

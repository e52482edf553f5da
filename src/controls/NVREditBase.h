#pragma once

#include "controls/NVRControlEvents.h"

#include <QClipboard>
#include <QLineEdit>

// The one-line edit the program's edits build on: Enter moves the focus (with a veto),
// Alt+Up/Alt+Down change the case, the text is trimmed, paste goes through two events, and a
// protected password can be neither copied nor cut.
class TNVREditBase : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNVREditBase(QWidget *parent = nullptr);

    virtual QString Text() const;
    virtual void SetText(const QString &value);

    bool TrimText() const { return FTrimText; }
    void SetTrimText(bool trim) { FTrimText = trim; }
    // Kept for a data binding; no window binds one.
    bool EmptyAsNull() const { return FEmptyAsNull; }
    void SetEmptyAsNull(bool emptyAsNull) { FEmptyAsNull = emptyAsNull; }

    bool ThemedPassword() const { return FThemedPassword; }
    void SetThemedPassword(bool themed);
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar passwordChar);
    bool ProtectPassword() const { return FProtectPassword; }
    void SetProtectPassword(bool protect) { FProtectPassword = protect; }

    void SetOnEnterKeyPress(TOnEnterKeyPress handler) { FOnEnterKeyPress = std::move(handler); }
    void SetOnBeforePaste(TStringEvent handler) { FOnBeforePaste = std::move(handler); }
    void SetOnAfterPaste(TNotifyEvent handler) { FOnAfterPaste = std::move(handler); }

    bool CanFocus() const;
    // Never fails: a control that cannot take the focus is left alone.
    void SetFocus();

    // The program's paste: what Ctrl+V, Shift+Insert, the context menu and the middle
    // button all end in.
    void Paste() { PasteFrom(QClipboard::Clipboard); }

    virtual bool PopupVisible() const { return false; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Alt+Up/Alt+Down case change; the numeric edit has no use for it.
    virtual bool CaseKeysAllowed() const { return true; }
    // Runs after the platform's paste.
    virtual void AfterPaste();
    void CallAfterPaste();
    // Enter convention shared by the edits; true when the key was handled.
    bool HandleEnterKey(QKeyEvent *event);

    TOnEnterKeyPress FOnEnterKeyPress;

private:
    void PasteFrom(QClipboard::Mode mode);
    void UpdateEchoMode();
    bool CopyRefused() const;

    bool FEmptyAsNull = false;
    bool FTrimText = true;
    bool FThemedPassword = false;
    QChar FPasswordChar;
    bool FProtectPassword = false;
    TStringEvent FOnBeforePaste;
    TNotifyEvent FOnAfterPaste;
};

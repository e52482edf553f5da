#pragma once

#include "controls/NVREditBase.h"

#include <QIcon>

class QAction;

// Edit with a flat button inside its right end; the click key presses the button too.
// Qt places the button and keeps the text clear of it.
class TNVRButtonEdit : public TNVREditBase
{
    Q_OBJECT

public:
    explicit TNVRButtonEdit(QWidget *parent = nullptr);

    // A Qt key code (Qt::Key_F4, ...); 0 for none.
    int ClickKey() const { return FClickKey; }
    void SetClickKey(int key) { FClickKey = key; }
    bool ShowButton() const;
    void SetShowButton(bool show);
    bool ButtonFlat() const { return FButtonFlat; }
    void SetButtonFlat(bool flat) { FButtonFlat = flat; }
    void SetButtonGlyph(const QIcon &glyph);
    void SetOnButtonClick(TNotifyEvent handler) { FOnButtonClick = std::move(handler); }

    QAction *ButtonAction() const { return FButton; }
    // What pressing the button does: the event when assigned, otherwise the default action.
    void ButtonClick();

signals:
    void ButtonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    virtual void DefaultButtonAction() {}

private:
    QAction *FButton = nullptr;
    int FClickKey = 0;
    bool FButtonFlat = true;
    TNotifyEvent FOnButtonClick;
};

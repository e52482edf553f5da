#pragma once

#include "controls/NVRControlEvents.h"

#include <QCheckBox>

// Check box that follows the Enter convention of the program's input controls.
class TNVRNewCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TNVRNewCheckBox(QWidget *parent = nullptr);
    explicit TNVRNewCheckBox(const QString &text, QWidget *parent = nullptr);

    void SetOnEnterKeyPress(TOnEnterKeyPress handler) { FOnEnterKeyPress = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TOnEnterKeyPress FOnEnterKeyPress;
};

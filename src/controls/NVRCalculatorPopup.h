#pragma once

#include <QFrame>
#include <QMap>

class QPlainTextEdit;
class QPushButton;

// The drop-down calculator: a pad of buttons and the history list beside it. It computes
// nothing itself: every press (click or key) is reported, and the owner runs it.
class TNVRCalculatorPopup : public QFrame
{
    Q_OBJECT

public:
    explicit TNVRCalculatorPopup(QWidget *owner);

    QPushButton *Button(const QString &caption) const { return FButtons.value(caption); }
    QPlainTextEdit *History() const { return FHistoryMemo; }

    // Presses a button as a click would.
    void Press(const QString &caption);
    void CloseAccepted();
    void Popup(const QPoint &globalTopLeft);

signals:
    void ButtonPressed(const QString &caption);
    void KeyPressed(QKeyEvent *event);
    void Closed(bool accepted);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QMap<QString, QPushButton *> FButtons;
    QPlainTextEdit *FHistoryMemo = nullptr;
    bool FAccepted = false;
};

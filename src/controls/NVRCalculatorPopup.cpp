/*
 * Builds the calculator pop-up as a fixed-size Qt::Popup frame, with a grid of caption buttons and
 * a read-only history box to its right. The frame computes nothing: clicks go out through
 * ButtonPressed and keys through KeyPressed. Hiding the frame by any route emits Closed, carrying
 * whether CloseAccepted caused it.
 */
#include "controls/NVRCalculatorPopup.h"

#include "controls/NVRCalculator.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {
constexpr int PopupWidth = 247;
constexpr int PopupHeight = 127;
constexpr int CellWidth = 25;
constexpr int CellHeight = 23;
constexpr int PadLeft = 4;
constexpr int PadTop = 6;
} // namespace

TNVRCalculatorPopup::TNVRCalculatorPopup(QWidget *owner)
    : QFrame(owner, Qt::Popup)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(PopupWidth, PopupHeight);

    // The separator button shows the locale's separator, which is the same one DisplayText uses
    // and one the calculator accepts.
    const QString separator = QLocale().decimalPoint();
    const QList<QStringList> rows = {
        {TNVRCalculator::Backspace, QStringLiteral("C")},
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("/"), QStringLiteral("sqrt")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("*"), QStringLiteral("%")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-"), QStringLiteral("1/x")},
        {QStringLiteral("0"), TNVRCalculator::PlusMinus, separator, QStringLiteral("+"), QStringLiteral("=")},
    };
    QFont small = font();
    small.setPointSize(7);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QString caption = rows.at(row).at(column);
            auto *button = new QPushButton(caption, this);
            button->setFont(small);
            // The buttons never take the focus, so keys keep reaching the frame, which forwards
            // them.
            button->setFocusPolicy(Qt::NoFocus);
            // A cell at column c and row r starts at x = 4 + 25c and y = 4 + 23r. For example, "="
            // (row 4, column 4) sits at (104, 96) and is 25×23, ending left of the history box at
            // x 135.
            button->setGeometry(PadLeft + column * CellWidth, PadTop + row * CellHeight - 2, CellWidth, CellHeight);
            // The caption is captured by value, so each button reports its own caption. The map
            // lets Button find a button by that same caption.
            connect(button, &QPushButton::clicked, this, [this, caption] { Press(caption); });
            FButtons.insert(caption, button);
        }
    }

    FHistoryMemo = new QPlainTextEdit(this);
    FHistoryMemo->setObjectName(QStringLiteral("HistoryMemo"));
    FHistoryMemo->setGeometry(135, 6, 104, 113);
    FHistoryMemo->setFrameStyle(QFrame::Box | QFrame::Plain);
    FHistoryMemo->setLineWidth(1);
    FHistoryMemo->setReadOnly(true);
    FHistoryMemo->setFocusPolicy(Qt::NoFocus);
    FHistoryMemo->setFont(QFont(QStringLiteral("Courier New"), 7));
    FHistoryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FHistoryMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHistoryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QTextOption option = FHistoryMemo->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    FHistoryMemo->document()->setDefaultTextOption(option);
    QPalette palette = FHistoryMemo->palette();
    // The history box's background takes the window colour, so it blends into the panel.
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    FHistoryMemo->setPalette(palette);
}

void TNVRCalculatorPopup::Press(const QString &caption)
{
    emit ButtonPressed(caption);
}

void TNVRCalculatorPopup::CloseAccepted()
{
    FAccepted = true;
    hide();
}

void TNVRCalculatorPopup::Popup(const QPoint &globalTopLeft)
{
    FAccepted = false;
    move(globalTopLeft);
    show();
}

void TNVRCalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    emit KeyPressed(event);
    // A receiver that accepts the event keeps it from the frame's own key handling.
    if (!event->isAccepted())
        QFrame::keyPressEvent(event);
}

void TNVRCalculatorPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    const bool accepted = FAccepted;
    // FAccepted is cleared before Closed is emitted, so a later hide counts as not accepted unless
    // CloseAccepted is called again. Popup clears it as well.
    FAccepted = false;
    emit Closed(accepted);
}

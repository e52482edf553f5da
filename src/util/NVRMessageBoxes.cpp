/*
 * Shows each message kind in its matching standard QMessageBox, owned by the active window and
 * titled with the application's display name.
 */
#include "util/NVRMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

bool TNVRMessageBoxes::Show(TMsgKind kind, const QString &text)
{
    QWidget *owner = QApplication::activeWindow();
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case TMsgKind::Error:
        QMessageBox::critical(owner, title, text);
        return true;
    case TMsgKind::Warning:
        QMessageBox::warning(owner, title, text);
        return true;
    case TMsgKind::Information:
        QMessageBox::information(owner, title, text);
        return true;
    case TMsgKind::Confirmation:
        // Any answer but Yes, No included, gives false.
        return QMessageBox::question(owner, title, text) == QMessageBox::Yes;
    }
    return false;
}

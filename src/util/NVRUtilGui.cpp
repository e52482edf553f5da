#include "util/NVRUtilGui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>

namespace {

QString SystemPicker(QWidget *owner, const QString &title, const QString &root,
                     const QString &directory)
{
    // The dialog has no separate top folder: without a folder to select it opens at the root.
    const QString start = directory.isEmpty() ? root : directory;
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

TDirectoryPicker &Picker()
{
    static TDirectoryPicker picker;
    return picker;
}

} // namespace

TDirectoryPicker SetDirectoryPicker(TDirectoryPicker picker)
{
    TDirectoryPicker previous = Picker();
    Picker() = std::move(picker);
    return previous;
}

bool BrowseDirectory(const QString &title, const QString &root, QString &directory)
{
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        directory.clear();
    const QString top = (!root.isEmpty() && QFileInfo(root).isDir()) ? root : QString();
    QWidget *owner = QApplication::activeWindow();
    // The dialog is modal to the application, which keeps the other windows out of reach.
    const QString chosen = Picker() ? Picker()(owner, title, top, directory)
                                    : SystemPicker(owner, title, top, directory);
    if (chosen.isEmpty())
        return false;
    directory = chosen;
    return true;
}

void FitLabelText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    const int width = label->width();
    if (metrics.horizontalAdvance(text) <= width) {
        label->setText(text);
        return;
    }
    const QString dots = QStringLiteral("...");
    const int limit = width - metrics.horizontalAdvance(dots);
    QString shown = text;
    qsizetype position = shown.size() / 2; // 1-based, as the deletions below count
    bool right = true;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > limit) {
        // Take the characters around the middle in turn, right of it then left of it. Near
        // the start the position may run out of the text; deleting its first character then
        // keeps the loop moving towards the empty text.
        qsizetype target = right ? position : position - 1;
        if (!right)
            --position;
        target = qBound<qsizetype>(1, target, shown.size());
        shown.remove(target - 1, 1);
        right = !right;
    }
    if (position > 0)
        shown.insert(qMin(position, shown.size() + 1) - 1, dots);
    label->setText(shown);
}

#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;

// The helpers of the utilities that need widgets; they belong to the interface thread.

// Answers the folder picker: given the owner, the title, the root folder (empty: none) and
// the folder to open with (empty: none), returns the chosen folder or an empty text when the
// operator cancels. Tests install their own; nullptr restores the system dialog.
using TDirectoryPicker = std::function<QString(QWidget *owner, const QString &title,
                                               const QString &root, const QString &directory)>;
TDirectoryPicker SetDirectoryPicker(TDirectoryPicker picker);

// Lets the operator choose a folder. A directory that does not exist is emptied first (and
// stays empty when the operator cancels); true when a folder was chosen, and then directory
// holds its path.
bool BrowseDirectory(const QString &title, const QString &root, QString &directory);

// Shows the text in the label, its middle replaced by "..." when it is wider than the label.
void FitLabelText(QLabel *label, const QString &text);

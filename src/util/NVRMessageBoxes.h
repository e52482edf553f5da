#pragma once

#include "util/NVRError.h"

// The message boxes of the windows program, on QMessageBox, with the application's title.
class TNVRMessageBoxes : public IMessageBoxes
{
public:
    bool Show(TMsgKind kind, const QString &text) override;
};

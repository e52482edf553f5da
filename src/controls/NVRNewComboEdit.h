#pragma once

#include "controls/NVRButtonEdit.h"

// The program's edit with a browse button (paths); the windows set ClickKey to F4 or none.
class TNVRNewComboEdit : public TNVRButtonEdit
{
    Q_OBJECT

public:
    explicit TNVRNewComboEdit(QWidget *parent = nullptr);
};

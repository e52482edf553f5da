#pragma once

#include "controls/NVREditBase.h"

// The program's one-line edit, also used for passwords (ThemedPassword + ProtectPassword).
class TNVRNewEdit : public TNVREditBase
{
    Q_OBJECT

public:
    explicit TNVRNewEdit(QWidget *parent = nullptr);
};

/*
 * Constructor only; all behaviour comes from TNVREditBase.
 */
#include "controls/NVRNewEdit.h"

TNVRNewEdit::TNVRNewEdit(QWidget *parent)
    : TNVREditBase(parent)
{
}

/*
 * Constructor only; all behaviour comes from TNVRButtonEdit.
 */
#include "controls/NVRNewComboEdit.h"

TNVRNewComboEdit::TNVRNewComboEdit(QWidget *parent)
    : TNVRButtonEdit(parent)
{
}

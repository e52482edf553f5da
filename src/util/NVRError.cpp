/*
 * Routes every operator message through one box object held in file-level state, which
 * SetMessageBoxes swaps and SetAutomatico mutes.
 */
#include "util/NVRError.h"

namespace {
IMessageBoxes *GBoxes = nullptr;
bool GAutomatico = false;

bool ShowBox(TMsgKind kind, const QString &text)
{
    // Without boxes or in automatic mode nothing is shown: a confirmation answers false, every
    // other kind answers true.
    if (GAutomatico || !GBoxes)
        return kind != TMsgKind::Confirmation;
    return GBoxes->Show(kind, text);
}
} // namespace

IMessageBoxes *SetMessageBoxes(IMessageBoxes *boxes)
{
    IMessageBoxes *previous = GBoxes;
    GBoxes = boxes;
    return previous;
}

void SetAutomatico(bool automatico) { GAutomatico = automatico; }
bool IsAutomatico() { return GAutomatico; }

void MsgError(const QString &text) { ShowBox(TMsgKind::Error, text); }
void MsgWarning(const QString &text) { ShowBox(TMsgKind::Warning, text); }
void MsgInformation(const QString &text) { ShowBox(TMsgKind::Information, text); }
bool MsgConfirmation(const QString &text) { return ShowBox(TMsgKind::Confirmation, text); }

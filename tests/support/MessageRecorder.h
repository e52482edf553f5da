#pragma once

#include "util/NVRError.h"

#include <QList>
#include <QPair>

// Stands in for the message boxes while installed: records every box and answers
// confirmations with the queued answers (yes when none is queued).
class MessageRecorder : public IMessageBoxes
{
public:
    MessageRecorder() { FPrevious = SetMessageBoxes(this); }
    ~MessageRecorder() override { SetMessageBoxes(FPrevious); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    bool Show(TMsgKind kind, const QString &text) override
    {
        Shown.append({kind, text});
        if (kind == TMsgKind::Confirmation && !Answers.isEmpty())
            return Answers.takeFirst();
        return true;
    }

    QList<QPair<TMsgKind, QString>> Shown;
    QList<bool> Answers;

private:
    IMessageBoxes *FPrevious = nullptr;
};

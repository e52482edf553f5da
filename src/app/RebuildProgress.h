#pragma once

#include <QString>

// The progress dialog as the rebuild sees it.
class IRebuildProgress
{
public:
    virtual ~IRebuildProgress() = default;
    virtual void ProgressReset() = 0;
    virtual void SetProgressCount(int count) = 0;
    virtual void DoProgress(int units) = 0;
    virtual void SetMensagem(const QString &message) = 0;
    // The operator pressed cancel.
    virtual bool ProcessCanceled() const = 0;
    // Lets pending window messages be processed.
    virtual void ProcessMessages() = 0;
};

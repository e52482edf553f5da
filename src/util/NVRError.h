#pragma once

#include <QString>
#include <stdexcept>

// The one failure type of the program: a Portuguese message for the operator.
class ENVRError : public std::runtime_error
{
public:
    explicit ENVRError(const QString &message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
};

// The operator's cancel: travels up to the run controller, which tells it apart from every
// other failure and never shows it as an error.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// Message boxes go through this seam: the core never opens a window itself. The windows
// library installs the real boxes at start-up; tests install a recorder.
enum class TMsgKind { Error, Warning, Information, Confirmation };

class IMessageBoxes
{
public:
    virtual ~IMessageBoxes() = default;
    // Returns the operator's answer for a confirmation (true = yes), true otherwise.
    virtual bool Show(TMsgKind kind, const QString &text) = 0;
};

// Installs the boxes (nullptr: none); returns the previous ones.
IMessageBoxes *SetMessageBoxes(IMessageBoxes *boxes);

// Automatic mode never waits for an operator: while it is on, the boxes below show nothing
// and a confirmation answers no.
void SetAutomatico(bool automatico);
bool IsAutomatico();

void MsgError(const QString &text);
void MsgWarning(const QString &text);
void MsgInformation(const QString &text);
bool MsgConfirmation(const QString &text);

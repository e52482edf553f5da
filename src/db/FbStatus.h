#pragma once

#include <firebird/Interface.h>

// A status vector of the client library, given back when it goes out of scope, also when
// the code that holds it raises.
class TFbStatus : public Firebird::CheckStatusWrapper
{
public:
    explicit TFbStatus(Firebird::IMaster *master) : CheckStatusWrapper(master->getStatus()) {}
    ~TFbStatus() { dispose(); }
    TFbStatus(const TFbStatus &) = delete;
    TFbStatus &operator=(const TFbStatus &) = delete;

    bool Failed() const { return getState() & Firebird::IStatus::STATE_ERRORS; }
};

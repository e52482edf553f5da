#pragma once

#include "util/NVRError.h"

// A failure reported by the Firebird client or server, with the server's own text.
class EFirebird : public ENVRError
{
public:
    using ENVRError::ENVRError;
};

// The host's pens and brushes (declared opaque in the host interface).
#pragma once

#include "corvane/types.h"

namespace cvapi {

class Pen {
public:
    int style = 1; // 0 none, 1 solid, 2 dashed
    int width = 1; // pixels
    DWORD colour = 0;
};

class Brush {
public:
    DWORD colour = 0;
};

} // namespace cvapi

#include "module_frame.h"

namespace {

// 0 until the host has given a non-zero version.
int versionCache = 0;

} // namespace

int frame::moduleVersion(const char* versionDate) {
    if (versionCache == 0)
        versionCache = Date2Int(versionDate);
    return versionCache;
}

#include "module_frame.h"

namespace {

// 0 until the host has given a non-zero version.
int versionCache = 0;

} // namespace

int frame::moduleVersion(const char* versionDate) {
    // An export: nothing the host throws may leave it (the cache then stays 0).
    try {
        if (versionCache == 0)
            versionCache = Date2Int(versionDate);
    } catch (...) {
    }
    return versionCache;
}

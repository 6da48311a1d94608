// A shared library with a module's other exports but no cvcInit.
extern "C" __attribute__((visibility("default"))) void cvcExit(void*) {}
extern "C" __attribute__((visibility("default"))) int GetModuleVersion() {
    return 1;
}

// A shared library with a module's other exports but no cvcInit.
#if defined(_WIN32)
#define EXPORTED extern "C" __declspec(dllexport)
#else
#define EXPORTED extern "C" __attribute__((visibility("default")))
#endif
EXPORTED void cvcExit(void*) {}
EXPORTED int GetModuleVersion() {
    return 1;
}

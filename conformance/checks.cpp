/*
 * Lists every check with its name and a one-line summary in a function-local static vector, built
 * on the first call and shared after that; its order is the order the checks run in.
 */
#include "conformance/check.h"

namespace conformance {

const std::vector<Check>& allChecks() {
    // Names are dotted by group, matching the prefixes the check files are named after.
    static const std::vector<Check> checks = {
        {"exports", "exports cvcInit and cvcExit, version entries that work, nothing else of its own",
         checkExports},
        {"lifecycle.independent", "two vessels of the class do not affect each other", checkIndependentVessels},
        {"lifecycle.exit-destroys", "cvcExit frees what the vessel allocated and releases its pens and brushes",
         checkExitDestroys},
        {"lifecycle.library-entry", "loading runs the library entry once (InitLib); unloading lets the library go",
         checkLibraryEntry},
        {"callbacks.no-exceptions", "no callback lets an exception out", checkNoExceptions},
        {"callbacks.finite", "no NaN or infinity reaches the host", checkFiniteValues},
        {"animations.components", "components name existing meshes and groups, over states within -1..1",
         checkAnimationComponents},
        {"animations.states", "SetAnimation states stay within the range of the animation's components",
         checkAnimationStates},
        {"save-load",
         "a save then a load restores the host's state (default state written) and the module's items",
         checkSaveAndLoad},
        {"frames.no-allocation", "no heap allocation per frame once running", checkNoAllocationPerFrame},
        {"keys", "every key event, down and up, with and without modifiers, leaves the vessel finite", checkKeys},
        {"hud.viewport", "the head-up display draws within the viewport", checkHudWithinViewport},
        {"references.deleted", "vessels the module refers to may be deleted while it runs",
         checkDeletedReferences},
    };
    return checks;
}

} // namespace conformance

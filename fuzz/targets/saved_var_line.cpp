// One scenario line read by the launch-pad modules' saved-variable table
// (launchpad-common, compiled into this target): a table of integer and
// floating entries, some names prefixes of others, reads every line of the
// input. A double entry is never NaN; a line that does not start with
// "SAVEVAR" or an entry's name is left to the host.
#include <cmath>
#include <cstring>
#include <memory>
#include <strings.h>

#include "fuzz_support.h"
#include "saved_var_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<SavedVarTable> table = [] {
        auto t = std::make_unique<SavedVarTable>();
        t->Reset();
        return t;
    }();
    static int count = 0, countdown = 0;
    static double level = 0, levelLimit = 0, longest = 0;
    if (table->count == 0) {
        table->AddInt("COUNT", &count);
        table->AddInt("COUNTDOWN", &countdown);
        table->AddDouble("LEVEL", &level);
        table->AddDouble("LEVEL_LIMIT", &levelLimit);
        table->AddDouble("A_NAME_OF_MORE_THAN_15", &longest);
    }
    for (const std::string& line : fuzz::lines(fuzz::text(data, size))) {
        const int consumed = table->ReadLine(line.c_str());
        bool known = strncasecmp(line.c_str(), "SAVEVAR", 7) == 0;
        for (int i = 0; i < table->count; ++i)
            known = known || strncasecmp(line.c_str(), table->names[i], std::strlen(table->names[i])) == 0;
        if (consumed != (known ? 1 : 0))
            fuzz::finding("ReadLine gave " + std::to_string(consumed) + " for '" + line + "'");
        for (double v : {level, levelLimit, longest})
            if (std::isnan(v))
                fuzz::finding("a saved variable read as NaN from '" + line + "'");
    }
    return 0;
}

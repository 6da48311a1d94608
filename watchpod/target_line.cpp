/*
 * Recognises a TARGET item and copies the word after it, cut to maxChars, into the caller's
 * buffer.
 */
#include "target_line.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace watchpod {

bool readTargetLine(const char* line, char* name, size_t maxChars) {
    if (strncasecmp(line, "TARGET", 6) != 0)
        return false;
    const char* word = line + 6;
    while (*word != '\0' && std::isspace(static_cast<unsigned char>(*word)))
        ++word;
    size_t n = 0;
    while (word[n] != '\0' && !std::isspace(static_cast<unsigned char>(word[n])))
        ++n;
    if (n > 0) {
        // For example, with maxChars 4, "TARGET Probe" gives "Prob" with its NUL at name[4].
        if (n > maxChars)
            n = maxChars;
        std::memcpy(name, word, n);
        name[n] = '\0';
    }
    return true;
}

} // namespace watchpod

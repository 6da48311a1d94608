// Roverkin's group-list reader (roverkin/group_list.cpp, compiled into this
// target): one entry per piece between single spaces, also an empty piece;
// a piece of one to nine digits, nothing else, is its decimal value.
#include <cstring>

#include "fuzz_support.h"
#include "group_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size).substr(0, std::strlen(fuzz::text(data, size).c_str()));
    const std::vector<UINT> list = roverkin::parseGroupList(text.c_str());
    std::vector<std::string> pieces;
    if (!text.empty()) {
        size_t start = 0;
        for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
            pieces.push_back(text.substr(start, space - start));
        pieces.push_back(text.substr(start));
    }
    if (list.size() != pieces.size())
        fuzz::finding(std::to_string(list.size()) + " entries for " + std::to_string(pieces.size()) + " pieces");
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& p = pieces[i];
        if (!p.empty() && p.size() <= 9 && p.find_first_not_of("0123456789") == std::string::npos &&
            list[i] != static_cast<UINT>(std::stoul(p)))
            fuzz::finding("piece '" + p + "' read as " + std::to_string(list[i]));
    }
    return 0;
}

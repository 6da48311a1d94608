/*
 * Small text helpers for the host's readers: trimming and splitting at blanks, whole-string number
 * parsing, ASCII case-insensitive comparison, a printable excerpt for messages, and whole-file
 * reading and replacing. readFile hands back the bytes as stored, CRs included, and splitLines is
 * where a CR before each LF is dropped.
 */
#include "host/text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/error.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace host {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// An empty or all-blank string gives "", since a runs up to b.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Empty pieces never appear: "  a  b " gives {"a", "b"}, and an all-blank string gives no words.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !blank(s[i]))
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool parseDouble(const std::string& s, double& out) {
    std::string t = trim(s);
    if (t.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first so an ERANGE left by an earlier call is not taken for this one's;
    // underflow such as "1e-400" also sets it and is refused. strtod reads "inf" and "nan", which
    // isfinite then rejects, and "1.5x" fails because end stops at the x.
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || errno == ERANGE)
        return false;
    out = v;
    return true;
}

bool parseInt(const std::string& s, int& out) {
    std::string t = trim(s);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(t.c_str(), &end, 10);
    // long can be wider than int, so a value such as 3000000000 can pass strtol and still be
    // refused by the range test.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters fold; every other byte, UTF-8 included, must match exactly.
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string shown(const std::string& text, size_t max) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    // A sequence that starts before max is copied whole, so the result can run up to three bytes
    // past max.
    while (i < text.size() && i < max) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Length of the UTF-8 sequence c starts (0: not a start byte).
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A multi-byte lead counts only when all its continuation bytes (10xxxxxx) follow; a lone
        // 0xc3 at the end or a stray continuation byte (n is 0) is shown as "\xc3" and so on, and
        // a tab as "\x09".
        bool sequence = n > 1 && i + n <= text.size();
        for (size_t k = 1; sequence && k < n; ++k)
            sequence = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (n == 1 && c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (sequence) {
            out.append(text, i, n);
            i += n;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    if (i < text.size())
        out += "...";
    return out;
}

std::string readFile(const std::string& path) {
    // A folder opens like a file here and reads as nothing.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Error(path + ": cannot read file (a folder)");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path + ": cannot open file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw Error(path + ": cannot read file");
    return text.str();
}

bool replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // A final "\n" ends the last line without adding an empty one: "a\n" gives {"a"}, "a\n\nb"
        // gives {"a", "", "b"}, and "" gives no lines.
        start = end + 1;
    }
    return lines;
}

} // namespace host

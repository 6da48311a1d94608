// exports: what the module library offers the process, read from its
// dynamic symbol table, and the version entries called.
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "conformance/check.h"
#include "conformance/harness.h"
#include "corvane/module.h"
#include "host/error.h"
#include "host/module_library.h"
#include "host/text.h"

namespace conformance {

namespace {

// The names a module may export: the two it must, the version entries and
// the library's own init and exit entries.
const std::set<std::string> kEntryNames = {"cvcInit",    "cvcExit",    "GetModuleVersion", "ModuleDate",
                                           "InitModule", "ExitModule", "cpcDLLExit"};

// One exported symbol: its name, and whether its ELF type is a function (STT_FUNC or
// STT_GNU_IFUNC) rather than data.
struct Export {
    std::string name;
    bool function;
};

// The symbols a 64-bit ELF shared library defines and exports (global or
// weak, default or protected visibility). Throws host::Error when the file
// is no such library.
std::vector<Export> exportsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory; a file that cannot be opened gives an empty image and
    // fails as "not an ELF file" below.
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) { return host::Error(fileName(path) + ": " + why); };
    if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
        throw bad("not an ELF file");
    Elf64_Ehdr eh;
    std::memcpy(&eh, image.data(), sizeof eh);
    // The section header size must equal Elf64_Shdr, because each header is copied with memcpy at
    // e_shoff + i * sizeof(Elf64_Shdr).
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shentsize != sizeof(Elf64_Shdr))
        throw bad("not a 64-bit ELF library");
    // Each header is bounds-checked against both e_shnum and the file size before it is copied,
    // and sh_link indices go through the same check.
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        const size_t at = eh.e_shoff + i * sizeof sh;
        if (i >= eh.e_shnum || at + sizeof sh > image.size())
            throw bad("section table beyond the file");
        std::memcpy(&sh, image.data() + at, sizeof sh);
        return sh;
    };
    std::vector<Export> found;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sh = section(i);
        // Only the dynamic symbol table is read, as that holds what the loader exposes to the
        // process.
        if (sh.sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr strings = section(sh.sh_link);
        if (sh.sh_offset + sh.sh_size > image.size() || strings.sh_offset + strings.sh_size > image.size())
            throw bad("symbol table beyond the file");
        for (size_t at = sh.sh_offset; at + sizeof(Elf64_Sym) <= sh.sh_offset + sh.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            std::memcpy(&sym, image.data() + at, sizeof sym);
            const int binding = ELF64_ST_BIND(sym.st_info), type = ELF64_ST_TYPE(sym.st_info);
            const int visibility = ELF64_ST_VISIBILITY(sym.st_other);
            // Undefined symbols, local bindings and hidden or internal visibility are skipped,
            // along with any symbol whose name offset lies past the string table.
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED) || sym.st_name >= strings.sh_size)
                continue;
            const char* name = image.data() + strings.sh_offset + sym.st_name;
            // strnlen stops at the end of the string table, so a name with no NUL cannot run past
            // it.
            found.push_back(Export{std::string(name, strnlen(name, strings.sh_size - sym.st_name)),
                                   type == STT_FUNC || type == STT_GNU_IFUNC});
        }
    }
    return found;
}

// Whether a yyyymmdd integer names a day of the calendar.
bool isDate(int v) {
    // v = 123 gives year 0, month 1 and day 23, and fails on the year; the day is only held to
    // 1..31, whatever the month.
    const int year = v / 10000, month = v / 100 % 100, day = v % 100;
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

Outcome checkExports(const Target& target) {
    const std::string path = target.modulesDir + "/" + host::moduleFileName(target.moduleName);
    // exportsOf throws host::Error for a file that is not a 64-bit ELF library, and the runner
    // turns that into a failure.
    std::vector<Export> exports = exportsOf(path);
    auto find = [&](const std::string& name) -> const Export* {
        for (const Export& e : exports)
            if (e.name == name)
                return &e;
        return nullptr;
    };
    std::vector<std::string> problems, own;
    for (const char* required : {"cvcInit", "cvcExit"})
        if (!find(required))
            problems.push_back(std::string("no ") + required);
    // Names outside kEntryNames count as the module's own; a known entry name is a problem only
    // when it is data rather than a function.
    for (const Export& e : exports) {
        if (!kEntryNames.count(e.name))
            own.push_back(e.name);
        else if (!e.function)
            problems.push_back(e.name + " is no function");
    }
    if (!own.empty()) {
        std::string list;
        // At most five of the module's own names are listed, with ", ..." when there are more.
        for (size_t i = 0; i < own.size() && i < 5; ++i)
            list += (i ? ", " : "") + own[i];
        if (own.size() > 5)
            list += ", ...";
        problems.push_back("exports " + std::to_string(own.size()) + " name" + (own.size() == 1 ? "" : "s") +
                           " of its own (" + list + ")");
    }

    // The version entries, called as the host calls them.
    auto sim = openSimulation(target);
    host::Module& module = sim->module(target.moduleName);
    std::string declared;
    // The entry is called only when the symbol table exports it and the host's module has resolved
    // it.
    if (find("GetModuleVersion") && module.GetModuleVersion) {
        // It is called twice and must return the same yyyymmdd date both times.
        const int first = module.GetModuleVersion(), second = module.GetModuleVersion();
        if (!isDate(first))
            problems.push_back("GetModuleVersion returns " + std::to_string(first) + ", no yyyymmdd date");
        else if (second != first)
            problems.push_back("GetModuleVersion returns " + std::to_string(first) + ", then " +
                               std::to_string(second));
        declared += "version " + std::to_string(first);
    }
    if (find("ModuleDate") && module.ModuleDate) {
        const char* date = module.ModuleDate();
        // A null result and a string that Date2Int gives 0 for both fail; a non-null one is shown
        // cut with host::shown.
        if (!date || !Date2Int(date))
            problems.push_back(std::string("ModuleDate returns ") +
                               (date ? "'" + host::shown(date, 40) + "', no date" : "null"));
        else
            declared += std::string(declared.empty() ? "" : ", ") + "date " + date;
    }
    // All problems are reported together, joined by "; ", instead of only the first.
    if (!problems.empty()) {
        std::string reason;
        for (const std::string& p : problems)
            reason += (reason.empty() ? "" : "; ") + p;
        return failed(reason);
    }
    std::string entries;
    for (const Export& e : exports)
        entries += (entries.empty() ? "" : " ") + e.name;
    return passed(entries + (declared.empty() ? "" : " (" + declared + ")"));
}

} // namespace conformance

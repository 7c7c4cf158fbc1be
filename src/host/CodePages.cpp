#include "CodePages.h"

#include <QByteArray>
#include <QFile>

#include <elf.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace host {

namespace {

// The whole of a /proc file; empty when it cannot be read.
QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool beingTraced()
{
    const QByteArray status = readProcFile(QStringLiteral("/proc/self/status"));
    const qsizetype at = status.indexOf("\nTracerPid:");
    if (at < 0)
        return true; // cannot tell: leave the pages alone
    return std::strtol(status.constData() + at + 11, nullptr, 10) != 0;
}

// One mapping of the process as the kernel lists it.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool writable = false;
    // Pages of the mapping that are the process's own copies rather than the file's: code
    // relocated in place, a debugger's breakpoints, anything patched at run time.
    bool privateCopies = false;
};

std::vector<Mapping> mappings()
{
    std::vector<Mapping> all;
    const QByteArray smaps = readProcFile(QStringLiteral("/proc/self/smaps"));
    std::string_view rest(smaps.constData(), size_t(smaps.size()));
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        if (line.starts_with("Anonymous:")) {
            if (!all.empty() && std::strtoll(line.data() + 10, nullptr, 10) != 0)
                all.back().privateCopies = true;
            continue;
        }
        // A mapping's first line: "start-end perms offset ...", in hexadecimal.
        const size_t dash = line.find('-');
        const size_t space = line.find(' ');
        if (dash == std::string_view::npos || space == std::string_view::npos || dash > space ||
            line.find_first_not_of("0123456789abcdef") != dash)
            continue;
        Mapping m;
        m.start = std::strtoull(line.data(), nullptr, 16);
        m.end = std::strtoull(line.data() + dash + 1, nullptr, 16);
        m.writable = space + 2 < line.size() && line[space + 2] == 'w';
        all.push_back(m);
    }
    return all;
}

// Whether every page of [first, last) lies in a mapping the process has not written to.
bool onlyFilePages(const std::vector<Mapping>& all, std::uintptr_t first, std::uintptr_t last)
{
    std::uintptr_t covered = first;
    for (const Mapping& m : all) {
        if (m.end <= first || m.start >= last)
            continue;
        if (m.writable || m.privateCopies || m.start > covered)
            return false;
        covered = std::max(covered, m.end);
    }
    return covered >= last;
}

bool holds(const dl_phdr_info& object, std::uintptr_t address)
{
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        const std::uintptr_t start = object.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz)
            return true;
    }
    return false;
}

// Code the loader writes relocations into. It does that after the object has joined the list
// this walk reads, so one that another thread is loading right now may be half written: its
// pages are never let go.
bool hasTextRelocations(const dl_phdr_info& object)
{
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC)
            continue;
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + segment.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

struct Release {
    std::uintptr_t pageSize = 0;
    std::uintptr_t vdso = 0;
    bool listed = false;
    std::vector<Mapping> mappings;
    std::int64_t released = 0;
};

// Called with the loader's lock held: no library joins or leaves the list, and none is unmapped,
// until the last call returns, so the mappings read at the first call still hold what they held.
int releaseObject(dl_phdr_info* object, size_t, void* data)
{
    auto& r = *static_cast<Release*>(data);
    if (!r.listed) {
        r.mappings = mappings();
        r.listed = true;
    }
    if (holds(*object, r.vdso) || hasTextRelocations(*object))
        return 0;
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
            continue;
        // Whole pages inside the segment only: a page it shares with a writable neighbour
        // holds that neighbour's data.
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t first = (start + r.pageSize - 1) & ~(r.pageSize - 1);
        const std::uintptr_t last = (start + segment.p_filesz) & ~(r.pageSize - 1);
        if (last <= first || !onlyFilePages(r.mappings, first, last))
            continue;
        if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0)
            r.released += std::int64_t(last - first);
    }
    return 0;
}

} // namespace

std::int64_t releaseCodePages()
{
    // A debugger may be writing breakpoints into code pages right now.
    if (beingTraced())
        return 0;
    Release r;
    r.pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    r.vdso = std::uintptr_t(::getauxval(AT_SYSINFO_EHDR));
    ::dl_iterate_phdr(releaseObject, &r);
    return r.released;
}

} // namespace host

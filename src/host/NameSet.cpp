/*
 * Keeps whole names and prefixes in one list, plus a bitmap of their first bytes; matching scans
 * the list in order until an entry fits.
 */
#include "NameSet.h"

#include <cstring>

namespace host {

NameSet::NameSet(std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names)
        add(name, false);
}

void NameSet::add(std::string_view name, bool prefix)
{
    if (name.empty())
        return;
    const auto first = static_cast<unsigned char>(name[0]);
    // One bit per byte value: 'n' is 110, so word 1, bit 46.
    m_first[first >> 6] |= std::uint64_t(1) << (first & 63);
    m_entries.push_back(Entry{std::string(name), prefix});
}

bool NameSet::matchesSlow(const char* name) const
{
    for (const Entry& e : m_entries) {
        if (std::strncmp(name, e.text.c_str(), e.text.size()) != 0)
            continue;
        if (e.prefix || name[e.text.size()] == 0)
            return true;
    }
    return false;
}

} // namespace host

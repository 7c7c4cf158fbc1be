#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A small set of file names that a walk checks every name it meets against: whole names, or
// names that begin with an entry added as a prefix. Checking allocates nothing and costs one
// bit test for a name whose first byte starts no entry.
class NameSet {
public:
    NameSet() = default;
    // Whole names; prefixes are added with add().
    NameSet(std::initializer_list<std::string_view> names)
    {
        for (std::string_view name : names)
            add(name, false);
    }

    void add(std::string_view name, bool prefix = false)
    {
        if (name.empty())
            return;
        const auto first = static_cast<unsigned char>(name[0]);
        m_first[first >> 6] |= std::uint64_t(1) << (first & 63);
        m_entries.push_back(Entry{std::string(name), prefix});
    }

    // `name` is NUL-terminated.
    bool matches(const char* name) const
    {
        const auto first = static_cast<unsigned char>(name[0]);
        if (!((m_first[first >> 6] >> (first & 63)) & 1))
            return false;
        return matchesSlow(name);
    }

    bool isEmpty() const { return m_entries.empty(); }

private:
    bool matchesSlow(const char* name) const
    {
        for (const Entry& e : m_entries) {
            if (std::strncmp(name, e.text.c_str(), e.text.size()) != 0)
                continue;
            if (e.prefix || name[e.text.size()] == 0)
                return true;
        }
        return false;
    }

    struct Entry {
        std::string text;
        bool prefix = false;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_first[4] = {};
};

} // namespace host

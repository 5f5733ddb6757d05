#pragma once
#include "action/KelSingleton.h"

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>

// User-visible texts by id (case-sensitive). Texts are stored as written; the
// escapes \r and \n are expanded on lookup.
class XmlStringTSystem : public CKelSingletonEx<XmlStringTSystem> {
public:
    XmlStringTSystem() = default;
    virtual ~XmlStringTSystem() = default;
    XmlStringTSystem(const XmlStringTSystem&) = delete;
    XmlStringTSystem& operator=(const XmlStringTSystem&) = delete;

    int AddString(const char* id, const char* text);
    // The stored text, or the id itself when none is stored; empty for null.
    std::string FindString(const char* id) const;
    std::size_t GetCount() const { return strings_.size(); }

private:
    std::string_view Keep(const char* text);

    // String tables run to tens of thousands of entries that live until
    // shutdown: ids, texts and map nodes come from one arena instead of three
    // heap blocks each. A replaced text stays in the arena until release.
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<std::string_view, std::string_view> strings_{&arena_};
};

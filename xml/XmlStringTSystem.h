#pragma once
#include "action/KelSingleton.h"
#include "xml/XmlNameTable.h"

#include <cstddef>
#include <string>
#include <string_view>

// User-visible texts by id (case-sensitive). Texts are stored as written; the
// escapes \r and \n are expanded on lookup.
class XmlStringTSystem : public CKelSingletonEx<XmlStringTSystem> {
public:
    XmlStringTSystem() = default;
    virtual ~XmlStringTSystem() = default;
    XmlStringTSystem(const XmlStringTSystem&) = delete;
    XmlStringTSystem& operator=(const XmlStringTSystem&) = delete;

    int AddString(const char* id, const char* text);
    // Ids measured and hashed ahead, for a loader that knows the next few: it
    // fetches their slots together while it stores the strings before them
    // (on a large table each is a cache miss otherwise).
    using Key = XmlNameTable<std::string_view>::Key;
    static Key MakeKey(const char* id) { return XmlNameTable<std::string_view>::MakeKey(id); }
    void Fetch(const Key& id) const { strings_.Fetch(id); }
    int AddString(const Key& id, const char* text);
    // The stored text, or the id itself when none is stored; empty for null.
    std::string FindString(const char* id) const;
    std::size_t GetCount() const { return strings_.Size(); }
    // Room for extra more ids: a loader that knows how many follow spares the
    // table its regrowth.
    void Reserve(std::size_t extra) { strings_.Reserve(extra); }

private:
    // Texts are kept in the table's arena beside the ids; a replaced text stays
    // there until release.
    XmlNameTable<std::string_view> strings_;
};

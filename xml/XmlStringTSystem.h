#pragma once
#include "action/KelSingleton.h"

#include <cstddef>
#include <string>
#include <unordered_map>

// User-visible texts by id (case-sensitive). Texts are stored as written; the
// escapes \r and \n are expanded on lookup.
class XmlStringTSystem : public CKelSingletonEx<XmlStringTSystem> {
public:
    virtual ~XmlStringTSystem() = default;

    int AddString(const char* id, const char* text);
    // The stored text, or the id itself when none is stored; empty for null.
    std::string FindString(const char* id) const;
    std::size_t GetCount() const { return strings_.size(); }

private:
    std::unordered_map<std::string, std::string> strings_;
};

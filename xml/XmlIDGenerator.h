#pragma once
#include "action/KelSingleton.h"
#include "xml/XmlNameTable.h"

#include <windows.h>

#include <string>
#include <string_view>

// One stable number per distinct (case-sensitive) name for the life of the
// process, translated both ways. Numbers start at 0x4001 and end at 0xFFFF:
// they travel as 16-bit command identifiers in window messages.
class XmlIDGenerator : public CKelSingletonEx<XmlIDGenerator> {
public:
    static constexpr UINT kFirstID = 0x4001;
    static constexpr UINT kLastID = 0xFFFF;

    XmlIDGenerator() = default;
    virtual ~XmlIDGenerator() = default;
    XmlIDGenerator(const XmlIDGenerator&) = delete;
    XmlIDGenerator& operator=(const XmlIDGenerator&) = delete;

    // The name's id, made on first request; 0 for a null name, or for a new
    // name once every id up to kLastID is taken.
    UINT CreateID(const char* name);
    // 0 when the name has no id.
    UINT FindID(const char* name) const;
    UINT FindID(std::string_view name) const;
    // "" when the id is unknown.
    std::string FindName(UINT id) const;

    // What a load says when CreateID gave a name no id: every id is taken.
    static std::string ExhaustedReason(std::string_view name);

private:
    // Ids are handed out densely in order of first request, so the table's
    // entry index is the id less kFirstID and serves the way back.
    XmlNameTable<UINT> ids_;
};

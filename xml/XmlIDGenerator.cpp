/*
 * Hands out command ids densely from kFirstID in order of first request, and maps ids back to
 * names through the name table's entry index.
 */
#include "xml/XmlIDGenerator.h"

#include <cstdio>

UINT XmlIDGenerator::CreateID(const char* name)
{
    if (!name) return 0;
    // Past 0xFFFF an id would alias a smaller one in 16-bit command messages.
    if (ids_.Size() > kLastID - kFirstID) return FindID(name);
    auto [id, added] = ids_.Emplace(name);
    // The first name gets 0x4001 and the tenth gets 0x400A.
    if (added) *id = kFirstID + static_cast<UINT>(ids_.Size() - 1);
    return *id;
}

UINT XmlIDGenerator::FindID(const char* name) const
{
    return name ? FindID(std::string_view(name)) : 0;
}

UINT XmlIDGenerator::FindID(std::string_view name) const
{
    const UINT* id = ids_.Find(name);
    return id ? *id : 0;
}

std::string XmlIDGenerator::FindName(UINT id) const
{
    // The lower bound is tested first so that id - kFirstID cannot wrap.
    if (id < kFirstID || id - kFirstID >= ids_.Size()) return {};
    return std::string(ids_.NameAt(id - kFirstID));
}

std::string XmlIDGenerator::ExhaustedReason(std::string_view name)
{
    char range[64];
    std::snprintf(range, sizeof range, "%u names hold every id from 0x%X to 0x%X", kLastID - kFirstID + 1, kFirstID,
                  kLastID);
    return "no command id left for \"" + std::string(name) + "\": " + range;
}

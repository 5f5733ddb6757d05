#include "xml/XmlIDGenerator.h"

XmlIDGenerator::XmlIDGenerator() : ids_(100), names_(100) {}

UINT XmlIDGenerator::CreateID(const char* name)
{
    if (!name) return 0;
    const UINT found = FindID(name);
    if (found != 0) return found;
    // Past 0xFFFF an id would alias a smaller one in 16-bit command messages.
    if (counter_ >= kLastID) return 0;
    ++counter_;
    ids_[name] = counter_;
    names_[counter_] = name;
    return counter_;
}

UINT XmlIDGenerator::FindID(const char* name) const
{
    if (!name) return 0;
    const auto it = ids_.find(name);
    return it == ids_.end() ? 0 : it->second;
}

std::string XmlIDGenerator::FindName(UINT id) const
{
    const auto it = names_.find(id);
    return it == names_.end() ? std::string() : it->second;
}

/*
 * Stores and looks up configuration strings under lower-cased keys, so "UI.Font" and "ui.font"
 * name one entry and a later set overwrites it.
 */
#include "xml/XmlConfigSystem.h"

#include "action/KelString.h"

int XmlConfigSystem::SetConfigInfo(const char* key, const char* value)
{
    if (!key || !value) return 0;
    values_[KelLower(key)] = value;
    return 1;
}

std::string XmlConfigSystem::GetConfigInfo(const char* key) const
{
    if (!key) return {};
    auto it = values_.find(KelLower(key));
    return it == values_.end() ? std::string() : it->second;
}

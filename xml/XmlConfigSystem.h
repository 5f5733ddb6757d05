#pragma once
#include "action/KelSingleton.h"

#include <cstddef>
#include <string>
#include <unordered_map>

// Configuration values by key. Keys are stored lower-cased (code-page aware),
// so lookups ignore letter case; values are kept as given.
class XmlConfigSystem : public CKelSingletonEx<XmlConfigSystem> {
public:
    virtual ~XmlConfigSystem() = default;

    int SetConfigInfo(const char* key, const char* value);
    // Empty text for a null or unknown key.
    std::string GetConfigInfo(const char* key) const;
    std::size_t GetCount() const { return values_.size(); }

private:
    std::unordered_map<std::string, std::string> values_;
};

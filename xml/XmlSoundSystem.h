#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "xml/XmlNamedRegistry.h"
#include "xml/XmlSoundInfo.h"

#include <cstddef>
#include <string>

// Sound definitions by name (case-sensitive).
class XmlSoundSystem : public CKelSingletonEx<XmlSoundSystem> {
public:
    virtual ~XmlSoundSystem() = default;

    // 0 for a null info or an empty name; a later definition replaces an
    // earlier one of the same name.
    int AddSoundInfo(const CKelPtr<XmlSoundInfo>& info);
    // The registered info or null; the registry keeps it alive until shutdown,
    // also after a later definition replaces it.
    XmlSoundInfo* FindSoundInfo(const char* name) const;
    // The full path of a registered sound, otherwise the name itself.
    std::string FindSoundFile(const char* name) const;
    std::size_t GetCount() const { return sounds_.Count(); }
    // Room for extra more definitions: a loader that knows how many follow
    // spares the registry its regrowth.
    void Reserve(std::size_t extra) { sounds_.Reserve(extra); }

private:
    XmlNamedRegistry<XmlSoundInfo> sounds_;
};

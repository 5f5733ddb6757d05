#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "xml/XmlImageInfo.h"
#include "xml/XmlNamedRegistry.h"

#include <cstddef>
#include <string>

// Image definitions by name (case-sensitive).
class XmlImageSystem : public CKelSingletonEx<XmlImageSystem> {
public:
    virtual ~XmlImageSystem() = default;

    // 0 for a null info or an empty name; a later definition replaces an
    // earlier one of the same name.
    int AddImageInfo(const CKelPtr<XmlImageInfo>& info);
    // The registered info or null; the registry keeps it alive until shutdown,
    // also after a later definition replaces it.
    XmlImageInfo* FindImageInfo(const char* name) const;
    // The full path of a registered image, otherwise the name itself.
    std::string FindImageFile(const char* name) const;
    std::size_t GetCount() const { return images_.Count(); }
    // Room for extra more definitions: a loader that knows how many follow
    // spares the registry its regrowth.
    void Reserve(std::size_t extra) { images_.Reserve(extra); }

private:
    XmlNamedRegistry<XmlImageInfo> images_;
};

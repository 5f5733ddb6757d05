#pragma once
#include "action/KelPtr.h"
#include "services/KelImage.h"

#include <windows.h>

#include <string>

class XmlDescriptorProperty;
class XmlImageInfo;

// Names a window definition gives, turned into what they name: the one place
// windows look up the string tables, the sound registry and the image registry.
// An empty name resolves to nothing. With diagnostics on, an image that
// cannot be loaded is reported and drawn as a red and white placeholder.
namespace XmlResolve {

// A string-table key gives its text; anything else stays as written.
std::string Text(const std::string& key);
// The registered sound's file, else the name as a path.
std::string SoundFile(const std::string& name);
// The registry entry of an image name, or null.
const XmlImageInfo* ImageInfo(const std::string& name);
// The registered image's file, else the name as a path.
std::string ImageFile(const std::string& name);
// The image with its registered cell strip (count and delay); an unregistered
// name is loaded as a path. A remote image posts message to hwnd when it has
// arrived. Empty when there is nothing to load.
CKelPtr<CKelImage> Image(const std::string& name, HWND hwnd = nullptr, UINT message = 0);

// While one lives, the window of property is being made: an image that
// cannot be loaded is reported as asked for by it (its qualified name and,
// when kept, the file:line of its definition). Nests, as windows create
// their children; UI thread only.
class AskedBy {
public:
    explicit AskedBy(const XmlDescriptorProperty* property);
    ~AskedBy();
    AskedBy(const AskedBy&) = delete;
    AskedBy& operator=(const AskedBy&) = delete;

private:
    const XmlDescriptorProperty* previous_;
};

} // namespace XmlResolve

#include "ui/XmlResolve.h"

#include "xml/XmlImageInfo.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

namespace XmlResolve {

std::string Text(const std::string& key)
{
    return key.empty() ? std::string() : XmlStringTSystem::Instance()->FindString(key.c_str());
}

std::string SoundFile(const std::string& name)
{
    return name.empty() ? std::string() : XmlSoundSystem::Instance()->FindSoundFile(name.c_str());
}

const XmlImageInfo* ImageInfo(const std::string& name)
{
    return name.empty() ? nullptr : XmlImageSystem::Instance()->FindImageInfo(name.c_str());
}

std::string ImageFile(const std::string& name)
{
    return name.empty() ? std::string() : XmlImageSystem::Instance()->FindImageFile(name.c_str());
}

CKelPtr<CKelImage> Image(const std::string& name, HWND hwnd, UINT message)
{
    if (name.empty()) return {};
    if (const XmlImageInfo* info = ImageInfo(name)) {
        return LoadImage(info->GetFullPath().c_str(), hwnd, message, 0, 0, 0, FALSE, FALSE, info->GetCount(),
                         info->GetDelay());
    }
    return LoadImage(name.c_str(), hwnd, message);
}

} // namespace XmlResolve

#include "xml/XmlLoaderFactory.h"

#include "xml/XmlConfigLoader.h"
#include "xml/XmlElement.h"
#include "xml/XmlImageLoader.h"
#include "xml/XmlMenuLoader.h"
#include "xml/XmlSoundLoader.h"
#include "xml/XmlStringTLoader.h"
#include "xml/XmlUILoader.h"

namespace {

template <class Loader>
XmlLoader* Make()
{
    return new Loader();
}

struct SectionEntry {
    const char* name;
    XmlLoader* (*make)();
};

const SectionEntry kSections[] = {
    {"CONFIG_INFO", &Make<XmlConfigLoader>},
    {"STRINGTABLE_INFO", &Make<XmlStringTLoader>},
    {"GUI_INFO", &Make<XmlUILoader>},
    {"IMAGE_INFO", &Make<XmlImageLoader>},
    {"SOUND_INFO", &Make<XmlSoundLoader>},
    {"MENU_INFO", &Make<XmlMenuLoader>},
};

const SectionEntry* FindSection(const XmlElement& element)
{
    if (!element) return nullptr;
    for (const SectionEntry& section : kSections) {
        if (element.IsName(section.name)) return &section;
    }
    return nullptr;
}

} // namespace

CKelPtr<XmlLoader> XmlLoaderFactory::CreateLoader(const XmlElement& element)
{
    const SectionEntry* section = FindSection(element);
    return section ? CKelPtr<XmlLoader>(section->make()) : CKelPtr<XmlLoader>();
}

bool XmlLoaderFactory::IsSection(const XmlElement& element)
{
    return FindSection(element) != nullptr;
}

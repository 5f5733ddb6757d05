/*
 * Maps a section element to a function that makes a loader for it: the fixed table of built-in
 * sections is searched first, then the sections registered at run time, in order of registration.
 * CreateLoader and IsSection both go through FindMaker, so they always agree on an element.
 */
#include "xml/XmlLoaderFactory.h"

#include "xml/XmlConfigLoader.h"
#include "xml/XmlElement.h"
#include "xml/XmlImageLoader.h"
#include "xml/XmlMenuLoader.h"
#include "xml/XmlSoundLoader.h"
#include "xml/XmlStringTLoader.h"

#include <algorithm>

namespace {

// Each call makes a fresh loader of type Loader, so no two walks share one.
template <class Loader>
CKelPtr<XmlLoader> Make()
{
    return CKelPtr<XmlLoader>(new Loader());
}

struct BuiltInSection {
    XmlName name;
    XmlLoaderFactory::Maker make;
};

const BuiltInSection kSections[] = {
    {"CONFIG_INFO", &Make<XmlConfigLoader>},
    {"STRINGTABLE_INFO", &Make<XmlStringTLoader>},
    {"IMAGE_INFO", &Make<XmlImageLoader>},
    {"SOUND_INFO", &Make<XmlSoundLoader>},
    {"MENU_INFO", &Make<XmlMenuLoader>},
};

} // namespace

XmlLoaderFactory::Maker XmlLoaderFactory::FindMaker(const XmlElement& element) const
{
    if (!element) return nullptr;
    // Built-in names are tried first, so a registered name that matches one of them never has its
    // maker used.
    for (const BuiltInSection& section : kSections) {
        if (element.IsName(section.name)) return section.make;
    }
    for (const Section& section : registered_) {
        if (element.IsName(section.key)) return section.make;
    }
    return nullptr;
}

CKelPtr<XmlLoader> XmlLoaderFactory::CreateLoader(const XmlElement& element)
{
    const Maker make = FindMaker(element);
    return make ? make() : CKelPtr<XmlLoader>();
}

bool XmlLoaderFactory::IsSection(const XmlElement& element) const
{
    return FindMaker(element) != nullptr;
}

void XmlLoaderFactory::RegisterSection(const char* name, Maker make)
{
    auto same = [name](const Section& section) { return XmlElement::SameLetters(section.name.c_str(), name); };
    const auto found = std::find_if(registered_.begin(), registered_.end(), same);
    if (found != registered_.end()) {
        found->make = make;
    } else {
        // The key is made only once the name sits in the deque, so it points into the stored copy
        // and not into the caller's string.
        Section& added = registered_.emplace_back(Section{name, XmlName(nullptr), make});
        added.key = XmlName(added.name.c_str());
    }
}

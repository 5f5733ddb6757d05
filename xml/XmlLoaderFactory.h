#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"

class XmlElement;
class XmlLoader;

// Makes the section loader for a section element's name (case-insensitive):
// CONFIG_INFO, STRINGTABLE_INFO, GUI_INFO, IMAGE_INFO, SOUND_INFO, MENU_INFO.
class XmlLoaderFactory : public CKelSingletonEx<XmlLoaderFactory> {
public:
    virtual ~XmlLoaderFactory() = default;

    // A new loader owned by the caller; empty for a null element or another name.
    virtual CKelPtr<XmlLoader> CreateLoader(const XmlElement& element);
    // Whether CreateLoader would make a loader for the element.
    static bool IsSection(const XmlElement& element);
};

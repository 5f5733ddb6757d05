#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "xml/XmlElement.h"

#include <deque>
#include <string>

class XmlLoader;

// Makes the section loader for a section element's name (case-insensitive):
// CONFIG_INFO, STRINGTABLE_INFO, IMAGE_INFO, SOUND_INFO, MENU_INFO, and the
// sections that layers built on this one register (GUI_INFO).
class XmlLoaderFactory : public CKelSingletonEx<XmlLoaderFactory> {
public:
    using Maker = CKelPtr<XmlLoader> (*)();

    virtual ~XmlLoaderFactory() = default;

    // A new loader owned by the caller; empty for a null element or another name.
    virtual CKelPtr<XmlLoader> CreateLoader(const XmlElement& element);
    // Whether CreateLoader would make a loader for the element.
    bool IsSection(const XmlElement& element) const;
    // Adds a section this layer does not know; registering a name again
    // replaces its maker.
    void RegisterSection(const char* name, Maker make);

private:
    struct Section {
        std::string name;
        XmlName key;  // of name: tried against every element of a GUI_INFO
        Maker make;
    };

    Maker FindMaker(const XmlElement& element) const;

    // A deque: adding a section moves no other, so each key keeps pointing
    // into its own name.
    std::deque<Section> registered_;
};

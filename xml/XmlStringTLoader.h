#pragma once
#include "xml/XmlLoader.h"
#include "xml/XmlStringTSystem.h"

#include <pugixml.hpp>

// STRINGTABLE_INFO: STRINGTABLE entries; one without id or value is skipped.
class XmlStringTLoader : public XmlLoader {
public:
    int OnElement(const XmlElement& element) override;

private:
    bool reserved_ = false;
    // The next few STRINGTABLE elements, read ahead of their turn so that
    // their ids' slots are fetched together.
    struct Ahead {
        pugi::xml_node node;
        XmlStringTSystem::Key id;
        const char* text;
    };
    static constexpr int kAhead = 8;
    Ahead ahead_[kAhead] = {};
    int aheadNext_ = 0;
    int aheadCount_ = 0;
};

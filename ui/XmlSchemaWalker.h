#pragma once
#include "ui/XmlSchema.h"
#include "xml/XmlElement.h"

#include <functional>

// Walks a resource document in document order and names, for every element,
// the schema scope it sits in and the schema entry that describes it, the way
// the loaders take it: a section element opens its section (also nested in
// another), and in GUI_INFO a CONTAINER or CONTROL opens its window type for
// itself and the elements below it.
class XmlSchemaWalker {
public:
    // scope: the section, or in GUI_INFO the window type of the nearest
    // CONTAINER or CONTROL; null outside any known section or under a window
    // of an unknown type. element: null when the scope has no such element.
    struct Visit {
        const XmlElement& node;
        const XmlSchemaScope* scope;
        const XmlSchemaElement* element;
        // True for a section's own root element (it has no entry of its own).
        bool sectionRoot;
    };
    using Visitor = std::function<void(const Visit& visit)>;

    static void Walk(const XmlElement& root, const Visitor& visitor);

private:
    static void WalkFrom(const XmlElement& element, const XmlSchemaScope* section, const XmlSchemaScope* window,
                         bool insideWindow, const Visitor& visitor);
};

/*
 * A recursive, depth-first walk down the resource tree. It carries two scopes: the current section
 * and, inside GUI_INFO, the window type of the nearest CONTAINER or CONTROL. Each element is
 * reported with the scope and the schema entry that apply to it, then its children are walked.
 */
#include "ui/XmlSchemaWalker.h"

namespace {

bool IsWindowElement(const XmlElement& element)
{
    return element.IsName("CONTAINER") || element.IsName("CONTROL");
}

} // namespace

void XmlSchemaWalker::Walk(const XmlElement& root, const Visitor& visitor)
{
    WalkFrom(root, nullptr, nullptr, false, visitor);
}

void XmlSchemaWalker::WalkFrom(const XmlElement& element, const XmlSchemaScope* section,
                               const XmlSchemaScope* window, bool insideWindow, const Visitor& visitor)
{
    // The insideWindow flag picks the scope, not a non-null window. Below a window of unknown type
    // the scope therefore stays null and does not fall back to the section.
    const XmlSchemaScope* scope = insideWindow ? window : section;
    const XmlSchemaElement* entry = scope ? XmlSchema::FindElement(*scope, element.GetName()) : nullptr;
    bool sectionRoot = false;
    if (!entry) {
        // The walk offers an element no loader took to the section loaders.
        if (const XmlSchemaScope* nested = XmlSchema::FindSection(element.GetName())) {
            // A nested section root drops the window state, so its children are matched against
            // that section and not against an enclosing window.
            section = scope = nested;
            window = nullptr;
            insideWindow = false;
            sectionRoot = true;
        }
    }
    // Each CONTAINER or CONTROL, even one nested in another window, replaces the window type. The
    // element itself is then looked up in its own type rather than in GUI_INFO.
    if (!sectionRoot && section && section->name == "GUI_INFO" && IsWindowElement(element)) {
        // Read past the element's accessors, which report reads to observers.
        const pugi::xml_attribute type = element.GetNode().attribute("type");
        window = XmlSchema::FindWindowType(type ? type.value() : nullptr);
        insideWindow = true;
        scope = window;
        entry = window ? XmlSchema::FindElement(*window, element.GetName()) : nullptr;
    }
    visitor(Visit{element, scope, entry, sectionRoot});
    // Children receive section and window by value, so a scope opened below one element never
    // reaches its siblings.
    for (XmlElement child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        WalkFrom(child, section, window, insideWindow, visitor);
    }
}

#pragma once
#include "xml/XmlElement.h"

#include <string>
#include <string_view>

// A section loader: walks the children of one section element and hands each
// element to OnElement. A loader lives for one walk over one section.
class XmlLoader {
public:
    // Elements nested deeper than this end the load: the walk recurses once
    // per nesting level.
    static constexpr int kMaxDepth = 256;

    XmlLoader() = default;
    virtual ~XmlLoader() = default;
    XmlLoader(const XmlLoader&) = delete;
    XmlLoader& operator=(const XmlLoader&) = delete;

    // 1 when every child of the section was handled, 0 at the first failure.
    int Load(const XmlElement& section);
    // Visits element, its children, then its following siblings, in document
    // order; an element the section refuses goes to the loader of its own name,
    // which ends this sibling run. The sibling step is a loop, so the stack grows
    // with nesting only.
    int LoadElement(const XmlElement& element);

    // Nonzero when the section accepts the element.
    virtual int OnElement(const XmlElement& element) = 0;

protected:
    // Tells the load observer why element is refused; returns 0.
    static int Refuse(const XmlElement& element, std::string_view reason);
    const std::string& GetSectionName() const { return section_; }

private:
    int LoadNested(const XmlElement& element, unsigned failuresBefore);

    std::string section_;
};

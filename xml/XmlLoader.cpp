/*
 * Walks a section's elements depth first, offering each to the derived loader's OnElement and
 * descending into its children when that accepts it. An element refused with 0 goes to a loader
 * the factory makes for it, which walks the element's children as its own section. When no such
 * loader exists, an unknown-element reason is reported, unless OnElement already reported one.
 */
#include "xml/XmlLoader.h"

#include "xml/XmlLoaderFactory.h"
#include "xml/XmlScriptSystem.h"

int XmlLoader::Load(const XmlElement& section)
{
    if (!section) return 0;
    section_ = section.GetName();
    const XmlElement first = section.FirstChildElement();
    return first ? LoadElement(first) : 1;
}

int XmlLoader::LoadElement(const XmlElement& element)
{
    if (!element) return 0;
    XmlScriptSystem* scripts = XmlScriptSystem::Instance();
    for (XmlElement current = element; current; current = current.NextSiblingElement()) {
        // Checked for every element, so the recursion never goes deeper than kMaxDepth.
        if (current.GetDepth() > kMaxDepth) {
            return Refuse(current, "elements nested deeper than " + std::to_string(kMaxDepth));
        }
        // The count taken before OnElement lets LoadNested tell whether the refusal came with its
        // own report.
        const unsigned failuresBefore = scripts->GetFailureCount();
        if (!OnElement(current)) return LoadNested(current, failuresBefore);
        const XmlElement child = current.FirstChildElement();
        if (child && !LoadElement(child)) return 0;
    }
    return 1;
}

int XmlLoader::LoadNested(const XmlElement& element, unsigned failuresBefore)
{
    CKelPtr<XmlLoader> nested = XmlLoaderFactory::Instance()->CreateLoader(element);
    if (nested) return nested->Load(element);
    // A loader that explained its refusal has said enough.
    if (XmlScriptSystem::Instance()->GetFailureCount() != failuresBefore) return 0;
    return Refuse(element, std::string("unknown element ") + element.GetName() + " in " + section_);
}

int XmlLoader::Refuse(const XmlElement& element, std::string_view reason)
{
    XmlScriptSystem::Instance()->ReportFailure(&element, reason);
    return 0;
}

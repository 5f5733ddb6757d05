/*
 * Turns a GUI_INFO walk into descriptors. Each CONTAINER or CONTROL element gets a new descriptor
 * from the factory; it is attached to a parent found by depth and kept alive by the UI system.
 * Every element is then offered first to the current container slot, then to the current control
 * slot, and a slot that refuses it is closed for good. A slot is registered under its name when it
 * takes its own element. Anything neither slot takes ends in Unclaimed, which refuses misplaced
 * property or window elements.
 */
#include "ui/XmlUILoader.h"

#include "ui/XmlDescriptor.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlLoaderFactory.h"
#include "xml/XmlScriptSystem.h"

#include <string>

namespace {

bool IsWindowElement(const XmlElement& element)
{
    return element.IsName("CONTAINER") || element.IsName("CONTROL");
}

bool IsPropertyElement(const XmlElement& element)
{
    static constexpr XmlName kNames[] = {"COORD",   "FONT",  "BG",           "COLORS",
                                         "COMMAND", "TITLE", "COORDCAPTION", "RESIZE"};
    for (const XmlName& name : kNames) {
        if (element.IsName(name)) return true;
    }
    return false;
}

} // namespace

XmlUILoader::XmlUILoader()
{
    // Clears the load defaults before this loader sees its first element, just as each nested
    // section does below.
    XmlDescriptorProperty::ForgetLoadDefaults();
}

XmlUILoader::~XmlUILoader() = default;

int XmlUILoader::OnElement(const XmlElement& element)
{
    // Nested sections are refused silently: their own loaders take them, and
    // one may change the configured default font.
    if (XmlLoaderFactory::Instance()->IsSection(element)) {
        XmlDescriptorProperty::ForgetLoadDefaults();
        return 0;
    }
    const int depth = element.GetDepth();
    if (IsWindowElement(element)) {
        CKelPtr<XmlDescriptor> made = XmlUIFactory::Instance()->CreateDescriptor(element);
        if (!made) {
            const char* type = element.Attribute("type");
            return Refuse(element, std::string(element.GetName()) +
                                       (type ? std::string(" of unknown type ") + type : " without type"));
        }
        made->GetProperty()->SetDepth(depth);
        made->GetProperty()->SetDefinedAt(XmlScriptSystem::Instance()->PlaceOf(element));
        // Without a descriptor at depth - 1 in either chain, the new descriptor stays parentless.
        if (XmlDescriptor* parent = FindParent(depth)) parent->AddChild(made.Get());
        XmlUISystem::Instance()->KeepDescriptor(made);
        if (element.IsName("CONTAINER")) {
            container_ = made;
            containerNode_ = element.GetNode();
        } else {
            control_ = made;
            controlNode_ = element.GetNode();
        }
        // recent_ decides which chain FindParent searches first.
        recent_ = made;
    }
    int result = Offer(container_, containerNode_, element, false);
    // The container is asked first; the control slot also takes deeper elements, so a control's
    // nested children still reach it.
    if (result < 0) result = Offer(control_, controlNode_, element, true);
    return result >= 0 ? result : Unclaimed(element);
}

XmlDescriptor* XmlUILoader::FindParent(int depth) const
{
    if (XmlDescriptor* found = FindInChain(recent_.Get(), depth)) return found;
    const CKelPtr<XmlDescriptor>& other = recent_.Get() == container_.Get() ? control_ : container_;
    return FindInChain(other.Get(), depth);
}

XmlDescriptor* XmlUILoader::FindInChain(XmlDescriptor* start, int depth)
{
    for (XmlDescriptor* node = start; node; node = node->GetProperty()->GetParent()) {
        // Example: for a new element at depth 3, the walk goes up from start and returns the first
        // node at depth 2, passing over nodes at any other depth.
        if (node->GetProperty()->GetDepth() == depth - 1) return node;
    }
    return nullptr;
}

int XmlUILoader::Offer(const CKelPtr<XmlDescriptor>& slot, const pugi::xml_node& own,
                       const XmlElement& element, bool deeperToo)
{
    if (!slot || slot->IsClosed()) return -1;
    const int ownDepth = slot->GetProperty()->GetDepth();
    const int depth = element.GetDepth();
    // Example: a container at depth 2 takes elements at depths 2 and 3; a control at depth 4 takes
    // 4, 5 and deeper, but closes on one at depth 3.
    const bool inRange = deeperToo ? depth >= ownDepth : (depth == ownDepth || depth == ownDepth + 1);
    const bool ownElement = element.GetNode() == own;
    // Another window's element would overwrite this one's name and attributes.
    const bool foreignWindow = !ownElement && IsWindowElement(element);
    // Load runs only when the range and foreign-window checks pass; a failed load closes the slot
    // as well.
    if (!inRange || foreignWindow || !slot->Load(element)) {
        slot->SetClosed(true);
        return -1;
    }
    // Child elements return 1 without registering, so registration happens only for the slot's own
    // element.
    if (!ownElement) return 1;
    const XmlDescriptorProperty& property = *slot->GetProperty();
    if (property.GetID() == 0) return Refuse(element, XmlIDGenerator::ExhaustedReason(property.GetName()));
    return XmlUISystem::Instance()->RegisterDescriptor(slot);
}

int XmlUILoader::Unclaimed(const XmlElement& element) const
{
    // These names only load while the container or control they belong to is still open.
    if (IsPropertyElement(element)) {
        return Refuse(element, std::string(element.GetName()) +
                                   " after the first child of its CONTAINER or CONTROL, or outside one");
    }
    if (IsWindowElement(element)) {
        return Refuse(element, std::string(element.GetName()) + " of type " +
                                   (element.Attribute("type") ? element.Attribute("type") : "") +
                                   " where that type does not fit");
    }
    // The walk names the unknown element itself.
    return 0;
}

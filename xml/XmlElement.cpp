#include "xml/XmlElement.h"

// The parser itself is compiled here, beside the handles' navigation, rather
// than linked from a library: its accessors (node type, next sibling, first
// attribute, name, value) are each a call of a few instructions otherwise,
// and every load makes millions of them. Inlined, a window-definition load
// takes about a tenth less time.
#include <pugixml.cpp>

XmlElement::XmlElement(pugi::xml_node node, int depth)
    : node_(node.type() == pugi::node_element ? node : pugi::xml_node()),
      name_(node_ ? node_.name() : nullptr),
      depth_(depth)
{
}

XmlElement XmlElement::FirstElementFrom(pugi::xml_node node, int depth)
{
    for (;; node = node.next_sibling()) {
        // An empty node's type is node_null.
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) return XmlElement(node, node.name(), depth);
        if (type == pugi::node_null) return XmlElement();
    }
}

const char* XmlElement::Attribute(const char* name) const
{
    if (!name_ || !name) return nullptr;
    if (readObserver_) readObserver_->OnAttributeRead(*this, name);
    const pugi::xml_attribute attribute = node_.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

std::size_t XmlElement::CountSiblings(const XmlName& name) const
{
    std::size_t count = 0;
    for (pugi::xml_node node = node_; node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (!name.Text() || XmlElement(node, node.name(), depth_).IsName(name)) ++count;
    }
    return count;
}

void XmlElement::ReadAttributes(const char* const* names, const std::uint32_t* heads, const char** values,
                                int count) const
{
    if (!name_) return;
    if (readObserver_) {
        for (int i = 0; i < count; ++i) {
            if (names[i]) readObserver_->OnAttributeRead(*this, names[i]);
        }
    }
    for (pugi::xml_attribute attribute = node_.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        const std::uint32_t head = XmlName::ExactHeadOf(name);
        // The first attribute of a name wins, as with Attribute().
        for (int i = 0; i < count; ++i) {
            if (heads[i] == head && !values[i] && XmlName::SameTail(head, name, names[i])) {
                values[i] = attribute.value();
                break;
            }
        }
    }
}

XmlElement XmlElement::FirstChildElement() const
{
    return FirstElementFrom(node_.first_child(), depth_ + 1);
}

XmlElement XmlElement::NextSiblingElement() const
{
    return FirstElementFrom(node_.next_sibling(), depth_);
}

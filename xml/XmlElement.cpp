#include "xml/XmlElement.h"

namespace {
unsigned char FoldCase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

pugi::xml_node ElementFrom(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}
}  // namespace

bool XmlElement::SameLetters(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        const unsigned char ca = FoldCase(*a);
        if (ca != FoldCase(*b)) return false;
        if (ca == 0) return true;
    }
}

XmlElement::XmlElement(pugi::xml_node node, int depth)
    : node_(node.type() == pugi::node_element ? node : pugi::xml_node()), depth_(depth)
{
}

const char* XmlElement::GetName() const { return node_.name(); }

bool XmlElement::IsName(const char* name) const
{
    return node_ && SameLetters(node_.name(), name);
}

const char* XmlElement::Attribute(const char* name) const
{
    if (!node_ || !name) return nullptr;
    const pugi::xml_attribute attribute = node_.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

XmlElement XmlElement::FirstChildElement() const
{
    return XmlElement(ElementFrom(node_.first_child()), depth_ + 1);
}

XmlElement XmlElement::NextSiblingElement() const
{
    return XmlElement(ElementFrom(node_.next_sibling()), depth_);
}

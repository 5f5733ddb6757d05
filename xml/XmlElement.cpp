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
    // Names are mostly written as the loaders spell them: equal bytes need no
    // folding.
    for (;; ++a, ++b) {
        if (*a != *b && FoldCase(*a) != FoldCase(*b)) return false;
        if (*a == 0) return true;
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

std::size_t XmlElement::CountSiblings(const char* name) const
{
    std::size_t count = 0;
    for (pugi::xml_node node = node_; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && (!name || SameLetters(node.name(), name))) ++count;
    }
    return count;
}

XmlElement XmlElement::FirstChildElement() const
{
    return XmlElement(ElementFrom(node_.first_child()), depth_ + 1);
}

XmlElement XmlElement::NextSiblingElement() const
{
    return XmlElement(ElementFrom(node_.next_sibling()), depth_);
}

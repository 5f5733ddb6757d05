#pragma once
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

// One attribute of an element: its name and text, both owned by the document.
struct XmlAttribute {
    const char* name;
    const char* value;
};

// Attributes of one element in document order, for range-for loops.
class XmlAttributeRange {
public:
    class Iterator {
    public:
        explicit Iterator(pugi::xml_attribute attribute) : attribute_(attribute) {}
        XmlAttribute operator*() const { return {attribute_.name(), attribute_.value()}; }
        Iterator& operator++()
        {
            attribute_ = attribute_.next_attribute();
            return *this;
        }
        bool operator==(const Iterator& other) const { return attribute_ == other.attribute_; }

    private:
        pugi::xml_attribute attribute_;
    };

    explicit XmlAttributeRange(pugi::xml_node node) : node_(node) {}
    Iterator begin() const { return Iterator(node_.first_attribute()); }
    Iterator end() const { return Iterator(pugi::xml_attribute()); }

private:
    pugi::xml_node node_;
};

class XmlElement;

// An element name a loader asks for. Its head (the first four letters, case
// folded) is worked out once, when the program is compiled for a literal:
// loaders try each element against many names, and an element that works
// out its own head once then tells most of them apart by one comparison.
class XmlName {
public:
    template <std::size_t N>
    consteval XmlName(const char (&text)[N]) : text_(text), head_(HeadOf(text))
    {
    }
    // A name known only at run time.
    explicit constexpr XmlName(const char* text) : text_(text), head_(text ? HeadOf(text) : 0) {}
    // No name: it matches no element.
    constexpr XmlName(std::nullptr_t) {}

    const char* Text() const { return text_; }
    std::uint32_t Head() const { return head_; }

    // Up to four letters of text, A-Z folded to a-z, packed from the low
    // byte; the bytes after a shorter text's end are zero.
    static constexpr std::uint32_t HeadOf(const char* text) { return FoldWord(ExactHeadOf(text)); }
    // The same without folding.
    static constexpr std::uint32_t ExactHeadOf(const char* text)
    {
        std::uint32_t head = 0;
        for (int i = 0; i < 4 && text[i]; ++i) {
            head |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        }
        return head;
    }
    // Whether two texts of equal heads are equal: the rest compares only
    // when neither ended within the head.
    static bool SameTail(std::uint32_t head, const char* a, const char* b)
    {
        if (head < 0x01000000u) return true;
        for (a += 4, b += 4; *a == *b; ++a, ++b) {
            if (*a == 0) return true;
        }
        return false;
    }
    // FoldCase on each of the four bytes of word at once (every element's
    // head is worked out, often more than once).
    static constexpr std::uint32_t FoldWord(std::uint32_t word)
    {
        const std::uint32_t low = word & 0x7F7F7F7Fu;
        // The top bit of each byte: set from 'A' on, and from past 'Z' on.
        const std::uint32_t fromA = low + 0x3F3F3F3Fu;
        const std::uint32_t pastZ = low + 0x25252525u;
        const std::uint32_t upper = fromA & ~pastZ & ~word & 0x80808080u;
        return word | upper >> 2;
    }
    static constexpr unsigned char FoldCase(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
    }

private:
    const char* text_ = nullptr;
    std::uint32_t head_ = 0;
};

// Told of every attribute name a loader asks an element for, present or not:
// tools and tests learn from it what the loaders read.
class IXmlAttributeReadObserver {
public:
    virtual ~IXmlAttributeReadObserver() = default;
    virtual void OnAttributeRead(const XmlElement& element, const char* name) = 0;
};

// A handle to one parsed element and its nesting depth (the document's root
// element has depth 0). The handle never owns the element: the document does,
// and it lives for one file load only, so handles must not outlive the load.
// An empty handle stands for an absent element.
class XmlElement {
public:
    XmlElement() = default;
    XmlElement(pugi::xml_node node, int depth);

    int GetDepth() const { return depth_; }
    bool IsNull() const { return !name_; }
    explicit operator bool() const { return !IsNull(); }
    pugi::xml_node GetNode() const { return node_; }

    // The element name as written; "" for an empty handle.
    const char* GetName() const { return name_ ? name_ : ""; }
    // Element names compare without regard to letter case.
    bool IsName(const XmlName& name) const
    {
        if (!name_ || !name.Text() || Head() != name.Head()) return false;
        // Equal heads with a zero byte: both names ended there.
        if (name.Head() < 0x01000000u) return true;
        return SameLetters(name_ + 4, name.Text() + 4);
    }
    // ASCII comparison without regard to letter case; false when either is null.
    // Inline: loaders try one element against many names.
    static bool SameLetters(const char* a, const char* b)
    {
        if (!a || !b) return false;
        // Names are mostly written as the loaders spell them: equal bytes need
        // no folding.
        for (;; ++a, ++b) {
            if (*a != *b && XmlName::FoldCase(*a) != XmlName::FoldCase(*b)) return false;
            if (*a == 0) return true;
        }
    }

    // The attribute's text, or null when the element has no attribute of that
    // exact (case-sensitive) name or the handle is empty.
    const char* Attribute(const char* name) const;
    XmlAttributeRange Attributes() const { return XmlAttributeRange(node_); }
    // Attribute(names[i]) into values[i] for every i, in one pass over the
    // element's attributes: loaders read many attributes of one element.
    // heads[i] is XmlName::ExactHeadOf(names[i]); values come in null (the
    // caller clears them inline: a loop here would be a call to the C
    // library's memset).
    void ReadAttributes(const char* const* names, const std::uint32_t* heads, const char** values,
                        int count) const;

    // One observer for the process, null (the default) for none; loads with
    // none pay one test per read.
    static void SetReadObserver(IXmlAttributeReadObserver* observer) { readObserver_ = observer; }
    static IXmlAttributeReadObserver* GetReadObserver() { return readObserver_; }

    // This element and its following siblings that have that name (letter case
    // aside); all of them for a null name.
    std::size_t CountSiblings(const XmlName& name) const;

    // Navigation skips text, comments and other non-element nodes.
    XmlElement FirstChildElement() const;   // depth + 1
    XmlElement NextSiblingElement() const;  // same depth

private:
    // For a node known to be an element.
    XmlElement(pugi::xml_node element, const char* name, int depth) : node_(element), name_(name), depth_(depth) {}
    // node or its first following sibling that is an element; empty for none.
    static XmlElement FirstElementFrom(pugi::xml_node node, int depth);

    static inline IXmlAttributeReadObserver* readObserver_ = nullptr;

    pugi::xml_node node_;
    // Null for an empty handle: tests of the handle then cost no call into
    // the parser, and loaders test it for every name they try.
    const char* name_ = nullptr;
    int depth_ = 0;
    // XmlName::HeadOf(name_), worked out on first use: 0 until then (an
    // element's name is never empty).
    mutable std::uint32_t head_ = 0;

    std::uint32_t Head() const
    {
        if (!head_) head_ = XmlName::HeadOf(name_);
        return head_;
    }
};

// A fixed list of attribute names that a loader reads of one element, with
// each name's head worked out when the program is compiled: each attribute of
// the element is then told apart from most names by one comparison (a load
// matches hundreds of thousands of attributes against lists of up to twenty).
template <int N>
class XmlAttributeNames {
public:
    template <class... Names>
    consteval XmlAttributeNames(const Names&... names) : names_{names...}, heads_{XmlName::ExactHeadOf(names)...}
    {
        static_assert(sizeof...(Names) == N);
    }

    const char* operator[](int i) const { return names_[i]; }
    const char* const* Names() const { return names_; }
    const std::uint32_t* Heads() const { return heads_; }

private:
    const char* names_[N];
    std::uint32_t heads_[N];
};
template <class... Names>
XmlAttributeNames(const Names&...) -> XmlAttributeNames<static_cast<int>(sizeof...(Names))>;

// The values of a fixed list of attribute names of one element, read in one
// pass; values[i] is the text of names[i], null when absent.
template <int N>
class XmlAttributeValues {
public:
    XmlAttributeValues(const XmlElement& element, const XmlAttributeNames<N>& names)
    {
        element.ReadAttributes(names.Names(), names.Heads(), values_, N);
    }
    const char* operator[](int i) const { return values_[i]; }

private:
    const char* values_[N] = {};
};

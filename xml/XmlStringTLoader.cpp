#include "xml/XmlStringTLoader.h"

namespace {

constexpr XmlAttributeNames kNames{"id", "value"};

} // namespace

int XmlStringTLoader::OnElement(const XmlElement& element)
{
    XmlStringTSystem* strings = XmlStringTSystem::Instance();
    Ahead current{};
    // One read ahead had its name tried then.
    if (aheadNext_ < aheadCount_ && ahead_[aheadNext_].node == element.GetNode()) {
        current = ahead_[aheadNext_++];
    } else {
        if (!element.IsName("STRINGTABLE")) return 0;
        if (!reserved_) {
            reserved_ = true;
            // Elements of any name are counted, sparing a name test each: in a
            // section of these alone (the usual file) the count is exact.
            strings->Reserve(element.CountSiblings(nullptr));
        }
        aheadNext_ = aheadCount_ = 0;
        const XmlAttributeValues values(element, kNames);
        if (values[0]) current.id = XmlStringTSystem::MakeKey(values[0]);
        current.text = values[1];
    }
    // The next few are read when these run out. Not under a read observer:
    // it is told of an element's reads when the element's turn comes.
    if (aheadNext_ == aheadCount_ && !XmlElement::GetReadObserver()) {
        aheadNext_ = aheadCount_ = 0;
        for (XmlElement next = element.NextSiblingElement(); next && aheadCount_ < kAhead && next.IsName("STRINGTABLE");
             next = next.NextSiblingElement()) {
            const XmlAttributeValues values(next, kNames);
            Ahead& ahead = ahead_[aheadCount_++];
            ahead = {next.GetNode(), values[0] ? XmlStringTSystem::MakeKey(values[0]) : XmlStringTSystem::Key{},
                     values[1]};
        }
        for (int i = 0; i < aheadCount_; ++i) strings->Fetch(ahead_[i].id);
    }
    if (current.id.name.data() && current.text) strings->AddString(current.id, current.text);
    return 1;
}

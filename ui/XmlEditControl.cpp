/*
 * Reads edit and rich-edit definitions. Each loader's LoadOwn takes the type's own elements and
 * hands the rest to ParseEditSettings. Both loaders share ParseEditSettings, which ends with the
 * scroll settings.
 */
#include "ui/XmlEditControl.h"

#include "ui/XmlAttributes.h"

namespace {

// The two characters '\' 'r' '\' 'n' written in the file stand for a line
// break.
std::string WithLineBreaks(std::string text)
{
    // The search restarts two characters past the match, just after the inserted break. For
    // example, a, '\', 'r', '\', 'n', b becomes a, CR, LF, b.
    for (size_t at = text.find("\\r\\n"); at != std::string::npos; at = text.find("\\r\\n", at + 2)) {
        text.replace(at, 4, "\r\n");
    }
    return text;
}

} // namespace

int XmlEditControlLoader::LoadOwn(const XmlElement& element)
{
    if (element.IsName("STRING")) {
        Prop<XmlEditControlProperty>().text = WithLineBreaks(XmlAttr::Text(element, "name"));
        return 1;
    }
    return ParseEditSettings(element);
}

int XmlEditControlLoader::ParseEditSettings(const XmlElement& element)
{
    auto& property = Prop<XmlEditControlProperty>();
    if (element.IsName("LIMITTEXT")) {
        property.limitText = XmlAttr::Int(element, "value");
        return 1;
    }
    if (element.IsName("IME")) {
        property.imeMode = XmlType::Instance()->ToValue(element.Attribute("code"));
        return 1;
    }
    // Whatever the scroll parser returns decides whether the element was taken.
    return property.scroll.Parse(element);
}

int XmlRichEditControlLoader::LoadOwn(const XmlElement& element)
{
    // In the rich edit, STRING adds a content entry instead of setting the edit's text.
    static const struct {
        XmlName element;
        _st_XMLRICHEDITCONTENTS::Kind kind;
    } kKinds[] = {
        {"STRING", _st_XMLRICHEDITCONTENTS::String},
        {"RTF", _st_XMLRICHEDITCONTENTS::Rtf},
        {"IMAGE", _st_XMLRICHEDITCONTENTS::Image},
        {"LINK", _st_XMLRICHEDITCONTENTS::Link},
    };
    // Each match appends one content record, so contents keep document order. Elements matching
    // none of these go to the edit settings.
    for (const auto& kind : kKinds) {
        if (!element.IsName(kind.element)) continue;
        auto content = std::make_unique<_st_XMLRICHEDITCONTENTS>();
        content->kind = kind.kind;
        content->name = XmlAttr::Text(element, "name");
        content->target = XmlAttr::Text(element, "target");
        content->color = XmlAttr::Color(element, "color");
        content->align = XmlType::Instance()->ToAlign(element.Attribute("align"));
        Prop<XmlRichEditControlProperty>().contents.push_back(std::move(content));
        return 1;
    }
    return ParseEditSettings(element);
}

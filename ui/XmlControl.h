#pragma once
#include "ui/XmlDescriptor.h"

#include <string>

// Values of every CONTROL element.
class XmlControlProperty : public XmlDescriptorProperty {
public:
    const std::string& GetSound() const { return sound_; }
    void SetSound(std::string sound) { sound_ = std::move(sound); }
    // The style the window is created with; some types add their own bits.
    virtual DWORD GetCreateStyle() const { return GetStyle(); }

private:
    std::string sound_;
};

// CONTROL, COORD, FONT, BG, COLORS, COMMAND, then the type's own elements.
class XmlControlLoader : public XmlDescriptorLoader {
public:
    int Load(const XmlElement& element) override;
    int ParseControl(const XmlElement& element);

protected:
    // The elements of the type itself; 0 when none matches.
    virtual int LoadOwn(const XmlElement&) { return 0; }
};

// Base of the descriptors of the 21 control types.
class XmlControl : public XmlDescriptor {};

// A control type's descriptor, loader and property tied together.
template <class Self, class Loader, class Property>
using XmlControlT = XmlDescriptorT<Self, XmlControl, Loader, Property>;

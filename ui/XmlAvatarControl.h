#pragma once
#include "ui/XmlControl.h"

#include <string>
#include <vector>

// One LAYER of an avatar.
struct _st_LAYERINFO {
    int id = 0;
    std::string url;
};

// CTRL_TYPE_AVATAR: layered remote pictures.
class XmlAvatarControlProperty : public XmlControlProperty {
public:
    std::string linkTarget;
    std::vector<_st_LAYERINFO> layers;
};

// LINK, LAYER.
class XmlAvatarControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlAvatarControl : public XmlControlT<XmlAvatarControl, XmlAvatarControlLoader, XmlAvatarControlProperty> {};

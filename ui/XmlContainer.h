#pragma once
#include "ui/XmlDescriptor.h"

#include <string>

// Values of every CONTAINER element.
class XmlContainerProperty : public XmlDescriptorProperty {
public:
    int hit = 0;
    std::string titleText;
    std::string titleIcon;
    POINT titlePos{};
    RECT captionRect{};
    XmlFarEdgeMarks resizeMarks;
    RECT resizeRect{};
    DWORD resizeMode = 0;
    std::string resizeImage;
};

// CONTAINER, COORD, FONT, BG, COLORS, TITLE, COMMAND, COORDCAPTION, RESIZE.
class XmlContainerLoader : public XmlDescriptorLoader {
public:
    int Load(const XmlElement& element) override;
    virtual int ParseContainer(const XmlElement& element);
    int ParseTitle(const XmlElement& element);
    int ParseCoordCaption(const XmlElement& element);
    int ParseResize(const XmlElement& element);
};

class XmlContainer : public XmlDescriptor {};

// CTRL_TYPE_DIALOG: a dialog on a template of the application's resources.
class XmlDialogContainerProperty : public XmlContainerProperty {
public:
    int resid = 0;
    int modal = 0;
};

class XmlDialogContainerLoader : public XmlContainerLoader {
public:
    int ParseContainer(const XmlElement& element) override;
};

class XmlDialogContainer
    : public XmlDescriptorT<XmlDialogContainer, XmlContainer, XmlDialogContainerLoader,
                            XmlDialogContainerProperty> {};

// CTRL_TYPE_NORMAL: a skinned window of its own class.
class XmlNormalContainerProperty : public XmlContainerProperty {};
class XmlNormalContainerLoader : public XmlContainerLoader {};

class XmlNormalContainer
    : public XmlDescriptorT<XmlNormalContainer, XmlContainer, XmlNormalContainerLoader,
                            XmlNormalContainerProperty> {};

/*
 * Progress bar settings whose defaults stand until a PROGRESSINFO is read; after that, only step
 * and pos may still keep theirs.
 */
#pragma once
#include "ui/XmlControl.h"

// CTRL_TYPE_PROGRESS.
class XmlProgressControlProperty : public XmlControlProperty {
public:
    int lower = 0;
    int upper = 100;
    int step = 10;
    int pos = 0;
};

// PROGRESSINFO.
class XmlProgressControlLoader : public XmlControlLoader {
protected:
    int LoadOwn(const XmlElement& element) override;
};

class XmlProgressControl
    : public XmlControlT<XmlProgressControl, XmlProgressControlLoader, XmlProgressControlProperty> {};

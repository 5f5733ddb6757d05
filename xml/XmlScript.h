#pragma once
#include "action/KelSingleton.h"

// Owner of the resource layer: brings every resource and UI singleton into
// being at start-up and releases them at shutdown.
class XmlScript : public CKelSingletonEx<XmlScript> {
public:
    XmlScript() = default;
    virtual ~XmlScript();
    XmlScript(const XmlScript&) = delete;
    XmlScript& operator=(const XmlScript&) = delete;

    void Init();
};

#pragma once
#include <windows.h>

class CKelObject;

// Makes custom windows that are implemented as action elements.
class XmlCustomObjectCreator {
public:
    virtual ~XmlCustomObjectCreator() = default;
    // The window object for that element name, or null.
    virtual CKelObject* CreateCustomWnd(const char* name) = 0;
    // Nonzero when it took the object back (and destroyed it itself); 0 when the
    // caller must delete the object.
    virtual BOOL ReleaseCustomWnd(CKelObject* object) = 0;
};

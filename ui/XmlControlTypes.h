#pragma once
#include "action/KelObject.h"
#include "action/KelPtr.h"
#include "ui/XmlControlOps.h"
#include "xml/XmlTypeNames.inc"

#include <cstddef>

class XmlDescriptor;

// The CTRL_TYPE values of window definitions.
enum XmlCtrlType : int {
#define KEL_CTRL_TYPE_ENUM(name, value) name = value,
    KEL_XML_CTRLTYPE(, , KEL_CTRL_TYPE_ENUM)
#undef KEL_CTRL_TYPE_ENUM
};

// What a CTRL_TYPE is made of: the descriptor its definitions are read into
// and the window class made from them (no name: the type has no window class
// yet, and its definitions make no windows), and the operations scripts may
// run on its windows besides the common ones (none when null).
struct XmlControlType {
    XmlCtrlType type;
    CKelPtr<XmlDescriptor> (*makePrototype)();
    CKelRuntimeClass windowClass;
    XmlControlOpList (*scriptOps)() = nullptr;
};

// One row per type; adding a control is adding its row.
struct XmlControlTypeTable {
    const XmlControlType* rows;
    std::size_t count;

    const XmlControlType* begin() const { return rows; }
    const XmlControlType* end() const { return rows + count; }
};
XmlControlTypeTable XmlControlTypes();

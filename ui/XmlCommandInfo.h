#pragma once
#include "xml/XmlObjectPool.h"

#include <string>

// One COMMAND element of a window definition: which message or notification of
// which control calls which script method. Pooled: most definitions have one
// per descriptor.
struct _st_XMLCOMMANDINFO : XmlPooled {
    int msg = 0;          // a WM_* value; 0 when absent
    int notify = 0;       // a notification code; 0 when absent
    std::string name;     // the control the command listens to
    std::string module;
    std::string action;   // the element to call
    std::string method;
};

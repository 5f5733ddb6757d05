#pragma once
#include <string>

class CKelVariant;

// A call hung on a method of an element: after that method succeeds, the
// target method runs with the same argument and result variants.
class ActionCallback {
public:
    ActionCallback() = default;
    ActionCallback(std::string module, std::string element, std::string method,
                   int broadcast, int targetId, int createAlways);
    virtual ~ActionCallback() = default;
    ActionCallback(const ActionCallback&) = default;
    ActionCallback& operator=(const ActionCallback&) = default;

    // Calls the target through the action manager; E_ABORT without a manager.
    long Fire(CKelVariant* args, CKelVariant* result) const;

    bool operator==(const ActionCallback& other) const;

    std::string module;
    std::string element;
    std::string method;
    int broadcast = 0;
    int targetId = 0;
    int createAlways = 0;
};

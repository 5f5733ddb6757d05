#pragma once
#include "action/KelObject.h"

// The module's application object: created by the factory when the host
// obtains it; brings up every system the module needs and takes down, on
// destruction, those this module created.
class ActionApp : public CKelObject {};

class ContainerApp : public ActionApp {
public:
    ContainerApp();
    ~ContainerApp() override;
    ContainerApp(const ContainerApp&) = delete;
    ContainerApp& operator=(const ContainerApp&) = delete;
};

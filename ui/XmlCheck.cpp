/*
 * Sets up the button once created and offers scripts the checkable operations.
 */
#include "ui/XmlCheck.h"

int XmlCheck::OnCreated()
{
    SetupButton();
    return 1;
}

XmlControlOpList XmlCheck::ScriptOps()
{
    return XmlCheckableScriptOps();
}

#include "ui/XmlCheck.h"

int XmlCheck::OnCreated()
{
    SetupButton();
    return 1;
}

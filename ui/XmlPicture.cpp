#include "ui/XmlPicture.h"

int XmlPicture::OnCreated()
{
    SetupPicture();
    SetupBuffer();
    return 1;
}

/*
 * Registers one script action, GetXmlUIFactory, which hands the XmlUIFactory singleton back to the
 * caller through ReturnSystem.
 */
#include "containers/ContainerXmlUIFactory.h"

#include "containers/ContainerSupport.h"
#include "ui/XmlUIFactory.h"

ContainerXmlUIFactory::ContainerXmlUIFactory()
{
    RegisterOwn("GetXmlUIFactory", &ContainerXmlUIFactory::GetXmlUIFactory);
}

long ContainerXmlUIFactory::GetXmlUIFactory(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlUIFactory::Instance(), result);
}

/*
 * Hands scripts the address of this module's XmlLoaderFactory, both in the result variant and as
 * the result code.
 */
#include "containers/ContainerXmlLoaderFactory.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlLoaderFactory.h"

ContainerXmlLoaderFactory::ContainerXmlLoaderFactory()
{
    RegisterOwn("GetXmlLoaderFactory", &ContainerXmlLoaderFactory::GetXmlLoaderFactory);
}

long ContainerXmlLoaderFactory::GetXmlLoaderFactory(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlLoaderFactory::Instance(), result);
}

#include "containers/ContainerXmlIDGenerator.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlIDGenerator.h"

ContainerXmlIDGenerator::ContainerXmlIDGenerator()
{
    RegisterOwn("GetXmlIDGenerator", &ContainerXmlIDGenerator::GetXmlIDGenerator);
}

long ContainerXmlIDGenerator::GetXmlIDGenerator(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlIDGenerator::Instance(), result);
}

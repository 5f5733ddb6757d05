/*
 * Registers one script action, GetXmlType, which hands the XmlType singleton back through
 * ReturnSystem.
 */
#include "containers/ContainerXmlType.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlType.h"

ContainerXmlType::ContainerXmlType()
{
    RegisterOwn("GetXmlType", &ContainerXmlType::GetXmlType);
}

long ContainerXmlType::GetXmlType(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlType::Instance(), result);
}

/*
 * Wraps XmlIDGenerator for scripts. CreateID and FindID read the "name" argument and write the id
 * under "id". FindName reads "id" and writes the matching "name". Every method returns S_OK, so a
 * lookup that finds nothing shows only in the contents of the result.
 */
#include "containers/ContainerXmlIDGenerator.h"

#include "containers/ContainerSupport.h"
#include "xml/XmlIDGenerator.h"

#include <string>

namespace {

std::string NameArgument(CKelVariant* args)
{
    CKelVariant scratch;
    return ArgsOf(args, scratch).Child("name").AsString();
}

// Ids go out in the pointer kind.
void WriteID(CKelVariant* result, UINT id)
{
    // The id is widened to UINT_PTR to suit the pointer setter; nothing is written when no result
    // variant is given.
    if (result) result->Child("id").SetPointer(static_cast<UINT_PTR>(id));
}

} // namespace

ContainerXmlIDGenerator::ContainerXmlIDGenerator()
{
    RegisterOwn("GetXmlIDGenerator", &ContainerXmlIDGenerator::GetXmlIDGenerator);
    RegisterOwn("CreateID", &ContainerXmlIDGenerator::CreateID);
    RegisterOwn("FindID", &ContainerXmlIDGenerator::FindID);
    RegisterOwn("FindName", &ContainerXmlIDGenerator::FindName);
}

long ContainerXmlIDGenerator::GetXmlIDGenerator(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlIDGenerator::Instance(), result);
}

long ContainerXmlIDGenerator::CreateID(CKelVariant* args, CKelVariant* result)
{
    WriteID(result, XmlIDGenerator::Instance()->CreateID(NameArgument(args).c_str()));
    return S_OK;
}

long ContainerXmlIDGenerator::FindID(CKelVariant* args, CKelVariant* result)
{
    WriteID(result, XmlIDGenerator::Instance()->FindID(NameArgument(args).c_str()));
    return S_OK;
}

long ContainerXmlIDGenerator::FindName(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    // Read as an integer and narrowed back to UINT, which matches the value WriteID sent out.
    const UINT id = static_cast<UINT>(ArgsOf(args, scratch).Child("id").AsInt());
    const std::string name = XmlIDGenerator::Instance()->FindName(id);
    if (result) result->Child("name").SetString(name.c_str());
    return S_OK;
}

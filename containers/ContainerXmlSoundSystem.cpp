/*
 * Exposes the sound lookup singleton to scripts as four named actions registered in the
 * constructor. The three lookups read the argument as a sound name, ask XmlSoundSystem::Instance()
 * for an info pointer or a file path, and write it into the result only when a result is given.
 * PlaySound instead feeds the found path straight to SoundSystem playback. Every action returns
 * S_OK, whatever the lookup finds.
 */
#include "containers/ContainerXmlSoundSystem.h"

#include "containers/ContainerSupport.h"
#include "services/SoundSystem.h"
#include "xml/XmlSoundSystem.h"

ContainerXmlSoundSystem::ContainerXmlSoundSystem()
{
    RegisterOwn("PlaySound", &ContainerXmlSoundSystem::PlaySound);
    RegisterOwn("GetXmlSoundSystem", &ContainerXmlSoundSystem::GetXmlSoundSystem);
    RegisterOwn("FindSoundInfo", &ContainerXmlSoundSystem::FindSoundInfo);
    RegisterOwn("FindSoundFile", &ContainerXmlSoundSystem::FindSoundFile);
}

long ContainerXmlSoundSystem::GetXmlSoundSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(XmlSoundSystem::Instance(), result);
}

long ContainerXmlSoundSystem::FindSoundInfo(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const XmlSoundInfo* info = XmlSoundSystem::Instance()->FindSoundInfo(ArgsOf(args, scratch).AsString());
    // A null result means the caller wants no answer; the lookup has still run.
    if (result) result->SetPointer(info);
    return S_OK;
}

long ContainerXmlSoundSystem::FindSoundFile(CKelVariant* args, CKelVariant* result)
{
    CKelVariant scratch;
    const std::string path = XmlSoundSystem::Instance()->FindSoundFile(ArgsOf(args, scratch).AsString());
    if (result) result->SetString(path.c_str());
    return S_OK;
}

long ContainerXmlSoundSystem::PlaySound(CKelVariant* args, CKelVariant*)
{
    CKelVariant scratch;
    const std::string path = XmlSoundSystem::Instance()->FindSoundFile(ArgsOf(args, scratch).AsString());
    SoundSystem::Instance()->Play(path.c_str(), 0);
    return S_OK;
}

/*
 * Resolves the image's file against the resource folder that the script system reports at call
 * time.
 */
#include "xml/XmlImageInfo.h"

#include "xml/XmlScriptSystem.h"

std::string XmlImageInfo::GetFullPath() const
{
    return XmlScriptSystem::Instance()->GetFullPath(specificPath_ != 0, file_);
}

/*
 * Handles the CONFIG and FILE elements of a config section. CONFIG copies each of its attributes
 * into the configuration table, keyed by the element's name. FILE resolves an include path and
 * refuses include cycles, nesting that is too deep and missing files. It queues the FILE siblings
 * that follow for reading ahead, then loads its own file through the script system. Other elements
 * return 0, so the walk can hand them to another loader.
 */
#include "xml/XmlConfigLoader.h"

#include "xml/XmlConfigSystem.h"
#include "xml/XmlReadAhead.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlType.h"

#include <cstddef>
#include <string>

int XmlConfigLoader::OnElement(const XmlElement& element)
{
    if (element.IsName("CONFIG")) return LoadConfig(element);
    if (element.IsName("FILE")) return LoadFile(element);
    // Zero makes XmlLoader::LoadElement look for a nested loader for the element.
    return 0;
}

// Every attribute, "name" included, is stored under "<name>.<attribute>".
int XmlConfigLoader::LoadConfig(const XmlElement& element)
{
    const char* name = element.Attribute("name");
    // A CONFIG without a name stores nothing but still counts as handled.
    if (!name) return 1;
    XmlConfigSystem* config = XmlConfigSystem::Instance();
    std::string key;
    for (const XmlAttribute attribute : element.Attributes()) {
        // Example: <CONFIG name="ui" font="x"/> stores "ui.name" = "ui" and "ui.font" = "x".
        key.assign(name).append(".").append(attribute.name);
        config->SetConfigInfo(key.c_str(), attribute.value);
    }
    return 1;
}

int XmlConfigLoader::LoadFile(const XmlElement& element)
{
    const char* file = element.Attribute("file");
    if (!file) return Refuse(element, "FILE without file");
    const int folder = XmlType::ToBool(element.Attribute("specificpath"));
    const int enciphered = XmlType::ToBool(element.Attribute("encrypt"));
    XmlScriptSystem* scripts = XmlScriptSystem::Instance();
    const std::string path = scripts->GetFullPath(folder == 1, file);
    // These checks come before any prefetch, so a refused include queues nothing.
    if (scripts->IsBeingRead(path)) return Refuse(element, "FILE include cycle: " + path);
    if (scripts->GetReadDepth() >= XmlScriptSystem::kMaxIncludeDepth) {
        return Refuse(element, "FILE includes nested deeper than " +
                                   std::to_string(XmlScriptSystem::kMaxIncludeDepth) + ": " + path);
    }
    // The next FILEs are read on a second thread while this one is walked: two
    // ahead, so that a short file's walk does not leave the thread idle
    // before a long one.
    XmlElement next = element.NextSiblingElement();
    // At most kMaxQueued siblings are queued, and queuing stops at the first sibling that is not a
    // FILE.
    for (std::size_t ahead = 0; ahead < XmlReadAhead::kMaxQueued && next && next.IsName("FILE"); ++ahead) {
        scripts->Prefetch(next.Attribute("file"), XmlType::ToBool(next.Attribute("specificpath")),
                          XmlType::ToBool(next.Attribute("encrypt")));
        next = next.NextSiblingElement();
    }
    const XmlLoadStatus status = scripts->LoadScriptStatus(file, folder, enciphered);
    if (status == XmlLoadStatus::NotFound) return Refuse(element, "FILE include not found: " + path);
    // Any status other than Loaded or NotFound returns 0 without a report here.
    return status == XmlLoadStatus::Loaded ? 1 : 0;
}

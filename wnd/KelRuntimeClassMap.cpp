/*
 * Maps case-sensitive names to run-time class descriptors, so objects can be created from a name.
 */
#include "wnd/KelRuntimeClassMap.h"

BOOL CKelRuntimeClassMap::Register(const CKelRuntimeClass* runtimeClass)
{
    if (!runtimeClass || !runtimeClass->name || !*runtimeClass->name) return FALSE;
    auto [it, added] = classes_.emplace(runtimeClass->name, runtimeClass);
    // Registering the same class again under its name counts as success.
    return added || it->second == runtimeClass;
}

const CKelRuntimeClass* CKelRuntimeClassMap::Find(std::string_view name) const
{
    // The name is copied into a std::string because the map's keys are strings.
    auto it = classes_.find(std::string(name));
    return it == classes_.end() ? nullptr : it->second;
}

CKelObject* CKelRuntimeClassMap::CreateObject(std::string_view name) const
{
    const CKelRuntimeClass* runtimeClass = Find(name);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

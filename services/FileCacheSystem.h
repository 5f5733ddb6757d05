#pragma once
#include "action/KelSingleton.h"

// Downloads remote files into the local file cache.
class FileCacheSystem : public CKelSingletonEx<FileCacheSystem> {
public:
    virtual ~FileCacheSystem() = default;
};

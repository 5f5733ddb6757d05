/*
 * An http path is swapped by Set for the local file the file cache gives back; Play hands the kept
 * path to the sound system.
 */
#include "controls/KelClickSound.h"

#include "services/FileCacheSystem.h"
#include "services/HttpUrl.h"
#include "services/SoundSystem.h"

namespace {

constexpr int kLocalPathSize = 2048;

} // namespace

void CKelClickSound::Set(std::string path)
{
    if (HasHttpScheme(path)) {
        char local[kLocalPathSize] = {};
        if (FileCacheSystem* cache = FileCacheSystem::Peek()) {
            cache->RequestFile(path.c_str(), local, sizeof local, nullptr, 0, 0, 0, FALSE, TRUE);
        }
        // With no file cache, or nothing written to the zeroed buffer, the path becomes empty and
        // Play then does nothing.
        path = local;
    }
    path_ = std::move(path);
}

void CKelClickSound::Play() const
{
    if (path_.empty()) return;
    if (SoundSystem* sound = SoundSystem::Peek()) sound->Play(path_.c_str(), 0);
}

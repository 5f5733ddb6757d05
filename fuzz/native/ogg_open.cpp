// The Ogg open path: the codebook budget check on the whole file, then what
// it lets through opened, set up and decoded by vorbisfile, as the player does.
#include "services/VorbisSetupCheck.h"

#include <vorbis/vorbisfile.h>

#include <pthread.h>

#include <cstdint>
#include <cstdio>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
};

void Decode(std::FILE* file)
{
    OggVorbis_File vorbis;
    if (ov_open_callbacks(file, &vorbis, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0) return;
    // Every link's books are set up by seeking to it, as the player does; a
    // link that fails its set-up fails the open. (libvorbis keeps the half-made
    // books of a failed set-up, and decoding after it divides by zero.)
    ogg_int64_t start = 0;
    for (long link = 0; link < ov_streams(&vorbis); ++link) {
        if (ov_pcm_seek(&vorbis, start) != 0) {
            ov_clear(&vorbis);
            return;
        }
        start += ov_pcm_total(&vorbis, link);
    }
    char pcm[4096];
    int bitstream = 0;
    for (int piece = 0; piece < 64 && ov_read(&vorbis, pcm, sizeof pcm, 0, 2, 1, &bitstream) > 0; ++piece) {
    }
    ov_clear(&vorbis);
}

void* Run(void* param)
{
    const auto* input = static_cast<const Input*>(param);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(input->data), input->size, "rb");
    if (!file) return nullptr;
    if (VorbisSetupFits(file)) {
        std::rewind(file);
        Decode(file);
    }
    std::fclose(file);
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The player sets books up on a thread with a large stack: libvorbis puts
    // a pointer per codebook entry there.
    Input input{data, size};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 96u << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &Run, &input) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return 0;
}

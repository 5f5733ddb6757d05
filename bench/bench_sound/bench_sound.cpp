// Ogg decoding through OggDecoder beside vorbisfile alone on the same file, and
// the CPU time the refill ticks of a streamed sound cost.
// Run with a real-time device (see CMakeLists.txt):
//   KEL_ALSA_CONF=<build>/bench/bench_sound/paced.conf scripts/wine-env.sh run <build>/bench/bench_sound/bench_sound.exe
#include "bench/KelBenchClock.h"
#include "services/ISound.h"
#include "services/OggDecoder.h"
#include "services/SoundSystem.h"
#include "services/StreamSound.h"

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// kLong feeds both decode timings and kStream feeds the playback run, both taken from the
// KEL_BENCH_FILES folder.
const std::string kLong = std::string(KEL_BENCH_FILES) + "/bench60.ogg";
const std::string kStream = std::string(KEL_BENCH_FILES) + "/bench30.ogg";

// Seconds to decode the whole file with vorbisfile alone; bytes decoded in *bytes.
double DecodeWithVorbisfile(unsigned long long* bytes)
{
    const double start = KelBenchSeconds();
    OggVorbis_File file;
    // A negative return tells main the file could not be opened, and main then stops with an
    // error.
    if (ov_fopen(kLong.c_str(), &file) != 0) return -1;
    char buffer[4096];
    int link = 0;
    long got;
    *bytes = 0;
    // Asks for little-endian, 16-bit, signed samples. Only a return of 0 (end of stream) ends the
    // loop, and negative returns add nothing to the byte count.
    while ((got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link)) != 0)
        if (got > 0) *bytes += static_cast<unsigned long long>(got);
    ov_clear(&file);
    return KelBenchSeconds() - start;
}

// The same through OggDecoder, in the player's 512-byte pieces.
double DecodeWithOggDecoder(unsigned long long* bytes)
{
    const double start = KelBenchSeconds();
    OggDecoder decoder;
    SoundFormat format;
    // Both Open and Reset must succeed before Read is called. A failure returns -1, which main
    // treats the same as a vorbisfile failure.
    if (!decoder.Open(kLong.c_str(), format) || !decoder.Reset()) return -1;
    // Sizing the buffer by StreamSound::kStagingBytes makes each Read the same size as the
    // player's refills.
    BYTE buffer[StreamSound::kStagingBytes];
    DWORD got = 0;
    *bytes = 0;
    while (decoder.Read(sizeof(buffer), buffer, &got) && got > 0) *bytes += got;
    return KelBenchSeconds() - start;
}

double CpuSeconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    // A failed query yields 0, so the tick cost then reads as nothing.
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        // FILETIME counts 100-ns units, so 15,000,000 becomes 1.5 s.
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Reads the tick thread's own CPU time at the end of every tick: the last
// reading less the first is what the ticks in between cost.
class TickMeter : public ISoundListener {
public:
    void OnSoundTick(ISound*, DWORD) override
    {
        const double now = CpuSeconds(GetCurrentThread());
        // The first tick only sets the baseline, so its own cost is not counted. ticks_ is atomic
        // because main reads it from another thread.
        if (ticks_++ == 0) first_ = now;
        last_ = now;
    }
    int Ticks() const { return ticks_; }
    // Spans from the end of the first tick to the end of the last, so with one tick or none it is
    // 0.
    double Seconds() const { return last_ - first_; }

private:
    std::atomic<int> ticks_{0};
    double first_ = 0;
    double last_ = 0;
};

}  // namespace

int main()
{
    constexpr int kRuns = 3;
    // Starting at 1e9 lets the first run's time become the minimum.
    double plain = 1e9, ours = 1e9;
    unsigned long long plainBytes = 0, ourBytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Each run overwrites the byte counts, so the last run's counts are the ones compared.
        const double p = DecodeWithVorbisfile(&plainBytes);
        const double o = DecodeWithOggDecoder(&ourBytes);
        if (p < 0 || o < 0) {
            std::printf("cannot decode %s\n", kLong.c_str());
            return 1;
        }
        plain = p < plain ? p : plain;
        ours = o < ours ? o : ours;
    }
    // One second is 44100 frames of 4 bytes (two 16-bit channels), so 10,584,000 bytes is 60 s.
    const double audio = static_cast<double>(plainBytes) / (44100.0 * 4);
    std::printf("decode %.1f s of 44.1 kHz stereo Ogg (best of %d)\n", audio, kRuns);
    std::printf("  vorbisfile alone (4096-byte reads): %7.1f ms  %6.0fx real time\n", plain * 1e3, audio / plain);
    std::printf("  OggDecoder (512-byte pieces):       %7.1f ms  %6.0fx real time\n", ours * 1e3, audio / ours);
    // A ratio above 1 means OggDecoder took longer than vorbisfile alone.
    std::printf("  OggDecoder / vorbisfile:            %7.3f (goal <= 1.1)%s\n", ours / plain,
                ourBytes == plainBytes ? "" : "  BYTE COUNTS DIFFER");

    SoundSystem* system = SoundSystem::Instance();
    // Plays into slot 0, which GetSound(0) then fetches.
    if (FAILED(system->Start()) || !system->Play(kStream.c_str(), 0)) {
        std::printf("cannot play %s\n", kStream.c_str());
        return 1;
    }
    TickMeter ticks;
    StreamSound* sound = system->GetSound(0);
    // Ticks that run before the listener is attached are not measured.
    sound->SetListener(&ticks);
    const double start = KelBenchSeconds();
    while (sound->GetState() != StreamSound::kEnded && sound->GetError() == 0 && KelBenchSeconds() - start < 120) Sleep(50);
    const double wall = KelBenchSeconds() - start;
    const double cpu = ticks.Seconds();
    // Dividing by the streamed seconds turns the CPU time into a share of one core during
    // real-time playback.
    const double streamed = static_cast<double>(sound->GetTotalFrames()) / 44100.0;
    std::printf("stream %.1f s through SoundSystem::Play: %s after %.1f s\n", streamed,
                sound->GetError() ? "FAILED" : "ended", wall);
    std::printf("  %d refill ticks: %.1f ms CPU = %.3f%% of one core at real-time playback (goal < 1%%)\n",
                ticks.Ticks(), cpu * 1e3, cpu / streamed * 100);
    SoundSystem::Release();
    return 0;
}

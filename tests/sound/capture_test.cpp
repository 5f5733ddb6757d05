// What the player sends to the sound device, captured through ALSA's file
// plugin (see CMakeLists.txt), must be the source's frames, once and in order.
#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "capture_check.h"
#include "services/SoundSystem.h"
#include "services/StreamSound.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// ---- the comparison itself, on made-up data ----

Pcm Sweep(size_t frames)
{
    // Two channels, each a tone whose frequency moves with time, so a stretch of frames that is
    // shifted, repeated or swapped lands on different values than the source has at that place.
    Pcm pcm;
    pcm.rate = 48000;
    pcm.channels = 2;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / pcm.rate;
        pcm.samples.push_back(static_cast<int16_t>(20000 * std::sin(2 * 3.14159265 * (200 + 2000 * t) * t)));
        pcm.samples.push_back(static_cast<int16_t>(15000 * std::sin(2 * 3.14159265 * (900 - 500 * t) * t)));
    }
    return pcm;
}

// Pads with silent frames before and after; the factor 2 assumes the stereo layout that Sweep
// produces.
Pcm Framed(const Pcm& source, size_t leading, size_t trailing)
{
    Pcm captured = source;
    captured.samples.insert(captured.samples.begin(), leading * 2, 0);
    captured.samples.insert(captured.samples.end(), trailing * 2, 0);
    return captured;
}

TEST(CaptureCheck, AcceptsTheSourceBetweenSilenceWithSmallErrors)
{
    const Pcm source = Sweep(20000);
    // Source and capture start silent alike, so the check aligns capture frame 1234 + f with
    // source frame f.
    Pcm captured = Framed(source, 1234, 5000);
    // Every third sample moves by 1 up or down, well within the tolerance of 4.
    for (size_t i = 0; i < captured.samples.size(); i += 3) captured.samples[i] += (i % 2) ? 1 : -1;
    EXPECT_EQ(CheckPlayedOnce(source, captured), "");
}

TEST(CaptureCheck, RefusesGapsRepeatsReorderingAndCutTails)
{
    const Pcm source = Sweep(20000);
    // Each edit works on interleaved samples, so sample offsets are twice the frame offsets: the
    // gap drops frames 8000 to 8099, and the repeat plays frames 6000 to 9999 again at frame
    // 10000.
    const auto edited = [&](const std::function<void(std::vector<int16_t>&)>& edit) {
        Pcm captured = source;
        edit(captured.samples);
        return Framed(captured, 1000, 3000);
    };
    const struct {
        const char* what;
        Pcm captured;
    } cases[] = {
        {"gap", edited([](auto& s) { s.erase(s.begin() + 16000, s.begin() + 16200); })},
        {"repeat", edited([](auto& s) { s.insert(s.begin() + 20000, s.begin() + 12000, s.begin() + 20000); })},
        {"reorder", edited([](auto& s) { std::swap_ranges(s.begin() + 8000, s.begin() + 9000, s.begin() + 30000); })},
        {"cut tail", edited([](auto& s) { s.resize(s.size() - 800); })},
        {"old frames after the end", Framed(source, 1000, 0)},
    };
    for (const auto& c : cases) {
        Pcm captured = c.captured;
        // This case is built without trailing silence, then gets source frames 200 to 2199
        // appended right after its end, which the trailing-silence check must catch.
        if (std::string(c.what) == "old frames after the end")
            captured.samples.insert(captured.samples.end(), source.samples.begin() + 400, source.samples.begin() + 4400);
        EXPECT_NE(CheckPlayedOnce(source, captured), "") << c.what;
    }
}

// ---- captures ----

const char* CaptureFile()
{
    // Unset means no capturing device is configured, and the Capture fixture skips every test.
    return std::getenv("KEL_CAPTURE_FILE");
}


// The device runs on this long after the end: its last frames reach the
// capture, and so would anything played after the end.
constexpr auto kTail = 300ms;

ULONGLONG CaptureSize()
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing file counts as size 0; the two 32-bit halves are joined into the full 64-bit size.
    if (!GetFileAttributesExA(CaptureFile(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The writer goes on after the device is closed, paced to real time: the
// capture is whole once the file has stopped growing for half a second.
Pcm ReadCapture()
{
    using Clock = std::chrono::steady_clock;
    // Starts at a size no file has, so the first reading counts as growth and starts the
    // half-second wait.
    ULONGLONG last = ~0ull;
    Clock::time_point grew = Clock::now();
    EXPECT_TRUE(PumpUntil(10s, [&] {
        const ULONGLONG size = CaptureSize();
        if (size != last) {
            last = size;
            grew = Clock::now();
        }
        // A file that never appears stays at size 0 and settles too; ReadWav then fails on it.
        return Clock::now() - grew >= 500ms;
    })) << "the capture keeps growing";
    Pcm captured;
    EXPECT_TRUE(ReadWav(CaptureFile(), captured)) << CaptureFile();
    return captured;
}

bool Ended(SoundSystem* system)
{
    StreamSound* sound = system->GetSound(0);
    // A missing sound or one with an error also counts as finished, so a failed play ends the wait
    // instead of letting it run out.
    return !sound || sound->GetState() == StreamSound::kEnded || sound->GetError() != 0;
}

// Plays one file through the process's sound system and returns the capture.
Pcm PlayAndCapture(const std::string& path, bool expectStreaming)
{
    SoundSystem* system = SoundSystem::Instance();
    EXPECT_EQ(system->Start(), S_OK);
    EXPECT_EQ(system->Play(path.c_str(), 0), 1) << path;
    StreamSound* sound = system->GetSound(0);
    EXPECT_NE(sound, nullptr);
    if (sound) {
        // expectStreaming picks the path under test: false for a file that fits one buffer, true
        // for one that is refilled while it plays.
        EXPECT_EQ(sound->IsStreaming(), expectStreaming);
        EXPECT_TRUE(PumpUntil(10s, [&] { return Ended(system); }));
        EXPECT_EQ(sound->GetError(), 0u);
    }
    PumpFor(kTail);
    // The process's sound system is released only after the tail, so the device is closed before
    // the capture is read.
    SoundSystem::Release();
    return ReadCapture();
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CaptureFile()) GTEST_SKIP() << "runs with a capturing sound device (KEL_CAPTURE_FILE)";
    }
};

TEST_F(Capture, Wav)
{
    Pcm source;
    ASSERT_TRUE(ReadWav(Fixture("tone.wav"), source));
    // Kept under the buffer size, so this case covers the single-buffer path.
    ASSERT_LT(source.Frames(), StreamSound::kMaxBufferFrames) << "one buffer";
    EXPECT_EQ(CheckPlayedOnce(source, PlayAndCapture(Fixture("tone.wav"), false)), "");
}

TEST_F(Capture, Ogg)
{
    Pcm source;
    // The reference is decoded the same way the player decodes, so the comparison can go sample
    // for sample.
    ASSERT_TRUE(DecodeOgg(Fixture("long.ogg"), source));
    ASSERT_GT(source.Frames(), 3 * StreamSound::kMaxBufferFrames) << "streamed through many refills";
    EXPECT_EQ(CheckPlayedOnce(source, PlayAndCapture(Fixture("long.ogg"), true)), "");
}

TEST_F(Capture, Psn)
{
    Pcm source;
    ASSERT_TRUE(DecodeOgg(Fixture("long.ogg"), source));
    // The .psn fixture is checked against long.ogg's PCM, so the stream it holds must decode to
    // that file's frames.
    EXPECT_EQ(CheckPlayedOnce(source, PlayAndCapture(KEL_PSN_FILE, true)), "");
}

// The script's PlaySound, through the module DLL as a host loads it: the module
// brings its device up by itself.
TEST_F(Capture, Script)
{
    Pcm source;
    ASSERT_TRUE(ReadWav(Fixture("tone.wav"), source));
    {
        ActionHost host;
        std::string error;
        ASSERT_TRUE(host.LoadModule(KEL_MODULE_DLL, "", &error)) << error;
        CKelVariant name;
        name.SetString(Fixture("tone.wav").c_str());
        // The request goes by container and action names through the loaded module's action
        // manager.
        EXPECT_EQ(host.Manager().CallAction("", "ContainerXmlSoundSystem", "PlaySound", &name, nullptr, 0, 0, 0), S_OK);
        CKelVariant result;
        // Fetches the module's own sound system, so the test can count its sounds and wait on the
        // same instance the script used.
        host.Manager().CallAction("", "ContainerSoundSystem", "GetSoundSystem", nullptr, &result, 0, 0, 0);
        auto* system = static_cast<SoundSystem*>(result.GetPointer());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetCount(), 1u) << "the play request made a sound";
        EXPECT_TRUE(PumpUntil(10s, [&] { return Ended(system); }));
        PumpFor(kTail);
    }
    // Read after the block, once the host is gone, just as PlayAndCapture reads only after
    // releasing its sound system.
    EXPECT_EQ(CheckPlayedOnce(source, ReadCapture()), "");
}

}  // namespace

// The player on a real DirectSound device (ALSA's null device under Wine):
// buffer sizing, streaming threshold, list pruning, volume, the device's window,
// and files that are broken in every way we could think of.
#include "services/KelDiagnostics.h"
#include "services/SoundSystem.h"
#include "services/StreamSound.h"
#include "sound_files.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

using namespace std::chrono_literals;

namespace {


std::string Scratch(const char* name)
{
    // A relative name, so scratch files land in the working directory and a reused name overwrites
    // the previous case's file.
    return std::string(name);  // the test's working directory is its build folder
}

// A 16-bit stereo 48 kHz WAV of `frames` frames whose data chunk claims
// `claimedFrames`.
std::vector<char> MakeWav(uint32_t frames, uint32_t claimedFrames)
{
    // A 44-byte header plus 4 bytes per frame: 2000 frames make 8044 bytes.
    std::vector<char> wav(44 + frames * 4, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(wav.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(wav.data() + at, &v, 2); };
    std::memcpy(wav.data(), "RIFF", 4);
    // The RIFF and data sizes follow the claimed count, not the frames written, so a larger claim
    // describes more data than the file has.
    put32(4, 36 + claimedFrames * 4);
    std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    // Format tag 1, two channels, 48000 Hz, 192000 bytes a second, and 4-byte frames of 16-bit
    // samples.
    put16(20, 1);
    put16(22, 2);
    put32(24, 48000);
    put32(28, 48000 * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(wav.data() + 36, "data", 4);
    put32(40, claimedFrames * 4);
    for (uint32_t i = 0; i < frames * 2; ++i) {
        // The arithmetic is unsigned and the cast wraps it, giving values from -10000 to 9999; i =
        // 0 gives -10000.
        const int16_t v = static_cast<int16_t>((i * 37) % 20000 - 10000);
        std::memcpy(wav.data() + 44 + i * 2, &v, 2);
    }
    return wav;
}

// A WAV of 2000 frames whose format chunk declares the given format.
std::vector<char> WavWithFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::vector<char> bytes = MakeWav(2000, 2000);
    // Block align and byte rate are recomputed from the given fields, so only the chosen values
    // are unusual: 6 channels of 16 bits give 12 and 576000. The samples stay MakeWav's 8000
    // bytes.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t perSecond = rate * align;
    std::memcpy(bytes.data() + 20, &tag, 2);
    std::memcpy(bytes.data() + 22, &channels, 2);
    std::memcpy(bytes.data() + 24, &rate, 4);
    std::memcpy(bytes.data() + 28, &perSecond, 4);
    std::memcpy(bytes.data() + 32, &align, 2);
    std::memcpy(bytes.data() + 34, &bits, 2);
    return bytes;
}

class Sound : public ::testing::Test {
protected:
    // One started device serves the whole suite, and the tests reach it through System().
    static void SetUpTestSuite() { ASSERT_EQ(SoundSystem::Instance()->Start(), S_OK); }
    static void TearDownTestSuite() { SoundSystem::Release(); }
    // Stops every sound after each test, so later tests start with nothing playing.
    void TearDown() override { System()->StopAll(); }

    static SoundSystem* System() { return SoundSystem::Instance(); }
    // Gives the newest sound; it is only used right after a Play that answered 1, so the list is
    // not empty there.
    static StreamSound* Last() { return System()->GetSound(System()->GetCount() - 1); }
    static bool EndedOrFailed(StreamSound* sound)
    {
        return sound->GetState() == StreamSound::kEnded || sound->GetError() != 0;
    }
};

TEST_F(Sound, ShortFilesFitOneBufferAndAreRewoundWhenTheyEnd)
{
    for (const char* name : {"tone.wav", "short.ogg"}) {
        ASSERT_EQ(System()->Play(Fixture(name).c_str(), 0), 1) << name;
        StreamSound* sound = Last();
        EXPECT_FALSE(sound->IsStreaming()) << name;
        EXPECT_EQ(sound->GetBufferFrames(), sound->GetTotalFrames()) << name;
        // Right after Play the whole file is already in the buffer, so the sound starts out
        // draining rather than refilling.
        EXPECT_EQ(sound->GetState(), StreamSound::kDraining) << name;
        ASSERT_TRUE(PumpUntil(10s, [&] { return sound->GetState() == StreamSound::kEnded; })) << name;
        EXPECT_FALSE(sound->IsPlaying()) << name;
        EXPECT_EQ(sound->GetError(), 0u) << name;
        ASSERT_TRUE(PumpUntil(10s, [&] { return !sound->IsRunning(); })) << name << ": the end timer stops";
        // Rewound: it plays again from the start.
        EXPECT_TRUE(sound->Play(false)) << name;
        ASSERT_TRUE(PumpUntil(10s, [&] { return sound->GetState() == StreamSound::kEnded; })) << name;
    }
}

TEST_F(Sound, AFileOfExactlyOneBufferStreams)
{
    ASSERT_EQ(System()->Play(Fixture("exact.wav").c_str(), 0), 1);
    StreamSound* sound = Last();
    // The boundary case: the file has exactly as many frames as the buffer holds, and it takes the
    // streaming path with its refill timer.
    EXPECT_EQ(sound->GetTotalFrames(), 44100u);
    EXPECT_EQ(sound->GetBufferFrames(), 44100u);
    EXPECT_TRUE(sound->IsStreaming());
    EXPECT_TRUE(sound->IsRunning()) << "the refill timer runs";
    ASSERT_TRUE(PumpUntil(10s, [&] { return EndedOrFailed(sound); }));
    EXPECT_EQ(sound->GetError(), 0u);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(Sound, ALongFileStreamsToItsEndWithOneBuffer)
{
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    StreamSound* sound = Last();
    // One buffer of 44100 frames holds only part of the file, so reaching the end without an error
    // means the refills carried it through.
    EXPECT_EQ(sound->GetBufferFrames(), 44100u);
    EXPECT_GT(sound->GetTotalFrames(), 44100u);
    ASSERT_TRUE(PumpUntil(10s, [&] { return EndedOrFailed(sound); }));
    EXPECT_EQ(sound->GetError(), 0u);
    ASSERT_TRUE(PumpUntil(10s, [&] { return !sound->IsRunning(); }));
}

TEST_F(Sound, PlayRefusesOtherFilesAndOnlyPrunesTheList)
{
    // 4096 bytes of 'x' that no decoder recognises.
    WriteBytes(Scratch("notsound.bin"), std::vector<char>(4096, 'x'));
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    StreamSound* playing = Last();
    ASSERT_EQ(System()->Play(Fixture("tone.wav").c_str(), 0), 1);
    StreamSound* ended = Last();
    // Sets up one stopped sound, the short tone, beside one still playing, with both in the list.
    ASSERT_TRUE(PumpUntil(10s, [&] { return !ended->IsPlaying(); }));
    ASSERT_TRUE(playing->IsPlaying());
    ASSERT_EQ(System()->GetCount(), 2u);

    // The failed play still prunes the list: the ended tone goes and the playing file stays.
    EXPECT_EQ(System()->Play(Scratch("notsound.bin").c_str(), 0), 0);
    ASSERT_EQ(System()->GetCount(), 1u) << "only the stopped sound is pruned";
    EXPECT_EQ(System()->GetSound(0), playing);
    // A missing file, an empty name and a null name all answer 0 and leave the list as it is.
    EXPECT_EQ(System()->Play(Scratch("no-such-file.wav").c_str(), 0), 0);
    EXPECT_EQ(System()->Play("", 0), 0);
    EXPECT_EQ(System()->Play(nullptr, 0), 0);
    EXPECT_EQ(System()->GetCount(), 1u);
}

TEST_F(Sound, VolumeIsClampedAndMuteAppliesTheFloor)
{
    const struct {
        // Each row gives the value set and the value stored: anything above 0 clamps to 0, and
        // anything below -8000 clamps to -8000.
        long set, stored;
    } cases[] = {{100, 0}, {0, 0}, {-500, -500}, {-8000, -8000}, {-9000, -8000}};
    StreamSound sound(System()->GetDevice(), 0, false);
    EXPECT_FALSE(sound.SetVolume(-100)) << "no buffer yet";
    ASSERT_TRUE(sound.Load(Fixture("tone.wav").c_str()));
    for (const auto& c : cases) {
        EXPECT_TRUE(sound.SetVolume(c.set)) << c.set;
        EXPECT_EQ(sound.GetVolume(), c.stored) << c.set;
        EXPECT_EQ(sound.GetAppliedVolume(), c.stored) << c.set;
    }
    // Mute keeps the stored volume but applies -8000; unmuting applies the stored -300 again.
    sound.SetVolume(-300);
    sound.SetMute(true);
    EXPECT_TRUE(sound.IsMuted());
    EXPECT_EQ(sound.GetVolume(), -300);
    EXPECT_EQ(sound.GetAppliedVolume(), -8000);
    sound.SetMute(false);
    EXPECT_EQ(sound.GetAppliedVolume(), -300);
}

TEST_F(Sound, SystemVolumeAndMuteReachOnlyNewSounds)
{
    // Each sound takes the system volume and mute when it is created; the first sound keeps -1200
    // after mute is set.
    System()->SetVolume(-1200);
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    StreamSound* first = Last();
    EXPECT_EQ(first->GetAppliedVolume(), -1200);
    System()->SetMute(1);
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    EXPECT_EQ(Last()->GetAppliedVolume(), -8000);
    EXPECT_EQ(first->GetAppliedVolume(), -1200);
    // Restored because the started system is shared with the suite's later tests.
    System()->SetMute(0);
    System()->SetVolume(0);
}

TEST_F(Sound, FrequencyCanBeReadAndAdjusted)
{
    StreamSound sound(System()->GetDevice(), 0, false);
    EXPECT_EQ(sound.GetFrequency(), 0u) << "no buffer";
    EXPECT_EQ(sound.AdjustFrequency(100), 0);
    ASSERT_TRUE(sound.Load(Fixture("long.ogg").c_str()));
    EXPECT_EQ(sound.GetFrequency(), 48000u);
    // long.ogg runs at 48000 Hz, so an adjustment of -8000 gives 40000 and answers 1; with no
    // buffer the adjustment answers 0.
    EXPECT_EQ(sound.AdjustFrequency(-8000), 1);
    EXPECT_EQ(sound.GetFrequency(), 40000u);
    EXPECT_TRUE(sound.IsRunning()) << "the refill timer restarted";
    EXPECT_EQ(sound.Extension(1, 2), 0);
}

TEST(SoundDevice, InitNeedsAWindowAndHappensOnce)
{
    // A SoundSystem of its own, apart from the suite's shared one.
    SoundSystem system;
    EXPECT_EQ(system.Init(nullptr), E_FAIL);
    EXPECT_EQ(system.GetDevice(), nullptr);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(system.Init(window), S_OK);
    EXPECT_NE(system.GetDevice(), nullptr);
    // A second Init on a system that already has a device fails, while Start keeps the device and
    // answers S_OK.
    EXPECT_EQ(system.Init(window), E_FAIL);
    EXPECT_EQ(system.Start(), S_OK) << "an existing device is kept";
    DestroyWindow(window);
}

TEST(SoundDevice, WithoutDeviceEveryPlayFails)
{
    // Never started, so there is no device and no sound can be created.
    SoundSystem system;
    EXPECT_EQ(system.Play(Fixture("tone.wav").c_str(), 0), 0);
    EXPECT_EQ(system.GetCount(), 0u);
}

TEST(SoundDevice, FollowsTheMainWindowOnceItExists)
{
    SoundSystem system;
    // Start brings the device up on a hidden window of its own.
    ASSERT_EQ(system.Start(), S_OK);
    HWND hidden = system.GetDeviceWindow();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));

    HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    // A visible top-level window created afterwards becomes the device's window at the next Play;
    // once it is destroyed, the next Play goes back to the hidden one.
    EXPECT_EQ(system.Play(Fixture("tone.wav").c_str(), 0), 1);
    EXPECT_EQ(system.GetDeviceWindow(), main);

    DestroyWindow(main);
    EXPECT_EQ(system.Play(Fixture("tone.wav").c_str(), 0), 1);
    EXPECT_EQ(system.GetDeviceWindow(), hidden) << "back to the module's own window";
}

// ---- broken files: each fails cleanly with its code and disturbs nothing ----

TEST_F(Sound, BrokenFilesFailWithTheirCode)
{
    // A valid 2000-frame WAV and a real Ogg file are the bases of the cut and edited cases.
    const std::vector<char> wav = MakeWav(2000, 2000);
    const std::vector<char> ogg = ReadBytes(Fixture("short.ogg"));
    ASSERT_GT(ogg.size(), 4000u);
    // Gives the first `size` bytes of a file, for files cut at chosen points.
    auto cut = [](const std::vector<char>& bytes, size_t size) {
        return std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(size));
    };
    std::vector<char> shortFormat = wav;
    // Byte 16 holds the format chunk's size: 14 instead of 16.
    shortFormat[16] = 14;
    std::vector<char> noBlockAlign = wav;
    // Block align, at bytes 32 and 33, becomes zero.
    noBlockAlign[32] = 0;
    noBlockAlign[33] = 0;
    std::vector<char> psnPastEnd = MakePsn(ogg, 0);
    // XORing with the constant MakePsn uses stores a gap of 0x00100000 bytes (1 MiB), which runs
    // past the end of the file.
    const uint32_t beyond = 0x00100000u ^ 0x43233610u;
    std::memcpy(psnPastEnd.data() + 20, &beyond, 4);
    std::vector<char> notVorbis = ogg;
    // Keeps the first 28 bytes of the first page and zeroes everything after them, so no Vorbis
    // header survives.
    std::fill(notVorbis.begin() + 28, notVorbis.end(), '\0');
    // A chunk whose size wraps to 40 bytes back: the system's chunk search
    // (found by the fuzzer) went round it for ever.
    std::vector<char> wrappingChunk = wav;
    const char junk[] = {'J', 'U', 'N', 'K', '\xD8', '\xFF', '\xFF', '\xFF'};
    // Inserted at byte 36, before the data chunk, so the chunk search meets it first.
    wrappingChunk.insert(wrappingChunk.begin() + 36, std::begin(junk), std::end(junk));
    // 255 books of 2^23 - 1 entries: libvorbis would allocate past 1.8 GB.
    const std::vector<char> hugeBooks = MakeOggHeaders(255, (1u << 23) - 1, 7);
    std::vector<char> hugeSecondLink = ogg;
    // The huge headers come after the whole of short.ogg as a second logical stream, with serial
    // 7.
    hugeSecondLink.insert(hugeSecondLink.end(), hugeBooks.begin(), hugeBooks.end());

    const struct {
        const char* name;
        std::vector<char> bytes;
        DWORD error;
    } cases[] = {
        {"empty.wav", {}, StreamSound::kNoDecoder},
        {"riff-only.wav", cut(wav, 4), StreamSound::kNoDecoder},
        {"riff-header.wav", cut(wav, 12), StreamSound::kOpenFailed},
        {"cut-in-format.wav", cut(wav, 30), StreamSound::kOpenFailed},
        {"no-data-chunk.wav", cut(wav, 36), StreamSound::kResetFailed},
        {"short-format.wav", shortFormat, StreamSound::kOpenFailed},
        {"no-block-align.wav", noBlockAlign, StreamSound::kOpenFailed},
        {"data-longer-than-file.wav", MakeWav(2000, 30000), StreamSound::kDecoderShort},
        {"long-claim.wav", MakeWav(1000, 2000000), StreamSound::kDecoderShort},
        {"empty.ogg", {}, StreamSound::kNoDecoder},
        {"capture-only.ogg", cut(ogg, 4), StreamSound::kOpenFailed},
        {"cut-in-headers.ogg", cut(ogg, 200), StreamSound::kOpenFailed},
        {"not-vorbis.ogg", notVorbis, StreamSound::kOpenFailed},
        {"past-end.psn", psnPastEnd, StreamSound::kOpenFailed},
        {"header-only.psn", cut(MakePsn(ogg, 0), 20), StreamSound::kOpenFailed},
        {"empty.psn", {}, StreamSound::kNoDecoder},
        // Formats no secondary buffer plays (a 10 MHz rate took the host down).
        {"rate-10mhz.wav", WavWithFormat(1, 2, 10000000, 16), StreamSound::kOpenFailed},
        {"rate-50hz.wav", WavWithFormat(1, 2, 50, 16), StreamSound::kOpenFailed},
        {"six-channels.wav", WavWithFormat(1, 6, 48000, 16), StreamSound::kOpenFailed},
        {"24-bit.wav", WavWithFormat(1, 2, 48000, 24), StreamSound::kOpenFailed},
        {"adpcm.wav", WavWithFormat(2, 2, 48000, 4), StreamSound::kOpenFailed},
        {"wrapping-chunk.wav", wrappingChunk, StreamSound::kResetFailed},
        {"rate-10mhz.ogg", WithOggRate(ogg, 10000000), StreamSound::kOpenFailed},
        {"huge-books.ogg", hugeBooks, StreamSound::kOpenFailed},
        {"huge-books-second-link.ogg", hugeSecondLink, StreamSound::kOpenFailed},
        {"huge-books.psn", MakePsn(hugeBooks, 0), StreamSound::kOpenFailed},
        // A book whose set-up fails: libvorbis keeps the half-made books, and
        // decoding after the failure divides by zero (found by the fuzzer).
        {"failed-book-setup.ogg", ReadBytes(KEL_OGG_CORPUS "/regress-failed-book-setup.ogg"), StreamSound::kOpenFailed},
    };
    // The rewritten headers are sound: at a playable rate the same files load.
    for (const auto& [name, bytes] : {std::pair{"rate-22khz.wav", WavWithFormat(1, 1, 22050, 8)},
                                      std::pair{"rate-22khz.ogg", WithOggRate(ogg, 22050)}}) {
        WriteBytes(Scratch(name), bytes);
        StreamSound sound(System()->GetDevice(), 0, false);
        EXPECT_TRUE(sound.Load(Scratch(name).c_str())) << name;
    }
    // Started before the cases, so each failure happens while another sound plays.
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    StreamSound* bystander = Last();
    // Each case is first loaded into a local sound for its error code, then played through the
    // system, which must answer 0 and add nothing.
    for (const auto& c : cases) {
        WriteBytes(Scratch(c.name), c.bytes);
        StreamSound sound(System()->GetDevice(), 0, false);
        EXPECT_FALSE(sound.Load(Scratch(c.name).c_str())) << c.name;
        EXPECT_EQ(sound.GetError(), c.error) << c.name;
        EXPECT_FALSE(sound.Play(false)) << c.name;
        EXPECT_EQ(System()->Play(Scratch(c.name).c_str(), 0), 0) << c.name;
    }
    // Only the bystander remains: no failed play entered the list.
    EXPECT_EQ(System()->GetCount(), 1u);
    EXPECT_EQ(bystander->GetError(), 0u);
    EXPECT_TRUE(bystander->IsPlaying()) << "the other sound plays on";
}

// What the diagnostics channel was told.
struct Report {
    std::string file;
    int line;
    std::string reason;
};

void __stdcall Record(void* reports, const char* file, int line, const char* reason)
{
    // Passed to KelDiagnostics::Enable with the report vector as its context pointer.
    static_cast<std::vector<Report>*>(reports)->push_back({file, line, reason});
}

// A file that cannot be played answers 0 as before, and the author hears which
// file and why; a file that plays, or a failure of the device, says nothing.
TEST_F(Sound, AFileThatCannotBePlayedIsReportedWithItsReason)
{
    const std::vector<char> wav = MakeWav(2000, 2000);
    const struct {
        const char* name;
        std::vector<char> bytes;
        const char* reason;  // empty: nothing is reported
    } cases[] = {
        {"report-adpcm.wav", WavWithFormat(2, 2, 48000, 4), "sound not played: format tag 2 (MS-ADPCM) is not PCM"},
        {"report-float.wav", WavWithFormat(3, 2, 48000, 32), "sound not played: format tag 3 (IEEE float)"},
        {"report-six-channels.wav", WavWithFormat(1, 6, 48000, 16), "sound not played: 6 channels"},
        {"report-24-bit.wav", WavWithFormat(1, 2, 48000, 24), "sound not played: 24 bits per sample"},
        {"report-rate-50hz.wav", WavWithFormat(1, 2, 50, 16), "sound not played: rate 50 Hz"},
        {"report-empty.wav", {}, "sound not played: the file is missing, or neither"},
        {"report-no-data.wav", std::vector<char>(wav.begin(), wav.begin() + 36), "sound not played: it has no sound data"},
        {"report-short.wav", MakeWav(2000, 30000), "sound not played: it holds less sound than its header says"},
        {"report-plays.wav", wav, ""},
    };
    std::vector<Report> reports;
    // Reports go to this test's vector until Enable(false) at the end.
    KelDiagnostics::Enable(true, &Record, &reports);
    for (const auto& c : cases) {
        WriteBytes(Scratch(c.name), c.bytes);
        // Cleared for each case, so exactly one report must come from each refused file.
        reports.clear();
        // An empty reason means the file must play, answering 1, and report nothing.
        EXPECT_EQ(System()->Play(Scratch(c.name).c_str(), 0), *c.reason ? 0 : 1) << c.name;
        if (!*c.reason) {
            EXPECT_TRUE(reports.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].file, Scratch(c.name));
        // The reason is checked as a prefix: rfind at position 0 returns 0 only when the report
        // starts with it.
        EXPECT_EQ(reports[0].reason.rfind(c.reason, 0), 0u) << reports[0].reason;
    }
    // Turned off before `reports` goes out of scope.
    KelDiagnostics::Enable(false, nullptr, nullptr);
}

TEST_F(Sound, AnOggFileCutInItsAudioPlaysWhatItHoldsAndEnds)
{
    const std::vector<char> ogg = ReadBytes(Fixture("long.ogg"));
    // Only the first half of the bytes, so the audio stops partway through.
    WriteBytes(Scratch("cut-in-audio.ogg"), std::vector<char>(ogg.begin(), ogg.begin() + ogg.size() / 2));
    Pcm whole;
    ASSERT_TRUE(DecodeOgg(Fixture("long.ogg"), whole));
    ASSERT_EQ(System()->Play(Scratch("cut-in-audio.ogg").c_str(), 0), 1);
    StreamSound* sound = Last();
    // Its counted length is shorter than the whole file's decode, yet it still reaches an end.
    EXPECT_LT(sound->GetTotalFrames(), whole.Frames());
    ASSERT_TRUE(PumpUntil(10s, [&] { return EndedOrFailed(sound); }));
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(Sound, AFileBreakingWhileStreamingStopsThatSoundOnly)
{
    // Two seconds present, ten claimed: the refill runs dry in the middle.
    WriteBytes(Scratch("breaks.wav"), MakeWav(96000, 480000));
    // Started first, so it plays while the other file breaks.
    ASSERT_EQ(System()->Play(Fixture("long.ogg").c_str(), 0), 1);
    StreamSound* bystander = Last();
    ASSERT_EQ(System()->Play(Scratch("breaks.wav").c_str(), 0), 1);
    StreamSound* broken = Last();
    ASSERT_TRUE(PumpUntil(10s, [&] { return broken->GetError() != 0; }));
    EXPECT_EQ(broken->GetError(), StreamSound::kDecoderShort);
    ASSERT_TRUE(PumpUntil(10s, [&] { return !broken->IsPlaying() && !broken->IsRunning(); }))
        << "the broken sound stops instead of repeating its buffer";
    // The bystander keeps no error and plays on to kEnded.
    EXPECT_EQ(bystander->GetError(), 0u);
    ASSERT_TRUE(PumpUntil(10s, [&] { return EndedOrFailed(bystander); }));
    EXPECT_EQ(bystander->GetError(), 0u);
    EXPECT_EQ(bystander->GetState(), StreamSound::kEnded);
}

TEST_F(Sound, APsnContainerPlaysItsOggStream)
{
    const std::vector<char> ogg = ReadBytes(Fixture("short.ogg"));
    // A 777-byte gap, under an upper-case .PSN name.
    WriteBytes(Scratch("gap.PSN"), MakePsn(ogg, 777));
    StreamSound fromPsn(System()->GetDevice(), 0, false);
    StreamSound fromOgg(System()->GetDevice(), 0, false);
    ASSERT_TRUE(fromPsn.Load(Scratch("gap.PSN").c_str()));
    ASSERT_TRUE(fromOgg.Load(Fixture("short.ogg").c_str()));
    // The same frame count and rate as the bare Ogg file show that the container only wraps the
    // stream.
    EXPECT_EQ(fromPsn.GetTotalFrames(), fromOgg.GetTotalFrames());
    EXPECT_EQ(fromPsn.GetFrequency(), fromOgg.GetFrequency());
}

}  // namespace

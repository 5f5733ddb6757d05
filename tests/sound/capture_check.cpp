/*
 * Compares a captured recording with the source PCM it should hold. Both are aligned on their
 * first frame louder than the silence threshold. From there, every source frame must match the
 * capture within a small per-sample tolerance, and every captured frame after the source's span
 * must be silent. All helpers work on interleaved frames. FindInSource only adds detail to a
 * failure message by looking for 32 matching frames elsewhere in the source.
 */
#include "capture_check.h"

#include <cstdlib>
#include <sstream>

namespace {

// A sample up to 64 in magnitude counts as silence, both for finding the first sound and for
// checking what follows the source.
constexpr int kSilence = 64;
// The largest per-sample difference allowed between source and capture; the ±1 noise added in the
// made-up test stays well inside it.
constexpr int kTolerance = 4;

bool Silent(const Pcm& pcm, size_t frame)
{
    for (unsigned c = 0; c < pcm.channels; ++c)
        if (std::abs(pcm.samples[frame * pcm.channels + c]) > kSilence) return false;
    return true;
}

// Gives the index of the first frame with any channel louder than kSilence, or Frames() when every
// frame is silent, which the caller reads as no sound at all.
size_t FirstSound(const Pcm& pcm)
{
    size_t frame = 0;
    while (frame < pcm.Frames() && Silent(pcm, frame)) ++frame;
    return frame;
}

// Steps through source.channels channels; CheckPlayedOnce has already refused captures whose
// channel count differs.
bool Matches(const Pcm& source, size_t sourceFrame, const Pcm& captured, size_t capturedFrame)
{
    for (unsigned c = 0; c < source.channels; ++c) {
        const int a = source.samples[sourceFrame * source.channels + c];
        const int b = captured.samples[capturedFrame * captured.channels + c];
        if (std::abs(a - b) > kTolerance) return false;
    }
    return true;
}

// Where a run of captured frames is found in the source, for the report.
long FindInSource(const Pcm& source, const Pcm& captured, size_t capturedFrame)
{
    constexpr size_t kRun = 32;
    // Needs a full run of 32 captured frames from capturedFrame on, so near the end of the capture
    // there is nothing to search with.
    if (capturedFrame + kRun > captured.Frames()) return -1;
    // Tries every source start in order, so the earliest matching position is the one reported.
    for (size_t s = 0; s + kRun <= source.Frames(); ++s) {
        size_t k = 0;
        while (k < kRun && Matches(source, s + k, captured, capturedFrame + k)) ++k;
        if (k == kRun) return static_cast<long>(s);
    }
    return -1;
}

}  // namespace

std::string CheckPlayedOnce(const Pcm& source, const Pcm& captured)
{
    std::ostringstream out;
    if (source.rate != captured.rate || source.channels != captured.channels) {
        out << "format differs: source " << source.rate << " Hz x" << source.channels << ", capture "
            << captured.rate << " Hz x" << captured.channels;
        return out.str();
    }
    const size_t sourceStart = FirstSound(source);
    const size_t capturedStart = FirstSound(captured);
    if (sourceStart == source.Frames()) return "the source is silent";
    if (capturedStart == captured.Frames()) return "nothing was played";
    if (capturedStart < sourceStart) return "the capture starts with sound before the source's first frame";
    // Example: the source's sound begins at frame 0 and the capture's at 1234, so capture frame
    // 1234 + f must hold source frame f.
    const size_t offset = capturedStart - sourceStart;
    if (offset + source.Frames() > captured.Frames()) {
        out << "the capture ends " << offset + source.Frames() - captured.Frames()
            << " frames before the source does";
        return out.str();
    }
    for (size_t frame = 0; frame < source.Frames(); ++frame) {
        if (Matches(source, frame, captured, offset + frame)) continue;
        out << "source frame " << frame << " of " << source.Frames() << " differs in the capture";
        const long found = FindInSource(source, captured, offset + frame);
        if (found >= 0) out << "; the capture holds source frame " << found << " there";
        return out.str();
    }
    // Past the aligned end, any frame louder than kSilence fails; the distance is counted from the
    // first frame after the source's last one.
    for (size_t frame = offset + source.Frames(); frame < captured.Frames(); ++frame) {
        if (Silent(captured, frame)) continue;
        out << "sound after the end, " << frame - offset - source.Frames() << " frames behind it";
        const long found = FindInSource(source, captured, frame);
        if (found >= 0) out << " (source frame " << found << " again)";
        return out.str();
    }
    return {};
}

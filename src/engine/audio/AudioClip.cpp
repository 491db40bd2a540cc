#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

struct ClipCache {
    // Keyed by root and path, so a changed root never serves a stale file. Null: known missing.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
    // Cleared clips stay alive: sources may still point at them.
    std::vector<std::unique_ptr<AudioClip>> retired;
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

uint32_t U32(std::string_view b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, std::size_t at) {
    if (at + 2 > b.size()) return 0;
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint64_t U64(std::string_view b, std::size_t at) {
    return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32;
}

// `b` is the start of a file of `total` bytes (or all of it).
float WavLength(std::string_view b, std::size_t total) {
    uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        if (id == "fmt ") byteRate = U32(b, at + 16);
        if (id == "data") {
            if (byteRate == 0) return 0;
            // A truncated file plays what it has.
            const std::size_t avail = total - (at + 8);
            return float(std::min<std::size_t>(size, avail)) / float(byteRate);
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return 0;
}

float OggLength(std::string_view b) {
    // First page: the codec's identification packet tells the granule rate.
    if (b.size() < 28) return 0;
    const std::size_t segments = uint8_t(b[26]);
    const std::size_t packet = 27 + segments;
    double rate = 0;
    uint64_t preSkip = 0;
    if (b.substr(packet, 7) == std::string_view("\x01vorbis", 7)) {
        rate = U32(b, packet + 12);
    } else if (b.substr(packet, 8) == "OpusHead") {
        rate = 48000;  // Opus granules always count 48 kHz samples
        preSkip = U16(b, packet + 10);
    }
    if (rate <= 0) return 0;
    // Last page: its granule position is the stream's total sample count.
    const std::size_t last = b.rfind("OggS");
    if (last == std::string_view::npos || last + 14 > b.size()) return 0;
    const uint64_t granule = U64(b, last + 6);
    if (granule == ~uint64_t(0) || granule < preSkip) return 0;
    return float(double(granule - preSkip) / rate);
}

bool IsWav(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

// A clip's length from as little of its file as will tell it: a WAV's chunk headers come first,
// so its start and size are enough (a start-up reads every clip the scenes name); anything else
// is read whole.
float LengthOfFile(const std::string& file) {
    constexpr std::size_t kStart = 4096;
    // Plain reads: a stream per clip cost more than the header it read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        char start[kStart];  // not cleared: only what was read is looked at
        std::size_t got = 0;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            const std::size_t want =
                std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kStart);
            while (got < want) {
                const ssize_t n = ::pread(fd, start + got, want - got, static_cast<off_t>(got));
                if (n > 0) {
                    got += static_cast<std::size_t>(n);
                } else if (n == 0 || errno != EINTR) {
                    break;
                }
            }
        }
        ::close(fd);
        const std::string_view head(start, got);
        if (IsWav(head)) {
            if (const float length = WavLength(head, static_cast<std::size_t>(st.st_size));
                length > 0)
                return length;
        }
    }
    return AudioClip::ReadLength(ReadFileText(file).value_or(std::string()));
}

}  // namespace

float AudioClip::ReadLength(std::string_view bytes) {
    if (IsWav(bytes)) return WavLength(bytes, bytes.size());
    if (bytes.substr(0, 4) == "OggS") return OggLength(bytes);
    return 0;
}

const AudioClip* AudioClip::Load(std::string_view path) {
    auto& cache = Cache().clips;
    std::string key = ResourceFiles::Root() + '|' + std::string(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    std::string file = ResourceFiles::Find(path, {".wav", ".ogg"});
    if (file.empty()) {
        Log::Error("Audio clip not found: \"" + std::string(path) + "\" (no .wav or .ogg under " +
                   ResourceFiles::Root() + ")");
        cache.emplace(std::move(key), nullptr);
        return nullptr;
    }
    const float length = LengthOfFile(file);
    if (length <= 0)
        Log::Warning("Audio clip \"" + std::string(path) + "\": cannot read its length from " +
                     file);
    auto clip = std::make_unique<AudioClip>(std::string(path), std::move(file), length);
    const AudioClip* raw = clip.get();
    cache.emplace(std::move(key), std::move(clip));
    return raw;
}

const AudioClip* AudioClip::Loaded(std::string_view path) {
    const auto& cache = Cache().clips;
    const auto it = cache.find(ResourceFiles::Root() + '|' + std::string(path));
    return it == cache.end() ? nullptr : it->second.get();
}

void AudioClip::ClearCache() {
    for (auto& [key, clip] : Cache().clips) {
        if (clip) Cache().retired.push_back(std::move(clip));
    }
    Cache().clips.clear();
}

}  // namespace Engine

#include "lookup/store/sqlite/FileDigest.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace torvane {
namespace {

using file_digest::kMarker;
using file_digest::kUnsealed;

constexpr std::size_t kDigits = kUnsealed.size();
// The marker lives in a small table that the writer creates before any row, so it lies
// near the start of the file; only this much is searched for it.
constexpr std::size_t kMarkerZone = 64 * 1024;
constexpr std::size_t kChunk = 1 << 20;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Where the 16 digits of the one marker start, or nullopt when there is none or more
// than one.
std::optional<std::size_t> DigitsAt(std::string_view bytes) {
    std::optional<std::size_t> found;
    for (std::size_t at = bytes.find(kMarker); at != std::string_view::npos; at = bytes.find(kMarker, at + 1)) {
        const std::size_t digits = at + kMarker.size();
        if (digits + kDigits > bytes.size())
            continue;
        bool hex = true;
        for (std::size_t i = 0; i < kDigits; ++i)
            hex = hex && IsHexDigit(bytes[digits + i]);
        if (!hex)
            continue;
        if (found)
            return std::nullopt;
        found = digits;
    }
    return found;
}

// 64-bit multiply-rotate over 8-byte words in four independent lanes, so that the
// multiplications overlap: tens of megabytes take a few milliseconds, and every bit of
// every byte moves the result.
class Hasher {
public:
    void Update(std::string_view bytes) {
        size_ += bytes.size();
        if (pendingSize_ > 0) {
            const std::size_t take = std::min(bytes.size(), sizeof pending_ - pendingSize_);
            std::memcpy(pending_ + pendingSize_, bytes.data(), take);
            pendingSize_ += take;
            bytes.remove_prefix(take);
            if (pendingSize_ < sizeof pending_)
                return;
            Block(pending_);
            pendingSize_ = 0;
        }
        for (; bytes.size() >= sizeof pending_; bytes.remove_prefix(sizeof pending_))
            Block(bytes.data());
        std::memcpy(pending_, bytes.data(), bytes.size());
        pendingSize_ = bytes.size();
    }

    std::uint64_t Final() const {
        std::uint64_t h = size_;
        for (const std::uint64_t l : lane_)
            h = Mix(h, l);
        for (std::size_t i = 0; i < pendingSize_; ++i)
            h = Mix(h, static_cast<unsigned char>(pending_[i]));
        return h ^ (h >> 31);
    }

private:
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
        h ^= w * 0xBF58476D1CE4E5B9ull;
        return (h << 27 | h >> 37) * 0x94D049BB133111EBull;
    }

    void Block(const char* bytes) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, bytes + 8 * k, 8);
            lane_[k] = Mix(lane_[k], w);
        }
    }

    std::uint64_t lane_[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t size_ = 0;
};

std::string Hex(std::uint64_t value) {
    std::string text(kDigits, '0');
    for (std::size_t i = kDigits; i-- > 0; value >>= 4)
        text[i] = "0123456789abcdef"[value & 15];
    return text;
}

// A file read once: where its digits are, what they say, and the digest it has with
// them read as zeros.
struct Reading {
    std::optional<std::size_t> digitsAt;
    std::string digits;
    std::string digest;
};

Reading Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot be read");
    Reading reading;
    std::vector<char> buffer(kChunk);
    Hasher hasher;
    for (bool first = true;; first = false) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (first && (reading.digitsAt = DigitsAt(std::string_view(buffer.data(), std::min(got, kMarkerZone))))) {
            reading.digits.assign(buffer.data() + *reading.digitsAt, kDigits);
            std::memset(buffer.data() + *reading.digitsAt, '0', kDigits);
        }
        hasher.Update(std::string_view(buffer.data(), got));
        if (got < buffer.size())
            break;
    }
    if (in.bad())
        throw std::runtime_error("read error");
    reading.digest = Hex(hasher.Final());
    return reading;
}

}  // namespace

void SealFileDigest(const std::filesystem::path& path) {
    const Reading reading = Read(path);
    if (!reading.digitsAt)
        throw std::runtime_error("holds no single digest marker");
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(*reading.digitsAt));
    file.write(reading.digest.data(), static_cast<std::streamsize>(reading.digest.size()));
    file.close();
    if (!file)
        throw std::runtime_error("the digest cannot be written");
}

bool FileDigestHolds(const std::filesystem::path& path) {
    // A version of a file: where it is, its size and time, and its first 100 bytes (for
    // SQLite these hold the change counter, which every write transaction moves on).
    using Version = std::tuple<std::filesystem::path, std::uintmax_t, std::filesystem::file_time_type, std::string>;
    static std::mutex mutex;
    static std::map<Version, bool> known;

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return false;
    std::string head(100, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
    }
    Version version{std::filesystem::absolute(path, ec), size, time, head};
    {
        std::lock_guard lock(mutex);
        if (const auto found = known.find(version); found != known.end())
            return found->second;
    }
    bool holds = false;
    try {
        const Reading reading = Read(path);
        holds = reading.digitsAt && reading.digits == reading.digest;
    } catch (const std::exception&) {
        holds = false;
    }
    std::lock_guard lock(mutex);
    known[version] = holds;
    return holds;
}

}  // namespace torvane

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// A digest of a whole file that the file carries inside itself: the bytes of a marker,
// "torvane_digest" followed by 16 hexadecimal digits, which the digest is computed with
// as if they were 16 '0's. A writer stores the marker with zeros, closes the file and
// calls SealFileDigest; a reader calls FileDigestHolds. Any byte changed anywhere in the
// file, by damage or by a program that does not know the marker, breaks it.
namespace file_digest {
inline constexpr std::string_view kMarker = "torvane_digest";
inline constexpr std::string_view kUnsealed = "0000000000000000";
}  // namespace file_digest

// Computes the digest of the file and writes it into its marker. Throws
// std::runtime_error when the file cannot be read or written or holds no single marker.
void SealFileDigest(const std::filesystem::path& path);

// True when the file holds exactly one marker and its digest is that of the file. Read
// once per version of the file in a process (its size, time and first 100 bytes): later
// opens of the same version are answered from memory.
bool FileDigestHolds(const std::filesystem::path& path);

}  // namespace torvane

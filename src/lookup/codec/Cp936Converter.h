#pragma once

#include <optional>
#include <string>

namespace torvane {

// One character at a time through code page 936 as the platform knows it: ICU's
// windows-936 elsewhere, the system's own code page 936 on Windows, which is the one
// the files of Windows users were written with. Only round-trip mappings count: a
// character that would come back as another one (a best-fit guess, a substitution)
// is no mapping at all.
class Cp936Converter {
public:
    Cp936Converter();
    ~Cp936Converter();
    Cp936Converter(const Cp936Converter&) = delete;
    Cp936Converter& operator=(const Cp936Converter&) = delete;

    // The one or two bytes that write the unit, or "" when the code page cannot.
    std::string Encode(char16_t unit) const;
    // The unit that the bytes (one character, one or two bytes) stand for, if any.
    std::optional<char16_t> Decode(const std::string& bytes) const;

private:
    void* handle_ = nullptr;  // the ICU converter; unused on Windows
};

}  // namespace torvane

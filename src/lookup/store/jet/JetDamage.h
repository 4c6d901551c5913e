#pragma once

#include <stdexcept>
#include <string>

namespace torvane {

// What the Access reader finds wrong with a file, before it knows the file's name: the
// reader turns it into a FileError (NotADictionary) naming the file.
class JetDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace torvane

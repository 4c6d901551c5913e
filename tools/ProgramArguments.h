#pragma once

#include <string>
#include <vector>

namespace torvane::tool {

// The arguments the program was started with, after its name, in UTF-8. On Windows the
// narrow argv is in the ANSI code page, where 轴承 arrives as "??"; the wide command line
// holds what was typed.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard output and error write the bytes they are given: Windows would
// otherwise turn every "\n" into "\r\n".
void WriteStandardStreamsAsBytes();

}  // namespace torvane::tool

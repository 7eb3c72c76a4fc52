#pragma once
// Where the running program's own file is: its data files and message catalogues are found
// relative to it, wherever it was installed.
#include <filesystem>

namespace zarven::platform {

// The program's file, as a full path; empty when the system cannot say.
std::filesystem::path ProgramFile();

}  // namespace zarven::platform

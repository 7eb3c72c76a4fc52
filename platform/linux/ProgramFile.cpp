/*
 * Reads the running program's path from /proc/self/exe; an unreadable link gives an empty path.
 */
#include "platform/ProgramFile.h"

#include <system_error>

namespace zarven::platform {

std::filesystem::path ProgramFile() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace zarven::platform

/*
 * Asks Windows for the executable's full path, doubling the buffer until the path fits; an empty
 * path means the call failed.
 */
#include "platform/ProgramFile.h"

#include <windows.h>

#include <string>

namespace zarven::platform {

std::filesystem::path ProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // Only a length below the buffer's size is whole.
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);  // cut short: a longer path
  }
}

}  // namespace zarven::platform

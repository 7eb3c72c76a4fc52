#pragma once
// Paths and the program's texts: every text in the program is UTF-8, and so is a path kept
// as text. These convert between the two exactly on every system (on Windows a path is
// UTF-16 underneath, and std::filesystem's plain string conversions go through the
// system's code page, which cannot hold every name).
#include <filesystem>
#include <string>
#include <string_view>

namespace zarven::platform {

// What separates the folders in a path kept as text.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zarven::platform

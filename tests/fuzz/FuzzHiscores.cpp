// libFuzzer target: the high-score file reader, on any bytes in "hiscore.lst". The file's
// leading bytes (at most 252) must lie over the defaults exactly, and listing the table and
// entering a score must keep every line within its score column and the entry's own 20-character
// name field, whatever the name lengths and scores say.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scores/HiscoreTable.h"

namespace {

std::string g_file;                       // a private "hiscore.lst", rewritten per input
zarven::scores::HiscoreTable g_defaults;  // the table as loaded without a file

void RemoveFolder() {
  std::remove(g_file.c_str());
  ::rmdir(g_file.substr(0, g_file.rfind('/')).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/zarven-fuzz-hiscores-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  g_file = std::string(folder) + "/hiscore.lst";
  std::atexit(RemoveFolder);
  zarven::scores::LoadHiscores(g_defaults, g_file);  // no file yet: the defaults
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarven;
  {
    std::FILE* f = std::fopen(g_file.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  scores::HiscoreTable table;
  scores::LoadHiscores(table, g_file);

  const auto image = table.Image();
  const auto defaults = g_defaults.Image();
  const std::size_t covered = std::min(size, image.size());
  if (!std::equal(data, data + covered, image.begin())) __builtin_trap();
  if (!std::equal(image.begin() + covered, image.end(), defaults.begin() + covered)) __builtin_trap();

  const auto checkLines = [&] {
    for (const std::string& line : scores::HiscoreList(table))
      if (line.size() < 15 || line.size() > 15 + scores::kHiscoreNameCapacity) __builtin_trap();
  };
  checkLines();
  // A score from the input's last bytes, so that every place of the table gets entered.
  std::int32_t score = 0;
  for (std::size_t i = size > 4 ? size - 4 : 0; i < size; ++i)
    score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score) << 8 | data[i]);
  scores::EnterHiscore(table, score, "fuzzer with a name longer than twenty");
  checkLines();
  return 0;
}

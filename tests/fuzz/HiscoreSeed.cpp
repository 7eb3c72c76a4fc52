// Writes the seed of the high-score reader's fuzz target: a table after one game, saved as the
// game writes it. Usage: zarven_fuzz_hiscore_seed FILE
#include <cstdio>
#include <string>

#include "platform/AtomicFile.h"
#include "scores/HiscoreTable.h"

int main(int argc, char** argv) {
  using namespace zarven;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  scores::HiscoreTable table;
  scores::LoadHiscores(table, "");  // no file: the defaults
  scores::EnterHiscore(table, 275, "Seed player");
  try {
    platform::ReplaceFileAtomically(argv[1], table.Image());
  } catch (const platform::FileError& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}

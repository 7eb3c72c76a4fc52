// Writes the seed of the high-score reader's fuzz target: a table after one game, saved as the
// game saves it. Usage: zarven_fuzz_hiscore_seed FILE
#include <array>
#include <cstdio>

#include "scene/SceneObjects.h"
#include "scores/Hiscores.h"
#include "scores/SaveHiscores.h"

int main(int argc, char** argv) {
  using namespace zarven;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  scores::THiscoreTable table;
  scores::LoadHiscores(table, "");  // no file: the defaults
  std::array<scene::THUDText, scores::kHiscoreRanks> text;
  scores::HiscoreLines lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = &text[i];
  scores::InsertHiscore(table, lines, 275, "Seed player");
  return scores::SaveHiscores(table, argv[1]) ? 0 : 1;
}

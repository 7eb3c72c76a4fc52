// The SoundFont 2 check: which files the music can be played with, and for every other one
// an error that names the file and says why in words.
#include "formats/SoundFont.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/SoundFiles.h"

namespace zarven::formats {
namespace {

using testing::Bytes;
using testing::Cat;

// What CheckSoundFont says of the file: "usable", its error's message, or for FileNotFound
// that message after "missing: ".
std::string Verdict(const std::string& path) {
  try {
    CheckSoundFont(path);
    return "usable";
  } catch (const FileNotFound& e) {
    return std::string("missing: ") + e.what();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// A RIFF chunk: its name, its length (little-endian), its content, and a pad byte after an
// odd length.
Bytes RiffChunk(const std::string& id, const Bytes& content) {
  Bytes chunk =
      Cat({Bytes(id.begin(), id.end()), testing::LittleEndian(static_cast<std::uint32_t>(content.size()), 4), content});
  if (content.size() % 2 != 0) chunk.push_back(0);
  return chunk;
}

Bytes List(const std::string& form, const std::vector<Bytes>& chunks) {
  Bytes content(form.begin(), form.end());
  for (const Bytes& c : chunks) content = Cat({content, c});
  return RiffChunk("LIST", content);
}

// The nine tables of the preset data, one record of zeros each, in their order in a file.
std::vector<Bytes> PresetTables() {
  const std::pair<const char*, std::size_t> records[] = {{"phdr", 38}, {"pbag", 4},  {"pmod", 10},
                                                         {"pgen", 4},  {"inst", 22}, {"ibag", 4},
                                                         {"imod", 10}, {"igen", 4},  {"shdr", 46}};
  std::vector<Bytes> tables;
  for (const auto& [id, size] : records) tables.push_back(RiffChunk(id, Bytes(size, 0)));
  return tables;
}

Bytes SoundFont(const std::vector<Bytes>& lists) {
  Bytes content = {'s', 'f', 'b', 'k'};
  for (const Bytes& l : lists) content = Cat({content, l});
  return RiffChunk("RIFF", content);
}

const Bytes kInfo = List("INFO", {RiffChunk("ifil", {2, 0, 1, 0})});
const Bytes kSamples = List("sdta", {RiffChunk("smpl", Bytes(4, 0))});

TEST(SoundFontCheck, TellsWhatIsWrongWithTheFileItsChunksAndItsPresetData) {
  const Bytes whole = SoundFont({kInfo, kSamples, List("pdta", PresetTables())});
  std::vector<Bytes> padded = PresetTables();
  padded.insert(padded.begin() + 2, RiffChunk("xtra", {1, 2, 3}));  // odd: a pad byte follows
  std::vector<Bytes> partial = PresetTables(), empty = PresetTables(), missing = PresetTables();
  partial[0] = RiffChunk("phdr", Bytes(37, 0));
  empty[8] = RiffChunk("shdr", {});
  missing.erase(missing.begin() + 7);
  Bytes otherKind = whole;
  std::copy_n("WAVE", 4, otherKind.begin() + 8);
  // The RIFF chunk ends 10 bytes before the preset list does; the file goes on.
  Bytes listPastRiff = whole;
  const Bytes shorter = testing::LittleEndian(static_cast<std::uint32_t>(whole.size() - 8 - 10), 4);
  std::copy(shorter.begin(), shorter.end(), listPastRiff.begin() + 4);

  const struct {
    const char* what;
    Bytes file;
    std::string why;  // "usable" when it can be used
  } cases[] = {
      {"whole", whole, "usable"},
      {"odd chunks padded", SoundFont({kInfo, RiffChunk("junk", {1}), kSamples, List("pdta", padded)}), "usable"},
      {"a RIFF file of another kind", otherKind, "it is not a SoundFont 2 file"},
      {"shorter than a RIFF header", Bytes(whole.begin(), whole.begin() + 11), "it is not a SoundFont 2 file"},
      {"cut short", Bytes(whole.begin(), whole.end() - 10), "it is cut short"},
      {"a list past the RIFF chunk", listPastRiff, "it is damaged or cut short"},
      {"a table with part of a record", SoundFont({kInfo, kSamples, List("pdta", partial)}),
       "its preset data is damaged"},
      {"an empty table", SoundFont({kInfo, kSamples, List("pdta", empty)}), "its preset data is damaged"},
      {"a table missing", SoundFont({kInfo, kSamples, List("pdta", missing)}), "its preset data is incomplete"},
      {"no sample list", SoundFont({kInfo, List("pdta", PresetTables())}),
       "it is damaged: a part of the SoundFont is missing"},
      {"no preset list", SoundFont({kInfo, kSamples}), "it is damaged: a part of the SoundFont is missing"},
      // An empty list has no type: the 4 bytes after it ("INFO", the name of an empty chunk)
      // are no list's.
      {"a list too short for its type",
       SoundFont({RiffChunk("LIST", {}), RiffChunk("INFO", {}), kSamples, List("pdta", PresetTables())}),
       "it is damaged: a part of the SoundFont is missing"},
  };
  const testing::ScratchFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder.Write("case.sf2", c.file);
    EXPECT_EQ(Verdict(path), c.why == "usable" ? c.why : path + ": " + c.why) << c.what;
  }
}

TEST(SoundFontCheck, TellsMissingFilesFoldersAndSpecialFilesApartWithoutWaitingOnThem) {
  const testing::ScratchFolder folder;
  const std::string absent = folder.Path() + "/absent.sf2";
  EXPECT_EQ(Verdict(absent), "missing: " + absent + ": " + std::strerror(ENOENT));
  EXPECT_EQ(Verdict(folder.Path()), folder.Path() + ": it is a folder");
  // Opening a FIFO for reading would wait for a writer that never comes.
  const std::string fifo = folder.Path() + "/fifo.sf2";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  EXPECT_EQ(Verdict(fifo), fifo + ": it is not a regular file");
}

TEST(SoundFontCheck, TakesTheInstalledSoundFontAndRefusesDamagedCopiesOfIt) {
  ASSERT_EQ(Verdict(testing::kTimGmSoundFont), "usable");
  const testing::ScratchFolder folder;
  const testing::SampleSoundFonts samples = testing::WriteSampleSoundFonts(folder);
  EXPECT_EQ(Verdict(samples.good), "usable");
  EXPECT_EQ(Verdict(samples.cut), samples.cut + ": it is cut short");
  EXPECT_EQ(Verdict(samples.text), samples.text + ": it is not a SoundFont 2 file");
  const std::string garbled = Verdict(samples.garbled);
  EXPECT_EQ(garbled.rfind(samples.garbled + ": it is ", 0), 0u) << garbled;
}

}  // namespace
}  // namespace zarven::formats

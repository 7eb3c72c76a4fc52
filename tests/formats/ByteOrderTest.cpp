// Integers in a fixed byte order: every byte lands in its own place, including the top one,
// whose high bit would turn negative in the wrong integer type.
#include "formats/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zarven::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteOrder, LittleEndianReadsAndWritesEachByteInItsPlace) {
  const Bytes stored = {0x99, 0x01, 0x82, 0x03, 0xF4};
  EXPECT_EQ(ReadLE16(stored), 0x0199u);
  EXPECT_EQ(ReadLE16(stored, 1), 0x8201u);
  EXPECT_EQ(ReadLE32(stored), 0x03820199u);
  EXPECT_EQ(ReadLE32(stored, 1), 0xF4038201u);

  Bytes out;
  AppendLE16(out, 0x8201);
  AppendLE32(out, 0xF4038201u);
  EXPECT_EQ(out, (Bytes{0x01, 0x82, 0x01, 0x82, 0x03, 0xF4}));

  // Over the first four bytes only.
  std::array<std::uint8_t, 6> patched = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  StoreLE32(std::span(patched).subspan(1), 0x80000001u);
  EXPECT_EQ(patched, (std::array<std::uint8_t, 6>{0xAA, 0x01, 0x00, 0x00, 0x80, 0xAA}));
}

TEST(ByteOrder, BigEndianReadsAllItsBytesAndWritesMostSignificantFirst) {
  const Bytes stored = {0xFF, 0x01, 0x82, 0x03};
  EXPECT_EQ(ReadBE(std::span(stored).first(2)), 0xFF01u);
  EXPECT_EQ(ReadBE(std::span(stored).subspan(1)), 0x018203u);
  EXPECT_EQ(ReadBE(stored), 0xFF018203u);
  EXPECT_EQ(ReadBE({}), 0u);

  Bytes out;
  AppendBE16(out, 0x8201);
  AppendBE32(out, 0xF4038201u);
  EXPECT_EQ(out, (Bytes{0x82, 0x01, 0xF4, 0x03, 0x82, 0x01}));
}

}  // namespace
}  // namespace zarven::formats

#pragma once
// The terrain's height source: a picture read as grey levels. The picture is stretched onto a
// square height bitmap of N x N samples (N the smallest power of two not below its width),
// which repeats endlessly in both directions. Square tiles of samples are prepared on demand and
// kept in a pool for reuse, up to MaxPoolSize bytes.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "scene/Picture.h"

namespace zarven::scene {

// Samples of one tile: columns left .. left + size and rows top .. top + size, so that
// neighbouring tiles share their edge samples.
struct HeightTile {
  int left = 0, top = 0;              // first column and row, within 0 .. N - 1
  int size = 0;                       // squares along each side
  std::vector<std::uint8_t> samples;  // (size + 1)^2 grey levels, row by row
  std::uint8_t minHeight = 0, maxHeight = 0;

  std::uint8_t At(int i, int j) const {
    return samples[static_cast<std::size_t>(j) * static_cast<std::size_t>(size + 1) + static_cast<std::size_t>(i)];
  }
};

class HeightSource {
 public:
  HeightSource();
  HeightSource(const HeightSource&) = delete;
  HeightSource& operator=(const HeightSource&) = delete;

  std::int32_t MaxPoolSize = 0;  // bytes of prepared tiles kept while nothing uses them
  // Assigning a picture frees every pooled tile and rebuilds the height bitmap.
  Picture HeightMap;

  // N, or 0 while there is no picture.
  int Size() const { return size_; }
  // The grey level at column c and row r, both taken modulo N. Needs a picture.
  std::uint8_t Height(std::int64_t c, std::int64_t r) const;
  std::uint8_t MinHeight() const { return minHeight_; }
  std::uint8_t MaxHeight() const { return maxHeight_; }
  // A number no other height bitmap of the process has had; changes whenever the bitmap is
  // rebuilt, so users can drop what they derived from it.
  std::uint64_t Revision() const { return revision_; }

  // The tile of `size` squares whose first sample is (left, top), taken modulo N. Prepared on
  // first use and pooled; needs a picture and size >= 1.
  std::shared_ptr<const HeightTile> GetTile(std::int64_t left, std::int64_t top, int size);
  // Frees the least recently used tiles that nothing else holds until the pool is within
  // MaxPoolSize bytes.
  void TrimPool();
  std::size_t PoolBytes() const { return poolBytes_; }
  std::size_t PoolTileCount() const { return pool_.size(); }

 private:
  struct Key {
    int left, top, size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::shared_ptr<HeightTile> tile;
    std::size_t bytes;
  };
  using Lru = std::list<Key>;  // most recently used first

  void RebuildHeights();
  int Wrap(std::int64_t v) const { return static_cast<int>(v & static_cast<std::int64_t>(size_ - 1)); }

  int size_ = 0;
  std::vector<std::uint8_t> heights_;  // N x N, row 0 at the top of the picture
  std::uint8_t minHeight_ = 0, maxHeight_ = 0;
  std::uint64_t revision_ = 0;

  std::unordered_map<Key, std::pair<Entry, Lru::iterator>, KeyHash> pool_;
  Lru lru_;
  std::size_t poolBytes_ = 0;
};

// The grey level of each sample of the N x N bitmap stretched from `picture` (nearest pixel;
// colours become the nearest grey). Returns N.
int StretchToHeightBitmap(const formats::Image& picture, std::vector<std::uint8_t>& heights);

}  // namespace zarven::scene

#include "scene/HeightSource.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace zarven::scene {
namespace {

// Unique across every height source of the process, so that a drawer never takes a new height
// source at a dead one's address for the one it drew before.
std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

int StretchToHeightBitmap(const formats::Image& picture, std::vector<std::uint8_t>& heights) {
  heights.clear();
  if (picture.empty()) return 0;
  const std::int64_t w = picture.width, h = picture.height;
  std::int64_t n = 1;
  while (n < w) n *= 2;
  const int channels = picture.channels;
  // Each sample takes the picture pixel under its centre, which keeps a picture of the right
  // size exactly as it is and repeats pixels evenly when it has to grow.
  std::vector<std::int64_t> column(static_cast<std::size_t>(n));
  for (std::int64_t x = 0; x < n; ++x) column[static_cast<std::size_t>(x)] = (2 * x + 1) * w / (2 * n);
  heights.resize(static_cast<std::size_t>(n * n));
  for (std::int64_t y = 0; y < n; ++y) {
    const std::int64_t sy = (2 * y + 1) * h / (2 * n);
    const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(sy * w * channels);
    std::uint8_t* out = heights.data() + static_cast<std::size_t>(y * n);
    for (std::int64_t x = 0; x < n; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(column[static_cast<std::size_t>(x)] * channels);
      // The nearest grey to (r, g, b) is their mean, rounded.
      out[x] = channels >= 3 ? static_cast<std::uint8_t>((p[0] + p[1] + p[2] + 1) / 3) : p[0];
    }
  }
  return static_cast<int>(n);
}

std::size_t HeightSource::KeyHash::operator()(const Key& k) const {
  const std::uint64_t v = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.left)) << 32) ^
                          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.top)) << 8) ^
                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.size));
  return std::hash<std::uint64_t>{}(v);
}

HeightSource::HeightSource() {
  HeightMap.OnChange = [this] { RebuildHeights(); };
}

void HeightSource::RebuildHeights() {
  // Tiles still held elsewhere live on with their holders, who see the new revision.
  pool_.clear();
  lru_.clear();
  poolBytes_ = 0;
  size_ = StretchToHeightBitmap(HeightMap.Graphic(), heights_);
  minHeight_ = maxHeight_ = 0;
  if (!heights_.empty()) {
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
  }
  revision_ = NextRevision();
}

std::uint8_t HeightSource::Height(std::int64_t c, std::int64_t r) const {
  return heights_[static_cast<std::size_t>(Wrap(r)) * static_cast<std::size_t>(size_) +
                  static_cast<std::size_t>(Wrap(c))];
}

std::shared_ptr<const HeightTile> HeightSource::GetTile(std::int64_t left, std::int64_t top, int size) {
  if (size_ == 0) throw std::logic_error("height source has no picture");
  if (size < 1) throw std::invalid_argument("tile size must be at least 1");
  const Key key{Wrap(left), Wrap(top), size};
  if (auto found = pool_.find(key); found != pool_.end()) {
    lru_.splice(lru_.begin(), lru_, found->second.second);
    return found->second.first.tile;
  }
  auto tile = std::make_shared<HeightTile>();
  tile->left = key.left;
  tile->top = key.top;
  tile->size = size;
  const int side = size + 1;
  tile->samples.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  std::uint8_t lo = 255, hi = 0;
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const std::uint8_t v = Height(std::int64_t{key.left} + i, std::int64_t{key.top} + j);
      tile->samples[static_cast<std::size_t>(j) * static_cast<std::size_t>(side) + static_cast<std::size_t>(i)] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  tile->minHeight = lo;
  tile->maxHeight = hi;
  const std::size_t bytes = sizeof(HeightTile) + tile->samples.size();
  lru_.push_front(key);
  pool_.emplace(key, std::make_pair(Entry{tile, bytes}, lru_.begin()));
  poolBytes_ += bytes;
  TrimPool();
  return tile;
}

void HeightSource::TrimPool() {
  const std::size_t budget = MaxPoolSize > 0 ? static_cast<std::size_t>(MaxPoolSize) : 0;
  for (auto it = lru_.end(); poolBytes_ > budget && it != lru_.begin();) {
    --it;
    auto entry = pool_.find(*it);
    if (entry->second.first.tile.use_count() > 1) continue;  // someone still draws it
    poolBytes_ -= entry->second.first.bytes;
    pool_.erase(entry);
    it = lru_.erase(it);
  }
}

}  // namespace zarven::scene

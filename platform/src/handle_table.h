// Handle tables: every object the program holds by handle is an entry of one
// table per kind. Each kind has its own range of 16-bit values so that a handle
// of the wrong kind is refused; freed values are handed out again only after
// every other free value of the range (FIFO), so stale handles are caught
// rather than silently reused.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace w16::detail {

// The value ranges of the handle kinds (first, last inclusive).
struct HandleRange {
  std::uint16_t first;
  std::uint16_t last;
};
inline constexpr HandleRange kWindowHandles{0x1000, 0x3FFF};
inline constexpr HandleRange kMenuHandles{0x4000, 0x4FFF};
inline constexpr HandleRange kGdiHandles{0x5000, 0xBFFF};  // stock objects at the start
inline constexpr HandleRange kDcHandles{0xC000, 0xCFFF};
inline constexpr HandleRange kGlobalHandles{0xD000, 0xEFFF};  // global blocks, resources, drops
inline constexpr HandleRange kIconCursorHandles{0xF000, 0xF7FF};
inline constexpr HandleRange kTaskHandles{0xF800, 0xF80F};  // instance, module, task

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleRange range) : range_(range) { Reset(); }

  // Forgets every entry and restores the initial order of free values.
  void Reset() {
    slots_.clear();
    slots_.resize(static_cast<std::size_t>(range_.last - range_.first) + 1);
    free_.clear();
    for (std::uint32_t v = range_.first; v <= range_.last; ++v) free_.push_back(static_cast<std::uint16_t>(v));
  }

  // Stores the object under the next free value; 0 when the range is full.
  std::uint16_t Add(std::unique_ptr<T> object) {
    if (free_.empty()) return 0;
    std::uint16_t value = free_.front();
    free_.pop_front();
    slots_[value - range_.first] = std::move(object);
    return value;
  }

  // Stores the object under a fixed value (stock objects); false if taken.
  bool AddAt(std::uint16_t value, std::unique_ptr<T> object) {
    if (!InRange(value) || slots_[value - range_.first]) return false;
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (*it == value) {
        free_.erase(it);
        break;
      }
    }
    slots_[value - range_.first] = std::move(object);
    return true;
  }

  // The object of a live handle, or null for 0, a stale value or another kind.
  T* Get(std::uint16_t value) const {
    if (!InRange(value)) return nullptr;
    return slots_[value - range_.first].get();
  }

  // Takes the object out; its value goes to the back of the free list.
  std::unique_ptr<T> Remove(std::uint16_t value) {
    if (!InRange(value) || !slots_[value - range_.first]) return nullptr;
    std::unique_ptr<T> object = std::move(slots_[value - range_.first]);
    free_.push_back(value);
    return object;
  }

  bool InRange(std::uint16_t value) const { return value >= range_.first && value <= range_.last; }

  template <typename Fn>
  void ForEach(Fn fn) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i]) fn(static_cast<std::uint16_t>(range_.first + i), *slots_[i]);
    }
  }

 private:
  HandleRange range_;
  std::vector<std::unique_ptr<T>> slots_;
  std::deque<std::uint16_t> free_;
};

}  // namespace w16::detail

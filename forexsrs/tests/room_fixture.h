// SPDX-License-Identifier: MIT
#pragma once

// A caller's room for the functions that write into one: `size` bytes with
// guard bytes after them, all set to a marker first, so that a test sees
// what was written and that nothing was written where it must not be.

#include <cstddef>
#include <string>
#include <string_view>

namespace forexsrs::test_support {

class Room {
 public:
  static constexpr char kMarker = '#';
  static constexpr std::size_t kGuard = 16;

  explicit Room(std::size_t size) : size_(size), bytes_(size + kGuard, kMarker) {}

  char* data() { return bytes_.data(); }
  std::size_t size() const { return size_; }

  // The first `length` bytes, as written.
  std::string_view text(std::size_t length) const { return std::string_view{bytes_}.substr(0, length); }
  // Whether the bytes from `from` on, to the end of the guard, are untouched.
  bool untouchedFrom(std::size_t from) const { return bytes_.find_first_not_of(kMarker, from) == std::string::npos; }
  // Whether the guard after the room is untouched.
  bool guardUntouched() const { return untouchedFrom(size_); }

 private:
  std::size_t size_;
  std::string bytes_;
};

}  // namespace forexsrs::test_support

// The root of every class of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace qc {

class Stream;

// Every object comes zero-filled from the memory pool, so that pool limits and
// injected allocation failures reach object creation too. A plain `new` throws
// std::bad_alloc when the pool refuses; `new (std::nothrow)` answers null.
// Objects of these classes must not ask for more than the pool's alignment.
class Streamable {
 public:
  virtual ~Streamable() = default;

  // Writes the object's data to the stream or reads it back, by the stream's
  // mode; 0 on success. The root has nothing to move.
  [[nodiscard]] virtual std::int16_t Transfer(Stream& stream);

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;
};

}  // namespace qc

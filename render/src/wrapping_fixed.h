// Edge and span values of the textured fillers step by 32-bit additions and
// products that wrap, as their arithmetic always has; nothing drawn depends
// on a wrapped value.
#pragma once

#include <cstdint>

#include "framework/fixed.h"

namespace qc::wrapping {

constexpr Fixed Add(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr Fixed Sub(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr Fixed Times(std::int32_t k, Fixed a) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(a));
}
constexpr Fixed WholeFixed(std::int32_t v) { return static_cast<Fixed>(static_cast<std::uint32_t>(v) << 16); }

}  // namespace qc::wrapping

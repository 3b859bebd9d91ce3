#pragma once
// Multiplying power and money: unsigned 64-bit, saturating at 2^64 - 1 rather than wrapping,
// and a float factor counts only its whole part (an earn bonus of 2.9 multiplies by 2).
#include <cstdint>

inline uint64_t SaturatingMul(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// Negative, NaN and factors below 1 multiply by 0.
inline uint64_t WholePart(float f) {
  if (!(f >= 1.0f)) return 0;
  if (f >= 18446744073709551616.0f) return UINT64_MAX;
  return uint64_t(f);
}

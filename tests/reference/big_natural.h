/*
 * Holds a natural number as base 2^32 limbs and does schoolbook arithmetic on it, limb by limb
 * with carries in 64-bit integers. Zero is the empty vector, and the operations keep the top limb
 * non-zero; isZero, bitLength and compare rely on that form. Arithmetic changes the object in
 * place, so a caller that still needs the old value copies it first, as decimal does before
 * dividing its copy down to zero.
 */
#pragma once
// A small arbitrary-size natural number, only for the slow reference number
// formats used by tests and fuzz targets. Written for obviousness, not speed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hene::reference {

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  // Multiplies by base^exponent for a base below 10, a few factors at a time.
  BigNatural& multiplyByPower(std::uint32_t base, unsigned exponent) {
    // Nine factors fit one 32-bit chunk: even 10^9 is below 2^32. An exponent of 0 leaves the
    // chunk at 1, so the number is unchanged.
    std::uint32_t chunk = 1;
    unsigned inChunk = 0;
    for (unsigned k = 0; k < exponent; ++k) {
      chunk *= base;
      if (++inChunk == 9) {
        multiply(chunk);
        chunk = 1;
        inChunk = 0;
      }
    }
    return multiply(chunk);
  }

  bool isZero() const { return limbs_.empty(); }

  BigNatural& multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
      const std::uint64_t product = std::uint64_t(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
    return *this;
  }

  BigNatural& add(std::uint32_t term) {
    std::uint64_t carry = term;
    for (std::size_t k = 0; carry != 0; ++k) {
      // Also lets a term be added to zero, which has no limbs; a limb is appended only to take a
      // non-zero carry, so no trim is needed.
      if (k == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t sum = std::uint64_t(limbs_[k]) + carry;
      limbs_[k] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    return *this;
  }

  BigNatural& shiftLeft(unsigned bits) {
    if (isZero()) return *this;
    const unsigned whole = bits / 32, part = bits % 32;
    // A whole-limb shift skips this loop, since shifting a 32-bit limb right by 32 is undefined.
    if (part != 0) {
      std::uint32_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
    return *this;
  }

  BigNatural& shiftRightOne() {
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
      limbs_[k] >>= 1;
      // Going upwards, the next limb is still unshifted here, so its lowest bit can be taken over.
      if (k + 1 < limbs_.size()) limbs_[k] |= limbs_[k + 1] << 31;
    }
    trim();
    return *this;
  }

  // Divides in place and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t k = limbs_.size(); k-- > 0;) {
      // The remainder is below the divisor, so each quotient fits one limb. The divisor must not
      // be zero.
      const std::uint64_t current = (remainder << 32) | limbs_[k];
      limbs_[k] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  // Requires *this >= other.
  BigNatural& subtract(const BigNatural& other) {
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
      std::int64_t difference = std::int64_t(limbs_[k]) - borrow -
                                (k < other.limbs_.size() ? std::int64_t(other.limbs_[k]) : 0);
      // A borrow left after the top limb is dropped, hence the precondition.
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t(1) << 32;
      limbs_[k] = static_cast<std::uint32_t>(difference);
    }
    trim();
    return *this;
  }

  int bitLength() const {
    if (isZero()) return 0;
    // For 2^32 the limbs are 0 and 1, giving 32 + 1 = 33 bits.
    int bits = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  friend int compare(const BigNatural& a, const BigNatural& b) {
    // Without leading zero limbs, more limbs means the larger number.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t k = a.limbs_.size(); k-- > 0;) {
      if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
    }
    return 0;
  }

  // Decimal digits without leading zeros ("0" for zero).
  std::string decimal() const {
    if (isZero()) return "0";
    BigNatural rest = *this;
    std::string digits;
    while (!rest.isZero()) {
      // Groups come lowest first, padded to nine digits: 1000000005 gives 5, then 1, and the
      // padding of the last group is stripped before the reversal.
      std::uint32_t group = rest.divide(1000000000);  // nine digits at a time
      for (int k = 0; k < 9; ++k, group /= 10)
        digits.push_back(static_cast<char>('0' + group % 10));
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

  // The value modulo 2^64; higher limbs are ignored.
  std::uint64_t low64() const {
    std::uint64_t value = 0;
    if (!limbs_.empty()) value = limbs_[0];
    if (limbs_.size() > 1) value |= std::uint64_t(limbs_[1]) << 32;
    return value;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace hene::reference

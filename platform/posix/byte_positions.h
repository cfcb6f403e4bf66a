// Where a text holds one of two byte values, found 64 bytes at a time: each
// block becomes a bit mask once, and the positions in it are then read off
// the mask. A parser that asks for the next line end or the next '=' of a
// text of short lines spends its time on the lines, not on a loop per byte
// or a call per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace profile {

class BytePositions {
 public:
  BytePositions(const unsigned char* text, std::size_t length, unsigned char first,
                unsigned char second)
      : m_text(text), m_length(length), m_first(first), m_second(second) {}

  // The first position at or after from that holds either value, or the
  // text's length.
  std::size_t NextFrom(std::size_t from) {
    while (from < m_length) {
      const std::size_t block = from & ~std::size_t{63};
      if (block != m_block) Load(block);
      const std::uint64_t later = m_mask & (~std::uint64_t{0} << (from & 63));
      if (later != 0) return block + static_cast<std::size_t>(__builtin_ctzll(later));
      from = block + 64;
    }
    return m_length;
  }

 private:
  void Load(std::size_t block) {
    m_block = block;
    if (block + 64 <= m_length) {
      m_mask = MaskOf(m_text + block);
      return;
    }
    // The last, short block: a copy, and no position past the end.
    unsigned char tail[64] = {};
    std::memcpy(tail, m_text + block, m_length - block);
    m_mask = MaskOf(tail) & ((std::uint64_t{1} << (m_length - block)) - 1);
  }

#if defined(__SSE2__)
  std::uint64_t MaskOf(const unsigned char* bytes) const {
    const __m128i first = _mm_set1_epi8(static_cast<char>(m_first));
    const __m128i second = _mm_set1_epi8(static_cast<char>(m_second));
    auto part = [&](int index) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * index));
      const __m128i hits =
          _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second));
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
    };
    return part(0) | (part(1) << 16) | (part(2) << 32) | (part(3) << 48);
  }
#else
  // Eight bytes at a time: a byte equal to the value becomes 0x80, exactly
  // (no borrow from a neighbour), and the eight high bits are gathered into
  // one byte by a multiplication.
  static std::uint64_t Matches(std::uint64_t word, unsigned char value) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = word ^ (0x0101010101010101ull * value);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
  }
  std::uint64_t MaskOf(const unsigned char* bytes) const {
    std::uint64_t mask = 0;
    for (int part = 0; part < 8; ++part) {
      std::uint64_t word;
      std::memcpy(&word, bytes + 8 * part, sizeof(word));
      const std::uint64_t high = Matches(word, m_first) | Matches(word, m_second);
      const std::uint64_t packed = ((high >> 7) * 0x0102040810204080ull) >> 56;
      mask |= packed << (8 * part);
    }
    return mask;
  }
#endif

  const unsigned char* m_text;
  std::size_t m_length;
  unsigned char m_first;
  unsigned char m_second;
  std::size_t m_block = ~std::size_t{0};
  std::uint64_t m_mask = 0;
};

}  // namespace profile

// SHA-256 (FIPS 180-4) of a stream of bytes. Uses the processor's SHA
// instructions where it has them (several times faster than plain code, and
// than the platform's own hash under Wine), plain code elsewhere; both give
// the same digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CSha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  CSha256();
  void Add(const void* data, std::size_t size);
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  // The digest of everything added; the hasher starts afresh afterwards.
  Digest Finish();

  // 64 lower-case hex digits.
  static std::string ToHex(const Digest& digest);
  // The digest those 64 lower-case hex digits spell; false for any other text.
  static bool FromHex(const std::string& text, Digest& digest);
  // The digest of a whole text.
  static Digest Of(const std::string& text);

  // Whether the processor's SHA instructions are used (for benchmarks).
  static bool UsesShaInstructions();
  // Tests run both ways; returns the way before.
  static bool UseShaInstructionsForTests(bool use);

 private:
  void Compress(const std::uint8_t* blocks, std::size_t count);

  std::array<std::uint32_t, 8> m_state;
  std::array<std::uint8_t, 64> m_buffer;
  std::size_t m_buffered = 0;
  std::uint64_t m_length = 0;  // bytes added
};

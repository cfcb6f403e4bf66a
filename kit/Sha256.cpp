/*
 * Computes SHA-256 incrementally. Add buffers bytes until whole 64-byte blocks exist and hands
 * them to Compress. Finish appends the padding and bit length, reads the state out big-endian and
 * resets the object. Compress chooses between a portable round loop and one built on the x86 SHA
 * instructions, using a flag set at load time from CPUID that tests can change. Both paths update
 * the same eight-word state and must agree.
 */
#include "kit/Sha256.h"

#include "kit/mbstring.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TOLVANE_SHA_INSTRUCTIONS 1
#endif

namespace {

// The SHA-256 round constants. The SHA-instruction path reads them four at a time with an aligned
// load, hence alignas(16).
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Valid only for n from 1 to 31; every call here uses a fixed count in that range.
constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// For each 64-byte block, expands 64 schedule words, runs 64 rounds on a copy of the state and
// adds the result back.
void CompressPlain(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) {
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = BigEndian(data + 4 * t);
    for (int t = 16; t < 64; ++t) {
      const std::uint32_t s0 = Rotate(w[t - 15], 7) ^ Rotate(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const std::uint32_t s1 = Rotate(w[t - 2], 17) ^ Rotate(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
      const std::uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) +
                               ((e & f) ^ (~e & g)) + kRound[t] + w[t];
      const std::uint32_t t2 =
          (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#ifdef TOLVANE_SHA_INSTRUCTIONS

// SSSE3, SSE4.1 and the SHA extension flag must all be present. A processor without CPUID leaf 7
// makes __get_cpuid_count fail, and the answer is false.
bool HasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  const bool sse41 = (ecx & (1u << 19)) != 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return ssse3 && sse41 && (ebx & (1u << 29)) != 0;
}

// The rounds four words at a time, with the state held as ABEF and CDGH as
// the instructions want it. The message schedule runs ahead of the rounds:
// each group's first step (msg1) is taken three groups before the group is
// needed and its second (msg2) one group before, so that neither waits on
// the other or on the rounds. The loop has a fixed count and is unrolled,
// which keeps the four words of the schedule in registers.
__attribute__((target("sha,sse4.1"))) void CompressWithShaInstructions(std::uint32_t* state,
                                                                       const std::uint8_t* data,
                                                                       std::size_t blocks) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The state's eight words are rearranged into the ABEF and CDGH pairs that the round instruction
  // works on, and the stores after the loop undo this.
  __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  __m128i efgh =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; blocks > 0; --blocks, data += 64) {
    // Kept so the block's result can be added back to the state after its 64 rounds, as the plain
    // path does.
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i w[4];  // the schedule's groups in flight, each at w[group % 4]
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      // The first four groups come straight from the block's bytes, and the later ones come from
      // the schedule steps below.
      if (group < 4) {
        w[group] = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
      }
      const __m128i& current = w[group % 4];
      __m128i message = _mm_add_epi32(
          current, _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * group)));
      // Each group runs four rounds: two here on the low half of message, and two after the
      // shuffle moves its high half down.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // Groups 4 to 15 get their msg2 step here, while groups 0 to 3 came from the block and need
      // none.
      if (group >= 3 && group < 15) {
        // The next group, from the one four back (msg1 already applied).
        __m128i& next = w[(group + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, w[(group + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, current);
      }
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
      // For groups 1 to 12 this starts groups 4 to 15 in the slot of the group four back, which is
      // no longer needed.
      if (group >= 1 && group < 13) {
        __m128i& previous = w[(group + 3) % 4];
        previous = _mm_sha256msg1_epu32(previous, current);
      }
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Decided once when the program loads; UseShaInstructionsForTests can change it later.
bool g_useShaInstructions = HasShaInstructions();

#endif

}  // namespace

CSha256::CSha256() { std::memcpy(m_state.data(), kInitial, sizeof(kInitial)); }

bool CSha256::UsesShaInstructions() {
#ifdef TOLVANE_SHA_INSTRUCTIONS
  return g_useShaInstructions;
#else
  return false;
#endif
}

bool CSha256::UseShaInstructionsForTests(bool use) {
#ifdef TOLVANE_SHA_INSTRUCTIONS
  const bool before = g_useShaInstructions;
  // Asking for the instructions on a processor without them keeps the plain path. The previous
  // setting is returned so a test can restore it.
  g_useShaInstructions = use && HasShaInstructions();
  return before;
#else
  static_cast<void>(use);
  return false;
#endif
}

void CSha256::Compress(const std::uint8_t* blocks, std::size_t count) {
#ifdef TOLVANE_SHA_INSTRUCTIONS
  if (g_useShaInstructions) {
    CompressWithShaInstructions(m_state.data(), blocks, count);
    return;
  }
#endif
  CompressPlain(m_state.data(), blocks, count);
}

void CSha256::Add(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  m_length += size;
  // Bytes left from an earlier call are topped up to a full block first. If this call cannot fill
  // the block, everything stays buffered.
  if (m_buffered > 0) {
    const std::size_t take = std::min(size, m_buffer.size() - m_buffered);
    std::memcpy(m_buffer.data() + m_buffered, bytes, take);
    m_buffered += take;
    bytes += take;
    size -= take;
    if (m_buffered < m_buffer.size()) return;
    Compress(m_buffer.data(), 1);
    m_buffered = 0;
  }
  const std::size_t whole = size / 64;
  if (whole > 0) Compress(bytes, whole);
  bytes += whole * 64;
  size -= whole * 64;
  // The remainder, smaller than one block, waits for the next Add or Finish.
  std::memcpy(m_buffer.data(), bytes, size);
  m_buffered = size;
}

CSha256::Digest CSha256::Finish() {
  // Taken before the padding goes in, because Add also counts the padding into m_length.
  const std::uint64_t bits = m_length * 8;
  std::uint8_t tail[72] = {0x80};
  // Pads so the total ends on a block boundary with 8 bytes left for the length. Example: 3 bytes
  // buffered gives padding 53 and 61 added bytes, which makes one block. With 60 buffered, padding
  // is 60 and 68 bytes are added, making two blocks.
  const std::size_t padding = (m_buffered < 56 ? 56 : 120) - m_buffered;
  for (int i = 0; i < 8; ++i)
    tail[padding + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Add(tail, padding + 8);
  Digest digest{};
  // After the state is read out, the object is reset to its initial state so it can hash anew.
  for (std::size_t i = 0; i < 8; ++i) {
    digest[4 * i] = static_cast<std::uint8_t>(m_state[i] >> 24);
    digest[4 * i + 1] = static_cast<std::uint8_t>(m_state[i] >> 16);
    digest[4 * i + 2] = static_cast<std::uint8_t>(m_state[i] >> 8);
    digest[4 * i + 3] = static_cast<std::uint8_t>(m_state[i]);
  }
  *this = CSha256();
  return digest;
}

std::string CSha256::ToHex(const Digest& digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xF]);
  }
  return text;
}

// On false, digest may already hold the bytes decoded before the rejected character.
bool CSha256::FromHex(const std::string& text, Digest& digest) {
  if (text.size() != digest.size() * 2) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = LowerHexDigitValue(text[2 * i]);
    const int low = LowerHexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    digest[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

CSha256::Digest CSha256::Of(const std::string& text) {
  CSha256 hasher;
  hasher.Add(text);
  return hasher.Finish();
}

// SHA-256 against the published test vectors, fed whole and in every split,
// with the processor's instructions and without.
#include "kit/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a test body with the processor's instructions and with plain code.
template <class Body>
void BothWays(Body body) {
  // Each body runs twice: once with the processor's SHA instructions switched on and once with
  // plain code.
  for (const bool instructions : {true, false}) {
    SCOPED_TRACE(instructions ? "SHA instructions" : "plain code");
    // The call returns the setting it replaced, and that setting is put back afterwards so later
    // tests see the mode they started with.
    const bool before = CSha256::UseShaInstructionsForTests(instructions);
    body();
    CSha256::UseShaInstructionsForTests(before);
  }
}

// Hashes the whole text in one call and gives the digest as lowercase hex.
std::string Hex(const std::string& text) { return CSha256::ToHex(CSha256::Of(text)); }

TEST(Sha256, PublishedVectors) {
  BothWays([] {
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Hex(""));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Hex("abc"));
    EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
              Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ(
        "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
        Hex("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklm"
            "nopqrlmnopqrsmnopqrstnopqrstu"));
    // A million bytes span many 64-byte blocks, so this checks that state carries across block
    // after block.
    EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
              Hex(std::string(1000000, 'a')));
  });
}

TEST(Sha256, AnySplitOfTheInputGivesTheSameDigest) {
  BothWays([] {
    std::string text;
    // The byte values (i * 7 + 3) wrap past 255 as chars, so high and low bytes are mixed.
    for (int i = 0; i < 300; ++i) text.push_back(static_cast<char>(i * 7 + 3));
    const CSha256::Digest whole = CSha256::Of(text);
    // The first cut advances in steps of 13 and the second in steps of 29 from the first. The cuts
    // fall at many offsets within a 64-byte block, and the zero-length Add calls at first == 0 and
    // second == first must change nothing.
    for (std::size_t first = 0; first <= text.size(); first += 13) {
      for (std::size_t second = first; second <= text.size(); second += 29) {
        CSha256 hasher;
        hasher.Add(text.data(), first);
        hasher.Add(text.data() + first, second - first);
        hasher.Add(text.data() + second, text.size() - second);
        EXPECT_EQ(whole, hasher.Finish()) << first << " " << second;
      }
    }
  });
}

}  // namespace

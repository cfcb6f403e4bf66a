// Our SHA-256 against the platform's own (BCrypt), on inputs of every length
// around the block size and larger ones, both ways of computing it.
#include "kit/Sha256.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

#include <bcrypt.h>

#include <random>
#include <string>

namespace {

// Hashes the whole input in one BCryptHashData call; it uses EXPECT instead of ASSERT because a
// function that returns a value cannot use gtest's ASSERT.
CSha256::Digest PlatformDigest(const std::string& data) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  EXPECT_TRUE(BCRYPT_SUCCESS(
      BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)));
  CSha256::Digest digest{};
  BCRYPT_HASH_HANDLE hash = nullptr;
  EXPECT_TRUE(BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)));
  BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                 static_cast<ULONG>(data.size()), 0);
  BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return digest;
}

TEST(Sha256Platform, AgreesWithThePlatformsHash) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(20261215);
  std::vector<std::size_t> lengths;
  // Every length from 0 to 200 crosses several 64-byte block boundaries and both padding cases,
  // one block or two.
  for (std::size_t length = 0; length <= 200; ++length) lengths.push_back(length);
  for (std::size_t length : {1000u, 4095u, 4096u, 65537u, 1048576u + 17u}) lengths.push_back(length);
  for (const bool instructions : {true, false}) {
    // Both ways of computing are checked, and the previous setting is restored after each pass.
    const bool before = CSha256::UseShaInstructionsForTests(instructions);
    for (const std::size_t length : lengths) {
      std::string data(length, '\0');
      for (char& ch : data) ch = static_cast<char>(random());
      ASSERT_EQ(PlatformDigest(data), CSha256::Of(data)) << length << " " << instructions;
    }
    CSha256::UseShaInstructionsForTests(before);
  }
}

}  // namespace

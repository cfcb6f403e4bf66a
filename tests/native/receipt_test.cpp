// A receipt's JSON: written and read back whole, and what is not a receipt
// of its schema refused, with the reason.
#include "app/Receipt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a receipt that reaches the edges the format must carry: a full-length identity, a
// non-ASCII root, a stamp with the largest write time, and one file without a stamp.
Receipt SampleReceipt() {
  Receipt receipt;
  // This identity is 64 characters. Its first 16 name the receipt file, giving
  // "tolvane-receipt-aaaaaaaaaaaaaaaa.json", while a three-character identity is refused.
  receipt.packageIdentity = std::string(60, 'a') + "0123";
  receipt.programVersion = "4.0.BETA3";
  receipt.installedAt = "2026-12-15T12:00:00Z";
  receipt.root = "C:\\f\xFCr\\root";  // "für" in the ANSI code page
  FileChangeStamp stamp;
  stamp.size = 10;
  // The text holds this as 16 lower-case hex digits, so a seventeenth digit must be refused.
  stamp.writeTime = ~std::uint64_t{0};  // every digit the text may hold
  stamp.changeTime = 0x1234;
  // The stamp text is written in lower-case hex, opening with the size 10 as "a-" and ending with
  // this index as "-abcdef". Capitals there are refused.
  stamp.fileIndex = 0xABCDEF;
  // The second entry has size 0 and no stamp, so the optional stamp is exercised both present and
  // absent.
  receipt.packageFiles = {{"A.HEX", 10, std::string(64, 'b'), stamp},
                          {"A.BIF", 0, std::string(64, 'c'), std::nullopt}};
  receipt.files = {
      {"C:\\f\xFCr\\root\\bus\\a.hex", 10, std::string(64, 'b'), stamp},
      {"C:\\f\xFCr\\root\\bus\\AB\\info\\a.bif", 0, std::string(64, 'c'), std::nullopt}};
  return receipt;
}

TEST(Receipt, RoundTripsThroughItsJson) {
  const Receipt receipt = SampleReceipt();
  const std::string text = FormatReceipt(receipt);
  EXPECT_NE(std::string::npos, text.find("\"schemaVersion\": 1"));
  EXPECT_NE(std::string::npos, text.find("f\xC3\xBCr"));  // UTF-8 in the file
  std::string error;
  const std::optional<Receipt> read = ParseReceipt(text, error);
  ASSERT_TRUE(read) << error;
  // The whole-receipt comparison is checked, and so are the file lists field by field, so a fault
  // that SameContent might not see still shows.
  EXPECT_TRUE(read->SameContent(receipt));
  EXPECT_EQ(receipt.packageFiles, read->packageFiles);
  EXPECT_EQ(receipt.files, read->files);
  // A receipt without the stamps and package files of later versions is
  // still a receipt, of other content.
  Receipt older = receipt;
  older.packageFiles.clear();
  for (ReceiptFile& file : older.files) file.stamp.reset();
  const std::optional<Receipt> readOlder = ParseReceipt(FormatReceipt(older), error);
  ASSERT_TRUE(readOlder) << error;
  EXPECT_TRUE(readOlder->SameContent(older));
  // SameContent has to weigh stamps and package files, or these two receipts would compare equal.
  EXPECT_FALSE(readOlder->SameContent(receipt));
  EXPECT_EQ(receipt.installedAt, read->installedAt);
  EXPECT_EQ("tolvane-receipt-aaaaaaaaaaaaaaaa.json", ReceiptFileName(receipt.packageIdentity));
  EXPECT_EQ("1970-01-01T00:00:00.000Z", UtcTimestamp(0));
  // 1797337030042 ms is 1797337030 s after the epoch plus 42 ms, which is printed as ".042".
  EXPECT_EQ("2026-12-15T12:17:10.042Z", UtcTimestamp(1797337030042));
}

TEST(Receipt, RefusesWhatIsNotAReceiptOfItsSchema) {
  const std::string good = FormatReceipt(SampleReceipt());
  // Each broken case starts from the good text with one substring swapped. If the substring is
  // absent, the lambda flags it and returns the good text unchanged, which then parses and fails
  // that case as well.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::string::size_type at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Each case changes a single thing, so a refusal can only come from that change.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"schemaVersion\": 1,"},
      {"an array", "[1]"},
      {"another schema", replaced("\"schemaVersion\": 1", "\"schemaVersion\": 2")},
      {"schema as text", replaced("\"schemaVersion\": 1", "\"schemaVersion\": \"1\"")},
      {"short identity", replaced(std::string(60, 'a') + "0123", "abc")},
      {"upper-case digest", replaced(std::string(64, 'b'), std::string(64, 'B'))},
      {"negative size", replaced("\"size\": 10", "\"size\": -10")},
      {"size as text", replaced("\"size\": 10", "\"size\": \"10\"")},
      {"no destination", replaced("\"destination\"", "\"where\"")},
      {"destination outside the code page",
       replaced("f\xC3\xBCr\\\\root\\\\bus\\\\a.hex", "\xE2\x82\xAD")},
      {"files not an array", replaced("\"files\": [", "\"files\": {\"x\": [") + "}"},
      {"package files not an array",
       replaced("\"packageFiles\": [", "\"packageFiles\": 1, \"x\": [")},
      {"package file without a name", replaced("\"name\": \"A.HEX\"", "\"nom\": \"A.HEX\"")},
      {"stamp with a field too few", replaced("-abcdef\"", "\"")},
      {"stamp with a digit too many", replaced("ffffffffffffffff", "fffffffffffffffff")},
      {"stamp in capitals", replaced("abcdef", "ABCDEF")},
      {"stamp as a number", replaced("\"stamp\": \"a-", "\"stamp\": 1, \"x\": \"a-")},
  };
  for (const auto& [what, text] : cases) {
    std::string error;
    // Refusing is not enough: every case must also fill error with a reason.
    EXPECT_FALSE(ParseReceipt(text, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace

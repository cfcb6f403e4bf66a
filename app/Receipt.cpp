/*
 * Writes, reads and checks the JSON receipts an install leaves in each firmware root.
 * FormatReceipt converts ANSI texts to UTF-8 and stamps to hex text. ParseReceipt checks each
 * member's type, digest form and stamp syntax, converts back, and rejects the whole receipt at the
 * first bad member. WriteReceipt first reads any existing receipt of the same package and skips
 * the write when only the time would differ; otherwise it writes a temporary file in the root and
 * renames it over the receipt. ReadReceipts reads every file matching the receipt pattern and
 * keeps unreadable ones together with their error.
 */
#include "app/Receipt.h"

#include "app/Json.h"
#include "install/PackageScan.h"
#include "install/TemporaryFiles.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr const char* kReceiptPrefix = "tolvane-receipt-";
// Receipts are a few hundred bytes per file; a far larger one is not ours.
constexpr std::int64_t kMaxReceiptSize = 64 * 1024 * 1024;

// Accepts exactly 64 characters, each of which must give a non-negative LowerHexDigitValue; any
// other length fails at once.
bool IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char ch : text) {
    if (LowerHexDigitValue(ch) < 0) return false;
  }
  return true;
}

// The size cap is checked before the buffer is allocated. Read is looped because it may return
// fewer bytes than asked. A short total, as when the file shrank after Size was taken, or a reader
// failure both give "cannot be read".
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  CFileReader reader;
  if (!reader.Open(path)) {
    error = "cannot be opened";
    return std::nullopt;
  }
  const std::int64_t size = reader.Size();
  if (size < 0 || size > kMaxReceiptSize) {
    error = "too large to be a receipt";
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const std::size_t n = reader.Read(text.data() + got, text.size() - got);
    if (n == 0) break;
    got += n;
  }
  if (reader.Failed() || got != text.size()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return text;
}

// A member of the expected type, or nullptr.
const nlohmann::json* Member(const nlohmann::json& object, const char* name,
                             nlohmann::json::value_t type) {
  const auto found = object.find(name);
  if (found == object.end()) return nullptr;
  if (found->type() == type) return &*found;
  // Whole numbers written without a sign are read as unsigned.
  if (type == nlohmann::json::value_t::number_unsigned &&
      found->type() == nlohmann::json::value_t::number_integer && found->get<std::int64_t>() >= 0)
    return &*found;
  return nullptr;
}

// Returns nullopt when the member is missing, is not a string, or has no ANSI form, so a root or
// destination that cannot be converted rejects the receipt.
std::optional<std::string> AnsiMember(const nlohmann::json& object, const char* name) {
  const nlohmann::json* value = Member(object, name, nlohmann::json::value_t::string);
  if (value == nullptr) return std::nullopt;
  return Utf8ToAnsi(value->get<std::string>());
}

struct SizeAndDigest {
  std::int64_t size = 0;
  std::string sha256;
};

// An entry's "size" and "sha256"; nullopt when either is missing or malformed.
std::optional<SizeAndDigest> ContentMember(const nlohmann::json& entry) {
  using value_t = nlohmann::json::value_t;
  const nlohmann::json* size = Member(entry, "size", value_t::number_unsigned);
  const nlohmann::json* sha256 = Member(entry, "sha256", value_t::string);
  // The size is stored signed, so it must fit in int64_t: 2^63 is valid unsigned JSON but is
  // rejected here.
  if (size == nullptr ||
      size->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
      sha256 == nullptr || !IsHexDigest(sha256->get<std::string>()))
    return std::nullopt;
  return SizeAndDigest{static_cast<std::int64_t>(size->get<std::uint64_t>()),
                       sha256->get<std::string>()};
}

// An entry's "stamp": an empty optional when there is none, nullopt when it
// is malformed.
std::optional<std::optional<FileChangeStamp>> StampMember(const nlohmann::json& entry) {
  // The nested optional separates an absent stamp (an empty inner value, which is accepted) from a
  // stamp that is present but is not a valid stamp string (outer nullopt, which rejects the
  // entry).
  const auto found = entry.find("stamp");
  if (found == entry.end()) return std::optional<FileChangeStamp>();
  if (!found->is_string()) return std::nullopt;
  std::optional<FileChangeStamp> stamp = ParseChangeStamp(found->get<std::string>());
  if (!stamp) return std::nullopt;
  return stamp;
}

}  // namespace

// Stamps take part in the comparison, so a file rewritten with the same bytes but new times makes
// two entries unequal.
bool ReceiptFile::operator==(const ReceiptFile& other) const {
  return destination == other.destination && size == other.size && sha256 == other.sha256 &&
         stamp == other.stamp;
}

bool ReceiptPackageFile::operator==(const ReceiptPackageFile& other) const {
  return name == other.name && size == other.size && sha256 == other.sha256 && stamp == other.stamp;
}

// Compares every field except installedAt, so WriteReceipt does not rewrite a receipt only to
// change its time.
bool Receipt::SameContent(const Receipt& other) const {
  return packageIdentity == other.packageIdentity && programVersion == other.programVersion &&
         root == other.root && packageFiles == other.packageFiles && files == other.files;
}

std::string FormatChangeStamp(const FileChangeStamp& stamp) {
  // Room for four 16-digit hex numbers, three '-' separators and the terminator: 64 + 3 + 1 = 68.
  char text[4 * 17] = {};
  std::snprintf(text, sizeof(text), "%llx-%llx-%llx-%llx",
                static_cast<unsigned long long>(stamp.size),
                static_cast<unsigned long long>(stamp.writeTime),
                static_cast<unsigned long long>(stamp.changeTime),
                static_cast<unsigned long long>(stamp.fileIndex));
  return text;
}

std::optional<FileChangeStamp> ParseChangeStamp(const std::string& text) {
  std::uint64_t numbers[4] = {};
  std::size_t at = 0;
  // Each field is 1 to 16 digits, and every field after the first must be preceded by '-'. Digits
  // stop after 16, so a 17-digit field leaves a digit where '-' or the end is expected and fails.
  // Example: "1a-0-0-5" gives size 26, both times 0 and file index 5.
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != '-')) return std::nullopt;
    const std::size_t start = at;
    std::uint64_t value = 0;
    for (; at < text.size() && at - start < 16; ++at) {
      const int digit = LowerHexDigitValue(text[at]);
      if (digit < 0) break;
      value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    if (at == start) return std::nullopt;
    numbers[i] = value;
  }
  // Trailing text fails the parse, and the size must fit the signed field it is stored in.
  if (at != text.size() ||
      numbers[0] > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  FileChangeStamp stamp;
  stamp.size = static_cast<std::int64_t>(numbers[0]);
  stamp.writeTime = numbers[1];
  stamp.changeTime = numbers[2];
  stamp.fileIndex = numbers[3];
  return stamp;
}

std::string ReceiptFileName(const std::string& packageIdentity) {
  // The name carries only the identity's first 16 hex digits; the full 64-digit identity is stored
  // inside the receipt.
  return kReceiptPrefix + packageIdentity.substr(0, 16) + ".json";
}

std::string ReceiptPattern(const std::string& root) {
  return root + "\\" + kReceiptPrefix + "*.json";
}

std::string UtcTimestamp(std::int64_t millisecondsSinceEpoch) {
  // Whole seconds go through gmtime and strftime, and the remainder is appended as three
  // millisecond digits. For example, 1500 gives 1970-01-01T00:00:01.500Z.
  const auto when = static_cast<std::time_t>(millisecondsSinceEpoch / 1000);
  std::tm utc{};
  // If gmtime returns null, utc stays zeroed instead of being read through the pointer.
  if (const std::tm* converted = std::gmtime(&when)) utc = *converted;
  char text[40] = {};
  const std::size_t length = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof(text) - length, ".%03dZ",
                static_cast<int>(millisecondsSinceEpoch % 1000));
  return text;
}

std::int64_t MillisecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string FormatReceipt(const Receipt& receipt) {
  JsonWriter json;
  json.BeginObject();
  json.Key("schemaVersion").Unsigned(kReceiptSchemaVersion);
  json.Key("packageIdentity").String(receipt.packageIdentity);
  json.Key("programVersion").String(AnsiToUtf8(receipt.programVersion));
  json.Key("installedAt").String(receipt.installedAt);
  json.Key("root").String(AnsiToUtf8(receipt.root));
  // packageFiles is written only when there are some; the reader treats the member as optional.
  if (!receipt.packageFiles.empty()) {
    json.Key("packageFiles").BeginArray();
    for (const ReceiptPackageFile& file : receipt.packageFiles) {
      json.BeginObject(true);
      json.Key("name").String(file.name);
      json.Key("size").Unsigned(static_cast<std::uint64_t>(file.size));
      json.Key("sha256").String(file.sha256);
      if (file.stamp) json.Key("stamp").String(FormatChangeStamp(*file.stamp));
      json.EndObject();
    }
    json.EndArray();
  }
  json.Key("files").BeginArray();
  for (const ReceiptFile& file : receipt.files) {
    json.BeginObject(true);
    json.Key("destination").String(AnsiToUtf8(file.destination));
    json.Key("size").Unsigned(static_cast<std::uint64_t>(file.size));
    json.Key("sha256").String(file.sha256);
    if (file.stamp) json.Key("stamp").String(FormatChangeStamp(*file.stamp));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

std::optional<Receipt> ParseReceipt(const std::string& text, std::string& error) {
  using value_t = nlohmann::json::value_t;
  // Parsed without exceptions: text that is not JSON yields a discarded value instead of throwing.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const nlohmann::json* schema = Member(document, "schemaVersion", value_t::number_unsigned);
  // The schema is checked before the other members, so a receipt of another version is reported as
  // such rather than as malformed.
  if (schema == nullptr || schema->get<std::uint64_t>() != kReceiptSchemaVersion) {
    error = "not a receipt of schema version " + std::to_string(kReceiptSchemaVersion);
    return std::nullopt;
  }
  Receipt receipt;
  const nlohmann::json* identity = Member(document, "packageIdentity", value_t::string);
  const nlohmann::json* version = Member(document, "programVersion", value_t::string);
  const nlohmann::json* installedAt = Member(document, "installedAt", value_t::string);
  const std::optional<std::string> root = AnsiMember(document, "root");
  const nlohmann::json* files = Member(document, "files", value_t::array);
  if (identity == nullptr || !IsHexDigest(identity->get<std::string>()) || version == nullptr ||
      installedAt == nullptr || !root || files == nullptr) {
    error = "a member is missing or malformed";
    return std::nullopt;
  }
  receipt.packageIdentity = identity->get<std::string>();
  // A program version with no ANSI form becomes empty instead of rejecting the receipt, unlike
  // root and destinations.
  receipt.programVersion = Utf8ToAnsi(version->get<std::string>()).value_or("");
  receipt.installedAt = installedAt->get<std::string>();
  receipt.root = *root;
  if (const auto found = document.find("packageFiles"); found != document.end()) {
    if (!found->is_array()) {
      error = "packageFiles is not a list";
      return std::nullopt;
    }
    for (const nlohmann::json& entry : *found) {
      const nlohmann::json* name =
          entry.is_object() ? Member(entry, "name", value_t::string) : nullptr;
      const std::optional<SizeAndDigest> content = ContentMember(entry);
      const std::optional<std::optional<FileChangeStamp>> stamp = StampMember(entry);
      // An entry that is not an object has no name here, so it fails this same check.
      if (name == nullptr || name->get<std::string>().empty() || !content || !stamp) {
        error = "a package file entry is missing or malformed";
        return std::nullopt;
      }
      receipt.packageFiles.push_back(
          {name->get<std::string>(), content->size, content->sha256, *stamp});
    }
  }
  // "files" must be present as an array, but it may be empty.
  for (const nlohmann::json& entry : *files) {
    if (!entry.is_object()) {
      error = "a file entry is not an object";
      return std::nullopt;
    }
    const std::optional<std::string> destination = AnsiMember(entry, "destination");
    const std::optional<SizeAndDigest> content = ContentMember(entry);
    const std::optional<std::optional<FileChangeStamp>> stamp = StampMember(entry);
    if (!destination || destination->empty() || !content || !stamp) {
      error = "a file entry is missing or malformed";
      return std::nullopt;
    }
    receipt.files.push_back({*destination, content->size, content->sha256, *stamp});
  }
  return receipt;
}

std::string WriteReceipt(const Receipt& receipt, bool* unchanged) {
  // Cleared first so that every path other than the unchanged one leaves *unchanged false.
  if (unchanged != nullptr) *unchanged = false;
  const std::string path = receipt.root + "\\" + ReceiptFileName(receipt.packageIdentity);
  std::string error;
  // An existing receipt that cannot be read or parsed is not an error; it is simply replaced.
  if (const std::optional<std::string> old = ReadWholeFile(path, error)) {
    const std::optional<Receipt> before = ParseReceipt(*old, error);
    if (before && before->SameContent(receipt)) {
      if (unchanged != nullptr) *unchanged = true;
      return "";
    }
  }
  const std::string text = FormatReceipt(receipt);
  // What a killed run left beside the receipts goes first.
  RemoveLeftovers(receipt.root);
  // Up to eight random names are tried. Only a name clash moves on to the next attempt; any other
  // create error ends the write at once.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string temporary = receipt.root + "\\" + TemporaryName(SystemRandom());
    CNewFile file;
    int code = file.Create(temporary);
    if (code == file_error::kFileExists) continue;
    if (code != 0) return temporary + ": " + SystemErrorText(code);
    code = file.Write(text.data(), text.size());
    // Close runs even after a failed write, and the write's error takes precedence over the
    // close's.
    const int closed = file.Close();
    if (code == 0) code = closed;
    if (code == 0) code = ReplaceFileWith(temporary, path);
    // From here any failure removes the temporary, and the message names the receipt path, not the
    // temporary.
    if (code != 0) {
      RemoveRegularFile(temporary);
      return path + ": " + SystemErrorText(code);
    }
    return "";
  }
  // Reached only when all eight tried names already existed.
  return path + ": no free name for a temporary file beside it";
}

std::vector<ReadReceipt> ReadReceipts(const std::string& root) {
  std::vector<std::string> paths;
  // Files that cannot be read or parsed still appear in the result, with receipt nullopt and error
  // set.
  FindFilePaths(ReceiptPattern(root), paths);
  std::vector<ReadReceipt> receipts;
  for (const std::string& path : paths) {
    ReadReceipt read;
    read.path = path;
    if (const std::optional<std::string> text = ReadWholeFile(path, read.error))
      read.receipt = ParseReceipt(*text, read.error);
    receipts.push_back(std::move(read));
  }
  return receipts;
}

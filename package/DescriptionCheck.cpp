#include "package/DescriptionCheck.h"

#include "install/InstallRules.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/utf8.h"

#include <vector>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// "16777216" as "16,777,216".
std::string WithThousands(std::uint64_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The blanks the profile functions drop around a line and a section name.
bool IsBlank(char16_t unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x1A || unit == 0x20;
}

// Follows the text one UTF-16 unit at a time, as the platform sees it after
// decoding, and measures each section name the way the platform hands it
// back: from after the '[' that opens a line to the line's last ']', blanks
// dropped on both sides, cut at its first NUL.
class SectionNameMeter {
 public:
  void Unit(char16_t unit) {
    if (unit == '\r' || unit == '\n') {
      EndLine();
      // CR LF is one line break; a CR or LF alone is one as well.
      if (!(unit == '\n' && m_previousWasCr)) ++m_line;
      m_previousWasCr = unit == '\r';
      return;
    }
    m_previousWasCr = false;
    if (!m_lineStarted) {
      if (IsBlank(unit)) return;
      m_lineStarted = true;
      m_header = unit == '[';
      m_position = 0;
      return;
    }
    if (!m_header) return;
    // Positions count the units after the '['.
    const std::size_t at = m_position++;
    if (unit == ']') {
      m_closed = true;
      m_nameEndAtClose = m_trimmedEnd;
    }
    if (!IsBlank(unit)) {
      if (m_nameStart == kNone) m_nameStart = at;
      m_trimmedEnd = at + 1;
    }
    if (unit == 0 && m_firstNul == kNone) m_firstNul = at;
  }

  void End() { EndLine(); }

  std::size_t Longest() const { return m_longest; }
  std::size_t LongestLine() const { return m_longestLine; }

 private:
  void EndLine() {
    if (m_lineStarted && m_header && m_closed && m_nameStart != kNone &&
        m_nameStart < m_nameEndAtClose) {
      std::size_t end = m_nameEndAtClose;
      if (m_firstNul != kNone && m_firstNul < end)
        end = m_firstNul > m_nameStart ? m_firstNul : m_nameStart;
      const std::size_t length = end - m_nameStart;
      if (length > m_longest) {
        m_longest = length;
        m_longestLine = m_line;
      }
    }
    m_lineStarted = false;
    m_header = false;
    m_closed = false;
    m_nameStart = kNone;
    m_trimmedEnd = 0;
    m_nameEndAtClose = 0;
    m_firstNul = kNone;
  }

  std::size_t m_line = 1;
  bool m_previousWasCr = false;
  bool m_lineStarted = false;
  bool m_header = false;
  bool m_closed = false;
  std::size_t m_position = 0;
  std::size_t m_nameStart = kNone;   // first unit that is not blank
  std::size_t m_trimmedEnd = 0;      // after the last unit that is not blank
  std::size_t m_nameEndAtClose = 0;  // m_trimmedEnd when the last ']' came
  std::size_t m_firstNul = kNone;
  std::size_t m_longest = 0;
  std::size_t m_longestLine = 0;
};

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// Bytes are decoded as the platform's profile functions decode a file: a
// UTF-8 or UTF-16 byte-order mark makes it Unicode, anything else is text of
// the ANSI code page. Bytes arrive in pieces; a character that may go on in
// the next piece waits for it.
class TextDecoder {
 public:
  explicit TextDecoder(SectionNameMeter& meter) : m_meter(meter) {}

  // Looks at the first bytes of the file; returns how many the mark takes.
  std::size_t TakeByteOrderMark(const unsigned char* data, std::size_t size) {
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
      m_encoding = Encoding::Utf8;
      return 3;
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
      m_encoding = Encoding::Utf16Le;
      return 2;
    }
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
      m_encoding = Encoding::Utf16Be;
      return 2;
    }
    return 0;
  }

  // Decodes what it can of the bytes; returns how many it used. With last,
  // it uses them all.
  std::size_t Decode(const unsigned char* data, std::size_t size, bool last) {
    switch (m_encoding) {
      case Encoding::Ansi:
        return DecodeAnsi(data, size, last);
      case Encoding::Utf8:
        return DecodeUtf8Text(data, size, last);
      case Encoding::Utf16Le:
      case Encoding::Utf16Be:
        return DecodeUtf16(data, size, last);
    }
    return size;
  }

 private:
  // A character that is none of those the meter looks for.
  static constexpr char16_t kOther = u'\xFFFD';

  std::size_t DecodeAnsi(const unsigned char* data, std::size_t size, bool last) {
    std::size_t i = 0;
    while (i < size) {
      if (IsAnsiLeadByte(data[i])) {
        // A double-byte character is one character, whatever its second byte.
        if (i + 1 >= size && !last) break;
        m_meter.Unit(kOther);
        i += 2;
        continue;
      }
      m_meter.Unit(data[i++]);
    }
    return i < size ? i : size;
  }

  std::size_t DecodeUtf8Text(const unsigned char* data, std::size_t size, bool last) {
    std::size_t i = 0;
    while (i < size) {
      // A sequence takes at most four bytes; one cut off by the end of the
      // file is read differently from one cut off by the end of a piece.
      if (data[i] >= 0x80 && size - i < 4 && !last) break;
      const unsigned char* pos = data + i;
      const std::uint32_t code = NextUtf8Character(pos, data + size);
      i = static_cast<std::size_t>(pos - data);
      if (code == kInvalidUtf8) {
        m_meter.Unit(kOther);
      } else if (code > 0xFFFF) {
        m_meter.Unit(kOther);  // a surrogate pair: two units
        m_meter.Unit(kOther);
      } else {
        m_meter.Unit(static_cast<char16_t>(code));
      }
    }
    return i;
  }

  std::size_t DecodeUtf16(const unsigned char* data, std::size_t size, bool last) {
    const bool bigEndian = m_encoding == Encoding::Utf16Be;
    std::size_t i = 0;
    for (; i + 1 < size; i += 2) {
      const unsigned first = data[bigEndian ? i + 1 : i];
      const unsigned second = data[bigEndian ? i : i + 1];
      m_meter.Unit(static_cast<char16_t>(first | (second << 8)));
    }
    // An odd last byte still makes a character of its own.
    if (i < size && last) {
      m_meter.Unit(static_cast<char16_t>(data[i]));
      ++i;
    }
    return i;
  }

  SectionNameMeter& m_meter;
  Encoding m_encoding = Encoding::Ansi;
};

// Feeds a file's bytes, piece by piece, to the decoder and the meter.
class ByteScan {
 public:
  ByteScan() : m_decoder(m_meter) {}

  void Add(const unsigned char* data, std::size_t size) {
    m_pending.insert(m_pending.end(), data, data + size);
    // The mark needs the first three bytes (or the whole file).
    if (!m_started) {
      if (m_pending.size() < 3) return;
      Start();
    }
    Decode(false);
  }

  void Finish() {
    if (!m_started) Start();
    Decode(true);
    m_meter.End();
  }

  const SectionNameMeter& Meter() const { return m_meter; }

 private:
  void Start() {
    m_started = true;
    const std::size_t mark = m_decoder.TakeByteOrderMark(m_pending.data(), m_pending.size());
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(mark));
  }

  void Decode(bool last) {
    const std::size_t used = m_decoder.Decode(m_pending.data(), m_pending.size(), last);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
  }

  SectionNameMeter m_meter;
  TextDecoder m_decoder;
  std::vector<unsigned char> m_pending;
  bool m_started = false;
};

DescriptionRefusal Refusal(DescriptionRefusalKind kind, std::string reason) {
  return DescriptionRefusal{kind, std::move(reason)};
}

DescriptionRefusal TooLarge(std::uint64_t size, bool atLeast) {
  return Refusal(DescriptionRefusalKind::TooLarge,
                 "the file has " + std::string(atLeast ? "more than " : "") + WithThousands(size) +
                     " bytes; a description file may have at most " +
                     WithThousands(kMaxDescriptionBytes) + " (16 MiB)");
}

std::optional<DescriptionRefusal> CheckScanned(const ByteScan& scan) {
  const SectionNameMeter& meter = scan.Meter();
  if (meter.Longest() <= kMaxSectionNameLength) return std::nullopt;
  return Refusal(DescriptionRefusalKind::SectionNameTooLong,
                 "the section name on line " + WithThousands(meter.LongestLine()) + " has " +
                     WithThousands(meter.Longest()) + " characters; the system's profile " +
                     "functions crash on a section name of " +
                     WithThousands(kMaxSectionNameLength + 1) + " characters or more");
}

std::optional<DescriptionRefusal> CheckPath(const std::string& path) {
  if (MbFindFirst(path, '?') != std::string::npos || MbFindFirst(path, '*') != std::string::npos) {
    return Refusal(DescriptionRefusalKind::NameNotInCodePage,
                   "its path holds '?' or '*', which stand for characters the ANSI code page "
                   "cannot hold: the system cannot open the file by that name");
  }
  const std::string name = FileNameOf(path);
  if (IsDeviceName(name)) {
    return Refusal(DescriptionRefusalKind::DeviceName,
                   "its name " + name + " is a device name of the system (CON, NUL, COM1, ...): " +
                       "the system would read the device, not the file");
  }
  const std::size_t length = FullPathLength(path);
  if (length > kMaxDescriptionPathLength) {
    return Refusal(DescriptionRefusalKind::PathTooLong,
                   "its full path has " + WithThousands(length) +
                       " characters; the system's profile functions read no section from a " +
                       "path of " + std::to_string(kMaxDescriptionPathLength + 1) +
                       " characters or more");
  }
  return std::nullopt;
}

DescriptionRefusal NotOpened(FileOpenError error) {
  switch (error) {
    case FileOpenError::Folder:
      return Refusal(DescriptionRefusalKind::NotRegularFile, "it is a folder, not a file");
    case FileOpenError::NotRegularFile:
      return Refusal(DescriptionRefusalKind::NotRegularFile,
                     "it is not a regular file but a pipe, socket or device: reading it could "
                     "wait for ever");
    case FileOpenError::NotFound:
      return Refusal(DescriptionRefusalKind::Unreadable,
                     "the file is not there (it vanished, or it is a link to nothing)");
    case FileOpenError::Denied:
      return Refusal(DescriptionRefusalKind::Unreadable,
                     "the file cannot be opened for reading: access is denied");
    case FileOpenError::None:
    case FileOpenError::Other:
      break;
  }
  return Refusal(DescriptionRefusalKind::Unreadable, "the file cannot be opened for reading");
}

}  // namespace

std::size_t LongestSectionName(const std::string& bytes, std::size_t* line) {
  ByteScan scan;
  scan.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  scan.Finish();
  if (line != nullptr) *line = scan.Meter().LongestLine();
  return scan.Meter().Longest();
}

std::optional<DescriptionRefusal> CheckDescriptionBytes(const std::string& bytes) {
  if (bytes.size() > kMaxDescriptionBytes) return TooLarge(bytes.size(), false);
  ByteScan scan;
  scan.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  scan.Finish();
  return CheckScanned(scan);
}

std::optional<DescriptionRefusal> CheckDescriptionFile(const std::string& path) {
  if (std::optional<DescriptionRefusal> refusal = CheckPath(path)) return refusal;

  CFileReader file;
  if (!file.Open(path)) return NotOpened(file.OpenError());
  const std::int64_t size = file.Size();
  if (size > 0 && static_cast<std::uint64_t>(size) > kMaxDescriptionBytes)
    return TooLarge(static_cast<std::uint64_t>(size), false);

  // Read to the end, whatever size the file claims: it may grow, and some
  // files claim none.
  ByteScan scan;
  std::vector<unsigned char> piece(std::size_t{1} << 16);
  std::uint64_t total = 0;
  for (;;) {
    const std::size_t got = file.Read(piece.data(), piece.size());
    if (file.Failed()) {
      return Refusal(DescriptionRefusalKind::Unreadable,
                     "reading the file failed after " + WithThousands(total) + " bytes");
    }
    if (got == 0) break;
    total += got;
    if (total > kMaxDescriptionBytes) return TooLarge(kMaxDescriptionBytes, true);
    scan.Add(piece.data(), got);
  }
  scan.Finish();
  return CheckScanned(scan);
}

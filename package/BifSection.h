// One section of a firmware description file, that is one firmware: every key
// read, cleaned and partly taken apart. Objects are made by the loader, live on
// the heap in the dialog's section list and are never changed after loading.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The five numbers of one "CODEROM_%02d" value. The members are not in the
// order of the numbers: the first number is the third member.
struct CodeRomEntry {
  std::uint8_t byItem2 = 0;
  std::uint8_t byItem3 = 0;
  std::uint16_t wItem1 = 0;
  std::uint16_t wItem4 = 0;
  std::uint16_t wItem5 = 0;
};

class CBifSection {
 public:
  // How ReadSection fills one row of the field table.
  enum class FieldRead {
    Text,           // GetKeyString
    Integer,        // GetKeyInt
    Integer16,      // GetKeyInt, low 16 bits
    Path,           // GetKeyString, then NormalizePath
    BaseName,       // GetFileBaseName of the row before (a path); reads nothing
    List,           // GetKeyList
    FastCode,       // ReadFastCode: the text and the five numbers taken from it
    FirmwareFiles,  // ReadFirmwareFiles: FW_VERSION, FW with its base name and coupler
                    // type, then the FW_%02d list
    CodeRom,        // ReadCodeRom: the texts, their numbers and the fifth numbers' summary
    NoFwStart,      // GetKeyInt, kept inverted: 1 when 0 or missing
    ByStep,         // filled by the step of an earlier row; reads nothing
  };
  using FieldRef = std::variant<std::string CBifSection::*, std::uint32_t CBifSection::*,
                                std::uint16_t CBifSection::*, std::int32_t CBifSection::*,
                                std::vector<std::string> CBifSection::*,
                                std::vector<CodeRomEntry> CBifSection::*>;
  // One field of a section and the key that fills it. The table is in the
  // order in which ReadSection reads the keys; the linter and the inspector
  // walk the same table.
  struct Field {
    const char* key;   // the description key, or a list's key format ("RAM_%02d")
    const char* name;  // the report's name: the key, the list's stem or the derived value
    FieldRead read;
    FieldRef field;
    bool derived;  // a value worked out from key, not the key's own value

    bool IsList() const {
      return std::holds_alternative<std::vector<std::string> CBifSection::*>(field);
    }
    bool IsText() const { return std::holds_alternative<std::string CBifSection::*>(field); }
  };
  static const std::vector<Field>& Fields();
  // The row whose report name is name; null when there is none.
  static const Field* FindField(const std::string& name);

  CBifSection();
  CBifSection(const CBifSection& other);
  CBifSection& operator=(const CBifSection&) = delete;
  virtual ~CBifSection();

  // Reads every key of the section; call on a freshly constructed object.
  CBifSection& ReadSection(const std::string& bifFile, const std::string& section);
  // Reads only what Setup installs (FWL, FW and its coupler type, PARAM), by
  // the same calls as ReadSection, and leaves every other key at its default:
  // the unattended install needs no more, and under the platform's profile
  // functions each key read costs a look at the file.
  CBifSection& ReadSetupKeys(const std::string& bifFile, const std::string& section);

  // What the rest of the program uses.
  std::string GetBifFile() const { return m_strBifFile; }
  std::string GetSection() const { return m_strSection; }
  std::string GetFwlFile() const { return m_strFwl; }
  std::string GetFwFile() const { return m_strFw; }
  std::string GetCouplerType() const { return m_strCouplerType; }
  std::string GetParamFile() const { return m_strParam; }

  // The value of a row of Fields(), for reports; null when T is not the
  // row's type.
  template <class T>
  const T* Value(const Field& row) const {
    const auto* member = std::get_if<T CBifSection::*>(&row.field);
    return member != nullptr ? &(this->**member) : nullptr;
  }

  // Key readers, on the file and section that the object holds.
  std::string GetKeyString(const std::string& key) const;
  std::uint32_t GetKeyInt(const std::string& key) const;
  int GetKeyList(const char* keyFormat, std::vector<std::string>& values) const;
  int GetKeyVector(const char* keyFormat, std::vector<std::string>& values) const;

  // The file name after the last '\' without its last four characters
  // (a dot and a three-letter extension); empty when fewer follow.
  static std::string GetFileBaseName(const std::string& path);

 private:
  // The steps of ReadSection.
  void SetDefaults();
  std::string ReadFastCode();
  int ReadFirmwareFiles();
  std::string ReadCouplerType();
  int ReadCodeRom();
  void AddCodeRomEntry(int index, std::string value);

  std::string m_strBifFile;
  std::string m_strSection;
  std::string m_strHW;
  std::string m_strPSN;
  std::string m_strOrder;
  std::string m_strIdent;
  std::string m_strDescr;
  std::string m_strMarking;
  std::uint32_t m_nBootMode;
  std::uint16_t m_wFwBootDelay;
  std::string m_strFastCode;
  std::uint32_t m_dwFastCode1;
  std::uint32_t m_dwFastCode2;
  std::uint16_t m_wFastCode3;
  std::uint16_t m_wFastCodeSpan;
  std::int32_t m_bFastCodeDescending;
  std::string m_strFwl;
  std::string m_strFwlName;
  std::uint32_t m_nFwlIndex;
  std::string m_strFwVersion;
  std::string m_strFw;
  std::string m_strFwName;
  std::string m_strCouplerType;
  std::vector<std::string> m_vecFwFiles;
  std::string m_strParam;
  std::string m_strParamName;
  std::string m_strCommFwlInit;
  std::string m_strCommFwlUse;
  std::string m_strCommBootMode;
  std::vector<std::string> m_astrBootAck;
  std::vector<std::string> m_astrCodeRom;
  std::vector<CodeRomEntry> m_vecCodeRom;
  std::uint32_t m_nCodeRomItem5;
  std::vector<std::string> m_astrRam;
  std::vector<std::string> m_astrDataRom;
  std::vector<std::string> m_astrNovRam;
  std::vector<std::string> m_astrSeeprom;
  std::vector<std::string> m_astrPeeprom;
  std::string m_strSnFile;
  std::string m_strSnFnc;
  std::uint32_t m_nCheckSnRange;
  std::string m_strNetIdDesc;
  std::uint32_t m_nReadNodeId;
  std::uint32_t m_nSwitch;
  std::int32_t m_bFwStart;
  std::uint32_t m_nRtc;
  std::uint32_t m_nExtractFiles;
};

// One section of a firmware description file, that is one firmware: every key
// read, cleaned and partly taken apart. Objects are made by the loader, live on
// the heap in the dialog's section list and are never changed after loading.
#pragma once

#include <cstdint>
#include <string>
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
  std::string GetFwlFile() const { return m_strFwl; }
  std::string GetFwFile() const { return m_strFw; }
  std::string GetCouplerType() const { return m_strCouplerType; }
  std::string GetParamFile() const { return m_strParam; }

  // The steps of ReadSection.
  void SetDefaults();
  std::string ReadFastCode();
  int ReadFirmwareFiles();
  std::string ReadCouplerType();
  int ReadCodeRom();
  void AddCodeRomEntry(int index, std::string value);

  // Key readers, on the file and section that the object holds.
  std::string GetKeyString(const std::string& key) const;
  std::uint32_t GetKeyInt(const std::string& key) const;
  int GetKeyList(const char* keyFormat, std::vector<std::string>& values) const;
  int GetKeyVector(const char* keyFormat, std::vector<std::string>& values) const;

  // The file name after the last '\' without its last four characters
  // (a dot and a three-letter extension); empty when fewer follow.
  static std::string GetFileBaseName(const std::string& path);

  // Read-only view of every field, for the package inspector.
  const std::string& BifFile() const { return m_strBifFile; }
  const std::string& Section() const { return m_strSection; }
  const std::string& HW() const { return m_strHW; }
  const std::string& PSN() const { return m_strPSN; }
  const std::string& Order() const { return m_strOrder; }
  const std::string& Ident() const { return m_strIdent; }
  const std::string& Descr() const { return m_strDescr; }
  const std::string& Marking() const { return m_strMarking; }
  std::uint32_t BootMode() const { return m_nBootMode; }
  std::uint16_t FwBootDelay() const { return m_wFwBootDelay; }
  const std::string& FastCode() const { return m_strFastCode; }
  std::uint32_t FastCode1() const { return m_dwFastCode1; }
  std::uint32_t FastCode2() const { return m_dwFastCode2; }
  std::uint16_t FastCode3() const { return m_wFastCode3; }
  std::uint16_t FastCodeSpan() const { return m_wFastCodeSpan; }
  std::int32_t FastCodeDescending() const { return m_bFastCodeDescending; }
  const std::string& Fwl() const { return m_strFwl; }
  const std::string& FwlName() const { return m_strFwlName; }
  std::uint32_t FwlIndex() const { return m_nFwlIndex; }
  const std::string& FwVersion() const { return m_strFwVersion; }
  const std::string& Fw() const { return m_strFw; }
  const std::string& FwName() const { return m_strFwName; }
  const std::string& CouplerType() const { return m_strCouplerType; }
  const std::vector<std::string>& FwFiles() const { return m_vecFwFiles; }
  const std::string& Param() const { return m_strParam; }
  const std::string& ParamName() const { return m_strParamName; }
  const std::string& CommFwlInit() const { return m_strCommFwlInit; }
  const std::string& CommFwlUse() const { return m_strCommFwlUse; }
  const std::string& CommBootMode() const { return m_strCommBootMode; }
  const std::vector<std::string>& BootAck() const { return m_astrBootAck; }
  const std::vector<std::string>& CodeRomTexts() const { return m_astrCodeRom; }
  const std::vector<CodeRomEntry>& CodeRomEntries() const { return m_vecCodeRom; }
  std::uint32_t CodeRomItem5() const { return m_nCodeRomItem5; }
  const std::vector<std::string>& Ram() const { return m_astrRam; }
  const std::vector<std::string>& DataRom() const { return m_astrDataRom; }
  const std::vector<std::string>& NovRam() const { return m_astrNovRam; }
  const std::vector<std::string>& Seeprom() const { return m_astrSeeprom; }
  const std::vector<std::string>& Peeprom() const { return m_astrPeeprom; }
  const std::string& SnFile() const { return m_strSnFile; }
  const std::string& SnFnc() const { return m_strSnFnc; }
  std::uint32_t CheckSnRange() const { return m_nCheckSnRange; }
  const std::string& NetIdDesc() const { return m_strNetIdDesc; }
  std::uint32_t ReadNodeId() const { return m_nReadNodeId; }
  std::uint32_t Switch() const { return m_nSwitch; }
  std::int32_t FwStart() const { return m_bFwStart; }
  std::uint32_t Rtc() const { return m_nRtc; }
  std::uint32_t ExtractFiles() const { return m_nExtractFiles; }

 private:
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

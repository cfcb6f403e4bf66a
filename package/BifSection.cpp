#include "package/BifSection.h"

#include "kit/mbstring.h"
#include "package/ProfileValues.h"

CBifSection::CBifSection() { SetDefaults(); }

CBifSection::CBifSection(const CBifSection& other) = default;

CBifSection::~CBifSection() = default;

void CBifSection::SetDefaults() {
  m_strBifFile.clear();
  m_strSection.clear();
  m_strHW.clear();
  m_strPSN.clear();
  m_strOrder.clear();
  m_strIdent.clear();
  m_strDescr.clear();
  m_strMarking.clear();
  m_nBootMode = 0;
  m_wFwBootDelay = 0;
  m_strFastCode.clear();
  m_dwFastCode1 = 0;
  m_dwFastCode2 = 0;
  m_wFastCode3 = 0;
  m_wFastCodeSpan = 0;
  m_bFastCodeDescending = 0;
  m_strFwl.clear();
  m_strFwlName.clear();
  m_nFwlIndex = 0;
  m_strFwVersion.clear();
  m_strFw.clear();
  m_strFwName.clear();
  m_strCouplerType.clear();
  m_vecFwFiles.clear();
  m_strParam.clear();
  m_strParamName.clear();
  m_strCommFwlInit.clear();
  m_strCommFwlUse.clear();
  m_strCommBootMode.clear();
  m_astrBootAck.clear();
  m_astrCodeRom.clear();
  m_vecCodeRom.clear();
  m_nCodeRomItem5 = 250;
  m_astrRam.clear();
  m_astrDataRom.clear();
  m_astrNovRam.clear();
  m_astrSeeprom.clear();
  m_astrPeeprom.clear();
  m_strSnFile.clear();
  m_strSnFnc.clear();
  m_nCheckSnRange = 0;
  m_strNetIdDesc.clear();
  m_nReadNodeId = 0;
  m_nSwitch = 0;
  m_bFwStart = 1;
  m_nRtc = 0;
  m_nExtractFiles = 0;
}

CBifSection& CBifSection::ReadSection(const std::string& bifFile, const std::string& section) {
  m_strBifFile = bifFile;
  m_strSection = section;

  m_strHW = GetKeyString("HW");
  m_strPSN = GetKeyString("PSN");
  m_strOrder = GetKeyString("ORDER");
  m_strIdent = GetKeyString("IDENT");
  m_strDescr = GetKeyString("DESCR");
  m_strMarking = GetKeyString("MARKING");

  m_nBootMode = GetKeyInt("BOOTMODE");
  m_wFwBootDelay = static_cast<std::uint16_t>(GetKeyInt("FW_BOOT_DELAY"));

  ReadFastCode();

  m_nFwlIndex = GetKeyInt("FWL_INDEX");

  m_strFwl = GetKeyString("FWL");
  NormalizePath(m_strFwl);
  m_strFwlName = GetFileBaseName(m_strFwl);

  ReadFirmwareFiles();

  m_strParam = GetKeyString("PARAM");
  NormalizePath(m_strParam);
  m_strParamName = GetFileBaseName(m_strParam);

  m_strCommFwlInit = GetKeyString("COMM_FWL_INIT");
  m_strCommBootMode = GetKeyString("COMM_BOOTMODE");
  m_strCommFwlUse = GetKeyString("COMM_FWL_USE");

  GetKeyList("BOOTACK_%02d", m_astrBootAck);

  ReadCodeRom();

  GetKeyList("RAM_%02d", m_astrRam);
  GetKeyList("NOVRAM_%02d", m_astrNovRam);
  GetKeyList("SEEPROM_%02d", m_astrSeeprom);
  GetKeyList("PEEPROM_%02d", m_astrPeeprom);
  GetKeyList("DATAROM_%02d", m_astrDataRom);

  m_strSnFile = GetKeyString("SNFILE");
  m_strSnFnc = GetKeyString("SNFNC");
  m_nCheckSnRange = GetKeyInt("CHECKSNRANGE");
  m_strNetIdDesc = GetKeyString("NETIDDESC");
  m_nReadNodeId = GetKeyInt("READ_NODE_ID");
  m_nSwitch = GetKeyInt("SWITCH");
  m_bFwStart = GetKeyInt("NOFWSTART") == 0 ? 1 : 0;
  m_nRtc = GetKeyInt("RTC");
  m_nExtractFiles = GetKeyInt("EXTRACTFILES");
  return *this;
}

CBifSection& CBifSection::ReadSetupKeys(const std::string& bifFile, const std::string& section) {
  SetDefaults();
  m_strBifFile = bifFile;
  m_strSection = section;
  m_strFwl = GetKeyString("FWL");
  NormalizePath(m_strFwl);
  m_strFwlName = GetFileBaseName(m_strFwl);
  m_strFw = GetKeyString("FW");
  NormalizePath(m_strFw);
  m_strFwName = GetFileBaseName(m_strFw);
  m_strCouplerType = ReadCouplerType();
  m_vecFwFiles.assign(1, m_strFw);
  NormalizePath(m_vecFwFiles.front());
  m_strParam = GetKeyString("PARAM");
  NormalizePath(m_strParam);
  m_strParamName = GetFileBaseName(m_strParam);
  return *this;
}

std::string CBifSection::ReadFastCode() {
  m_strFastCode = GetKeyString("FASTCODE");
  if (m_strFastCode.empty()) {
    m_dwFastCode1 = 0;
    m_dwFastCode2 = 0;
    m_wFastCode3 = 0;
    return m_strFastCode;
  }
  std::string rest = m_strFastCode;
  m_dwFastCode1 = static_cast<std::uint32_t>(ParseNumber(TakeListItem(rest)));
  m_dwFastCode2 = static_cast<std::uint32_t>(ParseNumber(TakeListItem(rest)));
  m_wFastCode3 = static_cast<std::uint16_t>(ParseNumber(rest));

  // Distance and direction come from the low 16 bits only.
  const auto first = static_cast<std::uint16_t>(m_dwFastCode1);
  const auto second = static_cast<std::uint16_t>(m_dwFastCode2);
  if (second >= first) {
    m_wFastCodeSpan = static_cast<std::uint16_t>(second - first);
    m_bFastCodeDescending = 0;
  } else {
    m_wFastCodeSpan = static_cast<std::uint16_t>(first - second);
    m_bFastCodeDescending = 1;
  }
  return m_strFastCode;
}

int CBifSection::ReadFirmwareFiles() {
  m_strFwVersion = GetKeyString("FW_VERSION");
  m_strFw = GetKeyString("FW");
  NormalizePath(m_strFw);
  m_strFwName = GetFileBaseName(m_strFw);
  m_strCouplerType = ReadCouplerType();

  GetKeyVector("FW_%02d", m_vecFwFiles);
  // The main file always leads the list, even when "FW" is missing.
  m_vecFwFiles.insert(m_vecFwFiles.begin(), m_strFw);
  for (std::string& path : m_vecFwFiles) NormalizePath(path);
  return static_cast<int>(m_vecFwFiles.size());
}

namespace {

// The text before the last '\', or empty when there is none.
std::string BeforeLastBackslash(const std::string& path) {
  const std::string::size_type slash = MbFindLast(path, '\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string CBifSection::ReadCouplerType() {
  // The coupler type is the folder two levels above the firmware file:
  // \bus\<type>\fw\app.hex.
  const std::string folder = BeforeLastBackslash(m_strFw);
  const std::string parent = BeforeLastBackslash(folder);
  const std::string::size_type slash = MbFindLast(parent, '\\');
  return MakeUpperAnsi(slash == std::string::npos ? parent : parent.substr(slash + 1));
}

int CBifSection::ReadCodeRom() {
  const int count = GetKeyList("CODEROM_%02d", m_astrCodeRom);
  for (int i = 0; i < count; ++i) AddCodeRomEntry(i, m_astrCodeRom[static_cast<std::size_t>(i)]);
  return count;
}

void CBifSection::AddCodeRomEntry(int index, std::string value) {
  const std::string item1 = TakeListItem(value);
  const std::string item2 = TakeListItem(value);
  const std::string item3 = TakeListItem(value);
  const std::string item4 = TakeListItem(value);

  CodeRomEntry entry;
  entry.wItem1 = static_cast<std::uint16_t>(ParseNumber(item1));
  entry.byItem2 = static_cast<std::uint8_t>(ParseNumber(item2));
  entry.byItem3 = static_cast<std::uint8_t>(ParseNumber(item3));
  entry.wItem4 = static_cast<std::uint16_t>(ParseNumber(item4));
  entry.wItem5 = static_cast<std::uint16_t>(ParseNumber(value));
  m_vecCodeRom.push_back(entry);

  // Only the last two entries are compared, so the result is the larger fifth
  // number of those two, not the largest of all.
  const std::size_t last = m_vecCodeRom.size() - 1;
  if (index == 0 || last == 0) {
    m_nCodeRomItem5 = m_vecCodeRom[last].wItem5;
  } else {
    const std::uint16_t previous = m_vecCodeRom[last - 1].wItem5;
    const std::uint16_t current = m_vecCodeRom[last].wItem5;
    m_nCodeRomItem5 = previous > current ? previous : current;
  }
}

/*
 * Fills a CBifSection from one section of a firmware description file. ReadSection walks the
 * static Fields() table in order and dispatches on each row's FieldRead kind, either to a key
 * reader or to one of the composite steps ReadFastCode, ReadFirmwareFiles and ReadCodeRom, which
 * fill several members at once; the ByStep rows after them are skipped, and each BaseName row
 * takes the path read by the row just before it. ReadSetupKeys instead resets to defaults and
 * reads only the file paths and coupler type. The key readers work on m_strBifFile and
 * m_strSection, so both are set before any key is read.
 */
#include "package/BifSection.h"

#include "kit/mbstring.h"
#include "package/ProfileValues.h"

// The members have no initializers of their own, so SetDefaults gives them their starting values.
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
  // Not zero: a section without CODEROM entries keeps 250 here.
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
  // Defaults to 1, the same value ReadSection stores when NOFWSTART reads as 0.
  m_bFwStart = 1;
  m_nRtc = 0;
  m_nExtractFiles = 0;
}

const std::vector<CBifSection::Field>& CBifSection::Fields() {
  using R = FieldRead;
  // In the order of reading: a row of another kind than ByStep and BaseName
  // is one read (or one step of reading) of the key it names.
  static const std::vector<Field> kFields = {
      {"HW", "HW", R::Text, &CBifSection::m_strHW, false},
      {"PSN", "PSN", R::Text, &CBifSection::m_strPSN, false},
      {"ORDER", "ORDER", R::Text, &CBifSection::m_strOrder, false},
      {"IDENT", "IDENT", R::Text, &CBifSection::m_strIdent, false},
      {"DESCR", "DESCR", R::Text, &CBifSection::m_strDescr, false},
      {"MARKING", "MARKING", R::Text, &CBifSection::m_strMarking, false},
      {"BOOTMODE", "BOOTMODE", R::Integer, &CBifSection::m_nBootMode, false},
      {"FW_BOOT_DELAY", "FW_BOOT_DELAY", R::Integer16, &CBifSection::m_wFwBootDelay, false},
      {"FASTCODE", "FASTCODE", R::FastCode, &CBifSection::m_strFastCode, false},
      {"FASTCODE", "fastCode1", R::ByStep, &CBifSection::m_dwFastCode1, true},
      {"FASTCODE", "fastCode2", R::ByStep, &CBifSection::m_dwFastCode2, true},
      {"FASTCODE", "fastCode3", R::ByStep, &CBifSection::m_wFastCode3, true},
      {"FASTCODE", "fastCodeSpan", R::ByStep, &CBifSection::m_wFastCodeSpan, true},
      {"FASTCODE", "fastCodeDescending", R::ByStep, &CBifSection::m_bFastCodeDescending, true},
      {"FWL_INDEX", "FWL_INDEX", R::Integer, &CBifSection::m_nFwlIndex, false},
      {"FWL", "FWL", R::Path, &CBifSection::m_strFwl, false},
      {"FWL", "fwlName", R::BaseName, &CBifSection::m_strFwlName, true},
      {"FW_VERSION", "FW_VERSION", R::FirmwareFiles, &CBifSection::m_strFwVersion, false},
      {"FW", "FW", R::ByStep, &CBifSection::m_strFw, false},
      {"FW", "fwName", R::ByStep, &CBifSection::m_strFwName, true},
      {"FW", "couplerType", R::ByStep, &CBifSection::m_strCouplerType, true},
      {"FW_%02d", "fwFiles", R::ByStep, &CBifSection::m_vecFwFiles, false},
      {"PARAM", "PARAM", R::Path, &CBifSection::m_strParam, false},
      {"PARAM", "paramName", R::BaseName, &CBifSection::m_strParamName, true},
      {"COMM_FWL_INIT", "COMM_FWL_INIT", R::Text, &CBifSection::m_strCommFwlInit, false},
      {"COMM_BOOTMODE", "COMM_BOOTMODE", R::Text, &CBifSection::m_strCommBootMode, false},
      {"COMM_FWL_USE", "COMM_FWL_USE", R::Text, &CBifSection::m_strCommFwlUse, false},
      {"BOOTACK_%02d", "BOOTACK", R::List, &CBifSection::m_astrBootAck, false},
      {"CODEROM_%02d", "CODEROM", R::CodeRom, &CBifSection::m_astrCodeRom, false},
      {"CODEROM_%02d", "codeRom", R::ByStep, &CBifSection::m_vecCodeRom, true},
      {"CODEROM_%02d", "codeRomItem5", R::ByStep, &CBifSection::m_nCodeRomItem5, true},
      {"RAM_%02d", "RAM", R::List, &CBifSection::m_astrRam, false},
      {"NOVRAM_%02d", "NOVRAM", R::List, &CBifSection::m_astrNovRam, false},
      {"SEEPROM_%02d", "SEEPROM", R::List, &CBifSection::m_astrSeeprom, false},
      {"PEEPROM_%02d", "PEEPROM", R::List, &CBifSection::m_astrPeeprom, false},
      {"DATAROM_%02d", "DATAROM", R::List, &CBifSection::m_astrDataRom, false},
      {"SNFILE", "SNFILE", R::Text, &CBifSection::m_strSnFile, false},
      {"SNFNC", "SNFNC", R::Text, &CBifSection::m_strSnFnc, false},
      {"CHECKSNRANGE", "CHECKSNRANGE", R::Integer, &CBifSection::m_nCheckSnRange, false},
      {"NETIDDESC", "NETIDDESC", R::Text, &CBifSection::m_strNetIdDesc, false},
      {"READ_NODE_ID", "READ_NODE_ID", R::Integer, &CBifSection::m_nReadNodeId, false},
      {"SWITCH", "SWITCH", R::Integer, &CBifSection::m_nSwitch, false},
      {"NOFWSTART", "fwStart", R::NoFwStart, &CBifSection::m_bFwStart, false},
      {"RTC", "RTC", R::Integer, &CBifSection::m_nRtc, false},
      {"EXTRACTFILES", "EXTRACTFILES", R::Integer, &CBifSection::m_nExtractFiles, false},
  };
  // Built once on the first call and returned by reference, so row pointers from FindField stay
  // valid for the rest of the run.
  return kFields;
}

const CBifSection::Field* CBifSection::FindField(const std::string& name) {
  // Matches the report name, exactly and with case; the first matching row wins.
  for (const Field& row : Fields())
    if (name == row.name) return &row;
  return nullptr;
}

CBifSection& CBifSection::ReadSection(const std::string& bifFile, const std::string& section) {
  // Set first because GetKeyString and the other readers use the file and section held by the
  // object.
  m_strBifFile = bifFile;
  m_strSection = section;
  const std::vector<Field>& fields = Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& row = fields[i];
    switch (row.read) {
      case FieldRead::Text:
        // std::get throws std::bad_variant_access when a row's member type differs from what its
        // kind expects, so the table must pair them.
        this->*std::get<std::string CBifSection::*>(row.field) = GetKeyString(row.key);
        break;
      case FieldRead::Integer:
        this->*std::get<std::uint32_t CBifSection::*>(row.field) = GetKeyInt(row.key);
        break;
      case FieldRead::Integer16:
        this->*std::get<std::uint16_t CBifSection::*>(row.field) =
            static_cast<std::uint16_t>(GetKeyInt(row.key));
        break;
      case FieldRead::Path: {
        std::string& path = this->*std::get<std::string CBifSection::*>(row.field);
        path = GetKeyString(row.key);
        NormalizePath(path);
        break;
      }
      case FieldRead::BaseName:
        // fields[i - 1] is the Path row just before, already read in this loop; a BaseName row
        // must therefore follow its path row and never come first.
        this->*std::get<std::string CBifSection::*>(row.field) =
            GetFileBaseName(this->*std::get<std::string CBifSection::*>(fields[i - 1].field));
        break;
      case FieldRead::List:
        // The count GetKeyList returns is not kept.
        GetKeyList(row.key, this->*std::get<std::vector<std::string> CBifSection::*>(row.field));
        break;
      case FieldRead::FastCode:
        // The composite steps ignore row.field and fill their members themselves, including the
        // ByStep rows that follow them.
        ReadFastCode();
        break;
      case FieldRead::FirmwareFiles:
        ReadFirmwareFiles();
        break;
      case FieldRead::CodeRom:
        ReadCodeRom();
        break;
      case FieldRead::NoFwStart:
        // Inverted: a value of 0 stores 1, any other value stores 0.
        this->*std::get<std::int32_t CBifSection::*>(row.field) = GetKeyInt(row.key) == 0 ? 1 : 0;
        break;
      case FieldRead::ByStep:
        // Filled by the FastCode, FirmwareFiles or CodeRom step earlier in the table.
        break;
    }
  }
  return *this;
}

CBifSection& CBifSection::ReadSetupKeys(const std::string& bifFile, const std::string& section) {
  // Unlike ReadSection, it resets every member first, so an object already read can be used again.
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
  // Only the main file, with no FW_%02d entries: the list holds exactly one element.
  m_vecFwFiles.assign(1, m_strFw);
  NormalizePath(m_vecFwFiles.front());
  m_strParam = GetKeyString("PARAM");
  NormalizePath(m_strParam);
  m_strParamName = GetFileBaseName(m_strParam);
  return *this;
}

std::string CBifSection::ReadFastCode() {
  m_strFastCode = GetKeyString("FASTCODE");
  // With no FASTCODE the three numbers are zeroed, while span and descending flag keep the values
  // they had.
  if (m_strFastCode.empty()) {
    m_dwFastCode1 = 0;
    m_dwFastCode2 = 0;
    m_wFastCode3 = 0;
    return m_strFastCode;
  }
  std::string rest = m_strFastCode;
  // The first two list items are taken from rest and what remains is parsed as the third number.
  m_dwFastCode1 = static_cast<std::uint32_t>(ParseNumber(TakeListItem(rest)));
  m_dwFastCode2 = static_cast<std::uint32_t>(ParseNumber(TakeListItem(rest)));
  m_wFastCode3 = static_cast<std::uint16_t>(ParseNumber(rest));

  // Distance and direction come from the low 16 bits only.
  const auto first = static_cast<std::uint16_t>(m_dwFastCode1);
  const auto second = static_cast<std::uint16_t>(m_dwFastCode2);
  // Example: 0x10005 and 0x20003 compare as 5 and 3, giving span 2 and descending 1.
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

  // The FW_%02d keys are read into the list first, then the main file is put in front of them.
  GetKeyVector("FW_%02d", m_vecFwFiles);
  // The main file always leads the list, even when "FW" is missing.
  m_vecFwFiles.insert(m_vecFwFiles.begin(), m_strFw);
  // Every entry is normalized, the main file included.
  for (std::string& path : m_vecFwFiles) NormalizePath(path);
  // The count includes the main file, so it is at least 1.
  return static_cast<int>(m_vecFwFiles.size());
}

namespace {

// The text before the last '\', or empty when there is none.
std::string BeforeLastBackslash(const std::string& path) {
  // Example: "a\b\c" gives "a\b"; "abc" gives "".
  const std::string::size_type slash = MbFindLast(path, '\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string CBifSection::ReadCouplerType() {
  // The coupler type is the folder two levels above the firmware file:
  // \bus\<type>\fw\app.hex.
  const std::string folder = BeforeLastBackslash(m_strFw);
  // Example: m_strFw "\bus\cx\fw\app.hex" gives folder "\bus\cx\fw", parent "\bus\cx", then "cx"
  // upper-cased to "CX"; an empty m_strFw gives "".
  const std::string parent = BeforeLastBackslash(folder);
  const std::string::size_type slash = MbFindLast(parent, '\\');
  return MakeUpperAnsi(slash == std::string::npos ? parent : parent.substr(slash + 1));
}

int CBifSection::ReadCodeRom() {
  const int count = GetKeyList("CODEROM_%02d", m_astrCodeRom);
  // Each text becomes one entry, in key order, with its index.
  for (int i = 0; i < count; ++i) AddCodeRomEntry(i, m_astrCodeRom[static_cast<std::size_t>(i)]);
  return count;
}

void CBifSection::AddCodeRomEntry(int index, std::string value) {
  // Four items are taken in turn and whatever remains is parsed as the fifth number.
  const std::string item1 = TakeListItem(value);
  const std::string item2 = TakeListItem(value);
  const std::string item3 = TakeListItem(value);
  const std::string item4 = TakeListItem(value);

  CodeRomEntry entry;
  // The casts keep only the low bits: a second number of 300 is stored as 44 in the 8-bit member.
  entry.wItem1 = static_cast<std::uint16_t>(ParseNumber(item1));
  entry.byItem2 = static_cast<std::uint8_t>(ParseNumber(item2));
  entry.byItem3 = static_cast<std::uint8_t>(ParseNumber(item3));
  entry.wItem4 = static_cast<std::uint16_t>(ParseNumber(item4));
  entry.wItem5 = static_cast<std::uint16_t>(ParseNumber(value));
  m_vecCodeRom.push_back(entry);

  // Only the last two entries are compared, so the result is the larger fifth
  // number of those two, not the largest of all.
  const std::size_t last = m_vecCodeRom.size() - 1;
  // The first entry sets the value as it is. Example: fifth numbers 30, 10, 20 give 30, then 30,
  // then 20.
  if (index == 0 || last == 0) {
    m_nCodeRomItem5 = m_vecCodeRom[last].wItem5;
  } else {
    const std::uint16_t previous = m_vecCodeRom[last - 1].wItem5;
    const std::uint16_t current = m_vecCodeRom[last].wItem5;
    m_nCodeRomItem5 = previous > current ? previous : current;
  }
}

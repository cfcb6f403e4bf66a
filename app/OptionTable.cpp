/*
 * Parses the command line against a table of OptionRow and builds its help text. ParseCommandLine
 * takes each argument apart with SplitOption and finds its row by name. It takes the value inline
 * or from the next argument, runs the row's check, and stores the value in the CommandRequest
 * under the row's key. A help row given anywhere wins once the loop ends; otherwise
 * CheckCombination makes sure a command was given and that every option suits it. FormatOptionHelp
 * builds the usage text from the same rows and wraps each help text between a fixed column and
 * width.
 */
#include "app/OptionTable.h"

#include "kit/mbstring.h"

#include <set>

namespace {

// The help's spellings column, then its text, wrapped to a console's width.
constexpr std::size_t kHelpColumn = 26;
constexpr std::size_t kHelpWidth = 79;
const std::string kHelpIndent(kHelpColumn, ' ');

// One argument taken apart: "--name[=value]" or "/NAME[=value]".
struct OptionArg {
  std::string name;  // lower case after '/'
  std::optional<std::string> value;
};

// nullopt for a free argument: a folder, a file, or a host path that begins
// with '/' (no option's name holds a separator).
std::optional<OptionArg> SplitOption(const std::string& arg) {
  std::string body;
  bool anyCase = false;
  // A bare "--" or "/" is a free argument, and "-h" is the only single-dash option.
  if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
    body = arg.substr(2);
  } else if (arg.size() > 1 && arg[0] == '/') {
    body = arg.substr(1);
    anyCase = true;
  } else if (arg == "-h") {
    body = "h";
  } else {
    return std::nullopt;
  }
  OptionArg option;
  const std::string::size_type equals = body.find('=');
  option.name = body.substr(0, equals);
  // A name holding a slash, as in /usr/x, makes the argument free, so host paths beginning with
  // '/' are not taken for options.
  if (option.name.find_first_of("/\\") != std::string::npos) return std::nullopt;
  if (equals != std::string::npos) option.value = body.substr(equals + 1);
  // Only names after '/' are lower-cased; names after "--" must match the table exactly.
  if (anyCase) option.name = AsciiLower(option.name);
  return option;
}

std::vector<std::string> NamesOf(const OptionRow& row) {
  std::vector<std::string> names;
  std::string name;
  // Splits on blanks; repeated or trailing blanks add no empty name.
  for (const char* ch = row.names;; ++ch) {
    if (*ch == ' ' || *ch == '\0') {
      if (!name.empty()) names.push_back(name);
      name.clear();
      if (*ch == '\0') break;
    } else {
      name += *ch;
    }
  }
  return names;
}

std::string KeyOf(const OptionRow& row) {
  return row.valueKey != nullptr ? row.valueKey : NamesOf(row).front();
}

const OptionRow* FindRow(const std::vector<OptionRow>& table, const std::string& name) {
  for (const OptionRow& row : table) {
    for (const std::string& rowName : NamesOf(row))
      if (rowName == name) return &row;
  }
  return nullptr;
}

// "/S, --plan and --inspect": the commands of the set (every command when 0).
std::string CommandList(const std::vector<OptionRow>& table, CommandSet set, const char* last) {
  std::vector<std::string> labels;
  for (const OptionRow& row : table) {
    // The help row is left out of the commands offered in messages.
    if (row.command != 0 && !row.winsOverOthers && (set == 0 || (row.command & set) != 0))
      labels.push_back(OptionLabel(row));
  }
  std::string text;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // last joins the final two labels, so three labels give "a, b and c".
    if (i > 0) text += i + 1 == labels.size() ? last : ", ";
    text += labels[i];
  }
  return text;
}

// What the options given say together, once every argument is read.
std::string CheckCombination(const std::vector<OptionRow>& table,
                             const std::set<const OptionRow*>& given,
                             const std::vector<std::string>& freeArgs, CommandRequest& request) {
  const OptionRow* command = request.command;
  // Without a command, a free argument is reported first, then an option that needs a command,
  // then the missing command.
  if (command == nullptr && !freeArgs.empty()) return "unexpected argument " + freeArgs.front();
  if (command == nullptr) {
    for (const OptionRow* row : given) {
      if (row->goesWith != 0)
        return OptionLabel(*row) + " goes with " + CommandList(table, row->goesWith, " and ");
    }
    return "give one of " + CommandList(table, 0, " or ");
  }
  const std::string key = KeyOf(*command);
  // A free argument fills the command's value only when the command takes one and has none yet;
  // any other free argument is an error.
  for (const std::string& arg : freeArgs) {
    if (command->value == OptionValue::None || request.Has(key))
      return "unexpected argument " + arg;
    request.Add(key, arg);
  }
  // A command's required value is checked only here, after free arguments could supply it.
  if (command->value == OptionValue::Required && !request.Has(key))
    return OptionLabel(*command) + " needs a " + command->valueName;
  for (const OptionRow* row : given) {
    // Only non-command options are checked against the chosen command; goesWith 0 suits every
    // command.
    if (row->command == 0 && row->goesWith != 0 && (row->goesWith & command->command) == 0)
      return OptionLabel(*row) + " goes with " + CommandList(table, row->goesWith, " and ") +
             ", not " + OptionLabel(*command);
  }
  return "";
}

}  // namespace

std::optional<std::string> CommandRequest::Value(const std::string& key) const {
  const auto found = m_values.find(key);
  if (found == m_values.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

std::vector<std::string> CommandRequest::Values(const std::string& key) const {
  const auto found = m_values.find(key);
  return found == m_values.end() ? std::vector<std::string>() : found->second;
}

std::string OptionLabel(const OptionRow& row) {
  const std::string first = NamesOf(row).front();
  return first.size() == 1 ? "/" + AsciiUpper(first) : "--" + first;
}

std::string ParseCommandLine(const std::vector<OptionRow>& table,
                             const std::vector<std::string>& args, CommandRequest& request) {
  std::set<const OptionRow*> given;
  std::vector<std::string> freeArgs;
  const OptionRow* winner = nullptr;
  std::string twoCommands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::optional<OptionArg> option = SplitOption(args[i]);
    if (!option) {
      freeArgs.push_back(args[i]);
      continue;
    }
    const OptionRow* row = FindRow(table, option->name);
    if (row == nullptr) return "unknown option " + args[i];
    // This is checked before the next argument is looked at, so an option without a value never
    // takes the following argument.
    if (row->value == OptionValue::None && option->value) return args[i] + " takes no value";

    // The value: inline, or the next argument unless that is an option.
    std::optional<std::string> value = option->value;
    // Inline rows never take the next argument, and no row takes it when it is an option itself.
    if (!value && (row->value == OptionValue::Optional || row->value == OptionValue::Required) &&
        i + 1 < args.size() && !SplitOption(args[i + 1]))
      value = args[++i];
    if (value && value->empty()) return args[i] + " needs a " + row->valueName;
    // A command may stay without a value for now, since a free argument can still supply it.
    if (!value && row->value == OptionValue::Required && row->command == 0)
      return args[i] + " needs a " + row->valueName;
    if (value && row->check != nullptr) {
      if (const std::string problem = row->check(*value); !problem.empty())
        return args[i] + ": " + problem;
    }

    const std::string key = KeyOf(*row);
    if (value) {
      if (request.Has(key) && !row->repeatable)
        return args[i] + " gives a value that was given before";
      request.Add(key, *value);
    } else if (row->command == 0 && !request.Has(key)) {
      request.Add(key, "");
    }
    given.insert(row);

    if (row->winsOverOthers) {
      winner = row;
    } else if (row->command != 0) {
      // Only the first conflict is kept and reported after the loop, so a help row later on the
      // line still wins; the last command given becomes request.command.
      if (request.command != nullptr && request.command != row && twoCommands.empty())
        twoCommands = "give only one of " + CommandList(table, 0, " and ");
      request.command = row;
    }
  }
  // Errors that return inside the loop still come first, so an unknown option before the help row
  // is reported.
  if (winner != nullptr) {
    request.command = winner;
    return "";
  }
  if (!twoCommands.empty()) return twoCommands;
  return CheckCombination(table, given, freeArgs, request);
}

std::string FormatOptionHelp(const std::vector<OptionRow>& table) {
  std::string text =
      "Usage: Tolvane [options]\n  (no options)            start the installer wizard\n";
  for (const OptionRow& row : table) {
    const std::vector<std::string> names = NamesOf(row);
    const std::string value = row.valueName != nullptr ? row.valueName : "";
    std::string spelling;
    std::string longName;
    for (const std::string& name : names) {
      // "log-format" is the double-dash spelling of "logformat".
      const std::string::size_type dash = name.find('-');
      // A name with a dash inside is the double-dash spelling only and is left out of the /
      // spellings. Otherwise the first name longer than one letter, other than "?", becomes the
      // long name.
      const bool hyphenated = dash != std::string::npos && dash + 1 < name.size();
      if (hyphenated || (longName.empty() && name.size() > 1 && name != "?")) longName = name;
      if (hyphenated) continue;
      if (!spelling.empty()) spelling += ", ";
      spelling += "/" + AsciiUpper(name);
    }
    if (row.value == OptionValue::Required) spelling += "=" + value;
    if (row.value == OptionValue::Optional || row.value == OptionValue::Inline)
      spelling += "[=" + value + "]";
    if (!longName.empty()) {
      spelling += ", --" + longName;
      if (row.value == OptionValue::Required) spelling += " " + value;
      if (row.value == OptionValue::Optional) spelling += " [" + value + "]";
      if (row.value == OptionValue::Inline) spelling += "[=" + value + "]";
    }
    std::string line = "  " + spelling;
    // A line of 25 characters or more goes out on its own, and the help starts on the next line at
    // the column.
    if (line.size() + 2 > kHelpColumn) {
      text += line + "\n";
      line = kHelpIndent;
    } else {
      line += std::string(kHelpColumn - line.size(), ' ');
    }
    std::string word;
    for (const char* ch = row.help;; ++ch) {
      if (*ch != ' ' && *ch != '\n' && *ch != '\0') {
        word += *ch;
        continue;
      }
      if (!word.empty()) {
        // A word moves to a new line only when the line already holds a word and it would pass 79
        // characters, so an overlong word is never split.
        if (line.size() > kHelpColumn && line.size() + 1 + word.size() > kHelpWidth) {
          text += line + "\n";
          line = kHelpIndent;
        }
        line += (line.size() > kHelpColumn ? " " : "") + word;
        word.clear();
      }
      if (*ch == '\0') break;
    }
    text += line + "\n";
  }
  return text;
}

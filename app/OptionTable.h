// The command line's options as one table: the help text, the lookup of a
// name, whether an option takes a value, which command it goes with, and
// what runs, are all read from its rows. Options are accepted as --name and
// /NAME (any letter case after '/'), in any order; values as "--name VALUE",
// "--name=VALUE", "/NAME=VALUE" or "/NAME VALUE".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct OptionRow;

// What the command line asks for: the command's row, and the value (or
// values, or "" for a flag) of each option given, under the option's key.
class CommandRequest {
 public:
  const OptionRow* command = nullptr;

  bool Has(const std::string& key) const { return m_values.count(key) != 0; }
  // The option's value; nullopt when it was not given, "" for a flag or an
  // optional value left out.
  std::optional<std::string> Value(const std::string& key) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(const std::string& key) const;
  void Add(const std::string& key, const std::string& value) { m_values[key].push_back(value); }

 private:
  std::map<std::string, std::vector<std::string>> m_values;
};

// Inline: a value only in the form --name=VALUE, so that the next argument
// stays free (--strict=warning, where --strict FOLDER names the folder).
enum class OptionValue { None, Optional, Required, Inline };

// A bit per command (/S, --plan, ...); an option lists those it goes with.
using CommandSet = unsigned;

struct OptionRow {
  // Its names, lower case, separated by blanks; the first is the key of its
  // value and names it in messages (as --first).
  const char* names;
  OptionValue value;
  const char* valueName;  // "FILE" in the help text; nullptr without a value
  // Non-zero for a command: its bit. A command's value may also be given as
  // a free argument anywhere on the line ("--plan --json FOLDER").
  CommandSet command;
  // The commands this option goes with; 0: harmless with every command.
  CommandSet goesWith;
  bool repeatable;
  // The key the value is kept under when it is not the first name's: two
  // options that give the same thing (--plan FOLDER and --source FOLDER).
  const char* valueKey;
  // Checks a value: "" when it is good, else what is wrong with it.
  std::string (*check)(const std::string& value);
  // A command's work; its exit code.
  int (*run)(const CommandRequest& request);
  // What it does, for the help (wrapped to the console's width there).
  const char* help;
  // The help command wins over every other option given with it.
  bool winsOverOthers;
};

// Fills request from args by the table; "" on success, else what is wrong
// (naming the argument).
std::string ParseCommandLine(const std::vector<OptionRow>& table,
                             const std::vector<std::string>& args, CommandRequest& request);

// "--name" of a row, for messages.
std::string OptionLabel(const OptionRow& row);

// The help text: the usage line, then every row's spellings and help.
std::string FormatOptionHelp(const std::vector<OptionRow>& table);

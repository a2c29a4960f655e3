#pragma once
// The tools' command lines: getopt_long with messages of our own, which name
// the option at fault and what it takes. Every mistake ends the tool with
// exit code 2 and a pointer to --help; nothing is written before that.

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kirinuma::tools {

inline constexpr int kUsageError = 2;

struct OptionSpec {
  const char* name;   // the long name, without "--"
  int id;             // what getopt_long returns for it; a letter also makes "-letter"
  const char* value;  // what its value must be ("a folder"), or nullptr for a flag
};

// Says what is wrong, points to --help and gives the exit code for it.
inline int UsageError(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", program, what.c_str(),
               program);
  return kUsageError;
}

// A decimal number in lo..hi, nothing around it.
inline bool WholeNumberIn(const char* text, long long lo, long long hi, long long* out) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Called for each option given (not --help), with its value (nullptr for a flag); false
// when the value is not what the option's spec says.
using OptionHandler = std::function<bool(int id, const char* value)>;

// Parses argv. Returns nothing when every option was taken and the tool is
// to run; otherwise the exit code the tool ends with: 0 after --help (or -h)
// has printed the usage on standard output, 2 after a mistake. Arguments
// that are not options are refused.
inline std::optional<int> ParseCommandLine(int argc, char** argv, const char* program,
                                           const char* usage, std::vector<OptionSpec> specs,
                                           const OptionHandler& handle) {
  constexpr int kHelp = 'h';
  specs.push_back({"help", kHelp, nullptr});
  std::vector<option> longs;
  std::string shorts = ":";  // ':' first: a missing value is told apart from an unknown option
  for (const OptionSpec& s : specs) {
    longs.push_back({s.name, s.value ? required_argument : no_argument, nullptr, s.id});
    if (s.id > 0 && s.id < 128) {
      shorts += static_cast<char>(s.id);
      if (s.value) shorts += ':';
    }
  }
  longs.push_back({nullptr, 0, nullptr, 0});
  auto spec_of = [&](int id) -> const OptionSpec* {
    for (const OptionSpec& s : specs)
      if (s.id == id) return &s;
    return nullptr;
  };

  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    if (c == ':') {
      const OptionSpec* s = spec_of(optopt);
      return UsageError(program, std::string("--") + s->name + " needs a value: " + s->value);
    }
    if (c == '?') {
      // optopt holds the option when a flag was given a value, the letter of
      // an unknown short option, and 0 for an unknown or ambiguous long one.
      if (const OptionSpec* s = spec_of(optopt); s && optopt != 0)
        return UsageError(program, std::string("--") + s->name + " takes no value");
      if (optopt != 0)
        return UsageError(program,
                          std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      const std::string given = argv[optind - 1];
      const std::string name = given.substr(2, given.find('=') - 2);
      std::string matches;
      for (const OptionSpec& s : specs)
        if (std::strncmp(s.name, name.c_str(), name.size()) == 0)
          matches += std::string(matches.empty() ? "" : ", ") + "--" + s.name;
      if (!name.empty() && matches.find(',') != std::string::npos)
        return UsageError(program, "ambiguous option '--" + name + "': " + matches);
      return UsageError(program, "unknown option '" + given + "'");
    }
    if (c == kHelp) {
      std::fputs(usage, stdout);
      return 0;
    }
    const OptionSpec* s = spec_of(c);
    if (s->value && *optarg == '\0')
      return UsageError(program, std::string("--") + s->name + " needs a value: " + s->value);
    if (!handle(c, s->value ? optarg : nullptr))
      return UsageError(
          program, std::string("--") + s->name + " must be " + s->value + ", not '" + optarg + "'");
  }
  if (optind < argc)
    return UsageError(program, std::string("unexpected argument '") + argv[optind] + "'");
  return std::nullopt;
}

}  // namespace kirinuma::tools

//===- Options.h - quelmar's command line -----------------------*- C++ -*-===//
//
// One table of options, from which the parser, the usage text and the
// checks that an option needs another all come; the parsed command line is
// one object.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_OPTIONS_H
#define QUELMAR_OPTIONS_H

#include "driver/execute.h"

#include <optional>
#include <string>

namespace quelmar {

/// The command line as parsed: the paths, and the options of the
/// translation.
struct CommandLine {
  /// The module's path and the benchmark's ("-": standard input and
  /// output).
  std::string inputfilename;
  std::string outputfilename;
  /// --explain MODEL, with --harness FILE and --witness FILE.
  std::string Model;
  std::string Harness;
  std::string Witness;
  TranslateOptions Translate;
};

/// The result of reading the command line: the command line, or the exit
/// status that the process ends with at once (--help, --version, a
/// rejection), its text written to standard output.
struct ParsedCommandLine {
  CommandLine Options;
  std::optional<int> Exit;
};

/// Reads argv[1] to argv[argc - 1]: the command line, or the status that
/// rejects it.
ParsedCommandLine check_args(int argc, const char *const *argv);

} // namespace quelmar

#endif

//===- main.cpp - quelmar: LLVM IR module to SMT benchmark ----------------===//
//
// Reads the command line, then hands the paths to the translation driver.
//
//===----------------------------------------------------------------------===//

#include "driver/execute.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/Config/llvm-config.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/Signals.h"
#include "llvm/Support/raw_ostream.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <unistd.h>
#include <vector>

std::string inputfilename;
std::string outputfilename;
bool smt2output = false;
bool checkub = false;
bool checkoverflow = false;
quelmar::MarkerNames markernames;
bool markersbyname = false;
std::string entryname;
std::string preparedname;
bool strict = false;
quelmar::UnwindBounds unwindbounds;
bool unwindcheck = false;
bool mallocmayfail = false;
bool checkmemory = false;
bool horn = false;
uint64_t maxinstructions = 2000000;
bool maxinstructionsgiven = false;
std::string explainname;
std::string harnessname;
std::string witnessname;
std::optional<unsigned> optlevel;
std::optional<bool> uninitnondet;
bool svcomp = false;

static const char *Usage =
    "Usage: quelmar [--smt2 [--entry NAME] [--check-ub] [--check-overflow]\n"
    "               [--check-memory] [--malloc-may-fail]\n"
    "               [--strict] [--c-assert] [--svcomp] [--warn-on NAME]\n"
    "               [--stop-on NAME] [--assume-on NAME] [--unwind N]\n"
    "               [--unwind-loop FUNCTION:BLOCK=N] [--unwind-check]\n"
    "               [--max-instructions N] [--horn] [--opt O0|O1|O2|O3]\n"
    "               [--uninit undef|nondet]\n"
    "               [--explain MODEL [--harness FILE] [--witness FILE]]]\n"
    "               [--prepared FILE] [-i] INPUT [-o OUTPUT]\n"
    "Translates an LLVM IR module (bitcode or text; '-' reads standard input)\n"
    "into an SMT-LIB 1.2 benchmark (default output out.smt; '-' writes\n"
    "standard output).\n"
    "  --smt2     write an SMT-LIB 2 script for current solvers instead\n"
    "             (default output out.smt2)\n"
    "  --entry NAME      with --smt2: only runs of the function NAME count,\n"
    "                    every call to a function with a body followed\n"
    "  --prepared FILE   also write the module as translated (after the\n"
    "                    passes and the inlining) to FILE, as textual IR\n"
    "  --check-ub        with --smt2: every point where a run would execute\n"
    "                    undefined behaviour is a warn\n"
    "  --check-overflow  with --smt2: every nsw/nuw operation that wraps\n"
    "                    (C's signed overflow) is a warn\n"
    "  --check-memory    with --smt2: every load, store or free outside\n"
    "                    every live object (out of bounds, null, freed) is a\n"
    "                    warn\n"
    "  --malloc-may-fail with --smt2: malloc, calloc and realloc may return\n"
    "                    null (by default they never fail)\n"
    "  --warn-on NAME    with --smt2: a call of NAME is a verif_warn call\n"
    "  --stop-on NAME    with --smt2: a call of NAME is a verif_stop call\n"
    "  --assume-on NAME  with --smt2: a call of NAME assumes its first\n"
    "                    argument: runs where it is zero end there\n"
    "  --c-assert        with --smt2: a failing assert (__assert_fail) is a\n"
    "                    warn\n"
    "  --svcomp          with --smt2: SV-COMP's conventions: runs of main,\n"
    "                    reach_error and __VERIFIER_error warn,\n"
    "                    __VERIFIER_assume assumes\n"
    "  --strict          with --smt2: refuse a module whose script would not\n"
    "                    be exact (the list of approximations on stderr)\n"
    "  --unwind N        with --smt2: every loop body runs at most N times\n"
    "                    each time its loop is entered, recursion is followed\n"
    "                    N calls deep; a run that would go further is cut\n"
    "  --unwind-loop FUNCTION:BLOCK=N\n"
    "                    with --smt2: the loop whose header is BLOCK in\n"
    "                    FUNCTION is unwound N times\n"
    "  --unwind-check    with --smt2: ask whether a run reaches a cut (goes\n"
    "                    beyond the bounds) instead of a warn\n"
    "  --horn            with --smt2 --entry: write the runs of the entry, of\n"
    "                    any length, as constrained Horn clauses for z3\n"
    "                    (loops are not unwound); the answer is reversed:\n"
    "                    sat means no run reaches a warn without a stop,\n"
    "                    unsat that one does\n"
    "  --opt O0|O1|O2|O3 with --smt2: run LLVM's optimisation pipeline of\n"
    "                    that level once the markers are protected (and all\n"
    "                    but the entry internalized); without, the module\n"
    "                    is translated as given\n"
    "  --uninit undef|nondet\n"
    "                    with --smt2: memory never written reads as LLVM's\n"
    "                    undef, or as inputs of the run (nondet; the default\n"
    "                    of --svcomp)\n"
    "  --max-instructions N\n"
    "                    with --smt2: unwinding and inlining may make a\n"
    "                    function at most N instructions long (2000000)\n"
    "  --explain MODEL   with --smt2: read the model a solver printed for\n"
    "                    the script of these flags ('-': standard input)\n"
    "                    and write the run it stands for (default output\n"
    "                    '-')\n"
    "  --harness FILE    with --explain: also write a C file that replays\n"
    "                    the run when linked with the program\n"
    "  --witness FILE    with --explain: also write the run as an SV-COMP\n"
    "                    violation witness (YAML, format 2.0; needs -g)\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

/// Our own flags: whole arguments that never count as a position.
static bool isFlag(const char *A) {
  return !std::strcmp(A, "--help") || !std::strcmp(A, "--version") ||
         !std::strcmp(A, "--smt2") || !std::strcmp(A, "--check-ub") ||
         !std::strcmp(A, "--check-overflow") || !std::strcmp(A, "--c-assert") ||
         !std::strcmp(A, "--svcomp") || !std::strcmp(A, "--strict") ||
         !std::strcmp(A, "--unwind-check") ||
         !std::strcmp(A, "--check-memory") || !std::strcmp(A, "--horn") ||
         !std::strcmp(A, "--malloc-may-fail");
}

namespace {
/// The options that take calls of the function named by their value as
/// markers; like flags they never count as a position.
struct MarkerOption {
  const char *Option;
  quelmar::CallKind Kind;
};
const MarkerOption MarkerOptions[] = {
    {"--warn-on", quelmar::CallKind::Warn},
    {"--stop-on", quelmar::CallKind::Stop},
    {"--assume-on", quelmar::CallKind::Assume}};

/// The functions that the presets take as markers.
struct PresetName {
  const char *Flag;
  quelmar::CallKind Kind;
  const char *Name;
};
const PresetName PresetNames[] = {
    {"--c-assert", quelmar::CallKind::Warn, "__assert_fail"},
    {"--svcomp", quelmar::CallKind::Warn, "reach_error"},
    {"--svcomp", quelmar::CallKind::Warn, "__VERIFIER_error"},
    {"--svcomp", quelmar::CallKind::Assume, "__VERIFIER_assume"}};
} // namespace

static const MarkerOption *markerOption(const char *A) {
  for (const MarkerOption &O : MarkerOptions)
    if (!std::strcmp(A, O.Option))
      return &O;
  return nullptr;
}

static bool isOption(const char *A) {
  return !std::strcmp(A, "-o") || !std::strcmp(A, "-i");
}

/// Our own options with a value: like flags, they never count as a
/// position.
static bool isValueFlag(const char *A) {
  return !std::strcmp(A, "--entry") || !std::strcmp(A, "--prepared") ||
         !std::strcmp(A, "--unwind") || !std::strcmp(A, "--unwind-loop") ||
         !std::strcmp(A, "--max-instructions") ||
         !std::strcmp(A, "--explain") || !std::strcmp(A, "--harness") ||
         !std::strcmp(A, "--witness") || !std::strcmp(A, "--opt") ||
         !std::strcmp(A, "--uninit");
}

/// The largest bound accepted: each unit is a copy of every loop body.
static const unsigned MaxBound = 1000000;

/// A whole number: decimal digits only (no sign, no blanks), within 64 bits.
static bool parseWhole(llvm::StringRef Text, uint64_t &N) {
  return !Text.empty() &&
         Text.find_first_not_of("0123456789") == llvm::StringRef::npos &&
         !Text.getAsInteger(10, N);
}

/// A bound: decimal digits, at most MaxBound.
static bool parseBound(llvm::StringRef Text, unsigned &N) {
  uint64_t Value = 0;
  if (!parseWhole(Text, Value) || Value > MaxBound)
    return false;
  N = static_cast<unsigned>(Value);
  return true;
}

/// FUNCTION:BLOCK=N: the function up to the first ':', the bound after the
/// last '='.
static bool parseLoopBound(llvm::StringRef Text, quelmar::LoopBound &B) {
  size_t Colon = Text.find(':'), Equals = Text.rfind('=');
  if (Colon == llvm::StringRef::npos || Equals == llvm::StringRef::npos ||
      Equals <= Colon + 1 || Colon == 0)
    return false;
  B.Function = Text.take_front(Colon).str();
  B.Header = Text.slice(Colon + 1, Equals).str();
  return parseBound(Text.drop_front(Equals + 1), B.Times);
}

/// Takes the value of --max-instructions, a whole number from 1, or ends
/// the process.
static void takeLimit(const char *Value) {
  if (!parseWhole(Value, maxinstructions) || !maxinstructions) {
    std::cout << "quelmar: --max-instructions " << Value
              << ": expected a whole number from 1\n"
              << std::flush;
    std::exit(1);
  }
  maxinstructionsgiven = true;
}

/// Takes the value of --unwind or --unwind-loop, or ends the process.
static void takeBound(const char *Option, const char *Value) {
  bool Loop = !std::strcmp(Option, "--unwind-loop");
  quelmar::LoopBound B;
  unsigned N = 0;
  if (Loop ? parseLoopBound(Value, B) : parseBound(Value, N)) {
    if (Loop) {
      // The last bound given for a loop wins, as the last --unwind does.
      llvm::erase_if(unwindbounds.Loops, [&](const quelmar::LoopBound &O) {
        return O.Function == B.Function && O.Header == B.Header;
      });
      unwindbounds.Loops.push_back(B);
    } else
      unwindbounds.All = N;
    return;
  }
  std::cout << "quelmar: " << Option << " " << Value << ": "
            << (Loop ? "expected FUNCTION:BLOCK=N, " : "expected ")
            << "N a whole number from 0 to " << MaxBound << "\n"
            << std::flush;
  std::exit(1);
}

[[noreturn]] static void reject(const char *Message) {
  std::cout << Message << std::flush;
  std::exit(1);
}

/// Takes the value of --opt, O0 to O3, or ends the process.
static void takeOptLevel(const char *Value) {
  llvm::StringRef Text(Value);
  if (Text.size() != 2 || Text[0] != 'O' || Text[1] < '0' || Text[1] > '3')
    reject("quelmar: --opt: expected O0, O1, O2 or O3\n");
  optlevel = Text[1] - '0';
}

/// Takes the value of --uninit, undef or nondet, or ends the process.
static void takeUninit(const char *Value) {
  if (!std::strcmp(Value, "undef"))
    uninitnondet = false;
  else if (!std::strcmp(Value, "nondet"))
    uninitnondet = true;
  else
    reject("quelmar: --uninit: expected undef or nondet\n");
}

/// Fills inputfilename and outputfilename, or ends the process.
void check_args(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (isOption(argv[i]) || isValueFlag(argv[i]) || markerOption(argv[i]))
      ++i; // its value is never a flag
    else if (!std::strcmp(argv[i], "--help")) {
      std::cout << Usage << std::flush;
      std::exit(0);
    } else if (!std::strcmp(argv[i], "--version")) {
      std::cout << "quelmar " QUELMAR_VERSION " (LLVM " LLVM_VERSION_STRING
                   ")\n"
                << std::flush;
      std::exit(0);
    }
  }

  if (argc <= 1)
    reject("You must specify a valid input file...\n");

  bool InputGiven = false, OutputGiven = false, First = true;
  const char *Conflict = nullptr;
  auto TakeName = [&](quelmar::CallKind Kind, const char *Name) {
    if (!markernames.add(Kind, Name) && !Conflict)
      Conflict = Name;
    markersbyname = true;
  };
  for (int i = 1; i < argc;) {
    const char *A = argv[i];
    if (isFlag(A)) {
      smt2output |= !std::strcmp(A, "--smt2");
      checkub |= !std::strcmp(A, "--check-ub");
      checkoverflow |= !std::strcmp(A, "--check-overflow");
      for (const PresetName &P : PresetNames)
        if (!std::strcmp(A, P.Flag))
          TakeName(P.Kind, P.Name);
      if (!std::strcmp(A, "--svcomp")) {
        entryname = "main";
        svcomp = true;
      }
      strict |= !std::strcmp(A, "--strict");
      unwindcheck |= !std::strcmp(A, "--unwind-check");
      checkmemory |= !std::strcmp(A, "--check-memory");
      horn |= !std::strcmp(A, "--horn");
      mallocmayfail |= !std::strcmp(A, "--malloc-may-fail");
      ++i;
      continue;
    }
    if (isValueFlag(A)) {
      if (i + 1 >= argc)
        reject("Invalid parameters...\n");
      if (!std::strcmp(A, "--entry"))
        entryname = argv[i + 1];
      else if (!std::strcmp(A, "--prepared"))
        preparedname = argv[i + 1];
      else if (!std::strcmp(A, "--max-instructions"))
        takeLimit(argv[i + 1]);
      else if (!std::strcmp(A, "--explain"))
        explainname = argv[i + 1];
      else if (!std::strcmp(A, "--harness"))
        harnessname = argv[i + 1];
      else if (!std::strcmp(A, "--witness"))
        witnessname = argv[i + 1];
      else if (!std::strcmp(A, "--opt"))
        takeOptLevel(argv[i + 1]);
      else if (!std::strcmp(A, "--uninit"))
        takeUninit(argv[i + 1]);
      else
        takeBound(A, argv[i + 1]);
      i += 2;
      continue;
    }
    if (const MarkerOption *O = markerOption(A)) {
      if (i + 1 >= argc)
        reject("Invalid parameters...\n");
      TakeName(O->Kind, argv[i + 1]);
      i += 2;
      continue;
    }
    if (isOption(A)) {
      if (i + 1 >= argc)
        reject("Invalid parameters...\n");
      bool Output = A[1] == 'o';
      (Output ? outputfilename : inputfilename) = argv[i + 1];
      (Output ? OutputGiven : InputGiven) = true;
      i += 2;
    } else if (First) {
      inputfilename = A;
      InputGiven = true;
      ++i;
    } else {
      reject("Invalid parameters...\n");
    }
    First = false;
  }

  if (!InputGiven)
    reject("You must specify a valid input file...\n");
  if (markersbyname && !smt2output)
    reject("quelmar: --warn-on, --stop-on, --assume-on, --c-assert and "
           "--svcomp need --smt2\n");
  if ((checkub || checkoverflow || !entryname.empty()) && !smt2output) {
    std::cout << "quelmar: --entry, --check-ub and --check-overflow need "
                 "--smt2\n"
              << std::flush;
    std::exit(1);
  }
  if ((checkmemory || mallocmayfail) && !smt2output) {
    std::cout << "quelmar: --check-memory and --malloc-may-fail need --smt2\n"
              << std::flush;
    std::exit(1);
  }
  if (Conflict) {
    std::cout << "quelmar: '" << Conflict
              << "' is named as two kinds of marker\n"
              << std::flush;
    std::exit(1);
  }
  if (strict && !smt2output) {
    std::cout << "quelmar: --strict needs --smt2\n" << std::flush;
    std::exit(1);
  }
  if ((unwindbounds.any() || unwindcheck || maxinstructionsgiven) &&
      !smt2output) {
    std::cout << "quelmar: --unwind, --unwind-loop, --unwind-check and "
                 "--max-instructions need --smt2\n"
              << std::flush;
    std::exit(1);
  }
  if (!explainname.empty() && !smt2output)
    reject("quelmar: --explain needs --smt2\n");
  if ((optlevel || uninitnondet) && !smt2output)
    reject("quelmar: --opt and --uninit need --smt2\n");
  if (horn && (!smt2output || entryname.empty()))
    reject("quelmar: --horn needs --smt2 and --entry (or --svcomp)\n");
  if (horn && (unwindbounds.any() || unwindcheck || !explainname.empty()))
    reject("quelmar: --horn takes no --unwind, --unwind-loop, --unwind-check "
           "or --explain: its clauses follow loops without a bound\n");
  if ((!harnessname.empty() || !witnessname.empty()) && explainname.empty())
    reject("quelmar: --harness and --witness need --explain\n");
  if (!OutputGiven)
    outputfilename = !explainname.empty() ? "-"
                     : smt2output         ? "out.smt2"
                                          : "out.smt";
}

/// LLVM's own fatal errors on bad input end the run like any other failure.
static void onFatalError(void *, const char *Reason, bool) {
  llvm::errs() << "quelmar: " << Reason << "\n";
  llvm::sys::RunInterruptHandlers(); // removes the partial output
  std::exit(1);
}

/// LLVM's readers trust sizes found in the input; a corrupt one can ask for
/// more memory than there is. Nothing may be allocated here.
static void onBadAlloc(void *, const char *, bool) {
  static const char Message[] =
      "quelmar: out of memory (a corrupt input can ask for too much)\n";
  ssize_t Ignored = write(2, Message, sizeof(Message) - 1);
  (void)Ignored;
  llvm::sys::RunInterruptHandlers();
  _exit(1);
}

/// The interrupting signals that the process was started with ignored (as a
/// background job of a shell is). LLVM's handlers would catch them anyway,
/// remove the output and let the run go on to report success.
static std::vector<int> ignoredSignals() {
  std::vector<int> Ignored;
  for (int Sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) {
    struct sigaction Action;
    if (sigaction(Sig, nullptr, &Action) == 0 && Action.sa_handler == SIG_IGN)
      Ignored.push_back(Sig);
  }
  return Ignored;
}

int main(int argc, char **argv) {
  std::vector<int> Ignored = ignoredSignals();
  llvm::InitLLVM X(argc, argv);
  for (int Sig : Ignored)
    std::signal(Sig, SIG_IGN);
  llvm::install_fatal_error_handler(onFatalError);
  llvm::install_bad_alloc_error_handler(onBadAlloc);
  check_args(argc, argv);
  quelmar::TranslateOptions Options;
  Options.Format = smt2output ? quelmar::OutputFormat::SMTLIB2
                              : quelmar::OutputFormat::SMTLIB1;
  Options.CheckUB = checkub;
  Options.CheckOverflow = checkoverflow;
  Options.Markers = markernames;
  Options.Entry = entryname;
  Options.PreparedPath = preparedname;
  Options.Strict = strict;
  Options.Unwind = unwindbounds;
  Options.UnwindCheck = unwindcheck;
  Options.CheckMemory = checkmemory;
  Options.MallocMayFail = mallocmayfail;
  Options.Horn = horn;
  Options.MaxInstructions = maxinstructions;
  Options.OptLevel = optlevel;
  Options.UninitNondet = uninitnondet.value_or(svcomp);
  Options.AccessOutsideGoesOn = svcomp;
  quelmar::execute E;
  if (!explainname.empty())
    return E.explain(inputfilename, explainname, outputfilename, harnessname,
                     witnessname, Options);
  return E.exec(inputfilename, outputfilename, Options);
}

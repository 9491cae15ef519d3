//===- Options.cpp - quelmar's command line -------------------------------===//
//
// Every option is one row of Table: its spelling, what it takes, its help
// text, the option it needs, and what it does to the command line. The
// parser, the usage text and the checks that an option needs --smt2 (or
// --explain) read the table; nothing else spells an option.
//
//===----------------------------------------------------------------------===//

#include "driver/Options.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Config/llvm-config.h"

#include <bitset>
#include <cassert>
#include <cstring>
#include <iostream>

using namespace quelmar;

namespace {

/// What an option takes.
enum class Arg : unsigned char {
  Flag,   ///< nothing: a whole argument
  Name,   ///< the next argument, kept as it is; empty, it counts as not given
  Value,  ///< the next argument, read by the row's Take
  AtOnce, ///< nothing, and it acts as soon as it is seen outside a value
};

/// The checks that options need another, in the order they are made; each
/// one's message names the options of its group in the order of the table.
enum class Group : unsigned char {
  None,
  Markers,
  Entry,
  Memory,
  Strict,
  Unwind,
  Explain,
  Opt,
  Property,
  NeedsExplain, ///< the only group that needs --explain, not --smt2
  Count
};

/// The command line being read.
struct ParseState {
  CommandLine C;
  bool SMT2 = false;
  bool SVComp = false;
  std::optional<bool> UninitNondet;
  bool InputGiven = false;
  bool OutputGiven = false;
  /// The first function named as two kinds of marker.
  const char *Conflict = nullptr;
  /// Per row of the table: whether the option was given (see Arg::Name).
  std::bitset<64> Given;
};

struct OptionRow {
  const char *Spelling;
  Arg Kind;
  /// What the usage text calls the value, or null.
  const char *Metavar;
  /// The column where the help text starts.
  unsigned char Column;
  /// The lines of the help text, or null for an option the list leaves out.
  const char *Help;
  Group Needs;
  /// -i and -o: a path given by an option takes the place of the bare one.
  bool Position;
  /// Takes the option (Value: null for a flag); false after the message of
  /// a rejection. Null for a flag that only sets Sets.
  bool (*Take)(ParseState &S, const char *Value);
  bool TranslateOptions::*Sets = nullptr;
};

/// The largest bound accepted: each unit is a copy of every loop body.
const unsigned MaxBound = 1000000;

/// A whole number: decimal digits only (no sign, no blanks), within 64 bits.
bool parseWhole(llvm::StringRef Text, uint64_t &N) {
  return !Text.empty() &&
         Text.find_first_not_of("0123456789") == llvm::StringRef::npos &&
         !Text.getAsInteger(10, N);
}

/// A bound: decimal digits, at most MaxBound.
bool parseBound(llvm::StringRef Text, unsigned &N) {
  uint64_t Value = 0;
  if (!parseWhole(Text, Value) || Value > MaxBound)
    return false;
  N = static_cast<unsigned>(Value);
  return true;
}

/// FUNCTION:BLOCK=N: the function up to the first ':', the bound after the
/// last '='.
bool parseLoopBound(llvm::StringRef Text, LoopBound &B) {
  size_t Colon = Text.find(':'), Equals = Text.rfind('=');
  if (Colon == llvm::StringRef::npos || Equals == llvm::StringRef::npos ||
      Equals <= Colon + 1 || Colon == 0)
    return false;
  B.Function = Text.take_front(Colon).str();
  B.Header = Text.slice(Colon + 1, Equals).str();
  return parseBound(Text.drop_front(Equals + 1), B.Times);
}

bool reject(const char *Message) {
  std::cout << Message << std::flush;
  return false;
}

/// The value of --max-instructions: a whole number from 1.
bool takeLimit(ParseState &S, const char *Value) {
  uint64_t &N = S.C.Translate.MaxInstructions;
  if (parseWhole(Value, N) && N)
    return true;
  std::cout << "quelmar: --max-instructions " << Value
            << ": expected a whole number from 1\n"
            << std::flush;
  return false;
}

bool badBound(const char *Option, const char *Value, const char *Expected) {
  std::cout << "quelmar: " << Option << " " << Value << ": expected "
            << Expected << "N a whole number from 0 to " << MaxBound << "\n"
            << std::flush;
  return false;
}

bool takeBound(ParseState &S, const char *Value) {
  unsigned N = 0;
  if (!parseBound(Value, N))
    return badBound("--unwind", Value, "");
  S.C.Translate.Unwind.All = N;
  return true;
}

bool takeLoopBound(ParseState &S, const char *Value) {
  LoopBound B;
  if (!parseLoopBound(Value, B))
    return badBound("--unwind-loop", Value, "FUNCTION:BLOCK=N, ");
  // The last bound given for a loop wins, as the last --unwind does.
  std::vector<LoopBound> &Loops = S.C.Translate.Unwind.Loops;
  llvm::erase_if(Loops, [&](const LoopBound &O) {
    return O.Function == B.Function && O.Header == B.Header;
  });
  Loops.push_back(B);
  return true;
}

bool takeInduction(ParseState &S, const char *Value) {
  unsigned N = 0;
  if (!parseBound(Value, N))
    return badBound("--kinduction", Value, "");
  S.C.Translate.KInduction = N;
  return true;
}

/// The value of --opt: O0 to O3.
bool takeOptLevel(ParseState &S, const char *Value) {
  llvm::StringRef Text(Value);
  if (Text.size() != 2 || Text[0] != 'O' || Text[1] < '0' || Text[1] > '3')
    return reject("quelmar: --opt: expected O0, O1, O2 or O3\n");
  S.C.Translate.OptLevel = Text[1] - '0';
  return true;
}

/// The value of --uninit: undef or nondet.
bool takeUninit(ParseState &S, const char *Value) {
  if (!std::strcmp(Value, "undef"))
    S.UninitNondet = false;
  else if (!std::strcmp(Value, "nondet"))
    S.UninitNondet = true;
  else
    return reject("quelmar: --uninit: expected undef or nondet\n");
  return true;
}

/// Calls of Name are markers of Kind; a name given two kinds is rejected
/// once the command line is read.
void takeMarker(ParseState &S, CallKind Kind, const char *Name) {
  if (!S.C.Translate.Markers.add(Kind, Name) && !S.Conflict)
    S.Conflict = Name;
}

/// The functions that the presets take as markers.
struct PresetName {
  const char *Flag;
  CallKind Kind;
  const char *Name;
};
const PresetName PresetNames[] = {
    {"--c-assert", CallKind::Warn, "__assert_fail"},
    {"--svcomp", CallKind::Warn, "reach_error"},
    {"--svcomp", CallKind::Warn, "__VERIFIER_error"},
    {"--svcomp", CallKind::Assume, "__VERIFIER_assume"}};

void takePreset(ParseState &S, const char *Flag) {
  for (const PresetName &P : PresetNames)
    if (!std::strcmp(Flag, P.Flag))
      takeMarker(S, P.Kind, P.Name);
}

/// The value of --property: a property of SV-COMP's, or valid-memsafety
/// (valid-deref, valid-free and valid-memtrack).
bool takeProperty(ParseState &S, const char *Value) {
  PropertySet &Set = S.C.Translate.Properties;
  if (!std::strcmp(Value, "valid-memsafety")) {
    Set |= propertyBit(Property::ValidDeref) |
           propertyBit(Property::ValidFree) |
           propertyBit(Property::ValidMemtrack);
    return true;
  }
  if (std::optional<Property> P = propertyNamed(Value)) {
    Set |= propertyBit(*P);
    if (*P == Property::NoOverflow)
      takeMarker(S, CallKind::Warn, OverflowTrapName);
    return true;
  }
  return reject("quelmar: --property: expected unreach-call, no-overflow, "
                "valid-memsafety, valid-deref, valid-free, valid-memtrack or "
                "valid-memcleanup\n");
}

/// What --property asks of the rest of the command line: without
/// unreach-call, the markers of --svcomp are plain functions; the memory
/// properties check the program as written (no pipeline above O0, which
/// deletes accesses, frees and blocks before any check sees them), and
/// memory tracking needs the end of a run (an entry).
bool checkProperties(ParseState &S) {
  TranslateOptions &T = S.C.Translate;
  if (!T.Properties)
    return true;
  if (S.SVComp && !(T.Properties & propertyBit(Property::UnreachCall)))
    for (const PresetName &P : PresetNames)
      if (!std::strcmp(P.Flag, "--svcomp") && P.Kind == CallKind::Warn)
        T.Markers.drop(P.Name);
  if ((T.Properties & MemoryProperties) && T.OptLevel.value_or(0) != 0)
    return reject("quelmar: --property: the memory properties are checked on "
                  "the program as written: --opt O0 only\n");
  PropertySet Ends = propertyBit(Property::ValidMemtrack) |
                     propertyBit(Property::ValidMemcleanup);
  if ((T.Properties & Ends) && T.Entry.empty())
    return reject("quelmar: --property valid-memtrack and valid-memcleanup "
                  "need --entry (or --svcomp): a run ends where the entry "
                  "returns\n");
  if ((T.Properties & Ends) && (T.Horn || T.KInduction))
    return reject("quelmar: --horn and --kinduction do not track memory "
                  "(valid-memtrack, valid-memcleanup)\n");
  return true;
}

bool showUsage(ParseState &, const char *);
bool showVersion(ParseState &, const char *) {
  std::cout << "quelmar " QUELMAR_VERSION " (LLVM " LLVM_VERSION_STRING ")\n"
            << std::flush;
  return true;
}

/// Every option, in the order of the usage text.
const OptionRow Table[] = {
    {"-i", Arg::Value, nullptr, 0, nullptr, Group::None, true,
     [](ParseState &S, const char *V) {
       S.C.inputfilename = V;
       S.InputGiven = true;
       return true;
     }},
    {"-o", Arg::Value, nullptr, 0, nullptr, Group::None, true,
     [](ParseState &S, const char *V) {
       S.C.outputfilename = V;
       S.OutputGiven = true;
       return true;
     }},
    {"--smt2", Arg::Flag, nullptr, 13,
     "write an SMT-LIB 2 script for current solvers instead\n"
     "(default output out.smt2)",
     Group::None, false,
     [](ParseState &S, const char *) { return S.SMT2 = true; }},
    {"--entry", Arg::Name, "NAME", 20,
     "with --smt2: only runs of the function NAME count,\n"
     "every call to a function with a body followed",
     Group::Entry, false,
     [](ParseState &S, const char *V) {
       S.C.Translate.Entry = V;
       return true;
     }},
    {"--prepared", Arg::Name, "FILE", 20,
     "also write the module as translated (after the\n"
     "passes and the inlining) to FILE, as textual IR",
     Group::None, false,
     [](ParseState &S, const char *V) {
       S.C.Translate.PreparedPath = V;
       return true;
     }},
    {"--check-ub", Arg::Flag, nullptr, 20,
     "with --smt2: every point where a run would execute\n"
     "undefined behaviour is a warn",
     Group::Entry, false, nullptr, &TranslateOptions::CheckUB},
    {"--check-overflow", Arg::Flag, nullptr, 20,
     "with --smt2: every nsw/nuw operation that wraps\n"
     "(C's signed overflow) is a warn",
     Group::Entry, false, nullptr, &TranslateOptions::CheckOverflow},
    {"--check-memory", Arg::Flag, nullptr, 20,
     "with --smt2: every load, store or free outside\n"
     "every live object (out of bounds, null, freed) is a\n"
     "warn",
     Group::Memory, false, nullptr, &TranslateOptions::CheckMemory},
    {"--malloc-may-fail", Arg::Flag, nullptr, 20,
     "with --smt2: malloc, calloc and realloc may return\n"
     "null (by default they never fail)",
     Group::Memory, false, nullptr, &TranslateOptions::MallocMayFail},
    {"--warn-on", Arg::Value, "NAME", 20,
     "with --smt2: a call of NAME is a verif_warn call", Group::Markers, false,
     [](ParseState &S, const char *V) {
       takeMarker(S, CallKind::Warn, V);
       return true;
     }},
    {"--stop-on", Arg::Value, "NAME", 20,
     "with --smt2: a call of NAME is a verif_stop call", Group::Markers, false,
     [](ParseState &S, const char *V) {
       takeMarker(S, CallKind::Stop, V);
       return true;
     }},
    {"--assume-on", Arg::Value, "NAME", 20,
     "with --smt2: a call of NAME assumes its first\n"
     "argument: runs where it is zero end there",
     Group::Markers, false,
     [](ParseState &S, const char *V) {
       takeMarker(S, CallKind::Assume, V);
       return true;
     }},
    {"--c-assert", Arg::Flag, nullptr, 20,
     "with --smt2: a failing assert (__assert_fail) is a\n"
     "warn",
     Group::Markers, false,
     [](ParseState &S, const char *) {
       takePreset(S, "--c-assert");
       return true;
     }},
    {"--svcomp", Arg::Flag, nullptr, 20,
     "with --smt2: SV-COMP's conventions: runs of main,\n"
     "reach_error and __VERIFIER_error warn,\n"
     "__VERIFIER_assume assumes",
     Group::Markers, false,
     [](ParseState &S, const char *) {
       takePreset(S, "--svcomp");
       S.C.Translate.Entry = "main";
       return S.SVComp = true;
     }},
    {"--property", Arg::Value, "NAME", 20,
     "with --smt2: the warns are those of SV-COMP's property\n"
     "NAME (unreach-call, no-overflow, valid-memsafety,\n"
     "valid-deref, valid-free, valid-memtrack,\n"
     "valid-memcleanup; repeatable)",
     Group::Property, false, takeProperty},
    {"--strict", Arg::Flag, nullptr, 20,
     "with --smt2: refuse a module whose script would not\n"
     "be exact (the list of approximations on stderr)",
     Group::Strict, false, nullptr, &TranslateOptions::Strict},
    {"--unwind", Arg::Value, "N", 20,
     "with --smt2: every loop body runs at most N times\n"
     "each time its loop is entered, recursion is followed\n"
     "N calls deep; a run that would go further is cut",
     Group::Unwind, false, takeBound},
    {"--unwind-loop", Arg::Value, "FUNCTION:BLOCK=N", 20,
     "with --smt2: the loop whose header is BLOCK in\n"
     "FUNCTION is unwound N times",
     Group::Unwind, false, takeLoopBound},
    {"--unwind-check", Arg::Flag, nullptr, 20,
     "with --smt2: ask whether a run reaches a cut (goes\n"
     "beyond the bounds) instead of a warn",
     Group::Unwind, false, nullptr, &TranslateOptions::UnwindCheck},
    {"--horn", Arg::Flag, nullptr, 20,
     "with --smt2 --entry: write the runs of the entry, of\n"
     "any length, as constrained Horn clauses for z3\n"
     "(loops are not unwound); the answer is reversed:\n"
     "sat means no run reaches a warn without a stop,\n"
     "unsat that one does",
     Group::None, false, nullptr, &TranslateOptions::Horn},
    {"--kinduction", Arg::Value, "K", 20,
     "with --smt2 --entry: write the step of k-induction\n"
     "(loops are not unwound): unsat means no run reaches\n"
     "a warn without a stop; sat is no answer",
     Group::None, false, takeInduction},
    {"--opt", Arg::Value, "O0|O1|O2|O3", 20,
     "with --smt2: run LLVM's optimisation pipeline of\n"
     "that level once the markers are protected (and all\n"
     "but the entry internalized); without, the module\n"
     "is translated as given",
     Group::Opt, false, takeOptLevel},
    {"--uninit", Arg::Value, "undef|nondet", 20,
     "with --smt2: memory never written reads as LLVM's\n"
     "undef, or as inputs of the run (nondet; the default\n"
     "of --svcomp)",
     Group::Opt, false, takeUninit},
    {"--max-instructions", Arg::Value, "N", 20,
     "with --smt2: unwinding and inlining may make a\n"
     "function at most N instructions long (2000000)",
     Group::Unwind, false, takeLimit},
    {"--explain", Arg::Name, "MODEL", 20,
     "with --smt2: read the model a solver printed for\n"
     "the script of these flags ('-': standard input)\n"
     "and write the run it stands for (default output\n"
     "'-')",
     Group::Explain, false,
     [](ParseState &S, const char *V) {
       S.C.Model = V;
       return true;
     }},
    {"--harness", Arg::Name, "FILE", 20,
     "with --explain: also write a C file that replays\n"
     "the run when linked with the program",
     Group::NeedsExplain, false,
     [](ParseState &S, const char *V) {
       S.C.Harness = V;
       return true;
     }},
    {"--witness", Arg::Name, "FILE", 20,
     "with --explain: also write the run as an SV-COMP\n"
     "violation witness (YAML, format 2.0; needs -g)",
     Group::NeedsExplain, false,
     [](ParseState &S, const char *V) {
       S.C.Witness = V;
       return true;
     }},
    {"--help", Arg::AtOnce, nullptr, 13, "show this text", Group::None, false,
     showUsage},
    {"--version", Arg::AtOnce, nullptr, 13, "show the version", Group::None,
     false, showVersion},
};
static_assert(std::size(Table) <= 64, "ParseState::Given has a bit per row");

/// The head of the usage text: its synopsis is laid out by hand.
const char *Synopsis =
    "Usage: quelmar [--smt2 [--entry NAME] [--check-ub] [--check-overflow]\n"
    "               [--check-memory] [--malloc-may-fail]\n"
    "               [--strict] [--c-assert] [--svcomp] [--property NAME]\n"
    "               [--warn-on NAME]\n"
    "               [--stop-on NAME] [--assume-on NAME] [--unwind N]\n"
    "               [--unwind-loop FUNCTION:BLOCK=N] [--unwind-check]\n"
    "               [--max-instructions N] [--horn] [--opt O0|O1|O2|O3]\n"
    "               [--kinduction K] [--uninit undef|nondet]\n"
    "               [--explain MODEL [--harness FILE] [--witness FILE]]]\n"
    "               [--prepared FILE] [-i] INPUT [-o OUTPUT]\n"
    "Translates an LLVM IR module (bitcode or text; '-' reads standard input)\n"
    "into an SMT-LIB 1.2 benchmark (default output out.smt; '-' writes\n"
    "standard output).\n";

/// The synopsis, then a line or more per option: its spelling and value,
/// then its help text from its column on.
bool showUsage(ParseState &, const char *) {
  std::string Text = Synopsis;
  for (const OptionRow &R : Table) {
    if (!R.Help)
      continue;
    std::string Head = std::string("  ") + R.Spelling;
    if (R.Metavar)
      Head += std::string(" ") + R.Metavar;
    assert(R.Column > 2 && "help text starts after the indentation");
    std::string Indent(R.Column, ' ');
    Text += Head.size() < R.Column
                ? Head + std::string(R.Column - Head.size(), ' ')
                : Head + "\n" + Indent;
    for (llvm::StringRef Rest = R.Help; !Rest.empty();) {
      auto [Line, Next] = Rest.split('\n');
      Text += Line.str() + "\n";
      if (!Next.empty())
        Text += Indent;
      Rest = Next;
    }
  }
  std::cout << Text << std::flush;
  return true;
}

const OptionRow *findOption(const char *A) {
  for (const OptionRow &R : Table)
    if (!std::strcmp(A, R.Spelling))
      return &R;
  return nullptr;
}

bool takesValue(const OptionRow &R) {
  return R.Kind == Arg::Name || R.Kind == Arg::Value;
}

/// "quelmar: A, B and C need --smt2" for the options of G that were given,
/// or false when none was.
bool rejectGroup(const ParseState &S, Group G) {
  bool Given = false;
  std::vector<const char *> Names;
  for (size_t K = 0; K < std::size(Table); ++K)
    if (Table[K].Needs == G) {
      Names.push_back(Table[K].Spelling);
      Given |= S.Given[K];
    }
  if (!Given)
    return false;
  assert(!Names.empty() && "a group that was given has options");
  std::cout << "quelmar: ";
  for (size_t K = 0; K < Names.size(); ++K)
    std::cout << (!K ? "" : K + 1 == Names.size() ? " and " : ", ") << Names[K];
  std::cout << (Names.size() == 1 ? " needs " : " need ")
            << (G == Group::NeedsExplain ? "--explain" : "--smt2") << "\n"
            << std::flush;
  return true;
}

/// Reads the arguments into S: false after the message of a rejection.
bool parseArguments(ParseState &S, int argc, const char *const *argv) {
  if (argc <= 1)
    return reject("You must specify a valid input file...\n");

  bool First = true;
  for (int i = 1; i < argc;) {
    const char *A = argv[i];
    const OptionRow *R = findOption(A);
    if (!R) {
      // A bare path only as the first position.
      if (!First)
        return reject("Invalid parameters...\n");
      S.C.inputfilename = A;
      S.InputGiven = true;
      First = false;
      ++i;
      continue;
    }
    size_t Row = R - Table;
    if (!takesValue(*R)) {
      if (R->Sets)
        S.C.Translate.*R->Sets = true;
      else if (R->Kind == Arg::Flag) {
        [[maybe_unused]] bool Taken = R->Take(S, nullptr);
        assert(Taken && "a flag is never rejected");
      }
      S.Given[Row] = true;
      ++i;
      continue;
    }
    if (i + 1 >= argc)
      return reject("Invalid parameters...\n");
    const char *Value = argv[i + 1];
    if (!R->Take(S, Value))
      return false;
    S.Given[Row] = R->Kind != Arg::Name || *Value;
    First &= !R->Position;
    i += 2;
  }

  if (!S.InputGiven)
    return reject("You must specify a valid input file...\n");
  for (Group G : {Group::Markers, Group::Entry, Group::Memory, Group::Strict,
                  Group::Unwind, Group::Explain, Group::Opt, Group::Property})
    if (!S.SMT2 && rejectGroup(S, G))
      return false;
  // A conflict needs a marker by name, and those need --smt2: only then is
  // it looked for.
  if (S.Conflict) {
    std::cout << "quelmar: '" << S.Conflict
              << "' is named as two kinds of marker\n"
              << std::flush;
    return false;
  }
  if (!checkProperties(S))
    return false;
  const TranslateOptions &T = S.C.Translate;
  if (T.Horn && (!S.SMT2 || T.Entry.empty()))
    return reject("quelmar: --horn needs --smt2 and --entry (or --svcomp)\n");
  if (T.Horn && (T.Unwind.any() || T.UnwindCheck || !S.C.Model.empty()))
    return reject(
        "quelmar: --horn takes no --unwind, --unwind-loop, --unwind-check "
        "or --explain: its clauses follow loops without a bound\n");
  if (T.KInduction && (!S.SMT2 || T.Entry.empty()))
    return reject(
        "quelmar: --kinduction needs --smt2 and --entry (or --svcomp)\n");
  if (T.KInduction &&
      (T.Horn || T.Unwind.any() || T.UnwindCheck || !S.C.Model.empty()))
    return reject("quelmar: --kinduction takes no --horn, --unwind, "
                  "--unwind-loop, --unwind-check or --explain: its passes "
                  "follow loops without a bound\n");
  if (S.C.Model.empty() && rejectGroup(S, Group::NeedsExplain))
    return false;
  return true;
}

} // namespace

ParsedCommandLine quelmar::check_args(int argc, const char *const *argv) {
  ParsedCommandLine Result;
  ParseState S;
  // --help and --version act wherever they stand outside a value.
  for (int i = 1; i < argc; ++i) {
    const OptionRow *R = findOption(argv[i]);
    if (R && takesValue(*R))
      ++i; // its value is never an option
    else if (R && R->Kind == Arg::AtOnce) {
      R->Take(S, nullptr);
      Result.Exit = 0;
      return Result;
    }
  }
  if (!parseArguments(S, argc, argv)) {
    Result.Exit = 1;
    return Result;
  }
  CommandLine &C = S.C;
  if (!S.OutputGiven)
    C.outputfilename = !C.Model.empty() ? "-" : S.SMT2 ? "out.smt2" : "out.smt";
  C.Translate.Format = S.SMT2 ? OutputFormat::SMTLIB2 : OutputFormat::SMTLIB1;
  C.Translate.UninitNondet = S.UninitNondet.value_or(S.SVComp);
  C.Translate.AccessOutsideGoesOn = S.SVComp;
  Result.Options = std::move(C);
  return Result;
}

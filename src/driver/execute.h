//===- execute.h - The translation driver -----------------------*- C++ -*-===//
//
// A translation runs in four stages: read (readModule), check (checkModule),
// prepare (prepareModule: LLVM's passes) and write (one of the writers,
// SMTBackend or SMT2Backend). translate runs the last three on a module;
// execute reads the input file and writes the output file around them.
// Failures are returned with their kind (support/Failure.h) and their
// message already written; exitStatus makes the exit status of a kind.
// Nothing here exits.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_EXECUTE_H
#define QUELMAR_EXECUTE_H

#include "prepare/Markers.h"
#include "prepare/Unwind.h"
#include "support/Failure.h"

#include <optional>
#include <string>

namespace llvm {
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// The benchmark formats.
enum class OutputFormat {
  SMTLIB1, ///< the SMT-LIB 1.2 benchmark, integers and Booleans
  SMTLIB2, ///< an SMT-LIB 2 QF_BV script, exact on loop-free functions
};

/// What a translation settled on, for reading a model of its script back:
/// the entry, and the calls taken as markers (the cut of unwinding
/// included).
struct TranslationState {
  llvm::Function *Entry = nullptr;
  MarkerNames Markers;
};

struct TranslateOptions {
  OutputFormat Format = OutputFormat::SMTLIB1;
  /// Run the prepare stage (GC lowering, invoke lowering and CFG
  /// simplification) first; without, the module is translated as it stands.
  bool Simplify = true;
  /// The input's path, named in the SMT-LIB 2 script's first line.
  std::string InputName = "-";
  /// SMT-LIB 2 only: undefined behaviour, and nsw/nuw operations that wrap,
  /// are warns.
  bool CheckUB = false;
  bool CheckOverflow = false;
  /// SMT-LIB 2 only: the calls taken as markers or assumptions by name
  /// (--warn-on, --stop-on, --assume-on, the presets, verif_assume).
  MarkerNames Markers;
  /// SMT-LIB 2 only: when set, only runs of this function count, with
  /// every call to a function with a body followed (--entry; --svcomp sets
  /// main).
  std::string Entry;
  /// When set, the module as the writer sees it (after the passes and the
  /// inlining) is printed there as textual IR.
  llvm::raw_ostream *Prepared = nullptr;
  /// For execute::exec: the file that Prepared writes to, or empty.
  std::string PreparedPath;
  /// SMT-LIB 2 only: refuse a module whose script would not be exact.
  bool Strict = false;
  /// SMT-LIB 2 only: how many times loops and recursive calls are followed
  /// (--unwind, --unwind-loop); without, they are refused.
  UnwindBounds Unwind;
  /// SMT-LIB 2 only: the goal is a run that goes beyond the bounds (reaches
  /// a cut) with no stop, instead of a run within them that reaches a warn.
  bool UnwindCheck = false;
  /// SMT-LIB 2 only: the runs of the entry, of any length, as Horn clauses
  /// instead of one bounded formula (--horn).
  bool Horn = false;
  /// SMT-LIB 2 only: the step of k-induction at this K instead
  /// (--kinduction).
  std::optional<unsigned> KInduction;
  /// SMT-LIB 2 only: every access outside every live object is a warn.
  bool CheckMemory = false;
  /// SMT-LIB 2 only: the properties whose warns the script has
  /// (--property), none when not given.
  PropertySet Properties = 0;
  /// SMT-LIB 2 only: allocation functions may fail and return null.
  bool MallocMayFail = false;
  /// SMT-LIB 2 only: LLVM's optimisation pipeline at this level (0 to 3),
  /// run by quelmar once the markers are protected and the entry is known
  /// (--opt); without, the module is taken as given.
  std::optional<unsigned> OptLevel;
  /// SMT-LIB 2 only: memory never written holds inputs of the run, not
  /// undef (--uninit nondet; --svcomp implies it).
  bool UninitNondet = false;
  /// SMT-LIB 2 only: SV-COMP's reading of memory errors: an access outside
  /// every live object does not end the run (--svcomp).
  bool AccessOutsideGoesOn = false;
  /// SMT-LIB 2 only: unwinding and inlining may not make a function longer
  /// than this (in instructions); they are refused instead.
  uint64_t MaxInstructions = 2000000;
  /// When set, receives what the translation settled on.
  TranslationState *State = nullptr;
};

/// The exit status of a run that ended with Result: 0 for a success, 1
/// for every failure of the SMT-LIB 1.2 benchmark; for the other formats, 1
/// for bad input, 2 for an unsupported construct, 3 for a loop or recursion
/// that needs a bound, 4 for an internal fault.
int exitStatus(const Outcome &Result, OutputFormat Format);

/// Checks, prepares and translates M into a benchmark written to Out.
/// Fails, with a message on Diag, when the module is broken or cannot be
/// translated; the text written to Out is then incomplete.
Outcome translate(llvm::Module &M, llvm::raw_ostream &Out,
                  llvm::raw_ostream &Diag,
                  const TranslateOptions &Options = {});

class execute {
public:
  /// Translates the module at input ("-": standard input; bitcode or textual
  /// IR) into the benchmark at output ("-": standard output). Returns the
  /// exit status (exitStatus): 0 when the whole benchmark was written, else
  /// that of the kind of failure, with the output file removed.
  int exec(std::string input, std::string output,
           TranslateOptions Options = {});

  /// Translates the module at input into a script in memory, reads the
  /// model a solver printed for that script from model ("-": standard
  /// input), and writes the run it stands for to output ("-": standard
  /// output), when harness is not empty the C file that replays it, and
  /// when witness is not empty the run as an SV-COMP violation witness.
  /// Returns 0, or the status of the failure of the translation
  /// (exitStatus), or 1 for any other failure, with a message (no output
  /// file left behind).
  int explain(std::string input, std::string model, std::string output,
              std::string harness, std::string witness,
              TranslateOptions Options);
};

} // namespace quelmar

#endif

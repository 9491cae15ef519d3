//===- Explain.h - A solver's model read back as a run ----------*- C++ -*-===//
//
// --explain: the model a solver printed for the script of a module is
// evaluated under that script (ModelEval) and decoded as a run of the
// module as translated: the function whose warn (or, for --unwind-check,
// whose cut) the model reaches, its arguments, the blocks it takes in
// order (the copies of unwound loops named by their iteration), each call
// of a function outside the module with the value it returned, the initial
// contents of memory that the run reads, and the warn or the cut reached.
// Every step carries its source location where the module has debug
// information, else its function and block. --harness: a C file that
// replays the run when linked with the program: each outside function the
// program calls returns the model's values in order, the markers print
// and exit (a warn with status 1, a stop with 0), and a main calls the
// function with the model's arguments when it is not main.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_EXPLAIN_H
#define QUELMAR_EXPLAIN_H

#include "prepare/Markers.h"

#include "llvm/ADT/StringRef.h"

#include <string>

namespace llvm {
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

struct ExplainInput {
  /// The module as translated (after the passes, unwinding and inlining).
  llvm::Module *M = nullptr;
  /// The entry (--entry), or null when every function is checked alone.
  const llvm::Function *Entry = nullptr;
  /// The calls taken as markers by name, the cut included.
  MarkerNames Markers;
  /// The script asks for a cut (--unwind-check) rather than a warn.
  bool CutCheck = false;
  /// The properties asked (--property): the run says which one its warn
  /// violates, and so does the witness. None: the run reaches a warn.
  PropertySet Properties = 0;
  /// The script quelmar writes for the module, and the model's text.
  llvm::StringRef Script, Model;
  /// The names of the input and of the model, for the texts written.
  std::string InputName, ModelName;
};

/// Writes the run of the model to Out, when Harness is set the C file that
/// replays it, and when Witness is set the run as an SV-COMP violation
/// witness (YAML, format 2.0: a function_return waypoint for each value an
/// outside function returns, the target at the warn; it needs debug
/// information). Returns 0, or 1 with a message on Diag when the model is
/// not a model of the script, or its blocks are not a run.
int explainModel(const ExplainInput &In, llvm::raw_ostream &Out,
                 llvm::raw_ostream *Harness, llvm::raw_ostream &Diag,
                 llvm::raw_ostream *Witness = nullptr);

} // namespace quelmar

#endif

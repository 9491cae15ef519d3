//===- Run.h - A run decoded from a solver's model --------------*- C++ -*-===//
//
// The run that --explain decodes from a model (Explain.cpp), as the
// writers of its harness (Harness.cpp) and of its witness (Witness.cpp)
// read it: the function run, its arguments, the calls of functions from
// outside with the values they return, and the warn reached.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_RUN_H
#define QUELMAR_RUN_H

#include "explain/Explain.h"
#include "explain/ModelEval.h"

#include "llvm/ADT/StringRef.h"

#include <optional>
#include <string>
#include <vector>

namespace llvm {
class CallBase;
class TargetLibraryInfo;
} // namespace llvm

namespace quelmar {

/// An outside function's call on the run.
struct RunCall {
  const llvm::CallBase *Call;
  std::optional<ModelValue> Result;
  bool Poison = false;
};

struct DecodedRun {
  /// The function whose warn the run reaches.
  const llvm::Function *F = nullptr;
  /// The model's value of each of F's arguments, or null.
  std::vector<const ModelValue *> Arguments;
  /// The calls of functions from outside, in order.
  std::vector<RunCall> Calls;
  /// The warn reached: its symbol, where it is, and its call (null for a
  /// warn of the checks).
  std::string GoalSymbol, GoalWhere;
  const llvm::CallBase *GoalCall = nullptr;
  /// The instruction of the warn reached: its call, or what a check checks.
  const llvm::Instruction *GoalAt = nullptr;
  /// With --property: the property that the warn violates.
  std::optional<Property> Violated;
  /// What the run's text notes after it.
  std::vector<std::string> Notes;
};

/// The function a call calls directly, whatever the type of the call (C
/// calls a function declared without a prototype with its own type).
const llvm::Function *calleeOf(const llvm::CallBase &Call);

/// Whether a replay calls the C library's function Name as it is: the
/// script models what it does (memory, the end of the process), or it only
/// prints.
bool runsAsItIs(llvm::StringRef Name);

/// Writes the C file that replays Run to H; returns the notes on what it
/// cannot replay.
std::vector<std::string> writeHarness(llvm::raw_ostream &H,
                                      const ExplainInput &In,
                                      const DecodedRun &Run,
                                      const llvm::TargetLibraryInfo &TLI);

/// Writes Run as an SV-COMP violation witness to W. False with a message
/// on Diag when the warn has no place in the source, or the source cannot
/// be read.
bool writeWitness(llvm::raw_ostream &W, const ExplainInput &In,
                  const DecodedRun &Run, llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

//===- HornClauses.h - The runs of a program as Horn clauses ----*- C++ -*-===//
//
// The runs of the entry function, of any length, as constrained Horn
// clauses (SMT-LIB 2, logic HORN) for a solver that finds loop invariants
// itself (z3's Spacer). The function is cut at its first block and at every
// block that an edge goes back to (a loop's header); each such cut point
// but the first has a predicate over the values live into it and their
// poison conditions. The part of the function between cut points has no
// cycle and is encoded as the bounded script encodes a function, so the
// clauses keep its whole meaning: one clause per edge into a cut point,
// one query per part that holds a warn. Recursive functions are not
// inlined: each has a summary, a predicate over its arguments and result
// that its own parts define, and one over the arguments that lead to a
// warn. The answer is reversed against the bounded script: sat means that
// the clauses have a solution, an invariant that no run reaching a warn
// satisfies (the program is safe); unsat means that a run reaches a warn
// with no stop.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_HORNCLAUSES_H
#define QUELMAR_HORNCLAUSES_H

#include "smt2/SMT2Encoder.h"

#include <string>

namespace llvm {
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// Writes the clauses of Options.Entry's runs to Out and returns true, or
/// writes nothing and returns false with the reason on Diag: a loop that
/// keeps its state in memory or carries a value that has no predicate
/// argument, a stop that a run can reach after a warn, or, with
/// Options.Strict, an approximation. M is left as it was.
///
/// The calls of Summarized (recursive functions, not inlined) are tied to
/// their summaries: predicates over their arguments and results, whose
/// clauses come from their bodies.
bool writeHornClauses(llvm::Module &M, llvm::raw_ostream &Out,
                      llvm::raw_ostream &Diag, const std::string &InputName,
                      const SMT2Options &Options,
                      llvm::ArrayRef<llvm::Function *> Summarized = {});

} // namespace quelmar

#endif

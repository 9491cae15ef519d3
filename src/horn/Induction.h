//===- Induction.h - The step of k-induction --------------------*- C++ -*-===//
//
// The runs of the entry cut at its loops' headers into passes, as the Horn
// clauses cut them: a pass goes from a cut point (the first block, or a
// loop's header) to the next cut point, a warn or the end of the run. The
// step script at K asks, of any SMT-LIB solver, for the last passes of a run
// that reaches a warn: K+1 passes from any state at a loop's header, the
// first K reaching the next header with no warn, the last a warn; or at most
// K+1 passes from the start, the last reaching a warn. Unsat means that no
// run of any length reaches a warn without a stop.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_INDUCTION_H
#define QUELMAR_INDUCTION_H

#include "smt2/SMT2Encoder.h"

#include <string>

namespace llvm {
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// Writes the step script at K of Options.Entry's runs to Out, or writes
/// nothing and fails (Unsupported; Internal for a fault of its own) with the
/// reason on Diag: what the Horn clauses refuse, and recursion (Summarized
/// not empty). M is left as it was.
Outcome writeInductionStep(llvm::Module &M, llvm::raw_ostream &Out,
                           llvm::raw_ostream &Diag,
                           const std::string &InputName,
                           const SMT2Options &Options,
                           llvm::ArrayRef<llvm::Function *> Summarized,
                           unsigned K);

} // namespace quelmar

#endif

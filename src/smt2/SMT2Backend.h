//===- SMT2Backend.h - The SMT-LIB 2 benchmark writer -----------*- C++ -*-===//
//
// SMT2Backend writes an SMT-LIB 2 script (QF_BV, QF_ABV with memory,
// QF_BVFP with floating point, ALL with both) with LLVM's meaning for
// loop-free functions, undefined behaviour ending a run: integers are
// bit-vectors of their width, i1 is Bool, poison is exact, each object's
// memory is an array of bytes, floating point is SMT-LIB's FloatingPoint
// theory, control flows along the edges a run takes, and the goal holds
// when, in some function (with --entry, in the entry), a run reaches a
// verif_warn call and no verif_stop call before it ends. Whatever is not
// modelled exactly (calls not followed, fast-math flags, intrinsics without
// an encoding, ...) is a fresh unconstrained symbol per instruction; the
// script's head lists each such approximation, and what the script does
// not follow. All state lives in the writer object.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2BACKEND_H
#define QUELMAR_SMT2BACKEND_H

#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Script.h"

#include "llvm/Support/raw_ostream.h"

#include <string>
#include <vector>

namespace llvm {
class Module;
} // namespace llvm

namespace quelmar {

class SMT2Backend {
public:
  /// Writes to Out, and the reason of a failure to Diag; InputName is shown
  /// in the script's first comment line. Definitions are written in Form.
  SMT2Backend(llvm::raw_ostream &Out, llvm::raw_ostream &Diag,
              std::string InputName, SMT2Options Options = {},
              ScriptForm Form = ScriptForm::Defined);

  /// Writes the script of M, or writes nothing at all and fails when M has
  /// a loop or an instruction without an encoding, or, with Options.Strict,
  /// when the script would carry an approximation (the reason, or the list,
  /// is on Diag). Never changes M.
  Outcome write(llvm::Module &M);

private:
  llvm::raw_ostream &Out;
  llvm::raw_ostream &Diag;
  std::string InputName;
  SMT2Options Options;
  ScriptForm Form;
};

/// Under --strict: lists Approximations and NotFollowed on Diag and returns
/// true when there are any, so that the script is refused.
bool refuseInexact(const std::vector<Approximation> &Approximations,
                   const std::vector<std::string> &NotFollowed,
                   llvm::raw_ostream &Diag);

/// Writes the script's two lists of what it does not model exactly: its
/// approximations, which only add runs (or the line that says there are
/// none and what the script is exact for, Exact), and what it does not
/// follow, which may take runs away, so that an unsat is no proof (no line
/// when there is nothing).
void writeApproximations(llvm::raw_ostream &Out,
                         const std::vector<Approximation> &Approximations,
                         const char *Exact,
                         const std::vector<std::string> &NotFollowed);

/// Writes the comment lines that say how a script that uses memory (Uses)
/// reads it where that is not LLVM's meaning (SV-COMP's, with --svcomp or
/// --uninit nondet): no line when it is, or when it uses none.
void writeMemoryReading(llvm::raw_ostream &Out, const SMT2Options &Options,
                        bool Uses);

} // namespace quelmar

#endif

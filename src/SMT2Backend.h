//===- SMT2Backend.h - The SMT-LIB 2 benchmark writer -----------*- C++ -*-===//
//
// SMT2Backend writes a QF_BV script with an exact meaning for loop-free
// functions: integers are bit-vectors of their width, i1 is Bool, control
// flows along the edges a run takes, and the goal holds when, in some
// function, a run reaches a verif_warn call and no verif_stop call. Whatever
// is not modelled (memory, floating point, other calls' results) is a fresh
// unconstrained symbol per instruction. All state lives in the pass object.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2BACKEND_H
#define QUELMAR_SMT2BACKEND_H

#include "llvm/Pass.h"
#include "llvm/Support/raw_ostream.h"

#include <string>

namespace quelmar {

/// What an SMT-LIB 2 script checks besides the marker calls.
struct SMT2Options {
  /// Every point where a run would execute undefined behaviour is a warn.
  bool CheckUB = false;
  /// Every nsw or nuw operation that wraps is a warn.
  bool CheckOverflow = false;
};

class SMT2Backend : public llvm::ModulePass {
public:
  static char ID;

  /// Writes to Out; InputName is shown in the script's first comment line.
  SMT2Backend(llvm::raw_ostream &Out, std::string InputName,
              SMT2Options Options = {});

  llvm::StringRef getPassName() const override { return "SMT-LIB 2 writer"; }

  /// Writes the script of M, or nothing at all when M has a loop or an
  /// instruction without an encoding (then failed() is true and the reason
  /// is on standard error). Never changes M.
  bool runOnModule(llvm::Module &M) override;

  bool failed() const { return Failed; }

private:
  llvm::raw_ostream &Out;
  std::string InputName;
  SMT2Options Options;
  bool Failed = false;
};

} // namespace quelmar

#endif

//===- SMT2Plan.h - What the SMT-LIB 2 script encodes -----------*- C++ -*-===//
//
// The plan of a module's script, made before anything is written: for each
// function with a body, its blocks reachable from the first one in reverse
// post-order (so every definition comes before its uses) and its markers;
// or the reason why the module cannot be encoded (a cycle, an exception
// pad), so that a refused module writes nothing at all.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2PLAN_H
#define QUELMAR_SMT2PLAN_H

#include "prepare/Markers.h"

#include <string>
#include <vector>

namespace llvm {
class BasicBlock;
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class SMT2Names;

struct FunctionPlan {
  llvm::Function *F;
  unsigned Index; ///< the function's position in the module
  std::vector<llvm::BasicBlock *> Order; ///< reverse post-order
  /// The warns, stops and cuts of its reachable blocks (the checks add
  /// warns).
  std::vector<std::string> Warns, Stops, Cuts;
};

/// Plans every function with a body of M (only Only, when it is set),
/// numbering the markers of their reachable blocks in Markers. Returns
/// false, with the reason on Diag, when a function has a cycle or an
/// instruction without an encoding.
bool planModule(llvm::Module &M, const llvm::Function *Only, SMT2Names &Names,
                MarkerNumbering &Markers, std::vector<FunctionPlan> &Plans,
                llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

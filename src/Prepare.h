//===- Prepare.h - The LLVM passes before a writer --------------*- C++ -*-===//
//
// The third stage: the passes that bring a checked module into the shape
// that the writers translate. This is where passes that choose, inline or
// unwind what is translated belong.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_PREPARE_H
#define QUELMAR_PREPARE_H

namespace llvm {
class Function;
class Module;
} // namespace llvm

namespace quelmar {

class MarkerNames;

/// Keeps marker calls in place (keepMarkersInPlace: the verif_ markers, and
/// the functions ByName takes as markers when it is given), then runs GC
/// lowering,
/// invoke lowering and, when SimplifyCFG is set, CFG simplification (with
/// its default options) over every function of M, on LLVM's pass manager.
/// M must have passed checkModule.
///
/// The SMT-LIB 2 script goes without CFG simplification: it reasons with
/// LLVM's semantics and may refine a run that has undefined behaviour after
/// a warn into one that reaches a stop (folding a branch on poison into a
/// select), and the script would lose that warn.
void prepareModule(llvm::Module &M, bool SimplifyCFG,
                   const MarkerNames *ByName = nullptr);

/// Turns each memcpy, memmove and memset of a length that is not a constant
/// into a loop (LLVM's own expansion), so that unwinding bounds it as it
/// bounds the program's loops.
void expandMemoryLoops(llvm::Module &M);

/// Splits vector operations into one operation per element, and
/// reductions into element-wise steps; vectors remain only where they
/// cross into or out of what is not split (calls, bit casts to scalars).
void scalarizeVectors(llvm::Module &M);

/// For the Horn clauses, whose predicates hold values but not memory: the
/// globals that only Entry uses become its variables, and SROA makes them
/// values, where Entry runs once per run (nothing calls it).
void localizeGlobals(llvm::Module &M, llvm::Function &Entry);

} // namespace quelmar

#endif

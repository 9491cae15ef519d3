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

/// Runs LLVM's optimisation pipeline of Level (0 to 3) over M, as clang's
/// -O<Level> would have, once the markers are protected; at 0, where the
/// pipeline keeps every local in memory, promoteLocals makes values of
/// those it can. With Entry, every
/// other symbol the module defines becomes internal first: the program is
/// the runs of Entry, so what nothing in it uses goes, and what it uses is
/// known whole.
void optimizeModule(llvm::Module &M, unsigned Level, llvm::Function *Entry);

/// Makes a value of each local whose every access is valid: a load or a
/// store at its address, of its type, within its lifetime, each load after
/// a store on every path (LLVM's PromoteMemToReg). Such a local has the
/// same runs in memory and as a value, and no check of memory looks at it.
void promoteLocals(llvm::Module &M);

/// Makes what C leaves indeterminate an input of the run, before any pass
/// can fold LLVM's undef into a value of its choice: every local starts
/// with a value from a call of a declaration of quelmar's
/// (__quelmar_uninit_<type>(): a scalar or a small aggregate, stored
/// right after the alloca, so that SROA still makes it a register), or,
/// for a larger one and for a block from malloc, a call
/// __quelmar_uninit(P, N), which says that the N bytes at P hold inputs.
void makeUninitializedInputs(llvm::Module &M);

/// SV-COMP's reading of memory errors: a null pointer is an address like
/// another, so that LLVM's passes do not take an access through it as
/// undefined behaviour that never happens.
void keepNullAccesses(llvm::Module &M);

/// For the Horn clauses, whose predicates hold values but not memory: the
/// globals that only Entry uses become its variables, and SROA makes them
/// values, where Entry runs once per run (nothing calls it).
void localizeGlobals(llvm::Module &M, llvm::Function &Entry);

} // namespace quelmar

#endif

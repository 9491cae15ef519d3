//===- Unwind.h - Bounded unwinding of loops --------------------*- C++ -*-===//
//
// Part of the prepare stage for --unwind: every loop of a function is
// replaced by N copies of its body, one after the other, and the edge that
// would enter the loop's header an (N+1)-th time goes to a cut instead, a
// block that calls the module's cut function and ends there. The runs that
// stay within the bounds are exactly those of the program; a run that would
// go further reaches a cut. Irreducible cycles are first made loops by
// LLVM's FixIrreducible. Copies are named after their iteration: a block or
// value copied for iteration K of its loop has '#K' appended to its name,
// one suffix per enclosing loop, innermost first.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_UNWIND_H
#define QUELMAR_UNWIND_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace llvm {
class CallBase;
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// The bound of one loop, named by its function and its header block as
/// LLVM prints them (opt -passes='print<loops>').
struct LoopBound {
  std::string Function, Header;
  unsigned Times = 0;
};

/// How far loops and recursion are followed.
struct UnwindBounds {
  /// Every loop and recursion, unless a loop has its own bound.
  std::optional<unsigned> All;
  std::vector<LoopBound> Loops;

  bool any() const { return All || !Loops.empty(); }
  /// The bound of the loop whose header is Header in Function, if any.
  std::optional<unsigned> of(llvm::StringRef Function,
                             llvm::StringRef Header) const;
};

/// The declaration that a cut calls: void, noreturn, named quelmar.cut (or
/// the next free name), created on first use.
llvm::Function *cutFunction(llvm::Module &M);

/// Makes Call a cut: it and the rest of its block are replaced by a call of
/// the cut function whose symbol carries Label, and unreachable.
void cutAt(llvm::CallBase &Call, llvm::Function *Cut, llvm::StringRef Label);

/// The label of a cut call, as its symbol shows it after cut_<k>@; empty
/// when the call carries none.
std::string cutLabel(const llvm::CallBase &Call);

/// Makes every cycle of every function of M a loop, with LLVM's
/// FixIrreducible: an irreducible cycle gets a new header, irr.guard, that
/// dispatches to the blocks it was entered by.
void makeReducible(llvm::Module &M);

/// Checks that each loop of Bounds.Loops names a loop of M (after
/// makeReducible), before any is unwound. Returns false with a message on
/// Diag otherwise.
bool checkLoopBounds(llvm::Module &M, const UnwindBounds &Bounds,
                     llvm::raw_ostream &Diag);

/// Unwinds every loop of each of Functions that Bounds bounds, innermost
/// first, each to its own bound (makeReducible first). Loops
/// without a bound are left as they are. Returns false with a message on
/// Diag when a bounded loop cannot be copied (a block's address is taken,
/// or it holds an indirectbr, a callbr or a call that may not be
/// duplicated), or when its copies would make the function longer than
/// MaxInstructions.
bool unwindLoops(llvm::Module &M, llvm::ArrayRef<llvm::Function *> Functions,
                 const UnwindBounds &Bounds, llvm::Function *Cut,
                 uint64_t MaxInstructions, llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

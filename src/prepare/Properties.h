//===- Properties.h - SV-COMP's properties before any pass ------*- C++ -*-===//
//
// The checks of a property go into the program before any of LLVM's passes
// runs, as explicit code, so that no pass can delete what they check: an
// optimiser may take an overflowing loop, whose overflow is undefined
// behaviour, as one that never runs.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_PROPERTIES_H
#define QUELMAR_PROPERTIES_H

#include <cstdint>

#include <string>
#include <vector>

namespace llvm {
class CallBase;
class Function;
class Module;
} // namespace llvm

namespace quelmar {

class MarkerNames;

/// Puts a check before each signed addition, subtraction and
/// multiplication that C leaves undefined where it overflows (clang marks
/// them nsw), and before each signed division and remainder (the minimum
/// by -1), of every function but the C library's bodies: where the
/// operation would overflow, the run calls llvm.ubsantrap, as clang's
/// -fsanitize=signed-integer-overflow -fsanitize-trap does (and with the
/// same codes). Every call of llvm.ubsantrap, clang's too, is kept from
/// being merged with another, so that each keeps its place. Shifts need C's
/// types, which the module does not keep: they are checked where clang's
/// -fsanitize=shift put its checks.
void checkSignedArithmetic(llvm::Module &M);

/// What valid-deref does not check in F, one line each for the script's
/// head: the script keeps a local live from its alloca on, so an access
/// after its lifetime ends (llvm.lifetime.end: its block left, its function
/// returned, once inlined) finds it valid. A local of which a run may make
/// such an access (one through a pointer based on it, or, where its
/// address escapes, through one that may hold it) is listed, once. Run on
/// the functions as the pipeline leaves them (promoteLocals keeps every
/// local that a run may use after its lifetime in memory), and again once
/// the functions are inlined, where a local of a callee outlives its
/// return.
void derefNotFollowed(const llvm::Function &F,
                      std::vector<std::string> &NotFollowed);

/// What a call of llvm.ubsantrap checks, by its code: "signed addition
/// overflows", "shift out of bounds", ...; "undefined behaviour" for a code
/// of another of clang's checks.
const char *overflowTrapText(const llvm::CallBase &Call);

/// Memory tracking reads the bytes of the globals and heap blocks that may
/// hold a pointer to a block, at most this many of each.
constexpr uint64_t MaxTrackedBytes = 4096;

/// What valid-memtrack does not decide on the runs of Entry, one line each
/// for the script's head: a run that ends otherwise than by returning
/// (exit, abort, another call that does not return, but the markers of
/// Markers), where the locals that may still point to a block are live;
/// a heap block or global whose bytes are not fixed in number, or more than
/// MaxTrackedBytes, through which a block may be reachable.
void memtrackNotFollowed(const llvm::Function &Entry,
                         const MarkerNames &Markers,
                         std::vector<std::string> &NotFollowed);

} // namespace quelmar

#endif

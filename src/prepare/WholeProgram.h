//===- WholeProgram.h - The runs of one entry function ----------*- C++ -*-===//
//
// Part of the prepare stage for --entry: every call that the entry function
// makes to a function with a body is followed, by inlining it (LLVM's
// InlineFunction), transitively; calls through a pointer first dispatch over
// the functions whose address is taken and whose type fits. Recursion is
// followed to the depth of --unwind, kept as calls for the summaries of
// --horn, and refused otherwise. Undefined behaviour that a call itself has
// under LLVM's semantics (poison passed to a noundef parameter or returned
// from a noundef result) is kept as an explicit branch on the value, which
// inlining would otherwise drop.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_WHOLEPROGRAM_H
#define QUELMAR_WHOLEPROGRAM_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace llvm {
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class MarkerNames;

/// The function named Entry, or null with a message on Diag when the module
/// defines no function of that name.
llvm::Function *entryFunction(llvm::Module &M, llvm::StringRef Entry,
                              llvm::raw_ostream &Diag);

/// Entry and every function with a body that its calls may enter,
/// transitively (calls through pointers: the functions they may dispatch
/// to), in the module's order.
std::vector<llvm::Function *> calledFrom(llvm::Module &M, llvm::Function *Entry,
                                         const MarkerNames &Markers);

/// The functions that Entry's calls may enter, transitively, and that may
/// call themselves again, in the module's order.
std::vector<llvm::Function *> recursiveFunctions(llvm::Module &M,
                                                 llvm::Function *Entry,
                                                 const MarkerNames &Markers);

/// Inlines into Entry every call it makes, transitively, to a function with
/// a body that is not taken as a marker (Markers: by name too, so the body
/// of a function named by --warn-on is not entered), nor one of Kept. A
/// recursive call is followed Depth times, and then made a cut (a call of
/// Cut); without Depth, recursion is refused unless the functions it goes
/// through are kept. Returns false with a message on Diag when the calls
/// recurse and Depth is not given, or when inlining would make Entry longer
/// than MaxInstructions.
bool inlineIntoEntry(llvm::Module &M, llvm::Function *Entry,
                     const MarkerNames &Markers, std::optional<unsigned> Depth,
                     llvm::Function *Cut, uint64_t MaxInstructions,
                     llvm::raw_ostream &Diag,
                     llvm::ArrayRef<llvm::Function *> Kept = {});

} // namespace quelmar

#endif

//===- WholeProgram.h - The runs of one entry function ----------*- C++ -*-===//
//
// Part of the prepare stage for --entry: every call that the entry function
// makes to a function with a body is followed, by inlining it (LLVM's
// InlineFunction), transitively; calls through a pointer first dispatch over
// the functions whose address is taken and whose type fits. Recursion is
// refused. Undefined behaviour that a call itself has under LLVM's
// semantics (poison passed to a noundef parameter or returned from a
// noundef result) is kept as an explicit branch on the value, which
// inlining would otherwise drop.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_WHOLEPROGRAM_H
#define QUELMAR_WHOLEPROGRAM_H

#include "llvm/ADT/StringRef.h"

namespace llvm {
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class MarkerNames;

/// Inlines into the function named Entry every call it makes, transitively,
/// to a function with a body that is not taken as a marker (Markers: by
/// name too, so the body of a function named by --warn-on is not entered).
/// Returns the entry, or null with a message on Diag when there is no
/// function of that name with a body or when its calls recurse.
llvm::Function *inlineIntoEntry(llvm::Module &M, llvm::StringRef Entry,
                                const MarkerNames &Markers,
                                llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

//===- LibraryModels.h - Bodies for the C library's functions ---*- C++ -*-===//
//
// Part of the prepare stage for --smt2 with --entry: the C library's
// functions that quelmar has a body for (src/libmodels/models.c, compiled
// into the tool) are linked into the module in place of their
// declarations, so that their calls are followed like the program's own.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_LIBRARYMODELS_H
#define QUELMAR_LIBRARYMODELS_H

#include <string>
#include <vector>

namespace llvm {
class Function;
class Module;
class TargetLibraryInfo;
} // namespace llvm

namespace quelmar {

/// Whether F is a function of the C library: one that LLVM's
/// TargetLibraryInfo knows under the prototype F has, or one that quelmar
/// has a body for. Its result is never an input of a run: the script either
/// follows a body for it or approximates it.
bool isLibraryFunction(const llvm::Function &F,
                       const llvm::TargetLibraryInfo &TLI);

/// Whether F is one of the bodies that linkLibraryModels linked in.
bool isLibraryModel(const llvm::Function &F);

/// Links into M, with internal linkage, the body of each library function
/// that M declares, uses and has a model of under the same type, and makes
/// the undefined behaviour that a body marks unreachable. Where a body may
/// lack runs that the C library may have (qsort or bsearch called with a
/// comparator whose calls may do more than return a value, toupper and
/// tolower in a program that calls setlocale), appends one line saying so
/// to NotFollowed.
void linkLibraryModels(llvm::Module &M, std::vector<std::string> &NotFollowed);

} // namespace quelmar

#endif

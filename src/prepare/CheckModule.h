//===- CheckModule.h - What a module must be to be translated ---*- C++ -*-===//
//
// The second stage: the verifier, and the other conditions on the input
// under which LLVM's passes would end the process instead of reporting.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_CHECKMODULE_H
#define QUELMAR_CHECKMODULE_H

namespace llvm {
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// Verifies M and that every garbage collector it names is known. Returns
/// false, with the reason on Diag, when M cannot be translated. Broken debug
/// information is dropped from M, with a warning on Diag, as LLVM's own
/// readers do.
bool checkModule(llvm::Module &M, llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

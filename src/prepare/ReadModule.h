//===- ReadModule.h - Reading the input module ------------------*- C++ -*-===//
//
// The first stage of a translation: bitcode or textual IR into a module,
// without ever ending the process on a bad input.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_READMODULE_H
#define QUELMAR_READMODULE_H

#include <memory>

namespace llvm {
class LLVMContext;
class MemoryBufferRef;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// Reads a module from bitcode or textual IR, from any buffer (it need not
/// end in a NUL). Returns null, with the reader's diagnostic on Diag, when
/// the input is empty or not a valid module. The module is not verified
/// here (checkModule does that).
std::unique_ptr<llvm::Module> readModule(llvm::MemoryBufferRef Input,
                                         llvm::LLVMContext &Context,
                                         llvm::raw_ostream &Diag);

} // namespace quelmar

#endif

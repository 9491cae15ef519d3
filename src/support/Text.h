//===- Text.h - Names and text that every stage writes ----------*- C++ -*-===//
//
// The reversible escape of LLVM names into SMT-LIB symbols, text made safe
// for a comment line or a message, and the source location of an
// instruction as messages give it.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SUPPORT_TEXT_H
#define QUELMAR_SUPPORT_TEXT_H

#include "llvm/ADT/StringRef.h"

#include <string>

namespace llvm {
class Instruction;
} // namespace llvm

namespace quelmar {

/// The reversible escape of an LLVM name ('#' becomes '@').
std::string escapeName(llvm::StringRef Name);

/// Text safe inside a comment line or a message: bytes outside printable
/// ASCII, and the backslash, written as \xHH.
std::string printableText(llvm::StringRef Text);

/// "file:line" of I from its debug information (printable), or nothing.
std::string sourceLocation(const llvm::Instruction &I);

} // namespace quelmar

#endif

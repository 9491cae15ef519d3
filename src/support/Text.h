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

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace llvm {
class Instruction;
} // namespace llvm

namespace quelmar {

/// The parts one after another, built in one allocation: the text of a
/// term is made of many small pieces, and joining them pairwise would copy
/// the longer ones again at every step.
inline std::string concat(std::initializer_list<llvm::StringRef> Parts) {
  size_t Size = 0;
  for (llvm::StringRef P : Parts)
    Size += P.size();
  std::string S(Size, '\0');
  char *To = S.data();
  for (llvm::StringRef P : Parts) {
    if (!P.empty())
      std::memcpy(To, P.data(), P.size());
    To += P.size();
  }
  return S;
}

/// The decimal digits of a number, held in place (no allocation), for
/// concat.
class Decimal {
public:
  explicit Decimal(uint64_t N) {
    unsigned K = sizeof(Buf);
    do {
      Buf[--K] = char('0' + N % 10);
      N /= 10;
    } while (N);
    Start = K;
  }
  llvm::StringRef str() const {
    return llvm::StringRef(Buf + Start, sizeof(Buf) - Start);
  }
  operator llvm::StringRef() const { return str(); }

private:
  char Buf[20];
  unsigned Start;
};

/// The reversible escape of an LLVM name ('#' becomes '@').
std::string escapeName(llvm::StringRef Name);

/// Text safe inside a comment line or a message: bytes outside printable
/// ASCII, and the backslash, written as \xHH.
std::string printableText(llvm::StringRef Text);

/// "file:line" of I from its debug information (printable), or nothing.
std::string sourceLocation(const llvm::Instruction &I);

} // namespace quelmar

#endif

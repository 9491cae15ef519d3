//===- Text.cpp - Names and text that every stage writes
//-------------------===//

#include "support/Text.h"

#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/Instruction.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

static const char Hex[] = "0123456789ABCDEF";

static bool isSafe(unsigned char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') ||
         (C >= '0' && C <= '9') || C == '_' || C == '.';
}

/// Text with every byte that Keep rejects written as Mark and two hex digits.
template <typename KeepFn>
static std::string hexEscape(StringRef Text, KeepFn Keep, const char *Mark) {
  std::string Out;
  Out.reserve(Text.size());
  for (unsigned char C : Text) {
    if (Keep(C)) {
      Out += C;
      continue;
    }
    Out += Mark;
    Out += Hex[C >> 4];
    Out += Hex[C & 15];
  }
  return Out;
}

std::string escapeName(StringRef Name) {
  std::string Out = hexEscape(
      Name, [](unsigned char C) { return isSafe(C) || C == '#'; }, "$");
  std::replace(Out.begin(), Out.end(), '#', '@');
  return Out;
}

std::string printableText(StringRef Text) {
  return hexEscape(
      Text, [](unsigned char C) { return C >= 0x20 && C < 0x7f && C != '\\'; },
      "\\x");
}

std::string sourceLocation(const Instruction &I) {
  const DILocation *L = I.getDebugLoc().get();
  if (!L || !L->getLine())
    return "";
  return printableText(L->getFilename()) + ":" + std::to_string(L->getLine());
}

} // namespace quelmar

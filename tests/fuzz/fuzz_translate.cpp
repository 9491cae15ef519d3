//===- fuzz_translate.cpp - libFuzzer target over the translation ---------===//
//
// Reads the bytes as a module (bitcode or textual IR) and translates it in
// both output modes, and with its loops unwound. Whatever the bytes, the
// library must return.
//
//===----------------------------------------------------------------------===//

#include "driver/execute.h"
#include "prepare/ReadModule.h"

#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>

using namespace llvm;
using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  StringRef Bytes(reinterpret_cast<const char *>(Data), Size);
  // The default output, the SMT-LIB 2 script, and the script with every
  // loop unwound twice.
  for (int Mode = 0; Mode < 3; ++Mode) {
    LLVMContext Context;
    std::unique_ptr<MemoryBuffer> Buffer =
        MemoryBuffer::getMemBuffer(Bytes, "fuzz-input", false);
    std::string Diagnostics;
    raw_string_ostream DiagStream(Diagnostics);
    std::unique_ptr<Module> M =
        readModule(Buffer->getMemBufferRef(), Context, DiagStream);
    if (!M)
      return 0;
    std::string Text;
    raw_string_ostream OS(Text);
    TranslateOptions Options;
    Options.Format = Mode ? OutputFormat::SMTLIB2 : OutputFormat::SMTLIB1;
    if (Mode == 2)
      Options.Unwind.All = 2;
    translate(*M, OS, DiagStream, Options);
  }
  return 0;
}

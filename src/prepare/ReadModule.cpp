//===- ReadModule.cpp - Reading the input module --------------------------===//

#include "prepare/ReadModule.h"

#include "llvm/Bitcode/BitcodeReader.h"
#include "llvm/IR/DebugInfo.h"
#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/Module.h"
#include "llvm/IRReader/IRReader.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;

namespace quelmar {

namespace {

/// LLVM's readers verify modules that carry debug information and abort the
/// process when one is broken; this reader leaves verifying to checkModule.
void keepReadersFromAborting() {
  static const bool Done = [] {
    auto &Options = cl::getRegisteredOptions();
    auto It = Options.find("disable-auto-upgrade-debug-info");
    if (It != Options.end())
      static_cast<cl::opt<bool> *>(It->second)->setValue(true);
    return true;
  }();
  (void)Done;
}

} // namespace

std::unique_ptr<Module> readModule(MemoryBufferRef Input, LLVMContext &Context,
                                   raw_ostream &Diag) {
  keepReadersFromAborting();
  if (Input.getBufferSize() == 0) {
    Diag << "quelmar: " << Input.getBufferIdentifier()
         << ": empty input is not a module\n";
    return nullptr;
  }
  // The textual parser reads up to a terminating NUL, which a buffer made
  // from memory need not have: parse a copy that has one.
  std::unique_ptr<MemoryBuffer> Text;
  const auto *Start =
      reinterpret_cast<const unsigned char *>(Input.getBufferStart());
  // (LLVM's magic test reads four bytes of any non-empty buffer.)
  if (Input.getBufferSize() < 4 ||
      !isBitcode(Start, Start + Input.getBufferSize())) {
    Text = MemoryBuffer::getMemBufferCopy(Input.getBuffer(),
                                          Input.getBufferIdentifier());
    Input = Text->getMemBufferRef();
  }
  SMDiagnostic Error;
  std::unique_ptr<Module> M = parseIR(Input, Error, Context);
  if (!M) {
    Error.print("quelmar", Diag);
    return nullptr;
  }
  // Debug information of another version is dropped, as LLVM does.
  unsigned Version = getDebugMetadataVersionFromModule(*M);
  if (Version != DEBUG_METADATA_VERSION && StripDebugInfo(*M))
    Diag << "quelmar: warning: ignoring debug info with an invalid version ("
         << Version << ")\n";
  return M;
}

} // namespace quelmar

//===- execute.cpp - The translation pipeline -----------------------------===//

#include "execute.h"
#include "SMT2Backend.h"
#include "SMTBackend.h"

#include "llvm/Bitcode/BitcodeReader.h"
#include "llvm/CodeGen/Passes.h"
#include "llvm/IR/DebugInfo.h"
#include "llvm/IR/GCStrategy.h"
#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/LegacyPassManager.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Verifier.h"
#include "llvm/IRReader/IRReader.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Transforms/Scalar.h"
#include "llvm/Transforms/Utils.h"

#include <iostream>
#include <memory>

using namespace llvm;

namespace quelmar {

namespace {

/// LLVM's readers verify modules that carry debug information and abort the
/// process when one is broken; this reader verifies in translate instead.
void keepReadersFromAborting() {
  static bool Done = [] {
    auto &Options = cl::getRegisteredOptions();
    auto It = Options.find("disable-auto-upgrade-debug-info");
    if (It != Options.end())
      static_cast<cl::opt<bool> *>(It->second)->setValue(true);
    return true;
  }();
  (void)Done;
}

bool knownGC(StringRef Name) {
  for (const auto &Entry : GCRegistry::entries())
    if (Entry.getName() == Name)
      return true;
  return false;
}

/// The input-dependent conditions under which LLVM's passes would abort the
/// process, reported instead.
bool checkModule(Module &M) {
  bool BrokenDebugInfo = false;
  if (verifyModule(M, &errs(), &BrokenDebugInfo)) {
    errs() << "Broken module found, compilation aborted!\n";
    return false;
  }
  if (BrokenDebugInfo) {
    // As LLVM's own readers do: drop what cannot be trusted, and go on.
    errs() << "quelmar: warning: ignoring invalid debug info\n";
    StripDebugInfo(M);
  }
  for (Function &F : M)
    if (F.hasGC() && !knownGC(F.getGC())) {
      errs() << "quelmar: unsupported GC: " << F.getGC() << "\n";
      return false;
    }
  return true;
}

} // namespace

std::unique_ptr<Module> readModule(MemoryBufferRef Input, LLVMContext &Context,
                                   raw_ostream &Errs) {
  keepReadersFromAborting();
  if (Input.getBufferSize() == 0) {
    Errs << "quelmar: " << Input.getBufferIdentifier()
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
  SMDiagnostic Diag;
  std::unique_ptr<Module> M = parseIR(Input, Diag, Context);
  if (!M) {
    Diag.print("quelmar", Errs);
    return nullptr;
  }
  // Debug information of another version is dropped, as LLVM does.
  unsigned Version = getDebugMetadataVersionFromModule(*M);
  if (Version != DEBUG_METADATA_VERSION && StripDebugInfo(*M))
    Errs << "quelmar: warning: ignoring debug info with an invalid version ("
         << Version << ")\n";
  return M;
}

int translate(Module &M, raw_ostream &Out, const TranslateOptions &Options) {
  if (!checkModule(M))
    return 1;
  legacy::PassManager PM;
  // The module was verified above, so the pipeline needs no verifier pass
  // of its own: it would verify the same module a second time.
  if (Options.Simplify) {
    PM.add(createGCLoweringPass());
    PM.add(createLowerInvokePass());
    PM.add(createCFGSimplificationPass());
  }
  // The pass manager owns the backend; ask it before the manager goes.
  auto Run = [&](auto *Backend) {
    PM.add(Backend);
    PM.run(M);
    return Backend->failed() ? 1 : 0;
  };
  if (Options.Format == OutputFormat::SMTLIB2)
    return Run(new SMT2Backend(Out, Options.InputName));
  return Run(new SMTBackend(Out));
}

namespace {

const char *NotAModule = "Not able to initialize module from bitcode\n";

/// True when output names the file that input reads, under any spelling.
bool sameFile(const std::string &input, const std::string &output) {
  if (output == "-")
    return false;
  sys::fs::file_status In, OutStatus;
  // A path that cannot be examined, such as one that does not exist yet, counts as different from
  // the input.
  if (sys::fs::status(output, OutStatus))
    return false;
  // Descriptor 0 is examined for "-", so a file redirected to standard input is also recognised as
  // the output.
  std::error_code EC =
      input == "-" ? sys::fs::status(0, In) : sys::fs::status(input, In);
  return !EC && sys::fs::equivalent(In, OutStatus);
}

/// Only regular files are ever removed after a failed run; a device or a
/// pipe named as the output stays.
bool removableOutput(const std::string &output) {
  if (output == "-")
    return false;
  sys::fs::file_status S;
  if (sys::fs::status(output, S))
    return true; // does not exist yet: we create it
  return sys::fs::is_regular_file(S);
}

} // namespace

int execute::exec(std::string input, std::string output, OutputFormat Format) {
  if (sameFile(input, output)) {
    errs() << "quelmar: output '" << output
           << "' is the input file; refusing to overwrite it\n";
    return 1;
  }

  LLVMContext Context;
  auto Buffer = MemoryBuffer::getFileOrSTDIN(input);
  if (!Buffer) {
    std::cout << NotAModule << std::flush;
    return 1;
  }
  // The reader's diagnostics follow the message on standard output.
  std::string Diagnostics;
  raw_string_ostream DiagStream(Diagnostics);
  std::unique_ptr<Module> M =
      readModule((*Buffer)->getMemBufferRef(), Context, DiagStream);
  Buffer->reset();
  if (!M)
    std::cout << NotAModule << std::flush;
  errs() << DiagStream.str();
  if (!M)
    return 1;

  bool Removable = removableOutput(output);
  std::error_code EC;
  ToolOutputFile File(output, EC, sys::fs::OF_None);
  if (EC) {
    errs() << "Error opening output file '" << output << "': " << EC.message()
           << "\n";
    return 1;
  }
  if (!Removable)
    File.keep();

  raw_fd_ostream &OS = File.os();
  TranslateOptions Options;
  Options.Format = Format;
  Options.InputName = input;
  int Status = translate(*M, OS, Options);
  OS.flush();
  if (OS.has_error()) {
    errs() << "quelmar: error writing '" << output
           << "': " << OS.error().message() << "\n";
    OS.clear_error();
    return 1;
  }
  if (Status == 0)
    File.keep();
  return Status;
}

} // namespace quelmar

//===- execute.cpp - The translation driver -------------------------------===//

#include "driver/execute.h"
#include "explain/Explain.h"
#include "horn/HornClauses.h"
#include "horn/Induction.h"
#include "prepare/CheckModule.h"
#include "prepare/LibraryModels.h"
#include "prepare/Prepare.h"
#include "prepare/Properties.h"
#include "prepare/ReadModule.h"
#include "prepare/Runtime.h"
#include "prepare/Unwind.h"
#include "prepare/WholeProgram.h"
#include "smt1/SMTBackend.h"
#include "smt2/SMT2Backend.h"
#include "smt2/SMT2Naming.h"

#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/BuryPointer.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Support/raw_ostream.h"

#include <iostream>
#include <memory>

using namespace llvm;

namespace quelmar {

/// The bounds as the script's head states them.
static std::string boundsText(const UnwindBounds &Bounds) {
  std::string Text;
  raw_string_ostream OS(Text);
  if (Bounds.All)
    OS << "every loop " << *Bounds.All << " times, recursion to depth "
       << *Bounds.All;
  for (const LoopBound &B : Bounds.Loops)
    OS << (Text.empty() ? "" : ", ") << "loop " << printableText(B.Function)
       << ":" << printableText(B.Header) << " " << B.Times << " times";
  return Text;
}

/// Whether a call in M is a warn.
static bool holdsWarn(Module &M, const MarkerNames &Markers) {
  for (Function &F : M) {
    for (Instruction &I : instructions(F))
      if (auto *Call = dyn_cast<CallBase>(&I))
        if (Markers.classify(*Call) == CallKind::Warn)
          return true;
  }
  return false;
}

int exitStatus(const Outcome &Result, OutputFormat Format) {
  if (!Result.failed())
    return 0;
  if (Format == OutputFormat::SMTLIB1)
    return 1;
  switch (Result.kind()) {
  case FailureKind::BadInput:
    return 1;
  case FailureKind::Unsupported:
    return 2;
  case FailureKind::NeedsBound:
    return 3;
  case FailureKind::Internal:
    return 4;
  }
  llvm_unreachable("every kind of failure has a status");
}

Outcome translate(Module &M, raw_ostream &Out, raw_ostream &Diag,
                  const TranslateOptions &Options) {
  if (Outcome Checked = checkModule(M, Diag); Checked.failed())
    return Checked;
  // The SMT-LIB 2 script also keeps in place the calls it takes by name.
  bool SMTLIB1 = Options.Format == OutputFormat::SMTLIB1;
  // A whole program follows the bodies of the C library's functions.
  std::vector<std::string> NotFollowed;
  if (!SMTLIB1 && !Options.Entry.empty())
    linkLibraryModels(M, NotFollowed);
  if (Options.Simplify)
    prepareModule(M, /*SimplifyCFG=*/SMTLIB1,
                  SMTLIB1 ? nullptr : &Options.Markers);
  MarkerNames Markers = Options.Markers;
  Function *Entry = nullptr;
  if (!Options.Entry.empty() &&
      !(Entry = entryFunction(M, Options.Entry, Diag)))
    return FailureKind::BadInput;
  if (!SMTLIB1) {
    if (!checkRuntimeCalls(M, Diag))
      return FailureKind::Unsupported;
    // A warn that clang deleted before quelmar saw the module is lost: say
    // that there is none, before quelmar's own passes may prove some
    // unreachable.
    if (!Options.UnwindCheck && !Options.CheckUB && !Options.CheckOverflow &&
        !Options.CheckMemory &&
        !(Options.Properties & ~propertyBit(Property::UnreachCall)) &&
        !holdsWarn(M, Markers))
      Diag << "quelmar: note: the module holds no warn call\n";
    // The whole run of a C program, what C leaves indeterminate as inputs,
    // and then LLVM's pipeline: none of its passes sees the program
    // otherwise.
    if (Options.Properties & propertyBit(Property::NoOverflow))
      checkSignedArithmetic(M);
    if (Entry && Entry->getName() == "main")
      runWholeProgram(M, *Entry, NotFollowed);
    if (Options.UninitNondet)
      makeUninitializedInputs(M);
    if (Options.AccessOutsideGoesOn)
      keepNullAccesses(M);
    if (Options.OptLevel)
      optimizeModule(M, *Options.OptLevel, Entry);
    if (Options.Properties & propertyBit(Property::ValidDeref))
      for (Function &F : M)
        if (!F.isDeclaration())
          derefNotFollowed(F, NotFollowed);
    // The memory properties are checked on the program as written; its
    // locals whose every access is valid are values even without --opt.
    if ((Options.Properties & MemoryProperties) && !Options.OptLevel)
      promoteLocals(M);
    findCallbacks(M, Markers, NotFollowed);
    scalarizeVectors(M);
  }
  // Loops are unwound in every function that is translated or inlined,
  // before the inlining, so that each inlined copy is unwound alike.
  Function *Cut = nullptr;
  if (!SMTLIB1 && Options.Unwind.any()) {
    expandMemoryLoops(M);
    makeReducible(M);
    if (!checkLoopBounds(M, Options.Unwind, Diag))
      return FailureKind::BadInput;
    Cut = cutFunction(M);
    Markers.add(CallKind::Cut, Cut->getName());
    std::vector<Function *> Unwound;
    if (Entry)
      Unwound = calledFrom(M, Entry, Markers);
    else
      for (Function &F : M)
        if (!F.isDeclaration())
          Unwound.push_back(&F);
    if (!unwindLoops(M, Unwound, Options.Unwind, Cut, Options.MaxInstructions,
                     Diag))
      return FailureKind::Unsupported;
  }
  // The Horn clauses follow recursion with a summary of each recursive
  // function: those keep their calls, and have theirs inlined.
  std::vector<Function *> Summarized;
  bool Cuts = Options.Horn || Options.KInduction;
  if (Cuts && Entry)
    Summarized = recursiveFunctions(M, Entry, Markers);
  if (Entry)
    if (Outcome Inlined =
            inlineIntoEntry(M, Entry, Markers, Options.Unwind.All, Cut,
                            Options.MaxInstructions, Diag, Summarized);
        Inlined.failed())
      return Inlined;
  for (Function *F : Summarized)
    if (F != Entry)
      if (Outcome Inlined =
              inlineIntoEntry(M, F, Markers, std::nullopt, Cut,
                              Options.MaxInstructions, Diag, Summarized);
          Inlined.failed())
        return Inlined;
  // The clauses cut each cycle at its header: every cycle must have one.
  if (Cuts) {
    assert(Entry && "--horn and --kinduction need --entry: the command line "
                    "requires it");
    localizeGlobals(M, *Entry);
    makeReducible(M);
  }
  if (Entry && (Options.Properties & propertyBit(Property::ValidMemtrack)))
    memtrackNotFollowed(*Entry, Markers, NotFollowed);
  if (Options.Properties & propertyBit(Property::ValidDeref))
    for (Function &F : M)
      if (!F.isDeclaration() && (!Entry || &F == Entry))
        derefNotFollowed(F, NotFollowed);
  if (Options.Prepared)
    M.print(*Options.Prepared, nullptr);
  if (Options.State) {
    Options.State->Entry = Entry;
    Options.State->Markers = Markers;
  }
  SMT2Options SMT2;
  SMT2.CheckUB = Options.CheckUB;
  SMT2.CheckOverflow = Options.CheckOverflow;
  SMT2.Entry = Entry;
  SMT2.Markers = Markers;
  SMT2.Strict = Options.Strict;
  SMT2.Bounds = boundsText(Options.Unwind);
  SMT2.CutCheck = Options.UnwindCheck;
  SMT2.CheckMemory = Options.CheckMemory ||
                     (Options.Properties & (propertyBit(Property::ValidDeref) |
                                            propertyBit(Property::ValidFree)));
  SMT2.Properties = Options.Properties;
  SMT2.MallocMayFail = Options.MallocMayFail;
  SMT2.UninitNondet = Options.UninitNondet;
  SMT2.AccessOutsideGoesOn = Options.AccessOutsideGoesOn;
  SMT2.NotFollowed = std::move(NotFollowed);
  if (Options.Format == OutputFormat::SMTLIB1)
    return SMTBackend(Out, Diag).write(M) ? Outcome::success()
                                          : FailureKind::Unsupported;
  if (Options.KInduction)
    return writeInductionStep(M, Out, Diag, Options.InputName, SMT2, Summarized,
                              *Options.KInduction);
  if (Options.Horn)
    return writeHornClauses(M, Out, Diag, Options.InputName, SMT2, Summarized);
  return SMT2Backend(Out, Diag, Options.InputName, SMT2).write(M);
}

namespace {

const char *NotAModule = "Not able to initialize module from bitcode\n";

/// True when output names the file that input reads, under any spelling.
bool sameFile(const std::string &input, const std::string &output) {
  if (output == "-")
    return false;
  sys::fs::file_status In, OutStatus;
  if (sys::fs::status(output, OutStatus))
    return false;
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

/// The module at input, or null after the messages of a failure.
std::unique_ptr<Module> readInput(const std::string &input,
                                  LLVMContext &Context) {
  auto Buffer = MemoryBuffer::getFileOrSTDIN(input);
  if (!Buffer) {
    std::cout << NotAModule << std::flush;
    return nullptr;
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
  return M;
}

} // namespace

int execute::exec(std::string input, std::string output,
                  TranslateOptions Options) {
  if (sameFile(input, output)) {
    errs() << "quelmar: output '" << output
           << "' is the input file; refusing to overwrite it\n";
    return 1;
  }

  auto Context = std::make_unique<LLVMContext>();
  std::unique_ptr<Module> M = readInput(input, *Context);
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

  // The module as translated, when asked for, goes to a file of its own
  // that a failure removes too.
  std::unique_ptr<ToolOutputFile> PreparedFile;
  const std::string &PreparedPath = Options.PreparedPath;
  if (!PreparedPath.empty()) {
    if (sameFile(input, PreparedPath) || sameFile(output, PreparedPath)) {
      errs() << "quelmar: --prepared '" << PreparedPath
             << "' is the input or the output file; refusing to overwrite "
                "it\n";
      return 1;
    }
    bool PreparedRemovable = removableOutput(PreparedPath);
    PreparedFile =
        std::make_unique<ToolOutputFile>(PreparedPath, EC, sys::fs::OF_Text);
    if (EC) {
      errs() << "Error opening output file '" << PreparedPath
             << "': " << EC.message() << "\n";
      return 1;
    }
    if (!PreparedRemovable)
      PreparedFile->keep();
    Options.Prepared = &PreparedFile->os();
  }

  raw_fd_ostream &OS = File.os();
  // A script is megabytes of short lines: written a block of the file's
  // size at a time, it would take a system call every few lines. (Larger
  // writes, such as the chunks of a --smt2 body, go past the buffer.)
  OS.SetBufferSize(1 << 16);
  Options.InputName = input;
  int Status = exitStatus(translate(*M, OS, errs(), Options), Options.Format);
  for (auto [Stream, Path] :
       {std::pair<raw_fd_ostream *, const std::string *>{&OS, &output},
        {PreparedFile ? &PreparedFile->os() : nullptr, &PreparedPath}}) {
    if (!Stream)
      continue;
    Stream->flush();
    if (Stream->has_error()) {
      errs() << "quelmar: error writing '" << *Path
             << "': " << Stream->error().message() << "\n";
      Stream->clear_error();
      return 1;
    }
  }
  if (Status == 0) {
    File.keep();
    if (PreparedFile)
      PreparedFile->keep();
  }
  // The module is left for the end of the process to reclaim: taking it
  // apart value by value costs a tenth of a translation.
  BuryPointer(std::move(M));
  BuryPointer(std::move(Context));
  return Status;
}

int execute::explain(std::string input, std::string model, std::string output,
                     std::string harness, std::string witness,
                     TranslateOptions Options) {
  if (input == "-" && model == "-") {
    errs() << "quelmar: --explain: the module and the model cannot both be "
              "read from standard input\n";
    return 1;
  }
  for (const std::string *Path : {&output, &harness, &witness})
    if (!Path->empty() && (sameFile(input, *Path) || sameFile(model, *Path) ||
                           (Path != &output && sameFile(output, *Path)) ||
                           (Path == &witness && sameFile(harness, *Path)))) {
      errs() << "quelmar: output '" << *Path
             << "' is the input, the model or the other output; refusing to "
                "overwrite it\n";
      return 1;
    }
  LLVMContext Context;
  std::unique_ptr<Module> M = readInput(input, Context);
  if (!M)
    return 1;
  auto ModelBuffer = MemoryBuffer::getFileOrSTDIN(model);
  if (!ModelBuffer) {
    errs() << "quelmar: --explain: cannot read the model '" << model
           << "': " << ModelBuffer.getError().message() << "\n";
    return 1;
  }

  // The script, as quelmar writes it for the module and the flags.
  std::string Script;
  raw_string_ostream ScriptOut(Script);
  TranslationState State;
  Options.InputName = input;
  Options.Format = OutputFormat::SMTLIB2;
  Options.State = &State;
  if (Outcome Translated = translate(*M, ScriptOut, errs(), Options);
      Translated.failed())
    return exitStatus(Translated, Options.Format);

  assert(!State.Entry == Options.Entry.empty() &&
         "a translation finds the entry it is given, or fails");
  ExplainInput In;
  In.M = M.get();
  In.Entry = State.Entry;
  In.Markers = State.Markers;
  In.CutCheck = Options.UnwindCheck;
  In.Properties = Options.Properties;
  In.Script = Script;
  In.Model = (*ModelBuffer)->getBuffer();
  In.InputName = input;
  In.ModelName = model;
  std::string Run, Harness, Witness;
  raw_string_ostream RunOut(Run), HarnessOut(Harness), WitnessOut(Witness);
  if (explainModel(In, RunOut, harness.empty() ? nullptr : &HarnessOut, errs(),
                   witness.empty() ? nullptr : &WitnessOut))
    return 1;

  for (auto [Path, Text] :
       {std::pair<const std::string *, std::string *>{&output, &Run},
        {&harness, &Harness},
        {&witness, &Witness}}) {
    if (Path->empty())
      continue;
    std::error_code EC;
    ToolOutputFile File(*Path, EC, sys::fs::OF_Text);
    if (EC) {
      errs() << "Error opening output file '" << *Path << "': " << EC.message()
             << "\n";
      return 1;
    }
    File.os() << *Text;
    File.os().flush();
    if (File.os().has_error()) {
      errs() << "quelmar: error writing '" << *Path
             << "': " << File.os().error().message() << "\n";
      File.os().clear_error();
      return 1;
    }
    File.keep();
  }
  return 0;
}

} // namespace quelmar

//===- main.cpp - quelmar: LLVM IR module to SMT benchmark ----------------===//
//
// Reads the command line, then hands the paths to the translation driver.
//
//===----------------------------------------------------------------------===//

#include "driver/Options.h"
#include "driver/execute.h"

#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/Signals.h"
#include "llvm/Support/raw_ostream.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <vector>

/// LLVM's own fatal errors on bad input end the run like any other failure.
static void onFatalError(void *, const char *Reason, bool) {
  llvm::errs() << "quelmar: " << Reason << "\n";
  llvm::sys::RunInterruptHandlers(); // removes the partial output
  std::exit(1);
}

/// LLVM's readers trust sizes found in the input; a corrupt one can ask for
/// more memory than there is. Nothing may be allocated here.
static void onBadAlloc(void *, const char *, bool) {
  static const char Message[] =
      "quelmar: out of memory (a corrupt input can ask for too much)\n";
  ssize_t Ignored = write(2, Message, sizeof(Message) - 1);
  (void)Ignored;
  llvm::sys::RunInterruptHandlers();
  _exit(1);
}

/// The interrupting signals that the process was started with ignored (as a
/// background job of a shell is). LLVM's handlers would catch them anyway,
/// remove the output and let the run go on to report success.
static std::vector<int> ignoredSignals() {
  std::vector<int> Ignored;
  for (int Sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) {
    struct sigaction Action;
    if (sigaction(Sig, nullptr, &Action) == 0 && Action.sa_handler == SIG_IGN)
      Ignored.push_back(Sig);
  }
  return Ignored;
}

int main(int argc, char **argv) {
  std::vector<int> Ignored = ignoredSignals();
  llvm::InitLLVM X(argc, argv);
  for (int Sig : Ignored)
    std::signal(Sig, SIG_IGN);
  llvm::install_fatal_error_handler(onFatalError);
  llvm::install_bad_alloc_error_handler(onBadAlloc);
  quelmar::ParsedCommandLine Parsed = quelmar::check_args(argc, argv);
  if (Parsed.Exit)
    return *Parsed.Exit;
  const quelmar::CommandLine &C = Parsed.Options;
  quelmar::execute E;
  if (!C.Model.empty())
    return E.explain(C.inputfilename, C.Model, C.outputfilename, C.Harness,
                     C.Witness, C.Translate);
  return E.exec(C.inputfilename, C.outputfilename, C.Translate);
}

//===- Runtime.h - What the C runtime runs around main ----------*- C++ -*-===//
//
// Part of the prepare stage for a whole program (--entry main): the code
// the C runtime runs for the program besides main itself (constructors
// before it; atexit handlers and destructors after it returns or calls
// exit) is made explicit calls of main, so that the runs of main are the
// runs of the program. What a run may do that the script cannot follow is
// refused (setjmp and longjmp, signal handlers, threads) or named, so that
// the script can say that an unsat is no proof (a function of the program
// that code outside the module may call back).
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_RUNTIME_H
#define QUELMAR_RUNTIME_H

#include <string>
#include <vector>

namespace llvm {
class Function;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class MarkerNames;

/// Refuses, with a message on Diag, a module whose code calls what the
/// script does not model and cannot approximate soundly: setjmp and
/// longjmp, signal handlers, thread creation. Returns false then.
bool checkRuntimeCalls(const llvm::Module &M, llvm::raw_ostream &Diag);

/// Makes the runs of Main those of the whole program: the constructors
/// (llvm.global_ctors) are called at its start in the order of their
/// priorities; before each return of Main and each call of exit, the
/// handlers atexit registered run in the reverse order of registration,
/// then the destructors (llvm.global_dtors). atexit gets a body that
/// registers up to 32 handlers, as C guarantees, and fails beyond. What
/// is not followed (on_exit, __cxa_atexit, at_quick_exit) is added to
/// NotFollowed.
void runWholeProgram(llvm::Module &M, llvm::Function &Main,
                     std::vector<std::string> &NotFollowed);

/// The functions of the module that code outside it may call back (their
/// address may reach a function without a body that may call it), whose
/// runs matter: they may reach a warn or a stop, or write memory. One line
/// each goes to NotFollowed.
void findCallbacks(llvm::Module &M, const MarkerNames &Markers,
                   std::vector<std::string> &NotFollowed);

} // namespace quelmar

#endif

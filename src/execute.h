//===- execute.h - The translation pipeline ---------------------*- C++ -*-===//
//
// Reads one module, opens the benchmark output and runs the pass pipeline
// whose last pass writes the benchmark. Failures are returned as exit
// statuses with their message already written; nothing here exits.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_EXECUTE_H
#define QUELMAR_EXECUTE_H

#include <string>

#include <memory>

namespace llvm {
class LLVMContext;
class MemoryBufferRef;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// The benchmark formats.
enum class OutputFormat {
  SMTLIB1, ///< the SMT-LIB 1.2 benchmark, integers and Booleans
  SMTLIB2, ///< an SMT-LIB 2 QF_BV script, exact on loop-free functions
};

struct TranslateOptions {
  OutputFormat Format = OutputFormat::SMTLIB1;
  /// Run GC lowering, invoke lowering and CFG simplification first; without,
  /// the module is translated as it stands.
  bool Simplify = true;
  /// The input's path, named in the SMT-LIB 2 script's first line.
  std::string InputName = "-";
};

/// Reads a module from bitcode or textual IR, from any buffer (it need not
/// end in a NUL). Returns null, with the reader's diagnostic on Errs, when
/// the input is empty or not a valid module.
std::unique_ptr<llvm::Module> readModule(llvm::MemoryBufferRef Input,
                                         llvm::LLVMContext &Context,
                                         llvm::raw_ostream &Errs);

/// Translates M into a benchmark written to Out. The module is verified
/// first, and every counter starts at zero. Returns 0 on success, or 1 with
/// a message on standard error when the module is broken or cannot be
/// translated; the text written to Out is then incomplete.
int translate(llvm::Module &M, llvm::raw_ostream &Out,
              const TranslateOptions &Options = {});

class execute {
public:
  /// Translates the module at input ("-": standard input; bitcode or textual
  /// IR) into the benchmark at output ("-": standard output). Returns the
  /// exit status: 0 when the whole benchmark was written, 1 otherwise, with
  /// the output file removed.
  int exec(std::string input, std::string output,
           OutputFormat Format = OutputFormat::SMTLIB1);
};

} // namespace quelmar

#endif

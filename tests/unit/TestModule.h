//===- TestModule.h - Helpers for translating modules in unit tests -------===//

#ifndef QUELMAR_TESTS_TESTMODULE_H
#define QUELMAR_TESTS_TESTMODULE_H

#include "driver/execute.h"

#include "llvm/AsmParser/Parser.h"
#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quelmar {

/// Parses textual IR; fails the test on a parse error.
inline std::unique_ptr<llvm::Module> parse(llvm::LLVMContext &Ctx,
                                           const std::string &IR) {
  llvm::SMDiagnostic Err;
  auto M = llvm::parseAssemblyString(IR, Err, Ctx);
  if (!M) {
    std::string Msg;
    llvm::raw_string_ostream OS(Msg);
    Err.print("test", OS);
    ADD_FAILURE() << OS.str();
  }
  return M;
}

/// The benchmark of the module in IR, translated as it stands (Simplify
/// false) or after the prepare stage; Status receives translate's result,
/// Diag its messages (standard error without).
inline std::string translateIR(const std::string &IR, bool Simplify = false,
                               int *Status = nullptr,
                               OutputFormat Format = OutputFormat::SMTLIB1,
                               std::string *Diag = nullptr) {
  llvm::LLVMContext Ctx;
  auto M = parse(Ctx, IR);
  if (!M)
    return "";
  std::string Text;
  llvm::raw_string_ostream OS(Text);
  TranslateOptions Options;
  Options.Simplify = Simplify;
  Options.Format = Format;
  std::string Messages;
  llvm::raw_string_ostream DiagOS(Messages);
  llvm::raw_ostream &Errs = llvm::errs();
  int S = translate(*M, OS, Diag ? DiagOS : Errs, Options);
  if (Status)
    *Status = S;
  if (Diag)
    *Diag = Messages;
  return OS.str();
}

} // namespace quelmar

#endif

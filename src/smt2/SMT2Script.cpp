//===- SMT2Script.cpp - Where the commands of an encoding go --------------===//

#include "smt2/SMT2Script.h"

#include "llvm/Support/raw_ostream.h"

namespace quelmar {

ScriptSink::~ScriptSink() = default;

void ScriptText::comment(const std::string &Text) {
  OS << "; " << Text << "\n";
}

const char *scriptFormLine(ScriptForm Form) {
  return Form == ScriptForm::Declared
             ? "; form: declared (each defined constant a declare-fun and an "
               "assertion that it equals its term; for z3, --solver z3)"
             : "; form: defined (each defined constant a define-fun; for "
               "cvc5, --solver cvc5)";
}

void ScriptText::declare(const std::string &Name, const std::string &Sort) {
  OS << "(declare-fun " << Name << " () " << Sort << ")\n";
  Declared.push_back(Name);
}

void ScriptText::define(const std::string &Name, const std::string &Sort,
                        const std::string &Term) {
  if (Form == ScriptForm::Defined) {
    OS << "(define-fun " << Name << " () " << Sort << " " << Term << ")\n";
    return;
  }
  OS << "(declare-fun " << Name << " () " << Sort << ")\n(assert (= " << Name
     << " " << Term << "))\n";
}

void ScriptText::finish() {
  OS << "(check-sat)\n";
  // SMT-LIB asks for at least one term.
  if (Declared.empty())
    return;
  OS << "(get-value (";
  for (size_t K = 0; K < Declared.size(); ++K)
    OS << (K ? " " : "") << Declared[K];
  OS << "))\n";
}

void ScriptText::assertion(const std::string &Term) {
  OS << "(assert " << Term << ")\n";
}

} // namespace quelmar

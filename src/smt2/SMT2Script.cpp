//===- SMT2Script.cpp - Where the commands of an encoding go --------------===//

#include "smt2/SMT2Script.h"

#include "llvm/Support/raw_ostream.h"

namespace quelmar {

ScriptSink::~ScriptSink() = default;

void ScriptText::comment(const std::string &Text) {
  OS << "; " << Text << "\n";
}

void ScriptText::declare(const std::string &Name, const std::string &Sort) {
  OS << "(declare-fun " << Name << " () " << Sort << ")\n";
}

void ScriptText::define(const std::string &Name, const std::string &Sort,
                        const std::string &Term) {
  OS << "(define-fun " << Name << " () " << Sort << " " << Term << ")\n";
}

void ScriptText::assertion(const std::string &Term) {
  OS << "(assert " << Term << ")\n";
}

} // namespace quelmar

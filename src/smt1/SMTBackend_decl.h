//===- SMTBackend_decl.h - The declaration walk -----------------*- C++ -*-===//
//
// The first walk over the module: for every function with a body it writes
// the function's declaration section (block predicates, argument functions,
// the symbols its instructions introduce, the marker predicates numbered so
// far) and fills the tables that the formula walk reads back: it numbers the
// module's markers, in the order it meets them.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMTBACKEND_DECL_H
#define QUELMAR_SMTBACKEND_DECL_H

#include "prepare/Markers.h"
#include "smt1/SMTCommon.h"

#include "llvm/Support/raw_ostream.h"

#include <string>

namespace quelmar {

class SMTBackend_decl : public SMTRouting<SMTBackend_decl> {
public:
  /// Writes declarations to o and the reason of a failure to Diag.
  SMTBackend_decl(llvm::raw_ostream &o, llvm::raw_ostream &Diag,
                  InstNameMap *instNames, EdgeGuardMap *edgeGuards,
                  MarkerNumbering *Markers)
      : Out(o), Diag(Diag), instNames(instNames), edgeGuards(edgeGuards),
        Markers(Markers) {}

  /// Writes the declaration section of F; nothing for a function without a
  /// body. Stops at the first instruction without a translation.
  void printFunction(llvm::Function *F);
  /// Hands every instruction of B, in order, to the dispatch.
  void printBasicBlock(llvm::BasicBlock *B);

  /// True once an instruction without a translation was met.
  bool failed() const { return Failed; }

  std::string GetValueName(const llvm::Value *V) const;

  using SMTRouting<SMTBackend_decl>::visit;

  void visitBinaryOperator(llvm::BinaryOperator &I);
  void visitUnaryOperator(llvm::UnaryOperator &I);
  void visitICmpInst(llvm::ICmpInst &I);
  void visitFCmpInst(llvm::FCmpInst &I);
  void visitSelectInst(llvm::SelectInst &I);
  void visitPHINode(llvm::PHINode &I);
  void visitBranchInst(llvm::BranchInst &I);
  void visitSwitchInst(llvm::SwitchInst &I);
  void visitUnreachableInst(llvm::UnreachableInst &) {}
  void visitCallBase(llvm::CallBase &I);
  void visitInstruction(llvm::Instruction &I);

private:
  /// Records "x_"/"ret_" and the next local number as I's symbol.
  const std::string &nameLocal(llvm::Instruction &I, const char *Prefix);
  void declareFun(const std::string &Name);
  void declarePred(const std::string &Name);

  llvm::raw_ostream &Out;
  llvm::raw_ostream &Diag;
  InstNameMap *instNames;
  EdgeGuardMap *edgeGuards;
  MarkerNumbering *Markers;
  /// The number of the next fresh local symbol ("x_", "ret_"), module-wide
  /// in walk order.
  unsigned num_local = 0;
  bool Failed = false;
};

} // namespace quelmar

#endif

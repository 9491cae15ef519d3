//===- SMTBackend.h - The SMT-LIB 1.2 benchmark writer ---------*- C++ -*-===//
//
// SMTBackend writes the whole SMT-LIB 1.2 benchmark of a module: the header,
// the declaration walk (SMTBackend_decl), the formula walk over every block,
// and the goal that some verif_warn call is reached while no verif_stop call
// is. It owns the tables through which the two walks meet and the walks
// themselves; one object translates one module.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMTBACKEND_H
#define QUELMAR_SMTBACKEND_H

#include "prepare/Markers.h"
#include "smt1/SMTBackend_decl.h"
#include "smt1/SMTCommon.h"

#include "llvm/Support/raw_ostream.h"

#include <string>

namespace quelmar {

class SMTBackend : public SMTRouting<SMTBackend> {
public:
  /// Writes the benchmark to o and the reason of a failure to Diag.
  SMTBackend(llvm::raw_ostream &o, llvm::raw_ostream &Diag);

  /// Writes the benchmark of M; call once. Returns false when the walk met
  /// an instruction without a translation (the reason is on Diag): the
  /// benchmark is then incomplete and must not be kept. M is unchanged.
  bool write(llvm::Module &M);

  /// Writes the definition and section of every block of F.
  void printFunction(llvm::Function *F);
  /// Writes the definition of B's predicate and its guarded section.
  void printBasicBlock(llvm::BasicBlock *B);

  std::string GetValueName(const llvm::Value *V) const;

  using SMTRouting<SMTBackend>::visit;

  void visitBinaryOperator(llvm::BinaryOperator &I);
  void visitUnaryOperator(llvm::UnaryOperator &I);
  void visitICmpInst(llvm::ICmpInst &I);
  void visitFCmpInst(llvm::FCmpInst &I);
  void visitSelectInst(llvm::SelectInst &I);
  void visitPHINode(llvm::PHINode &I);
  void visitBranchInst(llvm::BranchInst &I);
  void visitSwitchInst(llvm::SwitchInst &I);
  void visitUnreachableInst(llvm::UnreachableInst &I);
  void visitCallBase(llvm::CallBase &I);
  void visitInstruction(llvm::Instruction &I);

private:
  void writeBinary(const llvm::Instruction &I, const char *Operator,
                   const std::string &Lhs, const std::string &Rhs);
  void writeComparison(llvm::CmpInst &I);
  void writeGoal();

  llvm::raw_ostream &Out;
  llvm::raw_ostream &Diag;
  InstNameMap instNames;
  EdgeGuardMap edgeGuards;
  MarkerNumbering Markers;
  SMTBackend_decl Decl;
  bool Failed = false;
};

} // namespace quelmar

#endif

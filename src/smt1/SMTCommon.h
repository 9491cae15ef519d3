//===- SMTCommon.h - What both walks of the benchmark share -----*- C++ -*-===//
//
// The tables the declaration walk fills and the formula walk reads, the
// operator and predicate texts, and the routing of instruction kinds that
// both walks use.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMTCOMMON_H
#define QUELMAR_SMTCOMMON_H

#include "llvm/IR/InstVisitor.h"
#include "llvm/IR/InstrTypes.h"

namespace llvm {
class Module;
}

#include <map>
#include <string>

namespace quelmar {

/// The SMT symbol of each encoded instruction.
using InstNameMap = std::map<const llvm::Instruction *, std::string>;
/// Block name to the guards of the edges into blocks of that name, equal keys
/// in insertion order.
using EdgeGuardMap = std::multimap<std::string, std::string>;

/// How a member of the binary-operator family is declared and written.
struct BinaryOpText {
  bool IsPredicate;     ///< declared with :extrapreds instead of Int
  const char *Operator; ///< operator text, with its trailing blank
};

/// The text of a binary opcode; null for opcodes outside the family (shifts).
const BinaryOpText *binaryOpText(unsigned Opcode);

/// How a comparison predicate is written: either an operator between the two
/// operands, or a constant that does not depend on them.
struct CmpText {
  const char *Operator; ///< null when Constant is set
  const char *Constant; ///< "true" or "false", or null
};

/// The text of an integer or floating-point comparison predicate.
const CmpText &cmpText(llvm::CmpInst::Predicate P);

/// Writes to Diag the message that ends a run on an instruction without a
/// translation: the visitor's name, the instruction and its function.
void reportUninterpretable(llvm::raw_ostream &Diag, const char *Visitor,
                           const llvm::Instruction &I);

/// Instruction routing shared by both walks. Kinds that contribute nothing
/// have empty visitors here; without them LLVM's delegation would hand the
/// shifts to visitBinaryOperator and the others to visitInstruction. Kinds
/// that are not listed, and callbr, reach the walker's visitInstruction,
/// which ends the run.
template <typename Walker> class SMTRouting : public llvm::InstVisitor<Walker> {
public:
  // Terminators without successors in the encoding.
  void visitReturnInst(llvm::ReturnInst &) {}
  void visitResumeInst(llvm::ResumeInst &) {}

  // Shifts are not members of the binary-operator family.
  void visitShl(llvm::BinaryOperator &) {}
  void visitLShr(llvm::BinaryOperator &) {}
  void visitAShr(llvm::BinaryOperator &) {}

  // Memory.
  void visitLoadInst(llvm::LoadInst &) {}
  void visitStoreInst(llvm::StoreInst &) {}
  void visitGetElementPtrInst(llvm::GetElementPtrInst &) {}
  void visitFenceInst(llvm::FenceInst &) {}
  void visitAtomicRMWInst(llvm::AtomicRMWInst &) {}
  void visitAtomicCmpXchgInst(llvm::AtomicCmpXchgInst &) {}

  // Casts, and freeze which passes its operand on.
  void visitTruncInst(llvm::TruncInst &) {}
  void visitZExtInst(llvm::ZExtInst &) {}
  void visitSExtInst(llvm::SExtInst &) {}
  void visitFPToUIInst(llvm::FPToUIInst &) {}
  void visitFPToSIInst(llvm::FPToSIInst &) {}
  void visitUIToFPInst(llvm::UIToFPInst &) {}
  void visitSIToFPInst(llvm::SIToFPInst &) {}
  void visitFPTruncInst(llvm::FPTruncInst &) {}
  void visitFPExtInst(llvm::FPExtInst &) {}
  void visitPtrToIntInst(llvm::PtrToIntInst &) {}
  void visitIntToPtrInst(llvm::IntToPtrInst &) {}
  void visitBitCastInst(llvm::BitCastInst &) {}
  void visitAddrSpaceCastInst(llvm::AddrSpaceCastInst &) {}
  void visitFreezeInst(llvm::FreezeInst &) {}

  void visitVAArgInst(llvm::VAArgInst &) {}

  // callbr would otherwise be taken for a call.
  void visitCallBrInst(llvm::CallBrInst &I) {
    static_cast<Walker *>(this)->visitInstruction(I);
  }
};

} // namespace quelmar

#endif

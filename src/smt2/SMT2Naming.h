//===- SMT2Naming.h - Symbols of the SMT-LIB 2 script -----------*- C++ -*-===//
//
// Every symbol derived from the module is <kind>@<function index>@<name>:
// kinds b (block), a (argument), v (value), p (the condition under which a
// local value is poison), g (global address), m (a version of memory,
// numbered) and f (fresh, numbered). A named
// value's name goes through a reversible escape that keeps [A-Za-z0-9_.],
// writes '#' (which unwinding puts before the iteration of a copy) as '@', and
// any other byte, '$' and '@' included, as '$' followed by two hex digits; an
// unnamed value is '%' and its slot number as LLVM prints it. So a block
// copied for iteration 3 of its loop is b@<function index>@for.body@3. '%'
// never survives the escape and '@' only after the name's first part, so
// symbols never collide across kinds, functions, named and unnamed values,
// or with the marker symbols stop_<k>, warn_<k>, fail_<k> and cut_<k>@...
// Every symbol is a simple SMT-LIB symbol and is always written bare.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2NAMING_H
#define QUELMAR_SMT2NAMING_H

#include "support/Text.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/IR/ModuleSlotTracker.h"

#include <string>

namespace llvm {
class Function;
class Instruction;
class Module;
class Value;
} // namespace llvm

namespace quelmar {

class SMT2Names {
public:
  explicit SMT2Names(const llvm::Module &M);

  /// Starts naming the values of F, the function at Index in the module.
  void startFunction(const llvm::Function &F, unsigned Index);

  std::string block(const llvm::Value *B) { return local('b', B); }
  std::string argument(const llvm::Value *A) { return local('a', A); }
  std::string value(const llvm::Value *I) { return local('v', I); }
  /// The condition under which a local value is poison.
  std::string poison(const llvm::Value *V) { return local('p', V); }
  std::string global(const llvm::Value *G);
  /// A new symbol of the current function.
  std::string fresh();
  /// The symbol of the next version of the current function's memory.
  std::string memory();

  /// The name of a local value as LLVM prints it, for messages.
  std::string displayName(const llvm::Value *V);
  /// A constant or a global as LLVM prints it as an operand, printable and
  /// cut after about 60 characters, for messages.
  std::string operandText(const llvm::Value *V);

private:
  /// Kind@<function index>@N.
  std::string numbered(char Kind, unsigned N) const;
  std::string local(char Kind, const llvm::Value *V);

  llvm::ModuleSlotTracker Slots;
  /// Slot numbers of unnamed globals, numbered as LLVM's printer does.
  llvm::DenseMap<const llvm::Value *, unsigned> GlobalSlots;
  unsigned NextFresh = 0;
  unsigned NextMemory = 0;
  /// "@<function index>@", and each local symbol of the current function
  /// made once, its kind left out ('?' in its place).
  std::string Separator = "@0@";
  llvm::DenseMap<const llvm::Value *, std::string> Locals;
};

} // namespace quelmar

#endif

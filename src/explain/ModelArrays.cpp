//===- ModelArrays.cpp - Array values under a model -----------------------===//

#include "explain/ModelArrays.h"

#include "explain/ModelEval.h"

#include <vector>

using namespace llvm;

namespace quelmar {

/// Stores above a table before they are folded into a new table.
static const unsigned MaxChain = 32;

namespace {

Value arrayOf(std::shared_ptr<const ArrayNode> N) {
  Value Out;
  Out.Kind = Sort::Array;
  Out.A = std::move(N);
  return Out;
}

/// The stores above Base's nearest table or root folded into a new
/// table.
std::shared_ptr<const ArrayNode> foldStores(const ArrayNode *Base) {
  auto T = std::make_shared<ArrayNode>();
  T->Kind = ArrayNode::Table;
  const ArrayNode *N = Base;
  std::vector<const ArrayNode *> Stores;
  while (N->Kind == ArrayNode::Store) {
    Stores.push_back(N);
    N = N->Parent.get();
  }
  if (N->Kind == ArrayNode::Table) {
    T->Entries = N->Entries;
    T->Parent = N->Parent;
  } else {
    T->Parent = Stores.back()->Parent;
  }
  for (size_t K = Stores.size(); K-- > 0;)
    T->Entries[Stores[K]->Index.getZExtValue()] = Stores[K]->Element;
  return T;
}

} // namespace

Value constantArray(Value Default) {
  auto N = std::make_shared<ArrayNode>();
  N->Kind = ArrayNode::Const;
  N->Default = std::move(Default);
  return arrayOf(std::move(N));
}

Value functionArray(const std::string &Name) {
  auto N = std::make_shared<ArrayNode>();
  N->Kind = ArrayNode::Function;
  N->Name = Name;
  return arrayOf(std::move(N));
}

Value lambdaArray(const SExpr &E) {
  auto N = std::make_shared<ArrayNode>();
  N->Kind = ArrayNode::Function;
  N->Lambda = &E;
  return arrayOf(std::move(N));
}

Value namedArray(const std::string &Name, Value Contents) {
  auto N = std::make_shared<ArrayNode>();
  N->Kind = ArrayNode::Named;
  N->Parent = std::move(Contents.A);
  N->Name = Name;
  return arrayOf(std::move(N));
}

Value storeInto(const Value &Array, const APInt &Index, Value Element) {
  std::shared_ptr<const ArrayNode> Base = Array.A;
  if (Base->Chain >= MaxChain && Index.getBitWidth() <= 64)
    Base = foldStores(Base.get());
  auto S = std::make_shared<ArrayNode>();
  S->Kind = ArrayNode::Store;
  S->Chain = Base->Kind == ArrayNode::Store ? Base->Chain + 1 : 1;
  S->Parent = std::move(Base);
  S->Index = Index;
  S->Element = std::move(Element);
  return arrayOf(std::move(S));
}

bool ModelEvaluator::evalConstArray(const SExpr &E, Value &Out) {
  Sort S;
  if (!parseSort(E.Items[0].Items[2], S, Error))
    return false;
  if (S.Kind != Sort::Array)
    return fail(E, "a constant array of a sort that is not an array");
  Value Default;
  if (!eval(E.Items[1], Default))
    return false;
  if (!sortOf(Default, *S.Element))
    return fail(E, "a constant array of elements of the wrong sort");
  Out = constantArray(std::move(Default));
  return true;
}

bool ModelEvaluator::evalLambda(const SExpr &E, Value &Out) {
  if (E.Items.size() != 3 || !E.Items[1].IsList ||
      E.Items[1].Items.size() != 1 || !E.Items[1].Items[0].IsList ||
      E.Items[1].Items[0].Items.size() != 2 ||
      E.Items[1].Items[0].Items[0].IsList)
    return fail(E, "a lambda of other than one parameter");
  Out = lambdaArray(E);
  return true;
}

bool ModelEvaluator::evalAsArray(const SExpr &E, Value &Out) {
  if (!Model.defines(E.Items[2].Text))
    return fail(E, "as-array of '" + E.Items[2].Text +
                       "', which the model does not define");
  Out = functionArray(E.Items[2].Text);
  return true;
}

/// Whether Args are an array and a bit-vector index, and for a store the
/// element: N of them.
static bool arrayAndIndex(const std::vector<Value> &Args, size_t N) {
  return Args.size() == N && Args[0].Kind == Sort::Array &&
         Args[1].Kind == Sort::BitVec;
}

bool ModelEvaluator::evalStore(const SExpr &E, std::vector<Value> &Args,
                               Value &Out) {
  if (!arrayAndIndex(Args, 3))
    return fail(E, "store of the wrong arguments");
  Out = storeInto(Args[0], Args[1].V, std::move(Args[2]));
  return true;
}

bool ModelEvaluator::evalSelect(const SExpr &E, std::vector<Value> &Args,
                                Value &Out) {
  if (!arrayAndIndex(Args, 2))
    return fail(E, "select of the wrong arguments");
  return select(Args[0], Args[1].V, E, Out);
}

/// The element at Index of the array of a model's function (a lambda or
/// (_ as-array F)).
bool ModelEvaluator::selectFunction(const ArrayNode &N, const APInt &Index,
                                    const SExpr &At, Value &Out) {
  if (N.Lambda) {
    // (lambda ((x S)) BODY), applied: only its parameter is bound.
    std::vector<std::pair<std::string, Value>> Outer;
    Outer.swap(Scope);
    Scope.emplace_back(N.Lambda->Items[1].Items[0].Items[0].Text,
                       Value::bitvec(Index));
    bool OK = eval(N.Lambda->Items[2], Out);
    Scope.swap(Outer);
    return OK;
  }
  std::vector<Value> Args{Value::bitvec(Index)};
  const Definition *F = modelFunction(N.Name);
  if (!F || F->Params.size() != 1)
    return fail(At, "as-array of '" + N.Name +
                        "', which the model does not define as a "
                        "function of one parameter");
  return apply(N.Name, *F, Args, At, Out);
}

bool ModelEvaluator::select(const Value &Array, const APInt &Index,
                            const SExpr &At, Value &Out) {
  if (Array.Kind != Sort::Array)
    return fail(At, "select of a value that is not an array");
  const ArrayNode *N = Array.A.get();
  std::vector<const ArrayNode *> Named;
  for (;;) {
    if (N->Kind == ArrayNode::Store) {
      if (N->Index.getBitWidth() != Index.getBitWidth())
        return fail(At, "select with an index of another width");
      if (N->Index == Index) {
        Out = N->Element;
        break;
      }
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Table) {
      if (Index.getBitWidth() > 64)
        return fail(At, "select with an index of another width");
      auto It = N->Entries.find(Index.getZExtValue());
      if (It != N->Entries.end()) {
        Out = It->second;
        break;
      }
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Named) {
      Named.push_back(N);
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Const) {
      Out = N->Default;
      break;
    } else {
      if (!selectFunction(*N, Index, At, Out))
        return false;
      break;
    }
  }
  if (Recording)
    for (const ArrayNode *M : Named)
      Recording->push_back({M->Name, Index, Out});
  return true;
}

} // namespace quelmar

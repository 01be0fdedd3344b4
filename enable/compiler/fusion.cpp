/*
 * Scans finished code once and rewrites the operation of an instruction that begins a known run,
 * so the machine can do the run in one step. Operands and the later instructions of the run stay
 * untouched, which lets the machine fall back to single steps. It needs the complete code, as each
 * choice depends on the one or two instructions that follow.
 */
#include "enable/compiler/fusion.h"

#include "enable/syntax/expressions.h"

namespace enable {

namespace {

bool IsComparison(std::uint16_t op) {
    switch (static_cast<BinaryOperator>(op)) {
        case BinaryOperator::Equal:
        case BinaryOperator::NotEqual:
        case BinaryOperator::Less:
        case BinaryOperator::LessEqual:
        case BinaryOperator::Greater:
        case BinaryOperator::GreaterEqual:
            return true;
        default:
            return false;
    }
}

// The operators whose numeric forms the machine does inline.
bool IsFusable(std::uint16_t op) {
    switch (static_cast<BinaryOperator>(op)) {
        case BinaryOperator::Add:
        case BinaryOperator::Subtract:
        case BinaryOperator::Multiply:
        case BinaryOperator::Divide:
            return true;
        default:
            return IsComparison(op);
    }
}

bool IsConditionalJump(Op op) {
    return op == Op::JumpIfFalse || op == Op::JumpIfTrue;
}

// The fused op for a LoadLocal followed by these two instructions (the third may be none).
Op FuseLoad(const Instruction& binary, const Instruction* then) {
    const bool local = binary.op == Op::BinaryLocal;
    // The store form takes any fusable operator, but the jump form needs a comparison. For x + 1
    // followed by a conditional jump only the first two instructions are fused, and the jump runs
    // on its own.
    if (then && then->op == Op::StoreLocal)
        return local ? Op::LoadBinaryLocalStore : Op::LoadBinaryConstantStore;
    if (then && IsConditionalJump(then->op) && IsComparison(binary.b))
        return local ? Op::LoadBinaryLocalJump : Op::LoadBinaryConstantJump;
    return local ? Op::LoadBinaryLocal : Op::LoadBinaryConstant;
}

}  // namespace

void FuseInstructions(std::vector<Instruction>& code) {
    // The instruction at i + n, when it belongs to the statement of the one at i.
    const auto within = [&code](std::size_t i, std::size_t n) -> const Instruction* {
        // Checks every instruction up to i + n, not just the last, so a statement starting in
        // between also ends the run.
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= code.size() || code[i + k].startsStatement) return nullptr;
        }
        return &code[i + n];
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        Instruction& first = code[i];
        const Instruction* second = within(i, 1);
        if (!second) continue;
        if (first.op == Op::LoadLocal &&
            (second->op == Op::BinaryLocal || second->op == Op::BinaryConstant) &&
            IsFusable(second->b)) {
            // When the third instruction is absent or starts a statement, within returns null and
            // the form that pushes its value is chosen.
            first.op = FuseLoad(*second, within(i, 2));
        } else if (first.op == Op::Binary && IsFusable(static_cast<std::uint16_t>(first.a))) {
            if (second->op == Op::StoreLocal) {
                first.op = Op::BinaryStore;
            } else if (IsConditionalJump(second->op) &&
                       IsComparison(static_cast<std::uint16_t>(first.a))) {
                first.op = Op::BinaryJump;
            }
        }
    }
}

}  // namespace enable

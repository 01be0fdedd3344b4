#pragma once

#include <cassert>

#include "enable/syntax/source_position.h"

namespace enable {

// The base of expression and statement nodes: a kind tag that names the node's own type (each
// node type has a static kKind) and the position where the node's text begins. Code that reads a
// tree switches on the kind and takes the node as its type with As.
template <class Kind>
struct SyntaxNode {
    SyntaxNode(Kind k, SourcePosition p) : kind(k), position(p) {}
    virtual ~SyntaxNode() = default;
    SyntaxNode(const SyntaxNode&) = delete;
    SyntaxNode& operator=(const SyntaxNode&) = delete;

    template <class T>
    bool Is() const {
        return kind == T::kKind;
    }
    // The node as its own type; the kind must match.
    template <class T>
    const T& As() const {
        assert(Is<T>());
        return static_cast<const T&>(*this);
    }
    template <class T>
    T& As() {
        assert(Is<T>());
        return static_cast<T&>(*this);
    }

    const Kind kind;
    SourcePosition position;
};

}  // namespace enable

#pragma once

#include <string>
#include <vector>

// A tree of texts, for a tree control to show as it is: the server's sector
// tree, which the "Indexes" dialog offers.
struct TextTreeNode {
    std::string text;
    std::vector<TextTreeNode> children;

    bool operator==(const TextTreeNode&) const = default;
};

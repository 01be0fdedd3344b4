/*
 * Writes the text of a random script by recursion: one routine emits a statement and calls itself
 * for the body of a block, passing the nesting depth down. The depth sets the indent, names the
 * loop counters and ends the nesting. Draws come from the caller's engine, so each program moves
 * it on for the next.
 */
#include "enable/tests/generated_programs.h"

#include <vector>

namespace enable::testing {

namespace {

class Generator {
public:
    explicit Generator(std::mt19937& random) : m_random(random) {}

    std::string Program() {
        std::string text = "Dim g1, g2, g3\n";
        text += "Function F(a, ByVal b)\n    F = (a * 3 + b) Mod 97\n    b = b + 1\nEnd Function\n";
        text += "Sub P(x)\n    x = (x + 7) Mod 101\n    g3 = g3 + 1\nEnd Sub\n";
        text += "Sub Main()\n    Dim i, j, n1, n2, n3\n";
        // Main gets three to ten top-level statements; the count is drawn once, before the loop
        // starts.
        for (int k = 0, count = 3 + Pick(8); k < count; ++k) text += Statement(1);
        text += "    Debug.Print g1; g2; g3\nEnd Sub\n";
        return text;
    }

private:
    // Gives 0 to n - 1, so n must be above zero.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    std::string Global() { return "g" + std::to_string(1 + Pick(3)); }
    std::string Indent(int depth) { return std::string(4 * depth, ' '); }

    std::string Value() {
        switch (Pick(5)) {
            case 0:
                return std::to_string(Pick(10));
            case 1:
                return Global();
            case 2:
                return "(" + Global() + " + " + std::to_string(Pick(10)) + ") Mod 50";
            case 3:
                return "F(" + Global() + ", " + std::to_string(Pick(5)) + ")";
            default:
                return Global() + " * 2 - " + Global();
        }
    }

    std::string Statement(int depth) {
        const std::string in = Indent(depth);
        // From depth 3 on, only kinds 0 to 3 can come up; they never call Statement again, which
        // ends the recursion.
        const int kind = depth >= 3 ? Pick(4) : Pick(9);
        switch (kind) {
            case 0:
            case 1:
                return in + Global() + " = " + Value() + "\n";
            case 2:
                return in + "Debug.Print " + Value() + "; \"x\"\n";
            case 3:
                return in + "P " + Global() + ": " + Global() + " = " + Global() + " + 1\n";
            case 4: {
                std::string text = in + "If " + Global() + " > " + std::to_string(Pick(20)) +
                                   " Then\n" + Statement(depth + 1);
                if (Pick(2)) text += in + "Else\n" + Statement(depth + 1);
                return text + in + "End If\n";
            }
            case 5: {
                // Only depths 1 and 2 get here, so a For inside a For counts with j and leaves the
                // outer i alone.
                const std::string counter = depth == 1 ? "i" : "j";
                return in + "For " + counter + " = 1 To " + std::to_string(1 + Pick(4)) + "\n" +
                       Statement(depth + 1) + Statement(depth + 1) + in + "Next\n";
            }
            case 6: {
                // One counter per depth, raised before the nested statement, keeps an inner loop
                // from resetting the outer one's count.
                const std::string n = "n" + std::to_string(depth);
                return in + n + " = 0\n" + in + "Do While " + n + " < " +
                       std::to_string(1 + Pick(3)) + "\n" + in + "    " + n + " = " + n + " + 1\n" +
                       Statement(depth + 1) + in + "Loop\n";
            }
            case 7:
                // The divisor is 0 or 1, so the division can fail, and the trap lets the next line
                // store the error number in g1.
                return in + "On Error Resume Next\n" + in + Global() + " = " + Global() + " / " +
                       std::to_string(Pick(2)) + "\n" + in + "g1 = Err.Number\n";
            default:
                return in + "Call P(" + Global() + ")\n";
        }
    }

    std::mt19937& m_random;
};

}  // namespace

std::string GeneratedProgram(std::mt19937& random) {
    return Generator(random).Program();
}

}  // namespace enable::testing

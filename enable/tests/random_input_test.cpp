/*
 * Feeds the parser text that is mostly broken: random bytes, sample scripts with a few tokens
 * edited, and openings nested thousands deep. Every text ends in ParseAndCheck, which takes either
 * a tree or errors but wants the errors limited in number and placed inside the text. The
 * generators have fixed seeds, so a failing text comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "enable/syntax/lexer.h"
#include "enable/syntax/limits.h"
#include "enable/syntax/parser.h"
#include "enable/tests/sample_scripts.h"
#include "enable/tests/line_lengths.h"

namespace enable {
namespace {

// The value is arbitrary; the check on it shows that diagnostics take their unit from the argument
// of Parse.
constexpr int kUnit = 7;

// Parses the text and checks that it ends in a tree or in errors that point into it.
void ParseAndCheck(const std::string& text) {
    const ParsedText parsed = Parse(text, kUnit);
    const std::vector<int> lines = testing::LineLengths(text);
    ASSERT_LE(parsed.diagnostics.size(), kMaxDiagnostics);
    for (const Diagnostic& diagnostic : parsed.diagnostics) {
        const SourcePosition& at = diagnostic.position;
        ASSERT_FALSE(diagnostic.message.empty());
        ASSERT_EQ(at.unit, kUnit);
        // The line must be proved in range before it serves as an index below. A failed ASSERT
        // leaves only this function, and the caller goes on to its next text.
        ASSERT_GE(at.line, 1);
        ASSERT_LE(at.line, static_cast<int>(lines.size()));
        ASSERT_GE(at.column, 1);
        // One column past the end is allowed, for an error about something missing there: a length
        // of 5 admits columns 1 to 6.
        ASSERT_LE(at.column, lines[at.line - 1] + 1) << diagnostic.message << " in:\n" << text;
    }
}

// A half-open byte range, which holds only for the text it was taken from.
struct Span {
    std::size_t begin;
    std::size_t end;
};

std::vector<Span> TokenSpans(std::string_view text) {
    std::vector<Span> spans;
    for (const Token& token : Tokenize(text, 0).tokens) {
        if (token.Is(TokenKind::End)) break;
        // Token texts are views into the text given to Tokenize, so the distance between the
        // pointers is the token's offset.
        const auto begin = static_cast<std::size_t>(token.text.data() - text.data());
        spans.push_back({begin, begin + token.text.size()});
    }
    return spans;
}

// The surroundings stay as they are, so neighbours can fuse: f(x) without its first parenthesis
// becomes fx).
std::string Dropped(std::string_view text, Span span) {
    return std::string(text.substr(0, span.begin)) + std::string(text.substr(span.end));
}

// The space keeps the copies apart: repeating 12 gives 12 12, not the single number 1212.
std::string Repeated(std::string_view text, Span span) {
    return std::string(text.substr(0, span.end)) + " " +
           std::string(text.substr(span.begin, span.end - span.begin)) +
           std::string(text.substr(span.end));
}

// Swapping the first and last token of "x = 1" gives "1 = x". The spans may come in either order.
std::string Swapped(std::string_view text, Span a, Span b) {
    if (a.begin > b.begin) std::swap(a, b);
    // Overlapping spans, such as a token paired with itself, leave the text unchanged.
    if (a.end > b.begin) return std::string(text);
    return std::string(text.substr(0, a.begin)) +
           std::string(text.substr(b.begin, b.end - b.begin)) +
           std::string(text.substr(a.end, b.begin - a.end)) +
           std::string(text.substr(a.begin, a.end - a.begin)) + std::string(text.substr(b.end));
}

TEST(RandomInputTest, RandomBytesEndInATreeOrPositionedErrors) {
    std::mt19937 random(20260301);
    // Bytes that make up scripts, so that random texts get past the first token now and then.
    const std::string alphabet =
        "aXi _.,:;()=<>+-*/\\^&#\"'\r\n\t0123456789%!@$ IfThenElseForNextDoLoopSubEnd";
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 299, so the empty text can occur too.
        std::string text(random() % 300, ' ');
        const bool anyByte = round % 2 == 0;
        for (char& c : text) {
            c = anyByte ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        }
        ParseAndCheck(text);
    }
}

TEST(RandomInputTest, ScriptsWithTokensDroppedRepeatedOrSwapped) {
    std::mt19937 random(20260302);
    std::vector<std::string_view> scripts = {testing::kCrossoverScript, testing::kMomentumScript,
                                             testing::kLevelsScript};
    for (const std::string_view preset : testing::kPresetColumnScripts) scripts.push_back(preset);
    for (const std::string_view script : scripts) {
        const std::vector<Span> spans = TokenSpans(script);
        // Without tokens the edits below would do nothing and the test would pass without testing.
        ASSERT_FALSE(spans.empty());
        for (int round = 0; round < 400; ++round) {
            std::string text(script);
            for (int edits = 1 + random() % 3; edits > 0; --edits) {
                // Each edit moves the bytes after it, so the spans have to be taken afresh. With
                // none left there is nothing to pick, and a remainder by zero would be undefined.
                const std::vector<Span> current = TokenSpans(text);
                if (current.empty()) break;
                const Span a = current[random() % current.size()];
                const Span b = current[random() % current.size()];
                switch (random() % 3) {
                    case 0:
                        text = Dropped(text, a);
                        break;
                    case 1:
                        text = Repeated(text, a);
                        break;
                    default:
                        text = Swapped(text, a, b);
                        break;
                }
            }
            ParseAndCheck(text);
        }
    }
}

// A parser that recurses without a depth limit would need stack for up to 20,000 levels here. The
// tree is also destroyed inside ParseAndCheck, so freeing it is put to the same test.
TEST(RandomInputTest, RunsOfOpeningsAndBlockWordsNeverOverflowTheStack) {
    std::mt19937 random(20260303);
    const char* pieces[] = {"(",
                            "-",
                            "Not ",
                            "f(",
                            "a.",
                            "If a Then ",
                            "If a Then\n",
                            "For i = 1 To 2\n",
                            "Do\n",
                            "With a\n",
                            "Select Case a\nCase 1\n"};
    for (int round = 0; round < 40; ++round) {
        std::string text = "Sub A()\nx = ";
        const char* piece = pieces[random() % std::size(pieces)];
        for (int i = 0; i < 20000; ++i) text += piece;
        text += "\nEnd Sub\n";
        ParseAndCheck(text);
    }
}

}  // namespace
}  // namespace enable

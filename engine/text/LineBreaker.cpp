/*
 * Breaks UTF-8 text into lines no wider than a limit, with widths supplied by the caller's
 * `measure_`. `breakText` splits at newlines, `breakParagraph` fills lines greedily with the
 * unbreakable runs from `segments`, and `cutToWidth` splits a run too wide for a line of its own.
 * Finished lines go through `emit` into one `Output`. Until then everything is a view into the
 * original text, which is how `emit` can derive each line's byte offset, so no step may pass it a
 * copy.
 */
#include "engine/text/LineBreaker.h"

#include <string>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Characters that may not start a line.
constexpr std::u32string_view kClosingPunctuation =
    U"!),.:;?]}%\u00A2\u00B0\u00B7\u2019\u201D\u2026\u2030\u203A\u2103\u3001\u3002\u3009\u300B"
    U"\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301E\uFE50\uFE51\uFE52\uFE54\uFE55\uFE56"
    U"\uFE57\uFE5A\uFE5C\uFE5E\uFF01\uFF02\uFF05\uFF07\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F"
    U"\uFF3D\uFF5D\uFF5E";
// Characters that may not end a line.
constexpr std::u32string_view kOpeningPunctuation =
    U"([{\u00A3\u00A5\u2018\u201C\u2039\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A"
    U"\u301D\uFE59\uFE5B\uFE5D\uFF08\uFF3B\uFF5B\uFFE1\uFFE5";

bool isSpace(char32_t character) {
    return character == U' ' || character == U'\t';
}

// Scripts written without spaces between words: a line may break between any two characters.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool mayBreakBetween(char32_t before, char32_t after, bool breakAnywhere) {
    if (breakAnywhere) {
        return true;
    }
    if (isSpace(after)) {
        return false;  // the break comes after the spaces
    }
    // Tested before the punctuation rules, so a space allows a break whatever follows it, other
    // than another space.
    if (isSpace(before)) {
        return true;
    }
    if (kClosingPunctuation.find(after) != std::u32string_view::npos ||
        kOpeningPunctuation.find(before) != std::u32string_view::npos) {
        return false;
    }
    // One side is enough: a line may also break where a Latin word meets a CJK character.
    return isCjk(before) || isCjk(after);
}

std::string_view trimTrailingSpaces(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

std::string_view trimLeadingSpaces(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    return text.substr(start == std::string_view::npos ? text.size() : start);
}

}  // namespace

LineBreaker::LineBreaker(Measure measure, int maxWidth, bool breakAnywhere)
    : measure_(std::move(measure)), maxWidth_(maxWidth), breakAnywhere_(breakAnywhere) {
    // A limit of 0 means no wrapping, so only negative ones are refused.
    ENGINE_ASSERT(measure_ != nullptr && maxWidth_ >= 0);
}

std::vector<TextLine> LineBreaker::breakText(std::string_view text) const {
    Output output{text.data(), {}};
    if (text.empty()) {
        return {};
    }
    std::size_t start = 0;
    while (true) {
        // Without a further newline the count below is huge and `substr` stops at the end of the
        // text. A text ending in a newline gets a last empty line: "a\n" gives "a" and "".
        const std::size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(start, newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        breakParagraph(paragraph, output);
        if (newline == std::string_view::npos) {
            // A plain return would copy the lines, because they are a member of `output` and not a
            // local of their own.
            return std::move(output.lines);
        }
        start = newline + 1;
    }
}

bool LineBreaker::fits(std::string_view text) const {
    // Trailing spaces do not count, so they may hang over the limit without forcing a break.
    return maxWidth_ == 0 || measure_(trimTrailingSpaces(text)) <= maxWidth_;
}

void LineBreaker::emit(std::string_view text, Output& output) const {
    const std::string_view kept = trimTrailingSpaces(text);
    const auto offset = static_cast<std::size_t>(text.data() - output.origin);
    output.lines.push_back({std::string(kept), kept.empty() ? 0 : measure_(kept), offset, {}});
}

void LineBreaker::breakParagraph(std::string_view paragraph, Output& output) const {
    if (maxWidth_ == 0) {
        emit(paragraph, output);
        return;
    }
    // `line` is always a run of the paragraph ending at the current segment, a view into the
    // text (so that each line knows where it starts).
    std::string_view line = paragraph.substr(0, 0);
    for (const std::string_view segment : segments(paragraph)) {
        // Joins the two views without copying, which works because a line that is not empty ends
        // exactly where the segment begins. At one unit per character and a limit of 7, "aaa bbb
        // cc" grows to "aaa bbb ", emits "aaa bbb" at offset 0 and goes on with "cc" at offset 8.
        const std::string_view candidate(line.empty() ? segment.data() : line.data(),
                                         line.size() + segment.size());
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!trimTrailingSpaces(line).empty()) {
            emit(line, output);
            line = trimLeadingSpaces(segment);
        } else {
            // Only spaces came before, so no blank line is emitted; they are dropped and the
            // segment gets the whole width.
            line = trimLeadingSpaces(candidate);
        }
        if (!fits(line)) {
            // The full pieces are emitted and the rest stays open, so later segments can still
            // join it.
            line = cutToWidth(line, output);
        }
    }
    // Also reached for an empty paragraph, which has no segments, so blank lines in the text are
    // kept.
    emit(line, output);
}

std::vector<std::string_view> LineBreaker::segments(std::string_view paragraph) const {
    std::vector<std::string_view> runs;
    std::size_t runStart = 0;
    std::size_t position = 0;
    char32_t previous = 0;
    while (position < paragraph.size()) {
        const std::size_t characterStart = position;
        const char32_t character = decodeUtf8(paragraph, position);
        // The first character has no predecessor, so `previous` is not consulted for it.
        if (characterStart > 0 && mayBreakBetween(previous, character, breakAnywhere_)) {
            runs.push_back(paragraph.substr(runStart, characterStart - runStart));
            runStart = characterStart;
        }
        previous = character;
    }
    if (runStart < paragraph.size()) {
        runs.push_back(paragraph.substr(runStart));
    }
    return runs;
}

std::string_view LineBreaker::cutToWidth(std::string_view run, Output& output) const {
    std::size_t pieceStart = 0;
    std::size_t pieceEnd = 0;
    std::size_t position = 0;
    while (position < run.size()) {
        // Called only to move `position` past one character, so that no cut falls inside a
        // multi-byte sequence.
        decodeUtf8(run, position);
        // A piece holds at least one character even if that alone is too wide, so the cutting
        // always advances. With a limit of 10 and characters 4 wide, "abcde" emits "ab" and "cd"
        // and returns "e".
        if (pieceEnd > pieceStart && !fits(run.substr(pieceStart, position - pieceStart))) {
            emit(run.substr(pieceStart, pieceEnd - pieceStart), output);
            pieceStart = pieceEnd;
        }
        pieceEnd = position;
    }
    return run.substr(pieceStart);
}

}  // namespace engine

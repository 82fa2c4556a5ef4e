/*
 * Turns the RTF reader's callbacks into terminal text gathered in one buffer. Each run of text
 * gets its own ANSI SGR escape and a reset when styling is on, with colours taken from the table
 * that ColorTable stored. Both kinds of break end the line, so the next run begins with the
 * current paragraph's indent.
 */
#include "ZelTerminalSink.h"

#include "ZelCodePage.h"

#include <algorithm>

namespace {
constexpr int32_t TwipsPerBlank = 120;
constexpr int32_t MaxIndentBlanks = 16;
} // namespace

void TZelTerminalSink::Text(const std::u16string& text, const TZelRtfFormat& format) {
    // One blank for every 120 twips, at most 16: an indent of 720 twips gives 6 blanks, and one of
    // 2400 twips gives 16.
    if (AtLineStart && LeftIndent > 0)
        Out.append(size_t(std::min(LeftIndent / TwipsPerBlank, MaxIndentBlanks)), ' ');
    AtLineStart = false;
    std::string codes;
    if (Styled) {
        if (format.Bold)
            codes += ";1";
        if (format.Italic)
            codes += ";3";
        if (format.Underline)
            codes += ";4";
        if (format.Highlight)
            codes += ";7";
        // Colour index 0 and any index beyond the table leave the colour unset.
        if (format.Color > 0 && size_t(format.Color) < Colors.size()) {
            const TZelRtfColor& c = Colors[size_t(format.Color)];
            codes += ";38;2;" + std::to_string(c.Red) + ";" + std::to_string(c.Green) + ";" +
                     std::to_string(c.Blue);
        }
    }
    // Each code is stored with a leading ';', so the first one is dropped here: bold and underline
    // together give ESC[1;4m.
    if (!codes.empty())
        Out += "\x1b[" + codes.substr(1) + "m";
    // Control characters in an entry could drive the terminal (clear it, retitle it): they
    // are left out.
    std::u16string shown;
    // Tab is kept; the C0 codes, DEL and the C1 range 0x80–0x9F are dropped.
    for (char16_t c : text)
        if (c == u'\t' || (c >= 0x20 && (c < 0x7F || c > 0x9F)))
            shown += c;
    Out += ZelWideToUtf8(shown);
    if (!codes.empty())
        Out += "\x1b[0m";
}

void TZelTerminalSink::ParagraphBreak() {
    Out += "\n";
    AtLineStart = true;
}

void TZelTerminalSink::LineBreak() {
    Out += "\n";
    AtLineStart = true;
}

void TZelTerminalSink::CustomTag(const std::string& name,
                                 const std::vector<std::string>& parameters) {
    if (name == "Image" && parameters.size() == 1)
        Out += "[picture: " + parameters[0] + "]";
}

std::string TZelTerminalSink::Result() const {
    return Out.empty() || Out.back() == '\n' ? Out : Out + "\n";
}

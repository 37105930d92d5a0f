/*
 * Turns a UTF-8 text source into the bytes of a language module file in two steps. ParseTextSource
 * reads it line by line, the latest module heading deciding where a text goes, and pairs English
 * and German under one number. PackTextModules then requires both languages for each number,
 * encodes the blocks and puts them at their fixed places. Both stop at the first problem and
 * describe it in Error while the result keeps what was done so far, so a caller must look at Error
 * first.
 */
#include "setup/screen/language_source.h"

#include <vector>

#include "foundation/strings.h"
#include "platform/cp437.h"
#include "setup/screen/language_block.h"

namespace qv::setup {

namespace {

// Decodes one UTF-8 line into code page 437; false on a character it lacks
// or a broken sequence.
bool Utf8ToCp437(std::string_view In, std::string& Out) {
    Out.clear();
    for (size_t I = 0; I < In.size();) {
        const auto B = static_cast<uint8_t>(In[I]);
        char32_t Code = 0;
        size_t Len = 1;
        if (B < 0x80)
            Code = B;
        else if ((B & 0xE0) == 0xC0)
            Code = B & 0x1F, Len = 2;
        else if ((B & 0xF0) == 0xE0)
            Code = B & 0x0F, Len = 3;
        else if ((B & 0xF8) == 0xF0)
            Code = B & 0x07, Len = 4;
        else
            return false;
        if (I + Len > In.size()) return false;
        for (size_t K = 1; K < Len; ++K) {
            const auto C = static_cast<uint8_t>(In[I + K]);
            if ((C & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: C3 B6 gives 3, then 3 * 64 + 54 = 246, which is
            // U+00F6.
            Code = Code << 6 | (C & 0x3F);
        }
        I += Len;
        // Plain ASCII stays as it is; the rest goes through the glyph table.
        const int Byte = Code < 0x80 ? static_cast<int>(Code) : platform::UnicodeToCp437(Code);
        if (Byte < 0) return false;
        Out += static_cast<char>(Byte);
    }
    return true;
}

// Compares exactly, so a heading must be in upper case, while TextModuleNumber ignores case. The
// index counts from 0.
int ModuleIndex(std::string_view Name) {
    for (size_t K = 0; K < TextModuleNames.size(); ++K)
        if (TextModuleNames[K] == Name) return static_cast<int>(K);
    return -1;
}

} // namespace

TextSourceResult_T ParseTextSource(std::string_view Source) {
    TextSourceResult_T Result;
    int Module = -1;
    size_t LineNo = 0;
    const auto Fail = [&](std::string_view What) {
        Result.Error = "line " + std::to_string(LineNo) + ": " + std::string(What);
        return Result;
    };
    while (!Source.empty()) {
        ++LineNo;
        const size_t End = Source.find('\n');
        std::string_view Line = Source.substr(0, End);
        Source = End == std::string_view::npos ? std::string_view() : Source.substr(End + 1);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        // A '#' starts a comment in the first column and nowhere else. The blank test comes first,
        // as front() needs a line that is not empty.
        if (TrimBlanksView(Line).empty() || Line.front() == '#') continue;
        if (Line.front() == '[') {
            if (Line.back() != ']') return Fail("a module name needs its closing ']'");
            // A lone '[' has failed the test above, so the line has at least two characters here.
            // A module may be named again later; its texts join the earlier ones.
            Module = ModuleIndex(Line.substr(1, Line.size() - 2));
            if (Module < 0) return Fail("unknown module");
            continue;
        }
        if (Module < 0) return Fail("a text before the first module name");
        size_t Digits = 0;
        while (Digits < Line.size() && IsAsciiDigit(Line[Digits]))
            ++Digits;
        // The limit of five digits keeps stoul from overflowing; the range test then refuses
        // numbers such as 40000.
        if (Digits == 0 || Digits > 5) return Fail("a text line starts with its number");
        const unsigned long Number = std::stoul(std::string(Line.substr(0, Digits)));
        if (Number == 0 || Number > 0x7FFF) return Fail("text numbers are 1..32767");
        std::string_view Rest = Line.substr(Digits);
        if (Rest.size() < 3 || Rest[0] != ' ' ||
            (Rest.substr(1, 2) != "en" && Rest.substr(1, 2) != "de"))
            return Fail("the number is followed by ' en' or ' de'");
        const bool German = Rest.substr(1, 2) == "de";
        Rest.remove_prefix(3);
        if (!Rest.empty()) {
            if (Rest.front() != ' ') return Fail("one blank before the text");
            Rest.remove_prefix(1);
        }
        // An outer pair of quotes is dropped: 12 de "Ja " stores Ja with its trailing blank. A
        // lone quote character stays as text.
        if (Rest.size() >= 2 && Rest.front() == '"' && Rest.back() == '"')
            Rest = Rest.substr(1, Rest.size() - 2);
        std::string Text;
        if (!Utf8ToCp437(Rest, Text)) return Fail("a character that code page 437 lacks");
        // Counted after the conversion, so an umlaut is one character here and not two bytes.
        if (Text.size() > 255) return Fail("a text is longer than 255 characters");
        TextPair_T& Pair = Result.Texts[static_cast<size_t>(Module)][static_cast<uint16_t>(Number)];
        std::optional<std::string>& Slot = German ? Pair.German : Pair.English;
        // An empty text still fills its slot, so repeating it is an error too, and packing does
        // not take it for a missing one.
        if (Slot) return Fail("a second text of the same number and language");
        Slot = std::move(Text);
    }
    return Result;
}

PackResult_T PackTextModules(const TextSource_T& Texts) {
    PackResult_T Result;
    Result.File.assign(TEXT_MODULE_FILE_SIZE, '\0');
    for (size_t K = 0; K < Texts.size(); ++K) {
        for (const bool German : {false, true}) {
            std::vector<NumberedText_T> Block;
            for (const auto& [Number, Pair] : Texts[K]) {
                const std::optional<std::string>& Text = German ? Pair.German : Pair.English;
                if (!Text) {
                    Result.Error = std::string(TextModuleNames[K]) + " text " +
                                   std::to_string(Number) +
                                   (German ? " has no German text" : " has no English text");
                    return Result;
                }
                Block.emplace_back(Number, *Text);
            }
            const TextBlockPlace_T& Place = TextModuleTable[K * 2 + (German ? 1 : 0)];
            const std::optional<std::string> Bytes = EncodeTextBlock(Block, Place.Size);
            if (!Bytes) {
                Result.Error = std::string(TextModuleNames[K]) + (German ? " German" : " English") +
                               " texts do not fit in their " + std::to_string(Place.Size) +
                               " bytes";
                return Result;
            }
            // The encoded block is exactly Place.Size bytes long, so the replacement does not move
            // the blocks behind it. COST German is entry 2 * 2 + 1 = 5 and ends at 40176 + 2991 =
            // 43167, the end of the file.
            Result.File.replace(Place.Offset, Place.Size, *Bytes);
        }
    }
    return Result;
}

} // namespace qv::setup

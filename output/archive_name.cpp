#include "output/archive_name.h"

#include <array>
#include <utility>

#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/strings.h"

namespace qv {

namespace {

constexpr size_t ARCHIVE_NAME_LEN = 66;
constexpr size_t MAX_FIELD_PARAMS = 5;

// Replaces every field of Name (upper case, without the '@') in Text by
// Value, padded to the field's width. A field with more than five parameter
// characters or without its closing '@' stays as text; the search goes on
// after each inserted value, so a value is never searched again.
void ReplaceField(std::string& Text, std::string_view Name, std::string_view Value) {
    size_t From = 0;
    for (;;) {
        const std::string Upper = UpCaseAscii(Text);
        const std::string Simple = "@" + std::string(Name) + "@";
        const std::string WithParams = "@" + std::string(Name) + ",";
        const size_t AtSimple = Upper.find(Simple, From);
        const size_t AtParams = Upper.find(WithParams, From);
        size_t Pos = 0;
        size_t Len = 0;
        size_t Width = 0;
        bool Right = false;
        if (AtSimple != std::string::npos && AtSimple <= AtParams) {
            Pos = AtSimple;
            Len = Simple.size();
        } else if (AtParams != std::string::npos) {
            const size_t ParamsAt = AtParams + WithParams.size();
            const size_t Close = Upper.find('@', ParamsAt);
            if (Close == std::string::npos || Close - ParamsAt > MAX_FIELD_PARAMS) return;
            const std::string Params = Upper.substr(ParamsAt, Close - ParamsAt);
            const size_t Comma = Params.find(',');
            const uint8_t W = StrToByte(Params.substr(0, Comma));
            if (W != NOT_SET_BYTE) Width = W;
            Right =
                Comma != std::string::npos && Comma + 1 < Params.size() && Params[Comma + 1] == 'R';
            Pos = AtParams;
            Len = Close - AtParams + 1;
        } else {
            return;
        }
        const std::string Padded = PadToWidth(Value, Width, Right);
        Text.replace(Pos, Len, Padded);
        From = Pos + Padded.size();
    }
}

} // namespace

std::string ExpandArchiveName(std::string_view Name, const Date_T& Today) {
    std::string Text(Name);
    const std::array<std::pair<std::string_view, std::string>, 4> Fields{{
        {"DAY", IntToStrZ(Today.Day, 2)},
        {"MONTH", IntToStrZ(Today.Month, 2)},
        {"YEAR", IntToStrZ(Today.Year, 4)},
        {"YEAR2", IntToStrZ(Today.Year % 100, 2)},
    }};
    for (const auto& [Field, Value] : Fields)
        ReplaceField(Text, Field, Value);
    if (Text.size() > ARCHIVE_NAME_LEN) Text.resize(ARCHIVE_NAME_LEN);
    return Text;
}

std::string ArchiveCopyName(std::string_view LogPath, std::string_view TempDir, bool ChangeExt,
                            const Date_T& Today) {
    std::string FileName = ExtractFileName(LogPath);
    if (ChangeExt)
        FileName = ReplaceExtIfMatch(
            FileName, "LOG", IntToStrZ(GetDayOfYear(Today.Day, Today.Month, Today.Year), 3));
    return std::string(TempDir) + FileName;
}

} // namespace qv

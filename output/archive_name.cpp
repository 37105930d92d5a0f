/*
 * Builds file names from strings and a date without touching the disk, so the same arguments give
 * the same name again. The caller supplies Today for both functions.
 */
#include "output/archive_name.h"

#include <optional>

#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "output/template_fields.h"

namespace qv {

namespace {

constexpr size_t ARCHIVE_NAME_LEN = 66;

} // namespace

std::string ExpandArchiveName(std::string_view Name, const Date_T& Today) {
    const TemplateLookup Fields = [&Today](std::string_view Field) -> std::optional<std::string> {
        if (Field == "DAY") return IntToStrZ(Today.Day, 2);
        if (Field == "MONTH") return IntToStrZ(Today.Month, 2);
        if (Field == "YEAR") return IntToStrZ(Today.Year, 4);
        // The remainder is padded again: 2007 % 100 is 7 and becomes 07.
        if (Field == "YEAR2") return IntToStrZ(Today.Year % 100, 2);
        return std::nullopt;
    };
    std::string Text = ExpandTemplateFields(Name, Fields, ExpandOptions_T{false, false});
    // The limit applies to the expanded text, so a short template with wide fields can be cut too.
    if (Text.size() > ARCHIVE_NAME_LEN) Text.resize(ARCHIVE_NAME_LEN);
    return Text;
}

std::string ArchiveCopyName(std::string_view LogPath, std::string_view TempDir, bool ChangeExt,
                            const Date_T& Today) {
    std::string FileName = ExtractFileName(LogPath);
    if (ChangeExt)
        FileName = ReplaceExtIfMatch(
            FileName, "LOG", IntToStrZ(GetDayOfYear(Today.Day, Today.Month, Today.Year), 3));
    // TempDir is joined as it stands, so it must already end in a slash.
    return std::string(TempDir) + FileName;
}

} // namespace qv

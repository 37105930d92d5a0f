/*
 * Loads a report or statistics template as a list of lines. LoadTemplate expands the name, reads
 * the named file in one piece and, if that fails, tells the user, logs it and goes on to the
 * default entry of QUORV.DAT; both sources pass through the same line splitter. For the caller a
 * missing named file is therefore no failure, and it gets nothing only when the default entry
 * cannot be read.
 */
#include "output/template_file.h"

#include <fstream>
#include <iterator>

#include "analysis/dat_file.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "output/template_vars.h"

namespace qv {

namespace {

// A template is a page or two; a file far beyond that is no template.
constexpr std::streamsize MAX_TEMPLATE_BYTES = 4 << 20;

std::optional<std::string> ReadSmallFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In) return std::nullopt;
    std::string Bytes(MAX_TEMPLATE_BYTES, '\0');
    In.read(Bytes.data(), MAX_TEMPLATE_BYTES);
    // Reaching the end of the file before the buffer is full sets eofbit and failbit, the normal
    // case here, so only badbit counts as a failed read.
    if (In.bad()) return std::nullopt;
    Bytes.resize(static_cast<size_t>(In.gcount()));
    return Bytes;
}

} // namespace

std::vector<std::string> SplitTemplateLines(std::string_view Text) {
    if (!Text.empty() && Text.back() == '\x1a') Text.remove_suffix(1);
    std::vector<std::string> Lines;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find_first_of("\r\n", Pos);
        if (End == std::string_view::npos) End = Text.size();
        Lines.emplace_back(Text.substr(Pos, std::min(End - Pos, TEMPLATE_READ_LEN)));
        // Goes on from the true end of the line, not from the cut, so the rest of a long line does
        // not become a line of its own.
        Pos = End;
        if (Pos < Text.size() && Text[Pos] == '\r') {
            ++Pos;
            if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
        } else if (Pos < Text.size()) {
            ++Pos; // LF
        }
    }
    return Lines;
}

bool StartsWithMarker(std::string_view Line, std::string_view Marker) {
    if (Line.size() < Marker.size()) return false;
    for (size_t I = 0; I < Marker.size(); ++I)
        if (UpCaseAsciiChar(Line[I]) != Marker[I]) return false;
    return true;
}

std::optional<std::vector<std::string>> LoadTemplate(std::string_view Name, uint8_t Task,
                                                     uint16_t DatEntry) {
    if (!Name.empty()) {
        const std::string Path = ExpandTaskInName(Name, Task);
        // An empty file that opens counts as found and gives no lines; the default is not taken
        // for it.
        if (std::optional<std::string> Bytes = ReadSmallFile(Path))
            return SplitTemplateLines(*Bytes);
        ShowMessage(
            std::string(Lang("Unable to find the template file\r", "Die Template-Datei\r")) + Path +
            Lang("", "\rkonnte nicht gefunden werden."));
        WriteProgramLog(Path + Lang(" not found", " nicht gefunden"), LOG_ERROR);
    }
    // Read straight into memory: no scratch file another run could take.
    std::string Bytes;
    if (ReadDatEntry(DatEntry, RunEnv.ProgramDir, Bytes) != DAT_OK) {
        ShowMessage(Lang("Error in file QUORV.DAT", "Fehler in der Datei QUORV.DAT"));
        WriteProgramLog(Lang("Error in file QUORV.DAT", "Fehler in der Datei QUORV.DAT"),
                        LOG_ERROR);
        return std::nullopt;
    }
    return SplitTemplateLines(Bytes);
}

} // namespace qv

#include "viewer/saved_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "analysis/day_loader.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/run_env.h"
#include "foundation/unique_fd.h"
#include "viewer/viewer_state.h"

namespace qv {

PendingRestore_T PendingRestore;

namespace {

constexpr size_t TEXT1_AT = 11;
constexpr size_t TEXT2_AT = TEXT1_AT + 1 + SEARCH_TEXT_LEN;
constexpr size_t LINK_AT = TEXT2_AT + 1 + SEARCH_TEXT_LEN;
constexpr size_t MODE_AT = LINK_AT + 1;
constexpr size_t CASE_AT = MODE_AT + 1;
static_assert(CASE_AT + 1 == SAV_FILE_SIZE);

bool IsRealDate(const Date_T& D) {
    if (D.Year < 1980 || D.Year > 9999 || D.Month < 1 || D.Month > 12 || D.Day < 1) return false;
    uint16_t LastDay = 28;
    while (!IsLastDayOfMonth(LastDay, D.Month, D.Year) && LastDay < 31)
        ++LastDay;
    return D.Day <= LastDay;
}

bool IsSound(const SavedPosition_T& P) {
    return (P.ListSide == SIDE_INBOUND || P.ListSide == SIDE_OUTBOUND) && IsRealDate(P.Date) &&
           P.Task < MAX_TASK_SLOTS && P.MixTasks <= 1;
}

class Bytes_T {
  public:
    explicit Bytes_T(std::string_view B) : b_(B) {}
    uint8_t U8(size_t At) const { return static_cast<uint8_t>(b_[At]); }
    uint16_t U16(size_t At) const { return static_cast<uint16_t>(U8(At) | U8(At + 1) << 8); }
    // A text of a length byte and SEARCH_TEXT_LEN characters.
    std::optional<std::string> Text(size_t At) const {
        const uint8_t Length = U8(At);
        if (Length > SEARCH_TEXT_LEN) return std::nullopt;
        return std::string(b_.substr(At + 1, Length));
    }

  private:
    std::string_view b_;
};

void PutU16(std::string& Out, size_t At, uint16_t Value) {
    Out[At] = static_cast<char>(Value & 0xFF);
    Out[At + 1] = static_cast<char>(Value >> 8);
}

void PutText(std::string& Out, size_t At, std::string_view Text) {
    Text = Text.substr(0, SEARCH_TEXT_LEN);
    Out[At] = static_cast<char>(Text.size());
    Out.replace(At + 1, Text.size(), Text);
}

// The file's bytes when it is a regular file of one of the two sizes.
std::optional<std::string> ReadSettingsFile(const std::string& Path) {
    // Non-blocking, so that a FIFO of that name cannot hold the start-up.
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat St {};
    if (!Fd || ::fstat(Fd.Get(), &St) != 0 || !S_ISREG(St.st_mode)) return std::nullopt;
    if (St.st_size != SAV_FILE_SIZE && St.st_size != SAV_SHORT_FILE_SIZE) return std::nullopt;
    std::string Bytes(static_cast<size_t>(St.st_size), '\0');
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N =
            ::pread(Fd.Get(), Bytes.data() + Done, Bytes.size() - Done, static_cast<off_t>(Done));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return std::nullopt;
        Done += static_cast<size_t>(N);
    }
    return Bytes;
}

bool TaskConfigured(uint8_t Task) {
    if (!Options.MultiLine) return Task == Options.CurrentTask;
    return Task >= Options.BeginCount && Task < Options.BeginCount + Options.MaxTasks;
}

} // namespace

std::optional<SavedSettings_T> ParseSavedSettings(std::string_view B) {
    if (B.size() != SAV_FILE_SIZE && B.size() != SAV_SHORT_FILE_SIZE) return std::nullopt;
    const Bytes_T In(B);
    SavedSettings_T Result;
    SavedPosition_T& P = Result.Position;
    P.ListSide = In.U8(0);
    P.Date = Date_T{In.U16(1), In.U16(3), In.U16(5)};
    P.Task = In.U8(7);
    P.ListTop = In.U8(8);
    P.ListCursor = In.U8(9);
    P.MixTasks = In.U8(10);
    if (!IsSound(P)) return std::nullopt;
    if (B.size() == SAV_SHORT_FILE_SIZE) return Result;
    SearchQuery_T S;
    const std::optional<std::string> Text1 = In.Text(TEXT1_AT);
    const std::optional<std::string> Text2 = In.Text(TEXT2_AT);
    if (!Text1 || !Text2) return std::nullopt;
    S.Text1 = *Text1;
    S.Text2 = *Text2;
    S.Link = In.U8(LINK_AT);
    S.DisplayMode = In.U8(MODE_AT);
    if (S.Link > LINK_MAX || S.DisplayMode > DISPLAY_MAX || In.U8(CASE_AT) > 1) return std::nullopt;
    S.CaseSensitive = In.U8(CASE_AT) == 1;
    Result.Search = S;
    return Result;
}

std::string EncodeSavedSettings(const SavedPosition_T& P, const SearchQuery_T& S) {
    std::string Out(SAV_FILE_SIZE, '\0');
    Out[0] = static_cast<char>(P.ListSide);
    PutU16(Out, 1, P.Date.Day);
    PutU16(Out, 3, P.Date.Month);
    PutU16(Out, 5, P.Date.Year);
    Out[7] = static_cast<char>(P.Task);
    Out[8] = static_cast<char>(P.ListTop);
    Out[9] = static_cast<char>(P.ListCursor);
    Out[10] = static_cast<char>(P.MixTasks);
    PutText(Out, TEXT1_AT, S.Text1);
    PutText(Out, TEXT2_AT, S.Text2);
    Out[LINK_AT] = static_cast<char>(S.Link);
    Out[MODE_AT] = static_cast<char>(S.DisplayMode);
    Out[CASE_AT] = static_cast<char>(S.CaseSensitive ? 1 : 0);
    return Out;
}

std::string SettingsFilePath() {
    return RunEnv.ProgramDir + "QUORV.SAV";
}

void LoadSettings() {
    const std::optional<std::string> Bytes = ReadSettingsFile(SettingsFilePath());
    if (!Bytes) return;
    const std::optional<SavedSettings_T> Saved = ParseSavedSettings(*Bytes);
    if (!Saved) return;
    PendingRestore.Saved = Saved->Position;
    PendingRestore.Pending = true;
    if (Saved->Search) Search = *Saved->Search;
}

namespace {

// Writes the current state; false when the file could not be replaced.
bool WriteSettings() {
    const SavedPosition_T P{ListSide,
                            ViewDate,
                            Options.CurrentTask,
                            static_cast<uint8_t>(ListPos.Top & 0xFF),
                            static_cast<uint8_t>(ListPos.Cursor & 0xFF),
                            Options.MixTasks};
    return WriteFileAtomically(SettingsFilePath(), EncodeSavedSettings(P, Search)) == 0;
}

const char* UnableToSave() {
    return Lang("Unable to save settings to:", "Speichern der Einstellungen nicht m\x94glich in:");
}

} // namespace

bool SaveSettings() {
    if (WriteSettings()) return true;
    ShowMessage(std::string(UnableToSave()) + "\r" + SettingsFilePath());
    return false;
}

std::string SaveSettingsProblem() {
    if (WriteSettings()) return {};
    return std::string(UnableToSave()) + " " + SettingsFilePath();
}

void TakePendingDayAndTask() {
    if (!PendingRestore.Pending) return;
    const SavedPosition_T& P = PendingRestore.Saved;
    ListSide = P.ListSide;
    if (!PendingRestore.DayGiven) ViewDate = P.Date;
    if (!PendingRestore.TaskGiven && TaskConfigured(P.Task)) {
        Options.CurrentTask = P.Task;
        Options.MixTasks = Options.MultiLine ? P.MixTasks : 0;
        if (Options.MixTasks) Options.CurrentTask = Options.BeginCount;
    }
}

void TakePendingPosition(ListPosition_T& Pos) {
    if (!PendingRestore.Pending) return;
    PendingRestore.Pending = false;
    const SavedPosition_T& P = PendingRestore.Saved;
    // A position in another day's or task's list would point anywhere.
    const bool SameList = IsSameDate(ViewDate, P.Date) && Options.MixTasks == P.MixTasks &&
                          (P.MixTasks || Options.CurrentTask == P.Task);
    if (SameList) Pos = ListPosition_T{P.ListTop, P.ListCursor};
}

} // namespace qv

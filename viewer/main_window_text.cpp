#include "viewer/main_window_text.h"

#include <cmath>

#include "foundation/money.h"
#include "foundation/numbers.h"

namespace qv {

HeaderLayout_T ComputeHeaderLayout(std::string_view Aka, std::string_view BbsName,
                                   std::string_view Sysop) {
    const int AkaLen = static_cast<int>(Aka.size());
    const int BbsLen = static_cast<int>(BbsName.size());
    const int L = AkaLen + BbsLen + static_cast<int>(Sysop.size());
    HeaderLayout_T Result;
    if (L > 49) {
        Result.AkaCol = 20;
        Result.BbsCol = AkaLen + 21;
        Result.SysopCol = AkaLen + BbsLen + 22;
        return Result;
    }
    const int Gap = (53 - L) / 4;
    Result.AkaCol = Gap + 19 + ((53 - L) % 4 > 1 ? 1 : 0);
    Result.BbsCol = Result.AkaCol + AkaLen + Gap;
    Result.SysopCol = Result.BbsCol + BbsLen + Gap;
    return Result;
}

std::string Fit(std::string_view Text, size_t Width) {
    std::string Result(Text.substr(0, Width));
    Result.resize(Width, ' ');
    return Result;
}

bool NeedsTwoDigitTasks(uint8_t BeginCount, uint8_t MaxTasks) {
    return static_cast<int>(BeginCount) + static_cast<int>(MaxTasks) - 1 > 9;
}

const std::string& ListName(const Session_T& S, bool ShowSysop) {
    const std::string& Name = ShowSysop && !S.OnlineUser && !S.FaxCall ? S.SysopName : S.SystemName;
    // A call that never connected is known by the name the log gave it (the
    // system called, the caller's id) or else by the address it was made
    // to: "n/a" is the day loader's mark of a field the log left empty.
    constexpr std::string_view NOT_LOGGED = "n/a";
    if (!S.Connected && Name == NOT_LOGGED && S.Address != NOT_LOGGED && !S.Address.empty())
        return S.Address;
    return Name;
}

std::string SessionRowText(const Session_T& S, const RowStyle_T& Style) {
    std::string Row = Fit(S.StartTime, 8);
    const std::string& Name = ListName(S, Style.ShowSysop);
    if (!Style.MixTasks) return Row + ' ' + Fit(Name, 27);
    if (Style.TwoDigitTasks) return Row + ' ' + Fit(Name, 24) + ' ' + IntToStrZ(S.Task, 2);
    return Row + ' ' + Fit(Name, 25) + ' ' + IntToStrZ(S.Task % 10, 1);
}

std::string CostText(double Cost, std::string_view Currency) {
    const std::string Amount = FormatMoney(Cost, 2, 2);
    if (Amount == " 0.00") return Fit("Free", 17);
    if (Amount == "-1.00") return Fit(" n/a", 17);
    return Fit(Amount + ' ' + std::string(Currency), 17);
}

int64_t KiloBytes(int64_t Bytes) {
    return static_cast<int64_t>(std::llround(static_cast<double>(Bytes) / 1024.0));
}

namespace {
std::string RightAligned(int64_t Value, size_t Width) {
    std::string Text = std::to_string(Value);
    if (Text.size() < Width) Text.insert(0, Width - Text.size(), ' ');
    return Text;
}
} // namespace

std::string TransferText(uint32_t Files, int64_t Bytes) {
    return Fit(RightAligned(Files, 4) + " (" + std::to_string(KiloBytes(Bytes)) + " KB)", 21);
}

std::string CounterText(int64_t Count, int64_t Second) {
    return RightAligned(Count, 4) + " (" + std::to_string(Second) + ")";
}

std::string TaskLabel(uint8_t Task, bool TaskLetters) {
    if (TaskLetters && Task >= 1 && Task <= 26) return std::string(1, static_cast<char>(64 + Task));
    return std::to_string(Task);
}

} // namespace qv

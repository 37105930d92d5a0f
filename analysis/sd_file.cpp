#include "analysis/sd_file.h"

#include <string>
#include <type_traits>
#include <variant>

#include "analysis/line_columns.h"
#include "foundation/buf_file.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"

namespace qv {

MailerSd_T MailerSd;
BbsSd_T BbsSd;

namespace {

std::string Cut(std::string S, size_t Len) {
    if (S.size() > Len) S.resize(Len);
    return S;
}

// Splits a definition-file line into its upper-cased keyword and its value;
// false for comments and blank lines.
bool SplitSdLine(std::string_view Line, std::string& Keyword, std::string_view& Value) {
    if (!Line.empty() && Line.front() == ';') return false;
    if (TrimBlanksView(Line).empty()) return false;
    const size_t blank = Line.find(' ');
    Keyword = UpCaseAscii(Line.substr(0, blank));
    Value = TrimLeadingBlanksView(blank == std::string_view::npos ? std::string_view{}
                                                                  : Line.substr(blank + 1));
    return true;
}

// The "k" of "*k": not a number counts as 1, 0 means the last occurrence.
uint8_t ReadOccurrence(std::string_view Text) {
    const auto k = cols::ReadNumber(Text);
    if (!k || *k < 0 || *k > 255) return 1;
    return static_cast<uint8_t>(*k);
}

int16_t ReadOffset(std::string_view Text) {
    return StrToInt(Text);
}

// The keywords that every definition file has. True when the line was one.
bool ApplyCommonLine(SdCommon_T& Sd, std::string_view Keyword, std::string_view Value) {
    if (Keyword == "DATE_IN_EACH_LINE") {
        Sd.DateInEachLine = IsSwitchOn(Value) ? 1 : 0;
        return true;
    }
    if (Keyword == "IDENT_DATE_LINE" || Keyword == "IDENT_VALID_LINE") {
        // With a date in every line, date lines are found like valid lines.
        if (Keyword == "IDENT_DATE_LINE" && Sd.DateInEachLine) return true;
        std::string_view rest = Value;
        const uint8_t column = StrToByte(TakeField(rest, ','));
        AddSdCharPattern(column, rest,
                         Keyword == "IDENT_DATE_LINE" ? Sd.IdentDateLine : Sd.IdentValidLine);
        return true;
    }
    if (Keyword == "DATE") {
        const size_t blank = Value.find(' ');
        const std::string sub = UpCaseAscii(Value.substr(0, blank));
        std::string_view rest = TrimLeadingBlanksView(
            blank == std::string_view::npos ? std::string_view{} : Value.substr(blank + 1));
        if (sub == "DAY") {
            ParseSdPosition(Sd.Date.Day, rest);
        } else if (sub == "MONTH" || sub == "YEAR") {
            const std::string_view position = TakeSdToken(rest);
            SdPosition_T& target = sub == "MONTH" ? Sd.Date.Month : Sd.Date.Year;
            ParseSdPosition(target, position);
            (sub == "MONTH" ? Sd.Date.MonthLength : Sd.Date.YearLength) = StrToByte(rest);
        }
        return true;
    }
    if (Keyword == "TIME") {
        std::string_view rest = Value;
        Sd.TimeColumn = StrToByte(TakeField(rest, ','));
        Sd.TimeLength = StrToByte(rest);
        return true;
    }
    return false;
}

template <class Record>
using SdMember =
    std::variant<SdPattern_T Record::*, SdPatternList_T Record::*, SdField_T Record::*>;

template <class Record> struct SdKeyword {
    std::string_view Name;
    SdMember<Record> Member;
};

template <class Record, size_t N>
void ApplyKeywordTable(const std::array<SdKeyword<Record>, N>& Table, Record& Sd,
                       std::string_view Keyword, std::string_view Value) {
    for (const auto& entry : Table) {
        const bool handled = std::visit(
            [&](auto member) {
                auto& target = Sd.*member;
                using T = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<T, SdPattern_T>)
                    return ParseSdSign(Keyword, Value, entry.Name, target);
                else if constexpr (std::is_same_v<T, SdPatternList_T>)
                    return ParseSdSignList(Keyword, Value, entry.Name, target);
                else
                    return ParseSdField(Keyword, Value, entry.Name, target);
            },
            entry.Member);
        if (handled) return;
    }
}

using M = MailerSd_T;
const std::array<SdKeyword<M>, 36> MailerKeywords{{
    {"MAILER_NAME_SIGN", &M::MailerNameSign},
    {"MAILER_NAME", &M::MailerName},
    {"START_IN_CALL", &M::StartInCall},
    {"CONNECT_IN_CALL", &M::ConnectInCall},
    {"START_OUT_CALL", &M::StartOutCall},
    {"CONNECT_OUT_CALL", &M::ConnectOutCall},
    {"CONNECT_FAX_CALL", &M::ConnectFaxCall},
    {"AKA_SIGN", &M::AkaSign},
    {"AKA", &M::Aka},
    {"SYSTEM_NAME_SIGN", &M::SystemNameSign},
    {"SYSTEM_NAME", &M::SystemName},
    {"SYSOP_SIGN", &M::SysopSign},
    {"SYSOP", &M::Sysop},
    {"USING_SIGN", &M::UsingSign},
    {"USING", &M::Using},
    {"LOCATION_SIGN", &M::LocationSign},
    {"LOCATION", &M::Location},
    {"FILE_IN_NAME_SIGN", &M::FileInNameSign},
    {"FILE_IN_NAME", &M::FileInName},
    {"FILE_OUT_NAME_SIGN", &M::FileOutNameSign},
    {"FILE_OUT_NAME", &M::FileOutName},
    {"FILE_IN_SIZE_SIGN", &M::FileInSizeSign},
    {"FILE_IN_SIZE", &M::FileInSize},
    {"FILE_OUT_SIZE_SIGN", &M::FileOutSizeSign},
    {"FILE_OUT_SIZE", &M::FileOutSize},
    {"FILE_IN_CPS_SIGN", &M::FileInCpsSign},
    {"FILE_IN_CPS", &M::FileInCps},
    {"FILE_OUT_CPS_SIGN", &M::FileOutCpsSign},
    {"FILE_OUT_CPS", &M::FileOutCps},
    {"ONLINE_USER", &M::OnlineUser},
    {"END_OF_SESSION", &M::EndOfSession},
    {"ERROR", &M::Error},
    {"SESSION_ID", &M::SessionId},
    {"CALLED_AKA", &M::CalledAka},
    {"NO_CONNECT_SIGN", &M::NoConnectSign},
    {"NO_CONNECT", &M::NoConnect},
}};

using B = BbsSd_T;
const std::array<SdKeyword<B>, 7> BbsKeywords{{
    {"USER_NAME_SIGN", &B::UserNameSign},
    {"USER_NAME", &B::UserName},
    {"USER_LEVEL_SIGN", &B::UserLevelSign},
    {"USER_LEVEL", &B::UserLevel},
    {"USER_LOCATION_SIGN", &B::UserLocationSign},
    {"USER_LOCATION", &B::UserLocation},
    {"END_OF_SESSION", &B::EndOfSession},
}};

// Keyword is the line that names the file (MAILER_SD, BBS_SD): a code of MSD or
// BSD with no such line would otherwise leave the message without any name.
template <class Apply>
bool ReadSdFile(std::string_view Keyword, std::string_view FileName, Apply&& ApplyLine) {
    ScopedBufFile file(BufOpenRead(FileName));
    if (!file.IsOpen()) {
        std::string text = Lang("Could not find the SD-config-file\n", "Kann das SD-Konfig-File\n");
        if (FileName.empty())
            text += std::string("(") + std::string(Keyword) +
                    Lang(" names no file)", " nennt keine Datei)");
        else
            text += FileName;
        if (RunEnv.German) text += "\nnicht finden.";
        // A missing definition file ends the program; the program log says
        // why as well, for a run whose console nobody reads.
        ShowMessage(text, ALTX_EXIT_FATAL);
        WriteProgramLog((FileName.empty() ? std::string(Keyword) : std::string(FileName)) +
                            Lang(" (SD-config-file) not found", " (SD-Konfig-File) nicht gefunden"),
                        LOG_ERROR);
        return false;
    }
    std::string line;
    while (BufReadLn(file.Get(), line))
        ApplyLine(line);
    return true;
}

} // namespace

SdPattern_T ReadSdSignValue(std::string_view Value) {
    SdPattern_T sign;
    std::string_view rest = Value;
    sign.Column = StrToByte(TakeField(rest, ','));
    sign.Text = Cut(CollapseQuotes(StripQuotes(rest)), SD_TEXT_LEN);
    sign.Positive = 1;
    return sign;
}

bool ParseSdSign(std::string_view Keyword, std::string_view Value, std::string_view Name,
                 SdPattern_T& Sign) {
    if (Keyword != Name) return false;
    Sign = ReadSdSignValue(Value);
    return true;
}

bool ParseSdSignList(std::string_view Keyword, std::string_view Value, std::string_view Name,
                     SdPatternList_T& List) {
    bool positive = true;
    if (Keyword != Name) {
        if (Keyword.size() != Name.size() + 4 || Keyword.substr(0, Name.size()) != Name ||
            Keyword.substr(Name.size()) != "_NOT")
            return false;
        positive = false;
    }
    if (List.Count < SD_LIST_ITEMS) {
        SdPattern_T sign = ReadSdSignValue(Value);
        sign.Positive = positive ? 1 : 0;
        List.Items[List.Count++] = std::move(sign);
    }
    return true;
}

bool ParseSdField(std::string_view Keyword, std::string_view Value, std::string_view Name,
                  SdField_T& Field) {
    if (Keyword != Name) return false;
    std::string_view rest = Value;
    const std::string_view start = TakeSdToken(rest);
    ParseSdPosition(Field.Start, start);
    ParseSdPosition(Field.End, rest);
    return true;
}

std::string_view TakeSdToken(std::string_view& Value) {
    size_t i = 0;
    if (!Value.empty() && Value.front() == '"') {
        // The quoted part is taken whole; a doubled quote stays inside it.
        i = 1;
        while (i < Value.size()) {
            if (Value[i] == '"') {
                if (i + 1 < Value.size() && Value[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
    }
    const size_t comma = Value.find(',', i);
    const std::string_view token = Value.substr(0, comma);
    Value = comma == std::string_view::npos ? std::string_view{} : Value.substr(comma + 1);
    return token;
}

void ParseSdPosition(SdPosition_T& Position, std::string_view Text) {
    Position.Occurrence = 1;
    Text = TrimBlanksView(Text);
    if (!Text.empty() && Text.front() == '"') {
        std::string marker;
        size_t i = 1;
        for (; i < Text.size(); ++i) {
            if (Text[i] == '"') {
                if (i + 1 < Text.size() && Text[i + 1] == '"') {
                    marker.push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            marker.push_back(Text[i]);
        }
        Position.Marker = Cut(std::move(marker), SD_TEXT_LEN);
        std::string_view tail = i < Text.size() ? Text.substr(i + 1) : std::string_view{};
        if (!tail.empty() && tail.front() == '*') {
            tail.remove_prefix(1);
            size_t sign = tail.find('+');
            if (sign == std::string_view::npos) sign = tail.find('-');
            if (sign == std::string_view::npos) {
                Position.Occurrence = ReadOccurrence(tail);
            } else {
                Position.Occurrence = ReadOccurrence(tail.substr(0, sign));
                Position.Offset = ReadOffset(tail.substr(sign));
            }
        } else if (!tail.empty() && (tail.front() == '+' || tail.front() == '-')) {
            Position.Offset = ReadOffset(tail);
        }
        return;
    }
    if (cols::ReadNumber(Text)) {
        Position.Marker.clear();
        Position.Offset = StrToInt(Text);
        return;
    }
    if (cols::EqualsNoCase(Text, "EOL")) {
        Position.Marker.clear();
        Position.Offset = SD_EOL_COLUMN;
    }
}

void AddSdCharPattern(uint8_t Column, std::string_view Text, SdIdent_T& Ident) {
    const std::string text = StripQuotes(Text);
    int column = Column;
    for (char c : text) {
        if (Ident.Count >= SD_IDENT_PAIRS) return;
        Ident.Chars[Ident.Count] = c;
        // A column past 255 can never match a line; keep it out of range.
        Ident.Columns[Ident.Count] = static_cast<uint8_t>(column > 255 ? 0 : column);
        ++Ident.Count;
        ++column;
    }
}

void ApplyMailerSdLine(MailerSd_T& Sd, std::string_view Line) {
    std::string keyword;
    std::string_view value;
    if (!SplitSdLine(Line, keyword, value)) return;
    if (ApplyCommonLine(Sd, keyword, value)) return;
    ApplyKeywordTable(MailerKeywords, Sd, keyword, value);
}

void ApplyBbsSdLine(BbsSd_T& Sd, std::string_view Line) {
    std::string keyword;
    std::string_view value;
    if (!SplitSdLine(Line, keyword, value)) return;
    if (ApplyCommonLine(Sd, keyword, value)) return;
    ApplyKeywordTable(BbsKeywords, Sd, keyword, value);
}

bool ReadMailerSdFile(std::string_view FileName) {
    return ReadSdFile("MAILER_SD", FileName,
                      [](std::string_view L) { ApplyMailerSdLine(MailerSd, L); });
}

bool ReadBbsSdFile(std::string_view FileName) {
    return ReadSdFile("BBS_SD", FileName, [](std::string_view L) { ApplyBbsSdLine(BbsSd, L); });
}

} // namespace qv

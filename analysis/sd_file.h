#pragma once
// Software-definition files: a user's description of a mailer or BBS log that
// the program does not know, as keyword lines (MAILER_SD, BBS_SD). The
// records hold what the file says; sd_pattern.h applies them to log lines.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr size_t SD_TEXT_LEN = 40;     // texts and markers are cut to this
inline constexpr size_t SD_LIST_ITEMS = 5;    // signs kept per list keyword
inline constexpr size_t SD_IDENT_PAIRS = 40;  // (character, column) pairs per pattern
inline constexpr int16_t SD_EOL_COLUMN = 128; // EOL as a field position

// A sign: Text at Column (0: anywhere in the line). Positive is 0 for the
// "_NOT" form of a list keyword, which vetoes the list.
struct SdPattern_T {
    uint8_t Column = 0;
    std::string Text;
    uint8_t Positive = 0;
};

struct SdPatternList_T {
    std::array<SdPattern_T, SD_LIST_ITEMS> Items{};
    uint8_t Count = 0;
};

// One end of a field: the Occurrence-th Marker (0: the last) plus Offset;
// without a marker, Offset is a column (SD_EOL_COLUMN for the line's end).
struct SdPosition_T {
    int16_t Offset = 0;
    std::string Marker;
    uint8_t Occurrence = 0;
};

struct SdField_T {
    SdPosition_T Start;
    SdPosition_T End;
};

struct SdDate_T {
    SdPosition_T Day;
    SdPosition_T Month;
    uint8_t MonthLength = 0;
    SdPosition_T Year;
    uint8_t YearLength = 0;
};

// A line matches when every Chars[i] stands at Columns[i].
struct SdIdent_T {
    std::array<char, SD_IDENT_PAIRS> Chars{};
    std::array<uint8_t, SD_IDENT_PAIRS> Columns{};
    uint8_t Count = 0;
};

// What every definition file has: how lines and dates are recognised.
struct SdCommon_T {
    uint8_t DateInEachLine = 0;
    SdIdent_T IdentDateLine;
    SdIdent_T IdentValidLine;
    SdDate_T Date;
    uint8_t TimeColumn = 0;
    uint8_t TimeLength = 0;
};

struct BbsSd_T : SdCommon_T {
    SdPattern_T UserNameSign;
    SdField_T UserName;
    SdPattern_T UserLevelSign;
    SdField_T UserLevel;
    SdPattern_T UserLocationSign;
    SdField_T UserLocation;
    SdPatternList_T EndOfSession;
};

struct MailerSd_T : SdCommon_T {
    SdPattern_T MailerNameSign;
    SdField_T MailerName;
    SdPatternList_T StartInCall;
    SdPattern_T ConnectInCall;
    SdPattern_T StartOutCall;
    SdPattern_T ConnectOutCall;
    SdPatternList_T ConnectFaxCall;
    SdPatternList_T AkaSign;
    SdField_T Aka;
    SdPatternList_T SystemNameSign;
    SdField_T SystemName;
    SdPattern_T SysopSign;
    SdField_T Sysop;
    SdPattern_T UsingSign;
    SdField_T Using;
    SdPattern_T LocationSign;
    SdField_T Location;
    SdPatternList_T FileInNameSign;
    SdField_T FileInName;
    SdPatternList_T FileOutNameSign;
    SdField_T FileOutName;
    SdPatternList_T FileInSizeSign;
    SdField_T FileInSize;
    SdPatternList_T FileOutSizeSign;
    SdField_T FileOutSize;
    SdPatternList_T FileInCpsSign;
    SdField_T FileInCps;
    SdPatternList_T FileOutCpsSign;
    SdField_T FileOutCps;
    SdPattern_T OnlineUser;
    SdPatternList_T EndOfSession;
    SdPatternList_T Error;
    // Where a line names the session it belongs to (binkd's process id), so
    // that sessions logged at once are each followed on their own; empty
    // when the log writes one call at a time.
    SdField_T SessionId;
    // The address an outgoing call was made to, read on its start line, and
    // the line of a call that never connected that tells why, with the
    // reason's text: both shown for a call without connect.
    SdField_T CalledAka;
    SdPatternList_T NoConnectSign;
    SdField_T NoConnect;
};

// The definitions of the MSD mailer and the BSD BBS; empty until read.
extern MailerSd_T MailerSd;
extern BbsSd_T BbsSd;

// Reads the file into MailerSd / BbsSd, adding to what is there (reading a
// file twice repeats its list entries, which changes no match). When the
// file cannot be opened the message "Could not find the SD-config-file" with
// the name is shown and the result is false; start-up then ends the program.
bool ReadMailerSdFile(std::string_view FileName);
bool ReadBbsSdFile(std::string_view FileName);

// One line of a definition file (comments and blank lines are skipped,
// unknown keywords ignored).
void ApplyMailerSdLine(MailerSd_T& Sd, std::string_view Line);
void ApplyBbsSdLine(BbsSd_T& Sd, std::string_view Line);

// The pieces of the file syntax.
// Each handles the line when Keyword is Name (lists also Name + "_NOT").
bool ParseSdSign(std::string_view Keyword, std::string_view Value, std::string_view Name,
                 SdPattern_T& Sign);
bool ParseSdSignList(std::string_view Keyword, std::string_view Value, std::string_view Name,
                     SdPatternList_T& List);
bool ParseSdField(std::string_view Keyword, std::string_view Value, std::string_view Name,
                  SdField_T& Field);
// "<column>,<text>" or "<column>,"<text>"" as a sign.
SdPattern_T ReadSdSignValue(std::string_view Value);
// A quoted marker with "*k" and "+n"/"-n", a column number, or EOL; anything
// else leaves Marker and Offset as they were.
void ParseSdPosition(SdPosition_T& Position, std::string_view Text);
// The text up to the first comma outside a leading quoted part; Value loses
// it together with the comma.
std::string_view TakeSdToken(std::string_view& Value);
// One (character, column) pair per character of Text (its quotes removed)
// at Column, Column + 1, ... while fewer than SD_IDENT_PAIRS are stored.
void AddSdCharPattern(uint8_t Column, std::string_view Text, SdIdent_T& Ident);

} // namespace qv

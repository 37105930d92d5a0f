// Software definitions from any bytes: the text before the first NUL is read
// as a MAILER_SD and as a BBS_SD file, the lines after it are log lines that
// every sign, field, date and time of the definitions is applied to. Fields
// and markers with any offsets must stay inside the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace qv;

size_t Touch(std::string_view Line, std::string_view Inside) {
    // A field is a part of its line.
    if (!Inside.empty() &&
        (Inside.data() < Line.data() || Inside.data() + Inside.size() > Line.data() + Line.size()))
        std::abort();
    return Inside.size();
}

size_t ApplyCommon(std::string_view Line, const SdCommon_T& Sd) {
    size_t n = 0;
    uint16_t day = 0, month = 0, year = 0;
    ParseSdDate(Line, Sd.Date, day, month, year);
    n += day + month + year;
    n += GetSdTime(Line, Sd.TimeColumn, Sd.TimeLength).Length;
    n += MatchSdIdent(Line, Sd.IdentDateLine) + MatchSdIdent(Line, Sd.IdentValidLine);
    n += IsSdDateLine(Line, Sd);
    return n;
}

size_t ApplyMailer(std::string_view Line, const MailerSd_T& Sd) {
    size_t n = ApplyCommon(Line, Sd);
    for (const SdPattern_T* sign :
         {&Sd.MailerNameSign, &Sd.ConnectInCall, &Sd.StartOutCall, &Sd.ConnectOutCall,
          &Sd.SysopSign, &Sd.UsingSign, &Sd.LocationSign, &Sd.OnlineUser})
        n += MatchSdPattern(Line, *sign);
    for (const SdPatternList_T* list :
         {&Sd.StartInCall, &Sd.ConnectFaxCall, &Sd.AkaSign, &Sd.SystemNameSign, &Sd.FileInNameSign,
          &Sd.FileOutNameSign, &Sd.FileInSizeSign, &Sd.FileOutSizeSign, &Sd.FileInCpsSign,
          &Sd.FileOutCpsSign, &Sd.EndOfSession, &Sd.Error, &Sd.NoConnectSign})
        n += MatchSdPatterns(Line, *list);
    for (const SdField_T* field :
         {&Sd.MailerName, &Sd.Aka, &Sd.SystemName, &Sd.Sysop, &Sd.Using, &Sd.Location,
          &Sd.FileInName, &Sd.FileOutName, &Sd.FileInSize, &Sd.FileOutSize, &Sd.FileInCps,
          &Sd.FileOutCps, &Sd.SessionId, &Sd.CalledAka, &Sd.NoConnect})
        n += Touch(Line, ExtractSdField(Line, *field));
    return n;
}

size_t ApplyBbs(std::string_view Line, const BbsSd_T& Sd) {
    size_t n = ApplyCommon(Line, Sd);
    for (const SdPattern_T* sign : {&Sd.UserNameSign, &Sd.UserLevelSign, &Sd.UserLocationSign})
        n += MatchSdPattern(Line, *sign);
    n += MatchSdPatterns(Line, Sd.EndOfSession);
    for (const SdField_T* field : {&Sd.UserName, &Sd.UserLevel, &Sd.UserLocation})
        n += Touch(Line, ExtractSdField(Line, *field));
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const auto [definition, log] = fuzz::SplitAtNul(fuzz::AsText(Data, Size));
    MailerSd = MailerSd_T{};
    BbsSd = BbsSd_T{};
    const std::string path = fuzz::WriteScratchFile("FUZZ.SD", definition);
    ReadMailerSdFile(path);
    ReadBbsSdFile(path);
    volatile size_t sink = 0;
    for (std::string_view line : fuzz::SplitLines(log)) {
        sink = sink + ApplyMailer(line, MailerSd) + ApplyBbs(line, BbsSd);
        sink = sink + IsSdMailerValidLine(line) + IsSdMailerDateLine(line) +
               IsSdBbsValidLine(line) + IsSdBbsDateLine(line);
    }
    return 0;
}

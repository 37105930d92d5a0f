#pragma once
// The fields of REPORT_TO and FAX_LOG as both the viewer and the setup
// program read them, by the keywords' rows. The viewer turns a path into
// its own form afterwards; the setup keeps the text as written, so that it
// can give it back unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_records.h"
#include "config/keyword_rows.h"
#include "config/log_types.h"

namespace qv {

// REPORT_TO "name,address[,flag...][,template]": flags (-CRA, -crash, /HLD)
// and the template may stand in any order; a field beginning with '-' is a
// flag, with '/' only the four flag words themselves are (a template path
// may begin with '/'); the last template given wins.
struct ReportToFields_T {
    std::string Name; // keeps its trailing blanks, as it always did
    std::string Address;
    uint8_t Crash = 0, Hold = 0, Immediate = 0, Direct = 0;
    std::string Template; // without trailing blanks; empty when none is given
    friend bool operator==(const ReportToFields_T&, const ReportToFields_T&) = default;
};
ReportToFields_T ReadReportToFields(std::string_view Value);

// FAX_LOG "kind,path,title": a kind that is no known word leaves the kind
// as it was (nullopt).
struct FaxLogFields_T {
    std::optional<FaxLog_T> Kind;
    std::string Path; // without trailing blanks, not cut: a path too long is refused
    std::string Title;
};
FaxLogFields_T ReadFaxLogFields(std::string_view Value);

// FAX_CALLER "number,name": the number without trailing blanks, the name
// the rest of the line, commas, semicolons and blanks and all; each cut to
// its width.
FaxCaller_T ReadFaxCallerFields(std::string_view Value);
// REPLACE_IN_FAXNR "from,to": each as written, cut to its width.
FaxNrReplace_T ReadFaxNrReplaceFields(std::string_view Value);

// LOG, MAILER_LOG and BBS_LOG "path,title[,cut fields]": the path and the
// title without trailing blanks (LOG's title also without its quotes), and
// what follows them for the cut settings. Neither is cut here: the viewer
// fills in its macros first and refuses a path that is too long.
struct LogLineFields_T {
    std::string_view Path;
    std::string_view Title;
    std::string_view CutFields;
};
LogLineFields_T ReadLogLineFields(KeywordId Keyword, std::string_view Value);

} // namespace qv
